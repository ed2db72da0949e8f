/*
 * Finds a style sheet under the program's folder, falls back to a fixed one when it is missing,
 * and applies it to the whole application.
 */
#include "app/skin.h"

#include "core/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace kav {

QString changeSkin(Session& session, const QString& name)
{
    const QDir folder(QDir(session.programDir()).filePath(QStringLiteral("skinfiles")));
    QString file = folder.filePath(name + QStringLiteral(".skinres"));
    if (!QFile::exists(file)) {
        // The file fallback works without a database; the stored name is changed only when one is
        // open.
        if (session.db().isOpen())
            session.db().exec(QStringLiteral("update qmv_skin set skin_name='iMaginary'"));
        file = folder.filePath(QStringLiteral("iMaginary.skinres"));
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(QString::fromUtf8(f.readAll()));
    return file;
}

}  // namespace kav
