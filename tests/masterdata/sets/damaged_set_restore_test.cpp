// A set found damaged is restored from its backup: the damaged file is kept
// byte for byte beside the set's backups and the restore goes on, through
// the account-set window for a further set and through the backup window of
// a session whose writes the damage stopped. And a backup whose tables the
// login refuses is refused before anything is replaced.
#include "system_tools_fixture.h"

#include "app/login_logic.h"
#include "core/db/data_module.h"
#include "core/db/db_copy.h"
#include "core/db/server_copy.h"
#include "core/db/set_check.h"
#include "core/operation_log.h"
#include "core/schema/schema_ops.h"
#include "db_faults.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "set_damage.h"
#include "test_server.h"

#include <QFileInfo>

#include <functional>
#include <vector>

namespace kavtest {

namespace {

struct Damage {
    const char* name;
    std::function<void(const QString&)> apply;
};

// Damages the whole check finds while the set is in use.
const Damage kDamages[] = {
    { "8 KB of garbage in the middle", eightKbOfGarbage },
};
// And one that keeps SQLite from even reading the set's schema (the page of
// this set that it hits holds part of it): no session opens it.
const Damage kUnreadable[] = {
    { "one bit flipped in a table page", oneBitFlipped },
};

} // namespace

class DamagedSetRestore : public SystemToolsTest {
protected:
    const QDateTime at { QDate(2024, 3, 7), QTime(14, 5, 9) };
    const QString name = QString::fromUtf8("帐套一");

    // The further set 帐套一 (qmv_100002.mdb), with pages enough for a damage
    // in its middle, and a sound backup of it; answers the backup.
    QString furtherSetWithABackup(const QString& file)
    {
        kav::AccountSets::Fields f;
        f.name = name;
        EXPECT_EQ(kav::AccountSets(session(), prompt).saveNew(f), "100002");
        {
            kav::Db set;
            set.open(file);
            set.exec("with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
                     "insert into qmv_log (log_time, a_name, log_note) select '2024-01-01', 'admin', "
                     "printf('%08d 一条足够长的日志，让帐套有很多页', i) from n");
            set.exec("insert into qmv_goods (g_sn, g_name) values ('B1', '备份中的商品')");
        }
        const QString copy = QDir(folder("bk")).filePath(kav::BackupService::backupFileName(name, at.addDays(-1)));
        EXPECT_TRUE(kav::BackupService(session(), &prompt).copyAccountSet("qmv_100002.mdb", copy))
            << prompt.last().toStdString();
        {
            kav::Db set;
            set.open(file);
            set.exec("insert into qmv_goods (g_sn, g_name) values ('A1', '备份后的商品')");
        }
        return copy;
    }

    // The file the restore kept of the damaged set, named as such in the
    // folder the program backs up to by default (the set has none of its own).
    void expectKeptAsDamaged(const QString& kept, const QByteArray& damagedBytes)
    {
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QDir(programFile(QString::fromUtf8("数据备份"))).absolutePath());
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(name)) << kept.toStdString();
        EXPECT_TRUE(QFileInfo(kept).fileName().endsWith(QString::fromUtf8(".损坏.DAT"))) << kept.toStdString();
        EXPECT_EQ(prompt.last(), kav::restoreDoneText(kept, true));
        EXPECT_TRUE(prompt.last().contains(QDir::toNativeSeparators(kept)));
        EXPECT_TRUE(bytesOf(kept) == damagedBytes) << "the damaged file was not kept as it was";
    }

    // The restored set is the backup and passes the login's checks.
    void expectRestoredAndSound(const QString& file)
    {
        EXPECT_TRUE(kav::checkSetBeforeWriting(file));
        kav::DataModule dm(QFileInfo(file).absolutePath());
        dm.conn().open(file);
        EXPECT_NO_THROW(kav::refuseDamagedTables(dm));
        EXPECT_EQ(dm.conn().value("select group_concat(g_sn) from qmv_goods where g_sn in ('A1','B1')"), "B1");
    }
};

// The account-set window restores a further set whose file is damaged: the
// safety copy cannot be had of it, so its file is kept as it is instead.
TEST_F(DamagedSetRestore, TheAccountSetWindowRestoresADamagedSetKeepingItsFile)
{
    const QString file = dataFile("qmv_100002.mdb");
    const QString copy = furtherSetWithABackup(file);
    const QString sound = programFile("sound.mdb");
    ASSERT_TRUE(QFile::copy(file, sound));
    std::vector<Damage> damages(std::begin(kDamages), std::end(kDamages));
    damages.insert(damages.end(), std::begin(kUnreadable), std::end(kUnreadable));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        kav::removeDatabaseFile(file);
        ASSERT_TRUE(QFile::copy(sound, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        d.apply(file);
        ASSERT_NE(kav::checkDatabaseFile(file), "ok");
        const QByteArray damaged = bytesOf(file);

        kav::AccountSets sets(session(), prompt);
        QString id;
        for (const kav::AccountSetRow& r : sets.list())
            if (r.zt_sn == "100002")
                id = r.id;
        const QDir backups(programFile(QString::fromUtf8("数据备份")));
        const QStringList earlier = backups.entryList({ "*.DAT" });
        prompt.clear();
        ASSERT_TRUE(sets.restoreFromFile(id, copy)) << prompt.texts().join("|").toStdString();
        QStringList kept = backups.entryList({ "*.DAT" });
        for (const QString& e : earlier)
            kept.removeOne(e);
        ASSERT_EQ(kept.size(), 1);
        expectKeptAsDamaged(backups.filePath(kept.front()), damaged);
        expectRestoredAndSound(file);
    }
}

// A session on a set whose damage its whole check found while in use (its
// writes stopped) restores it in the backup window, and writes again.
TEST_F(DamagedSetRestore, TheBackupWindowRestoresTheSetWhoseWritesTheDamageStopped)
{
    const QString file = dataFile("qmv_100002.mdb");
    const QString copy = furtherSetWithABackup(file);
    const QString sound = programFile("sound.mdb");
    ASSERT_TRUE(QFile::copy(file, sound));
    const kav::AccountSetItem zt { name, "qmv_100002.mdb" };
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        session().dm().connectDb("qmv.mdb");
        kav::removeDatabaseFile(file);
        ASSERT_TRUE(QFile::copy(sound, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        d.apply(file);
        const QByteArray damaged = bytesOf(file);
        // A set too large to be checked whole within the login's time.
        kav::setSetCheckBudget(0);
        kav::LoginLogic(session(), prompt).setAdminValue(zt);
        kav::setSetCheckBudget(400);
        ASSERT_FALSE(kav::waitForSetCheck(file));
        session().login.zt_dbname = zt.dbname;
        session().login.zt_name = zt.name;
        EXPECT_THROW(kav::saveLog(session(), "stopped"), kav::DbError);

        prompt.clear();
        kav::BackupRestore window(session(), prompt);
        ASSERT_TRUE(window.restore(copy)) << prompt.texts().join("|").toStdString();
        expectKeptAsDamaged(window.safetyCopy(), damaged);
        // The session goes on on the restored set, and writes again.
        EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn in ('A1','B1')"), "B1");
        EXPECT_NO_THROW(kav::saveLog(session(), "restored"));
        expectRestoredAndSound(file);
    }
}

// The first set, which the program refuses at start when it is damaged, is
// restored by copying a backup file over data/qmv.mdb while the program is
// closed: a backup is a whole account set of its own that the start opens
// and the login takes.
TEST_F(DamagedSetRestore, ABackupCopiedOverTheFirstSetIsTheSet)
{
    addGoods("B1", "备份中的商品", 1, 1);
    const QString copy = QDir(folder("bk")).filePath("copy.DAT");
    ASSERT_TRUE(kav::BackupService(session(), &prompt).copyOpenDatabase(copy));
    const QString first = dataFile("qmv.mdb");
    db().close();
    kav::removeDatabaseFile(first);
    ASSERT_TRUE(QFile::copy(copy, first));
    QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner);
    session().dm().create();
    EXPECT_TRUE(kav::waitForSetCheck(first));
    EXPECT_NO_THROW(kav::refuseDamagedTables(session().dm()));
    EXPECT_EQ(db().value("select g_name from qmv_goods where g_sn='B1'"), QString::fromUtf8("备份中的商品"));
    EXPECT_NO_THROW(kav::saveLog(session(), "after"));
}

// A backup whose tables the login would refuse (a column renamed: its
// schema text damaged, or changed by hand) is refused with the file and the
// table named, before anything is replaced: restored as sound, every approval
// failed on the missing column and the next login refused the set. A backup
// that only lacks a column or a table is one of an earlier build: it is
// restored, and the set then holds every table and column of the
// definitions. On either engine.
TEST_F(DamagedSetRestore, ABackupWhoseTablesDoNotMatchTheDefinitionsIsRefused)
{
    struct Case {
        const char* sql;
        QString told; // "" when restored
        const char* present = nullptr;
    };
    const Case cases[] = {
        { "alter table qmv_goods rename column g_name to g_namu",
            QString::fromUtf8("表qmv_goods的字段与本系统的定义不符：缺少字段g_name，却有本系统没有的字段g_namu。") },
        { "alter table qmv_khxx drop column kh_note", QString(), "select count(kh_note) from qmv_khxx" },
        { "drop table qmv_goodslist", QString(), "select count(*) from qmv_goodslist" },
    };
    addGoods("G1", "恢复前的商品", 5, 2);
    const QString bk = folder("bk");
    const QString sound = QDir(bk).filePath("sound.DAT");
    ASSERT_TRUE(kav::BackupService(session(), &prompt).copyOpenDatabase(sound));
    const Snapshot before = snapshotOf(db());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString archive = QDir(bk).filePath(QString("damaged%1.DAT").arg(++n));
        if (onServer()) {
            const QString scratch = newServerAccountSet();
            {
                kav::Db other;
                other.open(scratch);
                other.exec(c.sql);
            }
            kav::dumpServerDatabase(scratch, archive);
            dropServerDatabase(scratch);
        } else {
            ASSERT_TRUE(QFile::copy(sound, archive));
            QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner);
            kav::Db other;
            other.open(archive);
            other.exec(c.sql);
        }
        ASSERT_EQ(kav::checkDatabaseFile(archive), "ok");
        const QStringList backups = QDir(bk).entryList({ "*.DAT" });
        prompt.clear();
        if (!c.told.isEmpty()) {
            EXPECT_FALSE(kav::BackupRestore(session(), prompt).restore(archive));
            EXPECT_EQ(prompt.last(), kav::restoreDamagedArchiveText(archive, { c.told }));
            EXPECT_TRUE(prompt.last().contains(QDir::toNativeSeparators(archive)));
            // Nothing replaced, no safety copy made.
            EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
            EXPECT_EQ(QDir(bk).entryList({ "*.DAT" }), backups);
            continue;
        }
        kav::BackupRestore window(session(), prompt);
        EXPECT_TRUE(window.restore(archive)) << prompt.texts().join("|").toStdString();
        EXPECT_EQ(prompt.texts(), QStringList { kav::restoreDoneText(window.safetyCopy(), false) });
        // Restored, and brought to the definitions as the login does.
        EXPECT_NO_THROW(db().value(QString::fromUtf8(c.present)));
        EXPECT_NO_THROW(kav::refuseDamagedTables(session().dm()));
    }
    // The sound backup is restored as before.
    EXPECT_TRUE(kav::BackupRestore(session(), prompt).restore(sound)) << prompt.last().toStdString();
    EXPECT_EQ(db().value("select g_name from qmv_goods where g_sn='G1'"), QString::fromUtf8("恢复前的商品"));
}

} // namespace kavtest
