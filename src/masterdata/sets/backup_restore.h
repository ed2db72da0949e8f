#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// What the backup window shows and saves (table qmv_backup).
struct BackupOptions {
    QString path; // 备份路径
    bool autoBackup = false; // 自动备份
    bool exitBackup = false; // 系统退出时自动备份
    int hours = 1; // 每隔 … 小时, 1 to 24
    QString days = QStringLiteral("7"); // 保留最近 … 天, one of dayItems()
};

// The steps of the backup window TF_Backup: the backup settings of the
// logged-in account set, a backup on request and the restore of the set.
class BackupRestore {
public:
    BackupRestore(Session& session, Prompt& prompt)
        : session_(session)
        , prompt_(prompt)
    { }

    static const QStringList& dayItems(); // 5, 7, 10, 15
    // The restore page's file chooser: "(*.dat)" and "(*.*)".
    static QString restoreFileFilter();
    // The automatic-backup interval the options ask for; 0 without one.
    static int timerIntervalMs(const BackupOptions& o);

    // FormActivate: the stored settings (defaults when there are none).
    BackupOptions load();

    struct BackupResult {
        bool saved = false; // the settings were stored (the timer follows them)
        QString written; // the backup file, "" when none was made
    };
    // 确定 on 备份数据.
    BackupResult backup(const BackupOptions& o, const QDateTime& now = QDateTime::currentDateTime());
    // 确定 on 恢复数据: replaces the logged-in set's data by the backup file,
    // after saving the data it replaces as a backup of its own (safetyCopy()),
    // named after the moment `now`.
    bool restore(const QString& file, const QDateTime& now = QDateTime::currentDateTime());
    const QString& safetyCopy() const { return safetyCopy_; }

private:
    Session& session_;
    Prompt& prompt_;
    QString safetyCopy_;
};

// Longest backup folder the settings keep (the width of back_path); a longer
// one is refused with kBackupPathTooLong.
inline constexpr int kBackupPathStored = 200;
inline const QString kBackupPathTooLong = QStringLiteral("备份路径不能超过200个字符，请重新选择！");

} // namespace kav
