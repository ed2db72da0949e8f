#include "masterdata/sets/backup_service.h"

#include "core/db/db.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kav {

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                      : fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace

QString BackupService::backupFileName(const QString& ztName, const QDateTime& at)
{
    // The name is typed by an operator; the copy stays in the folder chosen.
    QString name = ztName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString BackupService::backupDatabase(const QDateTime& now)
{
    Db& db = session_.db();
    const BackupSettings& b = session_.settings.backup;
    if (!b.autoBackup() && !b.backupOnExit()) {
        // Backups were never configured: store the defaults and back up beside the program.
        const QString folder = QDir(session_.programDir()).filePath(QStringLiteral("数据备份"));
        const QString lower = folder.toLower();
        if (lower.contains(QLatin1String("zzinstall")) || lower.contains(QLatin1String("release"))
            || lower.contains(QLatin1String("debug")))
            return {};
        QDir().mkpath(folder);
        Transaction tr(db);
        db.exec(QStringLiteral("delete from qmv_backup"));
        db.exec(QStringLiteral("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (0,12,15,?,1)"),
            { QDir::toNativeSeparators(folder) + QDir::separator() });
        tr.commit();
    }
    QString path = db.value(QStringLiteral("select back_path from qmv_backup"));
    if (path.isEmpty())
        return {};
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QString target = path + backupFileName(session_.login.zt_name, now);
    QString written;
    if (!QDir().mkpath(path))
        fail(QStringLiteral("备份文件夹无法建立：") + QDir::toNativeSeparators(path));
    else if (copyOpenDatabase(target))
        written = target;
    deleteBackupFiles(path, now.date());
    return written;
}

bool BackupService::snapshot(Db& db, const QString& target)
{
    // A consistent snapshot made by SQLite itself, even while other copies of
    // the program write to the account set.
    try {
        QFile::remove(target);
        db.exec(QStringLiteral("vacuum into ?"), { target });
        return true;
    } catch (const DbError& e) {
        QFile::remove(target);
        fail(QStringLiteral("数据备份失败：") + e.message().section(QLatin1Char('\n'), 0, 0));
        return false;
    }
}

bool BackupService::copyOpenDatabase(const QString& target)
{
    return snapshot(session_.db(), target);
}

bool BackupService::copyAccountSet(const QString& dbName, const QString& target)
{
    const QString path = session_.dm().dataFile(dbName);
    if (!isPlainFileName(dbName) || !QFileInfo(path).isFile()) {
        fail(QStringLiteral("数据备份失败：帐套数据文件不存在！"));
        return false;
    }
    if (session_.db().isOpen() && sameFile(session_.db().path(), path))
        return copyOpenDatabase(target);
    Db other;
    try {
        other.open(path, true);
    } catch (const DbError& e) {
        fail(QStringLiteral("数据备份失败：") + e.message().section(QLatin1Char('\n'), 0, 0));
        return false;
    }
    return snapshot(other, target);
}

bool BackupService::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

bool BackupService::isAccountSetFile(const QString& path)
{
    Db db;
    try {
        db.open(path, true);
        if (db.value(QStringLiteral("pragma quick_check")) != QLatin1String("ok"))
            return false;
        for (const char* t : { "qmv_xtcs", "qmv_admin", "qmv_role", "qmv_goods" })
            if (!db.tableExists(QLatin1String(t)))
                return false;
        // A file of its own, without a journal beside it.
        db.exec(QStringLiteral("pragma journal_mode=delete"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

namespace {

const QStringList kJournalSuffixes = { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") };

// Moves a database file with its journal files; false (with nothing moved)
// when the file itself cannot be moved.
bool moveDatabaseFile(const QString& from, const QString& to)
{
    removeDatabaseFile(to);
    if (QFileInfo::exists(from) && !QFile::rename(from, to))
        return false;
    for (const QString& s : kJournalSuffixes.mid(1))
        if (QFileInfo::exists(from + s))
            QFile::rename(from + s, to + s);
    return true;
}

} // namespace

bool BackupService::restoreDatabase(const QString& dbName, const QString& source)
{
    if (!isPlainFileName(dbName)) {
        fail(kRestoreNotAccountSet);
        return false;
    }
    if (!QFileInfo(source).isFile()) {
        fail(kRestoreMissingFile);
        return false;
    }
    const QString target = session_.dm().dataFile(dbName);
    const QString staged = target + QStringLiteral(".restore");
    const QString former = target + QStringLiteral(".old");
    // The copy is checked where it will live, so the backup itself is never
    // opened (opening turns a database to the program's journal mode).
    removeDatabaseFile(staged);
    if (!QFile::copy(source, staged)) {
        fail(QStringLiteral("恢复失败，备份文件无法复制！"));
        return false;
    }
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (!isAccountSetFile(staged)) {
        removeDatabaseFile(staged);
        fail(kRestoreNotAccountSet);
        return false;
    }

    Db& open = session_.db();
    const bool wasOpen = open.isOpen() && sameFile(open.path(), target);
    if (wasOpen)
        open.close();
    bool ok = moveDatabaseFile(target, former);
    if (ok && !QFile::rename(staged, target)) {
        moveDatabaseFile(former, target);
        ok = false;
    }
    if (ok && wasOpen) {
        try {
            open.open(target, true);
        } catch (const DbError&) {
            removeDatabaseFile(target);
            moveDatabaseFile(former, target);
            ok = false;
        }
    }
    if (wasOpen && !open.isOpen())
        open.open(target, true);
    if (!ok) {
        removeDatabaseFile(staged);
        fail(QStringLiteral("恢复失败，原数据保持不变！"));
        return false;
    }
    removeDatabaseFile(former);
    return true;
}

void BackupService::fail(const QString& why)
{
    if (prompt_)
        prompt_->warn(why);
    try {
        saveLog(session_, why);
    } catch (const DbError&) { }
}

void BackupService::deleteBackupFiles(const QString& folder, const QDate& today)
{
    const int days = session_.db().value(QStringLiteral("select back_days from qmv_backup")).toInt();
    if (days == 0)
        return;
    const QDateTime midnight(today, QTime(0, 0));
    static const QRegularExpression ours(QStringLiteral("^.*\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"));
    const QFileInfoList files
        = QDir(folder).entryInfoList({ QStringLiteral("*.DAT") }, QDir::Files | QDir::CaseSensitive);
    for (const QFileInfo& f : files) {
        if (!ours.match(f.fileName()).hasMatch())
            continue;
        if (f.lastModified().secsTo(midnight) > qint64(days) * 86400)
            QFile::remove(f.absoluteFilePath());
    }
}

} // namespace kav
