#include "core/db/db_copy.h"

#include "core/db/db_faults.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"
#include "core/db/server_copy.h"
#include "core/free_name.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace kav {

namespace {

std::function<void(const QString&)>& copyWrittenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void removeWithJournals(const QString& path)
{
    for (const char* suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QString::fromUtf8(suffix));
}

// A connection of our own to a file, without the program's settings (journal
// mode, functions): for reading a copy as it is.
class RawConnection {
public:
    RawConnection(const QString& path, int flags)
    {
        rc_ = sqlite3_open_v2(path.toUtf8().constData(), &h_, flags, nullptr);
        if (h_)
            sqlite3_busy_timeout(h_, 5000);
    }
    ~RawConnection() { sqlite3_close_v2(h_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* get() const { return h_; }
    QString error() const { return QString::fromUtf8(h_ ? sqlite3_errmsg(h_) : "out of memory"); }
    int code() const { return h_ ? sqlite3_extended_errcode(h_) : SQLITE_NOMEM; }

    // First column of the first row, as text; `ok` false on an error.
    QString value(const char* sql, bool& ok) const
    {
        sqlite3_stmt* st = nullptr;
        ok = false;
        if (sqlite3_prepare_v2(h_, sql, -1, &st, nullptr) != SQLITE_OK)
            return error();
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            ok = true;
        } else if (rc == SQLITE_DONE) {
            ok = true;
        } else {
            out = error();
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* h_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

int pageSize(const RawConnection& c)
{
    bool ok = false;
    return c.value("pragma page_size", ok).toInt();
}

// The page size a database file's header states (0 when it states none):
// read from the file, since SQLite reads a file's schema before it answers,
// which a damaged file may not let it do.
int headerPageSize(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(16))
        return 0;
    const QByteArray b = f.read(2);
    if (b.size() != 2)
        return 0;
    const int size = (quint8(b[0]) << 8) | quint8(b[1]);
    return size == 1 ? 65536 : size;
}

} // namespace

void setCopyWrittenHook(std::function<void(const QString&)> hook)
{
    copyWrittenHook() = std::move(hook);
}

QString checkDatabaseFile(const QString& path)
{
    if (isServerDump(path))
        return checkServerDump(path);
    RawConnection c(path, SQLITE_OPEN_READONLY);
    if (!c.ok())
        return c.error();
    bool ok = false;
    const QString result = c.value("pragma integrity_check", ok);
    return ok && result.isEmpty() ? QStringLiteral("empty check result") : result;
}

namespace {

// A copy is written and checked under a name of its own in the target's
// folder and takes the target's name only once it has passed the check: a
// program killed while it backs up leaves no file under a backup's name that
// is not a whole copy. The lock file beside the unfinished copy tells a later
// backup whether its writer still runs (same machine) or left it behind.
// Each writer's name is its own, so that copies of one name made at one
// moment (two PCs, a restore's safety copy and a backup) never meet.
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");

QString unfinishedName(const QString& target)
{
    const QFileInfo fi(target);
    return fi.dir().filePath(QStringLiteral(".%1.%2%3")
                                 .arg(fi.fileName())
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                                 .arg(kUnfinishedSuffix));
}

// Removes the unfinished copies that earlier backups into `folder` left
// behind when they were killed. A copy whose writer still runs keeps its
// lock and stays; one written from another machine (its lock never goes
// stale here) is left alone, it only takes room.
void removeLeftovers(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(
        { QLatin1Char('.') + QStringLiteral("*") + kUnfinishedSuffix + QStringLiteral(".lock") },
        QDir::Files | QDir::Hidden);
    for (const QFileInfo& lockInfo : files) {
        const QString copy = lockInfo.absoluteFilePath().chopped(5);
        QLockFile lock(lockInfo.absoluteFilePath());
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        removeWithJournals(copy);
        lock.unlock();
    }
}

// The checked copy takes the target's name, or the next free one: a file
// already there (another PC's copy of the same second, a restore's safety
// copy) is never replaced, nor is a journal left beside such a name read as
// the new copy's own.
QString claimName(const QString& from, const QString& to)
{
    QString why;
    const QString claimed = claimFreeName(
        from, to, { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }, &why);
    if (claimed.isEmpty())
        throw DbError(QStringLiteral("写成的文件无法命名为%1：%2").arg(QFileInfo(to).fileName(), why));
    return claimed;
}

// A file of a copy that could not be made (the lock file, the copy or its
// journal) in a folder whose disk has no room left: the disk is full,
// whichever file it was, and is said so rather than "unable to open
// database file".
bool noRoomFor(const QString& folder, const DbError& e)
{
    constexpr qint64 kRoomForAFile = 64 * 1024;
    return !isDiskFull(e) && lacksRoom(folder, kRoomForAFile);
}

DbError diskFull()
{
    return DbError(QStringLiteral("database or disk is full"), SQLITE_FULL);
}

} // namespace

QString writeVerifiedCopy(Db& db, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    removeLeftovers(folder);
    const QString unfinished = unfinishedName(target);
    QLockFile lock(unfinished + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw DbError(
                QStringLiteral("另一个程序正在写入这个备份文件：%1").arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
        // The folder cannot be written: said as SQLite says it of the copy.
        const DbError cannotOpen(QStringLiteral("unable to open database file"), SQLITE_CANTOPEN);
        throw noRoomFor(folder, cannotOpen) ? diskFull() : cannotOpen;
    }
    removeWithJournals(unfinished);
    try {
        if (db.isServer())
            dumpServerDatabase(db.path(), unfinished);
        else
            db.exec(QStringLiteral("vacuum into ?"), { unfinished });
    } catch (const DbError& e) {
        // Told before the unfinished copy gives its room back.
        const bool noRoom = noRoomFor(folder, e);
        removeWithJournals(unfinished);
        if (noRoom)
            throw diskFull();
        throw;
    }
    if (const auto& hook = copyWrittenHook())
        hook(unfinished);
    const QString check = checkDatabaseFile(unfinished);
    if (check != QLatin1String("ok")) {
        removeWithJournals(unfinished);
        throw CopyCheckFailed(QStringLiteral("the copy %1 failed its integrity check: %2").arg(target, check));
    }
    try {
        return claimName(unfinished, target);
    } catch (const DbError&) {
        removeWithJournals(unfinished);
        throw;
    }
}

void restoreInto(
    const QString& livePath, const QString& sourcePath, const std::function<void()>& whileHeld, Db* serverWriter)
{
    if (Db::isServerLocation(livePath)) {
        restoreServerDatabase(livePath, sourcePath, whileHeld, serverWriter);
        return;
    }
    // A connection of its own, without the program's settings: it only
    // writes pages, and a damaged set (whose schema SQLite may not read, which
    // the program's settings need) is restored like a sound one. The file is
    // kept in its journal mode.
    RawConnection live(livePath, SQLITE_OPEN_READWRITE);
    if (!live.ok())
        throw DbError(cannotOpenText(livePath, live.error()), live.code());
    sqlite3_busy_timeout(live.get(), dbTimeouts().lockMilliseconds);
    const int livePage = headerPageSize(livePath);
    if (livePage < 512)
        throw DbError(cannotOpenText(livePath, QStringLiteral("file is not a database")), SQLITE_NOTADB);
    {
        // A database in WAL mode keeps its page size, so the source is
        // rebuilt with the live file's size first.
        RawConnection src(sourcePath, SQLITE_OPEN_READWRITE);
        if (!src.ok())
            throw DbError(cannotOpenText(sourcePath, src.error()), src.code());
        if (pageSize(src) != livePage) {
            const QByteArray sql
                = QStringLiteral("pragma journal_mode=delete; pragma page_size=%1; vacuum;").arg(livePage).toUtf8();
            if (sqlite3_exec(src.get(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DbError(src.error(), src.code());
        }
    }
    RawConnection src(sourcePath, SQLITE_OPEN_READONLY);
    bool ok = false;
    if (!src.ok() || src.value("pragma page_count", ok).toInt() < 2 || !ok)
        throw DbError(QStringLiteral("Cannot restore from %1: not a database").arg(sourcePath));

    sqlite3_backup* b = sqlite3_backup_init(live.get(), "main", src.get(), "main");
    if (!b)
        throw DbError(live.error(), live.code());
    // The first page takes the write lock of the live file (waiting for
    // other writers like any writer does) and keeps it until the last page
    // is written: nothing is visible to anyone before the commit.
    int rc = sqlite3_backup_step(b, 1);
    if (rc != SQLITE_OK) {
        sqlite3_backup_finish(b);
        throw DbError(
            QStringLiteral("备份无法开始写入帐套文件%1：%2").arg(livePath, QString::fromUtf8(sqlite3_errstr(rc))), rc);
    }
    try {
        whileHeld();
    } catch (...) {
        // Finishing an unfinished backup rolls the live file's transaction back.
        sqlite3_backup_finish(b);
        throw;
    }
    rc = sqlite3_backup_step(b, -1);
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(
            QStringLiteral("备份写入帐套文件%1时出错：%2").arg(livePath, QString::fromUtf8(sqlite3_errstr(rc))), rc);
    if (finished != SQLITE_OK)
        throw DbError(
            QStringLiteral("备份写入帐套文件%1时出错：%2").arg(livePath, QString::fromUtf8(sqlite3_errstr(finished))),
            finished);
}

} // namespace kav
