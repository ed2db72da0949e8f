/*
 * Words the faults of unwritable, missing or unopenable database files, and probes whether a set
 * can be written. The probe throws the same texts that the message test later recognises by their
 * opening words.
 */
#include "core/db/not_writable.h"

#include "core/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kav {

QString notWritableFolderText(const QString& dir)
{
    return QStringLiteral("帐套所在的文件夹不能写入：\r\n\r\n%1\r\n\r\n请检查该文件夹的只读属性和权限。")
        .arg(QDir::toNativeSeparators(dir));
}

QString notWritableFileText(const QString& file)
{
    return QStringLiteral("帐套文件不能写入：\r\n\r\n%1\r\n\r\n请去掉该文件的只读属性，或检查它的权限。")
        .arg(QDir::toNativeSeparators(file));
}

QString missingSetText(const QString& path)
{
    return QStringLiteral("帐套数据文件不存在：\r\n\r\n%1\r\n\r\n请检查该文件是否被移走或删除。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString cannotOpenText(const QString& path, const QString& engineWords)
{
    // Both values go into one arg call, so a path that itself contains %2 is not filled in again.
    return QStringLiteral("无法打开数据库文件：\r\n\r\n%1\r\n\r\n%2")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
            engineWords.section(QLatin1Char('\n'), 0, 0).trimmed());
}

QString missingRegistryText(const QString& path)
{
    return QStringLiteral("帐套列表文件不存在：\r\n\r\n%1\r\n\r\n请检查程序的 data 文件夹是否完整。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool isNotWritableText(const QString& message)
{
    // Change these openings together with the two texts they match.
    return message.startsWith(QStringLiteral("帐套所在的文件夹不能写入"))
        || message.startsWith(QStringLiteral("帐套文件不能写入"));
}

bool isFolderWritable(const QString& dir)
{
    // The X's become a unique name, and the file is removed when probe goes out of scope.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".kav-write-XXXXXX")));
    return probe.open();
}

void checkWritable(const QString& path)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!isFolderWritable(dir))
        throw DbError(notWritableFolderText(dir));
    QFile f(path);
    // ReadWrite does not truncate, so an existing set keeps its content; a missing file would be
    // created empty.
    if (!f.open(QIODevice::ReadWrite))
        throw DbError(notWritableFileText(QFileInfo(path).absoluteFilePath()));
}

} // namespace kav
