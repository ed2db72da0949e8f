#include "masterdata/sets/account_sets.h"

#include "core/codes.h"
#include "core/db/data_module.h"
#include "core/db/db.h"
#include "core/db/db_faults.h"
#include "core/prompt.h"
#include "core/registry_read.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "masterdata/sets/backup_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kav {

namespace {

const QString kBuiltInSet = QStringLiteral("100001");
constexpr int kNameLength = 32;

AccountSetRow toRow(const Rows& r, int i)
{
    AccountSetRow a;
    a.id = r.text(i, "id");
    a.zt_sn = r.text(i, "zt_sn");
    a.zt_name = r.text(i, "zt_name");
    a.zt_note = r.text(i, "zt_note");
    a.zt_dbname = r.text(i, "zt_dbname");
    a.zt_default = r.integer(i, "zt_default") != 0;
    a.zt_forbid = r.integer(i, "zt_forbid") != 0;
    return a;
}

QString cleaned(const QString& text)
{
    return toSafeText(text.trimmed()).left(kNameLength);
}

// The folder typed by the operator, ending with its separator.
QString folderOf(const QString& typed)
{
    QString f = QDir::fromNativeSeparators(typed.trimmed());
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void ensureDefault(Db& zt)
{
    if (zt.value(QStringLiteral("select zt_sn from qmv_xtzt where zt_default<>0")).isEmpty())
        zt.exec(QStringLiteral("update qmv_xtzt set zt_default=1 where zt_sn=?"), { kBuiltInSet });
}

} // namespace

QString AccountSets::dbNameFor(const QString& ztSn)
{
    return QStringLiteral("qmv_") + ztSn + QStringLiteral(".mdb");
}

QList<AccountSetRow> AccountSets::list()
{
    RegistryRead reg(session_.dm());
    const Rows r = reg.db().rows(QStringLiteral("select * from qmv_xtzt order by id"));
    QList<AccountSetRow> out;
    for (int i = 0; i < r.size(); ++i)
        out.append(toRow(r, i));
    return out;
}

AccountSetRow AccountSets::row(const QString& id)
{
    RegistryRead reg(session_.dm());
    const Rows r = reg.db().rows(QStringLiteral("select * from qmv_xtzt where id=?"), { id });
    return r.empty() ? AccountSetRow() : toRow(r, 0);
}

// A copy of the program keeps the set it is logged into open until it logs
// out. The file of such a set, deleted, would go from under it: every change
// it still makes would be told saved and be lost with the file. A set in a
// file is open elsewhere while the file cannot leave its write-ahead log,
// which needs the file to itself. A set on a server keeps its database when
// its row goes, so the copies on it lose nothing.
bool AccountSets::openElsewhere(const AccountSetRow& r) const
{
    if (!BackupService::isPlainFileName(r.zt_dbname))
        return false;
    const QString path = session_.dm().dataFile(r.zt_dbname);
    if (!QFileInfo::exists(path))
        return false;
    try {
        Db probe;
        probe.open(path);
        probe.exec(QStringLiteral("pragma journal_mode=delete"));
        // Back as the copies keep it: a copy that opened the file without
        // its log would hold nothing while idle, and could not be seen by
        // the next look.
        probe.exec(QStringLiteral("pragma journal_mode=wal"));
    } catch (const DbError& e) {
        // A file that cannot be opened as a set is nobody's: it goes.
        return e.isBusy();
    }
    return false;
}

bool AccountSets::isLoggedIn(const AccountSetRow& r) const
{
    if (r.zt_dbname.isEmpty())
        return false;
    if (r.zt_dbname.compare(session_.login.zt_dbname, Qt::CaseInsensitive) == 0)
        return true;
    Db& open = session_.db();
    if (open.isOpen() && open.isServer())
        return open.path() == r.zt_dbname;
    return open.isOpen() && QFileInfo(open.path()).fileName().compare(r.zt_dbname, Qt::CaseInsensitive) == 0;
}

QString AccountSets::saveNew(const Fields& f)
{
    if (f.name.trimmed().isEmpty()) {
        prompt_.warn(kZtNameRequired);
        return {};
    }
    if (!f.server.trimmed().isEmpty())
        return saveNewOnServer(f);
    const QString sn = getNewSnZt(session_, QStringLiteral("qmv_xtzt"), QStringLiteral("zt_sn"));
    const QString dbName = dbNameFor(sn);
    const QString path = session_.dm().dataFile(dbName);
    const QString made = path + QStringLiteral(".new");
    // Every table with its default rows, written beside the final name and
    // renamed when complete; the set is registered only then. Registered
    // first, a failure on the way would leave a set offered at login whose
    // file is missing or half written.
    try {
        makeAccountSetFile(made);
    } catch (...) {
        removeDatabaseFile(made);
        throw;
    }
    removeDatabaseFile(path);
    if (!QFile::rename(made, path)) {
        removeDatabaseFile(made);
        throw DbError(QStringLiteral("Cannot write database %1").arg(dbName));
    }

    try {
        registerSet(sn, f, dbName);
    } catch (...) {
        removeDatabaseFile(path);
        throw;
    }
    return sn;
}

void AccountSets::registerSet(const QString& sn, const Fields& f, const QString& dbName)
{
    RegistryRead reg(session_.dm());
    Db& zt = reg.db();
    Transaction tr(zt);
    if (f.isDefault)
        zt.exec(QStringLiteral("update qmv_xtzt set zt_default=0"));
    zt.exec(QStringLiteral("insert into qmv_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,"
                           "zt_dbpwd) values (?,?,?,?,?,?,?)"),
        { sn, cleaned(f.name), f.isDefault ? 1 : 0, f.forbidden ? 1 : 0, cleaned(f.note), dbName,
            QStringLiteral("vb4217") });
    tr.commit();
}

QString AccountSets::saveNewOnServer(const Fields& f)
{
    const QString location = f.server.trimmed();
    if (!Db::isServerLocation(location) || !QUrl(location).password().isEmpty()
        || location.contains(QLatin1String("password="), Qt::CaseInsensitive)) {
        prompt_.warn(kZtServerLocationInvalid);
        return {};
    }
    {
        // The database must exist; its tables are made or upgraded before the
        // registry names it, so a failure leaves no row behind.
        DataModule dm(session_.programDir());
        try {
            dm.connectDb(location);
        } catch (const DbError& e) {
            // A connection fault says itself which server and why.
            prompt_.warn(isConnectionFault(e) ? e.message()
                                              : kZtServerUnreachable + e.message().section(QLatin1Char('\n'), 0, 0));
            return {};
        }
        if (dm.conn().tableExists(QStringLiteral("qmv_xtcs"))) {
            UpgradeResult upgrade;
            try {
                upgrade = upgradeDatabase(dm);
            } catch (const DbError& e) {
                // A set whose tables tell of damage (refuseDamagedTables) is
                // told and not registered; any other fault goes on as before.
                if (e.code() != kSetTablesDamaged)
                    throw;
                prompt_.warn(e.message());
                return {};
            }
            if (!upgrade.failures.isEmpty())
                prompt_.warn(upgrade.message());
        } else
            buildAccountSet(dm.conn());
    }
    const QString sn = getNewSnZt(session_, QStringLiteral("qmv_xtzt"), QStringLiteral("zt_sn"));
    registerSet(sn, f, location);
    return sn;
}

ShownRow AccountSets::shownSet(const QString& id)
{
    RegistryRead reg(session_.dm());
    return readShown(reg.db(), QStringLiteral("qmv_xtzt"), id.toLongLong(),
        { QStringLiteral("zt_sn"), QStringLiteral("zt_name"), QStringLiteral("zt_note"), QStringLiteral("zt_default"),
            QStringLiteral("zt_forbid"), QStringLiteral("zt_dbname") });
}

bool AccountSets::saveModi(const ShownRow& set, const Fields& f)
{
    reread_ = false;
    if (f.name.trimmed().isEmpty()) {
        prompt_.warn(kZtNameRequired);
        return false;
    }
    RegistryRead reg(session_.dm());
    Db& zt = reg.db();
    // The built-in set cannot be disabled.
    const bool builtIn = set.value(QStringLiteral("zt_sn")) == kBuiltInSet;
    ColumnValues values { { QStringLiteral("zt_name"), cleaned(f.name) },
        { QStringLiteral("zt_note"), cleaned(f.note) }, { QStringLiteral("zt_default"), f.isDefault ? 1 : 0 } };
    if (!builtIn)
        values.push_back({ QStringLiteral("zt_forbid"), f.forbidden ? 1 : 0 });
    Transaction tr(zt);
    if (!mayWrite(zt, set, values, &prompt_, { QStringLiteral("zt_sn"), QStringLiteral("zt_dbname") })) {
        reread_ = true;
        return false;
    }
    // The default ticked here takes it from the others; left as shown, it
    // does not take back what another PC gave another set meanwhile.
    if (f.isDefault && columnsChangedBy(set, values).contains(QStringLiteral("zt_default")))
        zt.exec(QStringLiteral("update qmv_xtzt set zt_default=0 where id<>?"), { set.key });
    updateChanged(zt, set, values);
    ensureDefault(zt);
    tr.commit();
    return true;
}

bool AccountSets::remove(const ShownRow& set)
{
    if (set.isNull())
        return false;
    const AccountSetRow r = row(set.key.toString());
    // Deleted by another PC since the list read it (a set made again under
    // its code is another row): said, not left without a word.
    if (r.id.isEmpty()) {
        prompt_.warn(kRowGone);
        return false;
    }
    if (r.zt_default) {
        prompt_.warn(kZtDefaultNotDeleted);
        return false;
    }
    if (r.zt_sn == kBuiltInSet) {
        prompt_.warn(kZtBuiltInNotDeleted);
        return false;
    }
    // Deleting the set logged in to would delete the database file this very
    // session works on: the connection opened again when the window closes
    // would find no file, and every change of the session would be lost. So
    // that set's file stays, and the operator is told why.
    if (isLoggedIn(r) || openElsewhere(r)) {
        prompt_.warn(kZtCurrentNotDeleted);
        return false;
    }
    if (!prompt_.ask(kZtDeleteQuestion))
        return false;
    {
        RegistryRead reg(session_.dm());
        Db& zt = reg.db();
        Transaction tr(zt);
        // The row the window showed, still with its code and file: another
        // PC may have deleted the set and made a new one that took the same
        // code and file name, whose file must not go with this deletion.
        const ShownRow same = onlyColumns(set, { QStringLiteral("zt_sn"), QStringLiteral("zt_dbname") });
        if (!rowStillShown(zt, same, &prompt_))
            return false;
        // Made the default by another PC meanwhile, it stays.
        if (isTrueValue(zt.value(QStringLiteral("select zt_default from qmv_xtzt where id=?"), { set.key }))) {
            prompt_.warn(kZtDefaultNotDeleted);
            return false;
        }
        // Logged into by another PC while the question was open, it stays.
        if (openElsewhere(r)) {
            prompt_.warn(kZtCurrentNotDeleted);
            return false;
        }
        zt.exec(QStringLiteral("delete from qmv_xtzt where id=?"), { set.key });
        ensureDefault(zt);
        tr.commit();
    }
    // Only a file inside data/ is ever deleted.
    if (BackupService::isPlainFileName(r.zt_dbname))
        removeDatabaseFile(session_.dm().dataFile(r.zt_dbname));
    return true;
}

void AccountSets::setDefaultZT()
{
    RegistryRead reg(session_.dm());
    Transaction tr(reg.db());
    ensureDefault(reg.db());
    tr.commit();
}

QString AccountSets::backupToFolder(const QString& id, const QString& folder, const QDateTime& now)
{
    const AccountSetRow r = row(id);
    // Deleted by another PC since the list read it (a set made again under
    // its code is another row): said, not left without a word.
    if (r.id.isEmpty()) {
        prompt_.warn(kRowGone);
        return {};
    }
    if (folder.trimmed().isEmpty()) {
        prompt_.warn(kBackupPathRequired);
        return {};
    }
    const QString dir = folderOf(folder);
    // A folder that does not exist cannot take the copy. Copying without
    // looking would end with "备份完成！" for a copy that was never written,
    // and the operator would count on a backup that is not there.
    if (!QFileInfo(dir).isDir()) {
        prompt_.warn(kBackupNoFolder);
        return {};
    }
    const QString target = dir + BackupService::backupFileName(r.zt_name, now);
    BackupService service(session_, &prompt_);
    if (!service.copyAccountSet(r.zt_dbname, target))
        return {};
    prompt_.info(kBackupDone);
    return service.written();
}

bool AccountSets::canRestore(const QString& id)
{
    const AccountSetRow r = row(id);
    // Deleted by another PC since the list or the dialog read it (a set
    // made again under its code is another row, whose file this restore
    // does not touch): said, not left without a word.
    if (r.id.isEmpty()) {
        prompt_.warn(kRowGone);
        return false;
    }
    if (isLoggedIn(r)) {
        prompt_.warn(kZtRestoreCurrent);
        return false;
    }
    return true;
}

bool AccountSets::restoreFromFile(const QString& id, const QString& file)
{
    if (file.trimmed().isEmpty()) {
        prompt_.warn(kRestorePathRequired);
        return false;
    }
    if (!canRestore(id))
        return false;
    const AccountSetRow r = row(id);
    BackupService service(session_, &prompt_);
    if (!service.restoreDatabase(r.zt_dbname, r.zt_name, file.trimmed()))
        return false;
    prompt_.info(restoreDoneText(service.safetyCopy(), service.safetyCopyDamaged()));
    return true;
}

} // namespace kav
