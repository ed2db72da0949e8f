/*
 * Loads and stores the backup settings row in qmv_backup and hands the copying and restoring to a
 * BackupService made for each call. A backup stores the options first and mirrors the switches and
 * hours into the session, then writes the copy and ages out older ones. A failure inside the
 * service is warned about there, so the methods here just return early; they prompt themselves
 * only for bad input, a missing folder and success.
 */
#include "masterdata/sets/backup_restore.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "core/text_helpers.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_service.h"

#include <QDir>
#include <QFileInfo>

namespace kav {

const QStringList& BackupRestore::dayItems()
{
    static const QStringList items
        = { QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15") };
    return items;
}

QString BackupRestore::restoreFileFilter()
{
    return QStringLiteral("(*.dat);;(*.*)");
}

int BackupRestore::timerIntervalMs(const BackupOptions& o)
{
    // Hours are clamped before the multiplication: 0 gives 3600000 ms, and 30 counts as 24 and
    // gives 86400000, which still fits an int.
    return o.autoBackup ? qBound(1, o.hours, 24) * 3600000 : 0;
}

BackupOptions BackupRestore::load()
{
    // The stored row as it stands; without one the window starts empty.
    BackupOptions o;
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_backup"));
    if (r.empty())
        return o;
    o.path = r.text(0, "back_path");
    o.autoBackup = isTrueValue(r.text(0, "back_auto"));
    o.exitBackup = isTrueValue(r.text(0, "back_exit"));
    o.hours = qBound(1, int(r.integer(0, "back_sj")), 24);
    const QString days = r.text(0, "back_days");
    // A stored value outside the list, such as 30, is shown as 7.
    o.days = dayItems().contains(days) ? days : QStringLiteral("7");
    return o;
}

BackupRestore::BackupResult BackupRestore::backup(const BackupOptions& o, const QDateTime& now)
{
    BackupResult res;
    const QString path = o.path.trimmed();
    if (path.isEmpty()) {
        prompt_.warn(kBackupPathRequired);
        return res;
    }
    // The folder is stored as chosen, never cut or left empty: a folder the
    // settings lost would stop the backups made on exit without a word. One
    // longer than its column holds is refused before anything is stored.
    if (path.size() > kBackupPathStored) {
        prompt_.warn(kBackupPathTooLong);
        return res;
    }
    const int hours = qBound(1, o.hours, 24);
    Db& db = session_.db();
    {
        Transaction tr(db);
        db.exec(QStringLiteral("delete from qmv_backup"));
        db.exec(QStringLiteral("insert into qmv_backup (back_auto,back_exit,back_sj,back_days,back_path) "
                               "values (?,?,?,?,?)"),
            { o.autoBackup ? 1 : 0, o.exitBackup ? 1 : 0, hours, o.days.toInt(), path });
        tr.commit();
    }
    // Set before the folder is checked: a missing folder or a failed copy still returns saved as
    // true, with written empty.
    res.saved = true;
    BackupSettings& b = session_.settings.backup;
    b.back_auto = o.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
    b.back_exit = o.exitBackup ? QStringLiteral("1") : QStringLiteral("0");
    b.back_sj = hours;

    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QFileInfo(folder).isDir()) {
        prompt_.warn(kBackupNoFolder);
        return res;
    }
    BackupService service(session_, &prompt_);
    const QString target = folder + BackupService::backupFileName(session_.login.zt_name, now);
    if (!service.copyOpenDatabase(target))
        return res;
    // The name actually taken, which can differ from target when that name was in use.
    res.written = service.written();
    prompt_.info(kBackupDone);
    // Runs only after a successful copy and reads back_days from the row stored above. With 7
    // days, a backup last modified more than 7 * 86400 seconds before today's midnight is removed.
    service.deleteBackupFiles(folder, now.date());
    return res;
}

bool BackupRestore::restore(const QString& file, const QDateTime& now)
{
    if (file.trimmed().isEmpty()) {
        prompt_.warn(kRestorePathRequired);
        return false;
    }
    QString dbName = session_.login.zt_dbname;
    // restoreDatabase takes a server location whole but refuses a file name containing a path, so
    // a file set is passed by its bare name.
    if (dbName.isEmpty())
        dbName = session_.db().isServer() ? session_.db().path() : QFileInfo(session_.db().path()).fileName();
    BackupService service(session_, &prompt_);
    if (!service.restoreDatabase(dbName, session_.login.zt_name, file.trimmed(), now))
        return false;
    // Reached only on success, so a failed restore leaves the previous value in place.
    safetyCopy_ = service.safetyCopy();
    prompt_.info(restoreDoneText(safetyCopy_, service.safetyCopyDamaged()));
    return true;
}

} // namespace kav
