/*
 * Copies the open account set into the folder named in qmv_backup and then removes copies that are
 * too old. backupDatabase first stores default settings when both backup switches are off, reads
 * the folder back, writes the copy and last calls deleteBackupFiles. A refused folder or a failed
 * copy goes through fail and leaves the returned name empty.
 */
#include "app/backup_service.h"

#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kav {

// For a set named A at 14:07:09 on 5 June 2024 this gives A24_06_05_14_07_09.DAT. The pattern in
// deleteBackupFiles must keep matching this form, or old copies would stay.
QString BackupService::backupFileName(const QString& ztName, const QDateTime& at)
{
    return ztName + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

QString BackupService::backupDatabase(const QDateTime& now)
{
    Db& db = session_.db();
    const BackupSettings& b = session_.settings.backup;
    if (!b.autoBackup() && !b.backupOnExit()) {
        // Backups were never configured: store the defaults and back up beside the program.
        const QString folder = QDir(session_.programDir()).filePath(QStringLiteral("数据备份"));
        const QString lower = folder.toLower();
        // These folders end the run before any setting is stored or any file is touched.
        if (lower.contains(QLatin1String("zzinstall")) || lower.contains(QLatin1String("release"))
            || lower.contains(QLatin1String("debug")))
            return {};
        QDir().mkpath(folder);
        Transaction tr(db);
        db.exec(QStringLiteral("delete from qmv_backup"));
        db.exec(QStringLiteral("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (0,12,15,?,1)"),
                {QDir::toNativeSeparators(folder) + QDir::separator()});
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
    if (!QDir().mkpath(path)) {
        fail(QStringLiteral("备份文件夹无法建立：") + QDir::toNativeSeparators(path));
    } else {
        // A consistent snapshot made by SQLite itself, even while other
        // copies of the program write to the account set.
        try {
            // SQLite's VACUUM INTO refuses a target that already has content.
            QFile::remove(target);
            db.exec(QStringLiteral("vacuum into ?"), {target});
            written = target;
        } catch (const DbError& e) {
            QFile::remove(target);
            fail(QStringLiteral("数据备份失败：") + e.message().section(QLatin1Char('\n'), 0, 0));
        }
    }
    deleteBackupFiles(path, now.date());
    return written;
}

void BackupService::fail(const QString& why)
{
    if (prompt_)
        prompt_->warn(why);
    // An error while logging must not escape, or the cleaning at the end of backupDatabase would
    // be skipped.
    try {
        saveLog(session_, why);
    } catch (const DbError&) {
    }
}

void BackupService::deleteBackupFiles(const QString& folder, const QDate& today)
{
    const int days = session_.db().value(QStringLiteral("select back_days from qmv_backup")).toInt();
    if (days == 0)
        return;
    const QDateTime midnight(today, QTime(0, 0));
    static const QRegularExpression ours(QStringLiteral("^.*\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"));
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.DAT")}, QDir::Files | QDir::CaseSensitive);
    for (const QFileInfo& f : files) {
        if (!ours.match(f.fileName()).hasMatch())
            continue;
        // Age counts back from 00:00 of today: with 15 days on 20 June, a file of 5 June 00:00
        // stays and one of 4 June 23:59 goes.
        if (f.lastModified().secsTo(midnight) > qint64(days) * 86400)
            QFile::remove(f.absoluteFilePath());
    }
}

}  // namespace kav
