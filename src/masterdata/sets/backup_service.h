#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kav {

class Db;
class Prompt;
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

    // Backs the open account set up into the stored backup folder; returns
    // the file written, or "" when nothing was (folder refused, no folder
    // set, copy failed).
    QString backupDatabase(const QDateTime& now = QDateTime::currentDateTime());
    // Deletes this program's backup files (<name>yy_MM_dd_HH_mm_ss.DAT) of
    // `folder` older than back_days days (0 keeps all); other files stay.
    void deleteBackupFiles(const QString& folder, const QDate& today = QDate::currentDate());

    // Writes a snapshot of the open account set to `target` (replacing a file
    // of that name); answers whether it was written.
    bool copyOpenDatabase(const QString& target);
    // The same for the account set whose file is data/<dbName>, open or not.
    bool copyAccountSet(const QString& dbName, const QString& target);

    // Replaces the account-set file data/<dbName> by the backup `source`.
    // The copy is checked to be an account set before anything is replaced;
    // when the file is the open account set its connection is closed around
    // the swap and opened again. On any failure the former file stays in
    // place (and open) and false is answered.
    bool restoreDatabase(const QString& dbName, const QString& source);

    // "<account-set name>yy_MM_dd_HH_mm_ss.DAT"
    static QString backupFileName(const QString& ztName, const QDateTime& at);
    // A file name inside data/: no folder part, no parent reference.
    static bool isPlainFileName(const QString& name);
    // Can `path` be opened as an account set of this program (intact, with
    // its settings, operators and goods)?
    static bool isAccountSetFile(const QString& path);

private:
    bool snapshot(Db& db, const QString& target);
    void fail(const QString& why);

    Session& session_;
    Prompt* prompt_;
};

inline const QString kRestoreNotAccountSet = QStringLiteral("恢复失败，所选文件不是本系统的帐套数据文件！");
inline const QString kRestoreMissingFile = QStringLiteral("恢复失败，备份文件不存在！");

} // namespace kav
