/*
 * Recognises a full disk behind a database error and words it for the operator. Result codes and
 * message text are tried first; where SQLite reports only a general failure on opening, the free
 * space of the disk decides. One helper does the measuring, also for the choice among several
 * places.
 */
#include "core/db/disk_full.h"

#include "core/db/db.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

#include <limits>

namespace kav {

namespace {

QString folderOf(const QString& place)
{
    const QFileInfo f(place);
    return QDir::toNativeSeparators(f.isDir() ? f.absoluteFilePath() : f.absolutePath());
}

// A disk that cannot be queried counts as having unlimited room, so lacksRoom answers false for
// it.
qint64 roomAt(const QString& place)
{
    QFileInfo f(place);
    QString dir = f.isDir() ? f.absoluteFilePath() : f.absolutePath();
    // A folder not made yet is on the disk of the nearest one that is.
    while (!QFileInfo(dir).isDir() && QFileInfo(dir).absolutePath() != dir)
        dir = QFileInfo(dir).absolutePath();
    const QStorageInfo disk(dir);
    return disk.isValid() ? disk.bytesAvailable() : std::numeric_limits<qint64>::max();
}

} // namespace

bool isDiskFull(const DbError& e)
{
    return (e.code() & 0xff) == SQLITE_FULL
        || e.message().contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive)
        || isDiskFullText(e.message());
}

bool openingFoundTheDiskFull(int rc, const QString& path)
{
    // Room the opening of a set needs beside it: the index of its
    // write-ahead log (32 KB) and the first pages of the log.
    constexpr qint64 kRoomToOpen = 64 * 1024;
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff gives 10, SQLITE_IOERR.
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL
        || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
            && lacksRoom(QFileInfo(path).absolutePath(), kRoomToOpen));
}

QString diskFullText(const QString& file)
{
    return QStringLiteral("磁盘空间已满，帐套数据无法写入。\r\n\r\n帐套文件：%1\r\n\r\n请在该文件所在的磁盘上腾出空间后重试。")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

bool isDiskFullText(const QString& message)
{
    // Must match the opening words of diskFullText, or isDiskFull misses errors that carry only
    // that text.
    return message.startsWith(QStringLiteral("磁盘空间已满，帐套数据无法写入"));
}

QString fullestPlace(const QStringList& places)
{
    QString out;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QString& p : places) {
        if (p.isEmpty())
            continue;
        const qint64 room = roomAt(p);
        // The empty test accepts the first place even at the maximum room; on a tie the earlier
        // place stays.
        if (out.isEmpty() || room < least) {
            out = p;
            least = room;
        }
    }
    return out;
}

QString backupDiskFullText(const QString& folder)
{
    return QStringLiteral("数据备份失败：备份文件夹所在的磁盘空间已满。\r\n\r\n%1\r\n\r\n请腾出磁盘空间，或换一个备份文件夹。")
        .arg(folderOf(folder));
}

QString restoreDiskFullText(const QString& place)
{
    return QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n磁盘空间已满：%1\r\n\r\n请在该文件夹所在的磁盘上腾出空间后重试。")
        .arg(folderOf(place));
}

bool lacksRoom(const QString& folder, qint64 bytes)
{
    // With bytes at 0, a disk with nothing free still lacks room, as 0 < 1.
    return roomAt(folder) < std::max<qint64>(bytes, 1);
}

} // namespace kav
