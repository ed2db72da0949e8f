#include "widgets/export_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kav {

namespace {

const QString kKey = QStringLiteral("export/folder");

// The operator's own settings, not the program folder's: each user of the
// machine has his own documents folder.
QSettings userSettings()
{
    return QSettings(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                         .filePath(QStringLiteral("kavrend/kavrend.ini")),
        QSettings::IniFormat);
}

} // namespace

QString exportStartFolder()
{
    const QString last = userSettings().value(kKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberExportFolder(const QString& savedFile)
{
    if (savedFile.isEmpty())
        return;
    QSettings s = userSettings();
    s.setValue(kKey, QFileInfo(savedFile).absolutePath());
    s.sync();
}

} // namespace kav
