#include "masterdata/sets/backup_service.h"

#include "core/db/data_module.h"
#include "core/db/db.h"
#include "core/db/db_copy.h"
#include "core/db/db_faults.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"
#include "core/db/server_copy.h"
#include "core/db/set_check.h"
#include "core/free_name.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "masterdata/sets/account_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace kav {

namespace {

constexpr int kRestoreTurnWaitMs = 60000;
const QString kDamagedSuffix = QStringLiteral(".损坏.DAT");

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                      : fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The first line of an error's text: the engine's statement after it is
// nothing for the operator.
QString firstLine(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

QString backupNotWritableText(const QString& folder)
{
    return QStringLiteral("数据备份失败：备份文件夹不能写入：\r\n\r\n%1\r\n\r\n请检查该文件夹的只读属性和权限，或换一个备份文件夹。")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

QString restoreSafetyNotWritableText(const QString& folder)
{
    return QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n恢复前的数据无法另存，该文件夹不能写入：\r\n\r\n%1\r\n\r\n"
                          "请检查该文件夹的只读属性和权限，或在帐套的备份设置中换一个备份文件夹。")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

QString restoreRefusedText(const QString& archive, const QString& why)
{
    const QString said = firstLine(why).trimmed();
    return QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n备份文件中的数据无法写入帐套，该备份文件可能已损坏：\r\n\r\n%1")
               .arg(QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath()))
        + (said.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + said);
}

QString restoredNotUpgradedText(const QString& why)
{
    return QStringLiteral("帐套已恢复为备份中的数据，但帐套数据库没有升级到本版本：\r\n\r\n%1\r\n\r\n"
                          "请让各电脑重新登录本帐套，登录时将再次升级。")
        .arg(firstLine(why).trimmed());
}

QString backupFailedText(const QString& target, const QString& why)
{
    const QString said = firstLine(why).trimmed();
    return QStringLiteral("数据备份失败：备份文件没有写成：\r\n\r\n%1").arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()))
        + (said.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + said);
}

QString BackupService::backupFileName(const QString& ztName, const QDateTime& at)
{
    // The name is typed by an operator; the copy stays in the folder chosen.
    QString name = ztName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString BackupService::damagedFileName(const QString& ztName, const QDateTime& at)
{
    return backupFileName(ztName, at).chopped(4) + kDamagedSuffix;
}

QString restoreDamagedArchiveText(const QString& archive, const QStringList& faults)
{
    return QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n备份文件已损坏，不能用来恢复：\r\n\r\n%1\r\n\r\n%2")
        .arg(QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath()), faults.join(QStringLiteral("\r\n")));
}

QStringList BackupService::archiveFaults(const QString& archive)
{
    if (isServerDump(archive))
        return damagedTables(serverDumpColumns(archive));
    try {
        Db db;
        db.open(archive, true);
        return damagedTables(tableColumns(db));
    } catch (const DbError& e) {
        return { firstLine(e.message()) };
    }
}

bool BackupService::refuseFaultyArchive(const QString& archive, const QString& shown)
{
    // A backup is judged as the login judges the set: a table with a renamed
    // column is damage (restored as sound, every approval failed on the
    // missing column and the next login refused the set). A backup that only
    // lacks tables or columns is one of an earlier build, restored and then
    // upgraded (upgradeRestored); refused, every older backup was lost.
    const QStringList faults = archiveFaults(archive);
    if (faults.isEmpty())
        return false;
    fail(restoreDamagedArchiveText(shown, faults));
    return true;
}

bool BackupService::upgradeStaged(const QString& staged)
{
    // The login's upgrade, at once: the copies of the program on the set
    // (this session among them) do not log in again before they write, and
    // a set of an earlier build failed every approval on a column it lacked.
    UpgradeResult upgrade;
    try {
        DataModule dm(session_.programDir());
        dm.conn().open(staged);
        upgrade = upgradeDatabase(dm);
        // A staged copy is written into the set page by page: a file of its
        // own, without a journal beside it.
        dm.conn().exec(QStringLiteral("pragma journal_mode=delete"));
    } catch (const DbError& e) {
        fail(QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n") + firstLine(e.message()));
        return false;
    }
    if (!upgrade.failures.isEmpty() && prompt_)
        prompt_->warn(upgrade.message());
    return true;
}

void BackupService::upgradeRestored(DataModule& writer, Transaction& held)
{
    // Still under the write lock the restore was made in: no other PC
    // writes into the restored set before it has every table and column of
    // this build. (Upgraded once the restore had let the lock go, another
    // PC's write could take it first: the upgrade was refused as busy, and
    // until the next login the set stayed without its new columns, every
    // action on them failing, while the operator was told the rest of the
    // upgrade was done.)
    UpgradeResult upgrade;
    try {
        upgrade = upgradeDatabase(writer);
        held.commit();
    } catch (const DbError& e) {
        // The backup's data stands without the upgrade: said as it is.
        if (prompt_)
            prompt_->warn(restoredNotUpgradedText(e.message()));
        return;
    }
    if (!upgrade.failures.isEmpty() && prompt_)
        prompt_->warn(upgrade.message());
}

QString BackupService::defaultFolder(const Session& session)
{
    return QDir::toNativeSeparators(QDir(session.programDir()).filePath(QStringLiteral("数据备份")))
        + QDir::separator();
}

bool BackupService::onDefaults(const Session& session)
{
    const BackupSettings& b = session.settings.backup;
    return !b.autoBackup() && !b.backupOnExit();
}

bool BackupService::onLoggedInSet() const
{
    const Db& open = session_.db();
    const QString& set = session_.login.zt_dbname;
    if (!open.isOpen() || set.isEmpty())
        return false;
    if (Db::isServerLocation(set))
        return open.isServer() && open.path() == set;
    return !open.isServer() && isPlainFileName(set) && sameFile(open.path(), session_.dm().dataFile(set));
}

QString BackupService::backupDatabase(const QDateTime& now)
{
    // The copy is of the set the session is logged into, named after it.
    // While 重新登录 stands on another set (chosen in its list, or refused at
    // 确定) the connection is on that one: copied under the logged-in set's
    // name into its folder, and that folder aged, it left a damaged set's
    // sound backups aged out beside copies of its damage under another
    // set's name. The backup waits for the session's own set; none is made
    // while no set is open either.
    if (!onLoggedInSet())
        return {};
    Db& db = session_.db();
    if (onDefaults(session_)) {
        // Backups were never configured: the folder beside the program, unless
        // the program runs from an installer's or a build's folder; the
        // defaults in effect are stored.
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
            { defaultFolder(session_) });
        tr.commit();
        BackupSettings& b = session_.settings.backup;
        b.back_exit = QStringLiteral("1");
        b.back_sj = 12;
    }
    QString path = db.value(QStringLiteral("select back_path from qmv_backup")).trimmed();
    // Backups switched on without a folder make no copy and say nothing.
    if (path.isEmpty())
        return {};
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QString target = path + backupFileName(session_.login.zt_name, now);
    // The copy goes into the folder as it is set: a missing one (a drive not
    // attached, a folder removed) is not made anew somewhere the operator
    // never looks. A missing folder, or a copy that fails, is said so (where a
    // silent failure would leave the operator counting on copies that were
    // never made), and logged.
    if (!QFileInfo(path).isDir()) {
        fail(kBackupNoFolder);
        return {};
    }
    // Older copies are removed only once a new one has proved sound: removed
    // after a failed copy, they could leave no copy at all.
    if (!copyOpenDatabase(target))
        return {};
    deleteBackupFiles(path, now.date());
    return written_;
}

bool BackupService::snapshot(Db& db, const QString& target)
{
    // A consistent snapshot made by SQLite itself, even while other copies of
    // the program write to the account set, and checked before it counts.
    written_.clear();
    try {
        written_ = writeVerifiedCopy(db, target);
        return true;
    } catch (const CopyCheckFailed&) {
        fail(kBackupCheckFailed);
        return false;
    } catch (const DbError& e) {
        // The engine would only say "unable to open database file" of a
        // folder it cannot write: the folder is named in the operator's words.
        const QString folder = QFileInfo(target).absolutePath();
        fail(isDiskFull(e)             ? backupDiskFullText(folder)
                : !isFolderWritable(folder) ? backupNotWritableText(folder)
                : isConnectionFault(e) ? QStringLiteral("数据备份失败：") + firstLine(e.message())
                                       : backupFailedText(target, e.message()));
        return false;
    }
}

bool BackupService::copyOpenDatabase(const QString& target)
{
    return snapshot(session_.db(), target);
}

bool BackupService::copyAccountSet(const QString& dbName, const QString& target)
{
    if (Db::isServerLocation(dbName)) {
        if (session_.db().isOpen() && session_.db().path() == dbName)
            return copyOpenDatabase(target);
        Db other;
        try {
            other.open(dbName, true);
        } catch (const DbError& e) {
            fail(QStringLiteral("数据备份失败：") + e.message().section(QLatin1Char('\n'), 0, 0));
            return false;
        }
        return snapshot(other, target);
    }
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
    if (isServerDump(path)) {
        if (checkDatabaseFile(path) != QLatin1String("ok"))
            return false;
        const QStringList tables = serverDumpTables(path);
        for (const char* t : { "qmv_xtcs", "qmv_admin", "qmv_role", "qmv_goods" })
            if (!tables.contains(QString::fromUtf8(t)))
                return false;
        return true;
    }
    Db db;
    try {
        db.open(path, true);
        if (db.value(QStringLiteral("pragma integrity_check")) != QLatin1String("ok"))
            return false;
        for (const char* t : { "qmv_xtcs", "qmv_admin", "qmv_role", "qmv_goods" })
            if (!db.tableExists(QString::fromUtf8(t)))
                return false;
        // A file of its own, without a journal beside it.
        db.exec(QStringLiteral("pragma journal_mode=delete"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

QString BackupService::storedFolder(const QString& live)
{
    try {
        Db& open = session_.db();
        if (open.isOpen()
            && (Db::isServerLocation(live) ? open.path() == live : !open.isServer() && sameFile(open.path(), live)))
            return QDir::fromNativeSeparators(open.value(QStringLiteral("select back_path from qmv_backup")).trimmed());
        Db other;
        other.open(live, true);
        return QDir::fromNativeSeparators(other.value(QStringLiteral("select back_path from qmv_backup")).trimmed());
    } catch (const DbError&) {
        return {};
    }
}

QString BackupService::chooserFolder(const QString& dbName, const QString& typed)
{
    auto existing = [](const QString& path) -> QString {
        const QString p = QDir::fromNativeSeparators(path.trimmed());
        if (p.isEmpty())
            return {};
        const QFileInfo info(p);
        if (info.isDir())
            return QDir(p).absolutePath();
        return info.isFile() ? info.absolutePath() : QString();
    };
    QString folder = existing(typed);
    // A server set not open here is not asked: the chooser would wait for it.
    if (folder.isEmpty() && !dbName.isEmpty()) {
        const bool openServer = session_.db().isOpen() && session_.db().path() == dbName;
        if (!Db::isServerLocation(dbName) && isPlainFileName(dbName))
            folder = existing(storedFolder(session_.dm().dataFile(dbName)));
        else if (openServer)
            folder = existing(storedFolder(dbName));
    }
    return folder.isEmpty() ? QDir(session_.programDir()).filePath(QStringLiteral("数据备份")) : folder;
}

QString BackupService::safetyFolder(const QString& livePath)
{
    // Beside the set's own backups when it has a backup folder, else in the
    // folder the program backs up to by default.
    QString folder;
    try {
        Db live;
        live.open(livePath, true);
        folder = QDir::fromNativeSeparators(live.value(QStringLiteral("select back_path from qmv_backup")).trimmed());
    } catch (const DbError&) { }
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir(session_.programDir()).filePath(QStringLiteral("数据备份"));
    QDir().mkpath(folder);
    return folder;
}

bool BackupService::restoreDatabase(
    const QString& dbName, const QString& ztName, const QString& source, const QDateTime& now)
{
    safetyCopy_.clear();
    if (Db::isServerLocation(dbName))
        return restoreServerSet(dbName, ztName, source, now);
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
    // Two copies of the program restoring one set take turns: the staged
    // file beside the set is one restore's own while it lasts (taken from
    // under it, the set would be restored from the other's backup).
    QLockFile turn(staged + QStringLiteral(".lock"));
    turn.setStaleLockTime(0); // a long restore keeps its turn; one that was ended leaves it
    if (!turn.tryLock(kRestoreTurnWaitMs) && turn.error() == QLockFile::LockFailedError) {
        fail(kRestoreBusy);
        return false;
    }
    // The copy is checked where it will be read from, so the backup itself is
    // never opened (opening turns a database to the program's journal mode).
    // A file that is no account set, or a copy that fails, leaves the set as
    // it was, and a safety copy of the set is kept before it is replaced:
    // copied over blindly, a bad file would take the set's data with it.
    removeDatabaseFile(staged);
    if (!QFile::copy(source, staged)) {
        // A failed copy takes its part back: the room it lacked is still missing.
        fail(lacksRoom(staged, QFileInfo(source).size()) ? restoreDiskFullText(staged)
                                                         : QStringLiteral("恢复失败，备份文件无法复制！"));
        return false;
    }
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (isServerDump(staged) || !isAccountSetFile(staged)) {
        removeDatabaseFile(staged);
        fail(kRestoreNotAccountSet);
        return false;
    }
    if (refuseFaultyArchive(staged, source) || !upgradeStaged(staged)) {
        removeDatabaseFile(staged);
        return false;
    }
    if (!QFileInfo::exists(target)) {
        // No data to replace and nobody using it: the copy becomes the set.
        const bool moved = QFile::rename(staged, target);
        removeDatabaseFile(staged);
        if (!moved)
            fail(QStringLiteral("恢复失败，原数据保持不变！"));
        return moved;
    }

    const bool done = replaceLive(target, staged, ztName, now);
    removeDatabaseFile(staged);
    return done;
}

bool BackupService::restoreServerSet(
    const QString& location, const QString& ztName, const QString& source, const QDateTime& now)
{
    if (!QFileInfo(source).isFile()) {
        fail(kRestoreMissingFile);
        return false;
    }
    // Only an intact archive of the server's dump tool holding an account set.
    if (!isServerDump(source) || !isAccountSetFile(source)) {
        fail(kRestoreNotAccountSet);
        return false;
    }
    return !refuseFaultyArchive(source, source) && replaceLive(location, source, ztName, now);
}

bool BackupService::replaceLive(const QString& live, const QString& source, const QString& ztName, const QDateTime& now)
{
    // The restore writes into the live set, which every copy of the program
    // keeps open. While it holds the set's write lock, and before anything
    // changes, the data it replaces is copied aside: the safety copy holds
    // every change any copy had committed up to the restore.
    const QString folder = safetyFolder(live);
    // The name is the restore's second; the copy takes it, or the next free
    // one, only once it is written (another restore or a backup of the same
    // second may be writing into the folder too), and the name it took is the
    // one told.
    QString safety = QDir(folder).filePath(backupFileName(ztName, now));
    const bool file = !Db::isServerLocation(live);
    // A damaged set yields no sound copy: its file is kept as it is instead,
    // and the restore goes on. Refused for want of a copy that passes the
    // check, the set could be restored by no one but by copying a file by
    // hand, though the program itself tells the operator to restore it.
    QString kept;
    QString refusal;
    // On a server this connection holds the write lock from before the
    // safety copy until the restored set is upgraded (upgradeRestored).
    DataModule writer(session_.programDir());
    std::optional<Transaction> held;
    try {
        if (!file) {
            writer.conn().open(live);
            held.emplace(writer.conn());
        }
        restoreInto(live, source, [&] {
            // Found damaged in this process: nothing more is read from it
            // through the program's connections.
            if (file && *writesStoppedFlag(live)) {
                kept = keepDamagedFile(live, folder, ztName, now);
                return;
            }
            try {
                Db current;
                current.open(live, true);
                safety = writeVerifiedCopy(current, safety);
            } catch (const DbError&) {
                // A copy that failed while the set is sound (a failing disk
                // under the copy, a full one) stops the restore as before.
                if (!file || checkDatabaseFile(live) == QLatin1String("ok"))
                    throw;
                kept = keepDamagedFile(live, folder, ztName, now);
            }
        }, held ? &writer.conn() : nullptr);
    } catch (const CopyCheckFailed&) {
        refusal = kRestoreNoSafetyCopy;
    } catch (const DbError& e) {
        refusal = e.isBusy() ? kRestoreBusy
            : isDiskFull(e)
            ? restoreDiskFullText(fullestPlace({ safety, live }))
            // A link lost while the server commits leaves it unknown whether
            // the backup's data now stands: saying the data stayed as it was
            // could be untrue, so the server's own text alone is shown.
            : isCommitUnknown(e) ? QStringLiteral("恢复失败！\r\n\r\n") + e.message()
            // Before anything is replaced the safety copy is written: a
            // folder it cannot go to is named, not the engine's "unable to
            // open database file".
            : !isFolderWritable(folder) ? restoreSafetyNotWritableText(folder)
            : e.code() == kServerRestoreRefused ? restoreRefusedText(source, e.message())
            : QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n") + firstLine(e.message());
    }
    if (!refusal.isEmpty()) {
        // The lock goes before the refusal is logged into the set.
        held.reset();
        // The damaged file stays where it was: the copy kept of it this
        // moment is of no use.
        if (!kept.isEmpty())
            removeDatabaseFile(kept);
        fail(refusal);
        return false;
    }
    // Nothing is logged: the restored set holds the backup's data alone, and a
    // restore of another set leaves the logged-in one untouched.
    safetyCopy_ = kept.isEmpty() ? safety : kept;
    safetyCopyDamaged_ = !kept.isEmpty();
    if (held)
        upgradeRestored(writer, *held);
    // The set now holds the checked backup: the writes its damage stopped
    // are taken again.
    if (file)
        *writesStoppedFlag(live) = false;
    return true;
}

QString BackupService::keepDamagedFile(
    const QString& live, const QString& folder, const QString& ztName, const QDateTime& now)
{
    const QString wal = live + QStringLiteral("-wal");
    const bool withLog = QFileInfo(wal).size() > 0;
    const QString wanted = QDir(folder).filePath(damagedFileName(ztName, now));
    // Bytes as they are: SQLite would read a damaged file only as far as it
    // holds together. They go to a name of this restore's own first; then the
    // copy takes its name as every copy does (claimFreeName), so no file of
    // anyone's is replaced. What the set had committed into its write-ahead
    // log goes beside the copy, where SQLite looks for it.
    const QString own = QDir(folder).filePath(QStringLiteral(".%1.%2.damaged")
                                                  .arg(QFileInfo(wanted).fileName())
                                                  .arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                      QLatin1Char('0')));
    const QString ownLog = own + QStringLiteral("-wal");
    QString claimed;
    if (QFile::copy(live, own) && (!withLog || QFile::copy(wal, ownLog))) {
        claimed = claimFreeName(own, wanted,
            { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }, nullptr,
            kDamagedSuffix);
        // The log's name was free when the copy claimed its own; a rename
        // never replaces a file.
        if (!claimed.isEmpty() && withLog && !QFile::rename(ownLog, claimed + QStringLiteral("-wal"))) {
            QFile::remove(claimed);
            claimed.clear();
        }
    }
    QFile::remove(own);
    QFile::remove(ownLog);
    if (!claimed.isEmpty())
        return claimed;
    const qint64 size = QFileInfo(live).size() + (withLog ? QFileInfo(wal).size() : 0);
    if (lacksRoom(folder, size))
        throw DbError(QStringLiteral("database or disk is full"));
    if (!isFolderWritable(folder))
        throw DbError(QStringLiteral("unable to open database file"));
    throw DbError(QStringLiteral("已损坏的帐套文件%1无法另存为：%2")
                      .arg(QDir::toNativeSeparators(live), QDir::toNativeSeparators(wanted)));
}

QString restoreDoneText(const QString& safetyCopy, bool damaged)
{
    if (safetyCopy.isEmpty())
        return kRestoreDone;
    if (damaged)
        return kRestoreDone + QStringLiteral("\r\n\r\n恢复前的帐套文件已损坏，已原样另存为：\r\n")
            + QDir::toNativeSeparators(safetyCopy);
    return kRestoreDone + QStringLiteral("\r\n\r\n恢复前的数据已另存为：\r\n") + QDir::toNativeSeparators(safetyCopy);
}

// A backup that fails is told and logged: left silent, the operator would
// count on copies that were never made.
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
    // Only this program's copies (a set's name and a time stamp) age out: the
    // folder is the operator's choice and may hold other programs' .DAT files,
    // which removing every .DAT file would destroy.
    // A copy that found its second's name taken carries a number: "(2)".
    static const QRegularExpression ours(
        QStringLiteral("^.*\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d(\\(\\d+\\))?\\.DAT$"));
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
