#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kav {

class Prompt;
class Session;

// Copies of the open account set into the backup folder, named after the
// account set and the time, and the removal of copies older than the days
// to keep.
class BackupService {
public:
    // A failed backup is told through `prompt` (when given) and logged.
    explicit BackupService(Session& session, Prompt* prompt = nullptr) : session_(session), prompt_(prompt) {}

    // Backs the account set up; returns the file written, or "" when nothing
    // was (folder refused, no folder set, copy failed).
    QString backupDatabase(const QDateTime& now = QDateTime::currentDateTime());
    // Deletes this program's backup files (<name>yy_MM_dd_HH_mm_ss.DAT) of
    // `folder` older than back_days days (0 keeps all); other files stay.
    void deleteBackupFiles(const QString& folder, const QDate& today = QDate::currentDate());

    // "<account-set name>yy_MM_dd_HH_mm_ss.DAT"
    static QString backupFileName(const QString& ztName, const QDateTime& at);

private:
    void fail(const QString& why);

    Session& session_;
    Prompt* prompt_;
};

}  // namespace kav
