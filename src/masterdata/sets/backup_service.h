#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kav {

class DataModule;
class Db;
class Prompt;
class Transaction;
class Session;

// Copies of account sets (consistent SQLite snapshots, named after the
// account set and the time), the removal of copies older than the days to
// keep, and the restore of an account set from such a copy.
class BackupService {
public:
    // A failure is told through `prompt` (when given) and logged.
    explicit BackupService(Session& session, Prompt* prompt = nullptr)
        : session_(session)
        , prompt_(prompt)
    { }

    // Backs the account set the session is logged into up into its stored
    // backup folder; returns the file written, or "" when nothing was (the
    // connection is not on that set, folder refused, no folder set, copy
    // failed).
    QString backupDatabase(const QDateTime& now = QDateTime::currentDateTime());
    // Deletes this program's backup files (<name>yy_MM_dd_HH_mm_ss.DAT) of
    // `folder` older than back_days days (0 keeps all); other files stay.
    void deleteBackupFiles(const QString& folder, const QDate& today = QDate::currentDate());

    // Writes a snapshot of the open account set to `target`, or to the next
    // free name when a file of that name exists (written()); answers whether
    // it was written.
    bool copyOpenDatabase(const QString& target);
    // The same for the account set whose file is data/<dbName>, open or not.
    bool copyAccountSet(const QString& dbName, const QString& target);
    // The file the last successful copy went to ("" after a failed one).
    const QString& written() const { return written_; }

    // Replaces the content of the account set data/<dbName> by the backup
    // `source`. The backup is checked to be an intact account set first. The
    // content is written into the live file in one transaction, so copies of
    // the program that have the set open (this one included) stay on it and
    // see the restored data; their writes wait for the restore. The data it
    // replaces is first saved as a verified backup named after `ztName`
    // (safetyCopy()), beside the set's backups. On any failure nothing is
    // replaced, the failure is told and logged, and false is answered.
    bool restoreDatabase(const QString& dbName, const QString& ztName, const QString& source,
        const QDateTime& now = QDateTime::currentDateTime());
    // The safety copy the last successful restore made ("" when there was no
    // data to replace).
    const QString& safetyCopy() const { return safetyCopy_; }
    // Whether that copy is the damaged file of the set, kept byte for byte
    // (damagedFileName) because no sound copy could be read from it.
    bool safetyCopyDamaged() const { return safetyCopyDamaged_; }

    // The folder beside the program that backups go to while none is
    // chosen, as stored: "<program>\数据备份\" (native separators).
    static QString defaultFolder(const Session& session);
    // Where a chooser of a backup folder or of a backup file to restore
    // opens: the folder `typed` names (or holds, for a file) when it exists,
    // else the backup folder stored in the account set data/<dbName> (or the
    // server set at that location, when it is the one open) when it exists,
    // else the folder beside the program that backups go to by default.
    QString chooserFolder(const QString& dbName, const QString& typed);
    // Backups are on the program's defaults while neither automatic nor exit
    // backups are set (a set never configured): a backup on exit into
    // defaultFolder(), 12 hours between automatic ones, 15 days kept.
    static bool onDefaults(const Session& session);

    // "<account-set name>yy_MM_dd_HH_mm_ss.DAT"
    static QString backupFileName(const QString& ztName, const QDateTime& at);
    // "<account-set name>yy_MM_dd_HH_mm_ss.损坏.DAT": the damaged file of a
    // set a restore wrote over, as it was.
    static QString damagedFileName(const QString& ztName, const QDateTime& at);
    // The tables of the backup `archive` (a file of the embedded engine or an
    // archive of the server's dump tool) that the login would refuse as
    // damaged, one line a table (damagedTables); empty when none.
    static QStringList archiveFaults(const QString& archive);
    // A file name inside data/: no folder part, no parent reference.
    static bool isPlainFileName(const QString& name);
    // Can `path` be opened as an account set of this program (intact, with
    // its settings, operators and goods)?
    static bool isAccountSetFile(const QString& path);

private:
    // Whether the connection is on the account set the session is logged into.
    bool onLoggedInSet() const;
    bool snapshot(Db& db, const QString& target);
    bool restoreServerSet(const QString& location, const QString& ztName, const QString& source, const QDateTime& now);
    // Writes `source` into the live set `live` (a file or a server location)
    // after the safety copy; tells and logs a failure.
    bool replaceLive(const QString& live, const QString& source, const QString& ztName, const QDateTime& now);
    QString safetyFolder(const QString& livePath);
    // Refuses (tells, logs) the backup `archive` when its tables do not
    // match the definitions, naming `shown` (the file the operator chose).
    bool refuseFaultyArchive(const QString& archive, const QString& shown);
    // Brings the staged copy `staged` of a backup to the definitions as the
    // login does, before it replaces the set; a failure is told and refuses
    // the restore (false).
    bool upgradeStaged(const QString& staged);
    // The same for a server set just restored, in the transaction of
    // `writer` that held the write lock through the restore, and commits it;
    // what the upgrade could not do is told.
    void upgradeRestored(DataModule& writer, Transaction& held);
    // Keeps the damaged live file `live` byte for byte (its write-ahead log
    // beside it) in `folder` as damagedFileName of `now`, or the next free
    // name; answers the file written. Throws DbError when it cannot.
    QString keepDamagedFile(const QString& live, const QString& folder, const QString& ztName, const QDateTime& now);
    // back_path of the set at `live` (a file, or the server location of the
    // open set); "" when it has none or cannot be read.
    QString storedFolder(const QString& live);
    void fail(const QString& why);

    Session& session_;
    Prompt* prompt_;
    QString safetyCopy_;
    bool safetyCopyDamaged_ = false;
    QString written_;
};

// A backup into a folder this process cannot write, naming the folder.
QString backupNotWritableText(const QString& folder);
// A restore whose safety copy cannot be written into `folder`: nothing was replaced.
QString restoreSafetyNotWritableText(const QString& folder);
// A restore whose archive the server refused (its SQL text damaged):
// nothing was replaced; the archive named, the server's first line after it.
QString restoreRefusedText(const QString& archive, const QString& why);
// A server set restored whose upgrade as a whole could not be made (the
// connection lost after the restore's commit): the backup's data stands as
// it was backed up; the next login upgrades it. `why` is the engine's text.
QString restoredNotUpgradedText(const QString& why);
// Any other backup that failed: the copy it meant to write, with the
// engine's or the tool's first line after it for the administrator.
QString backupFailedText(const QString& target, const QString& why);

// A restore refused because the tables of the backup `archive` do not match
// the definitions (`faults`, one line a table): nothing was replaced.
QString restoreDamagedArchiveText(const QString& archive, const QStringList& faults);

// "恢复完成！" with where the data that was replaced went; `damaged`: the
// set's file was damaged and is kept as it was.
QString restoreDoneText(const QString& safetyCopy, bool damaged = false);

inline const QString kRestoreNotAccountSet = QStringLiteral("恢复失败，所选文件不是本系统的帐套数据文件！");
inline const QString kRestoreMissingFile = QStringLiteral("恢复失败，备份文件不存在！");
inline const QString kBackupCheckFailed = QStringLiteral("数据备份失败，备份文件未通过完整性检查！");
inline const QString kRestoreNoSafetyCopy
    = QStringLiteral("恢复失败，恢复前的数据无法另存（备份文件未通过完整性检查），原数据保持不变！");
inline const QString kRestoreBusy
    = QStringLiteral("恢复失败，帐套数据正被其他用户使用，原数据保持不变！\r\n\r\n请稍后再试。");

} // namespace kav
