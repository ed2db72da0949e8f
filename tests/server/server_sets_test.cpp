// Account sets on a database server: registering an existing server
// database, backups and restores with the server's tools, clearing. These
// run only against the test server (ctest label pgsql).
#include "account_set.h"
#include "test_server.h"

#include "core/db/db_copy.h"
#include "core/db/db_faults.h"
#include "core/db/server_functions.h"
#include "core/db/set_check.h"
#include "core/exception_text.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

class ServerSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql";
        s().login.a_sn = QStringLiteral("100001");
        s().login.a_name = QStringLiteral("admin");
        s().login.zt_name = QStringLiteral("帐套一");
        s().login.zt_dbname = prog.accountSetName();
    }
    // An empty database of its own on the test server.
    QString emptyDatabase()
    {
        static int n = 0;
        const QString name = QStringLiteral("kav_empty%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        Db admin;
        admin.open(serverLocation(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        admin.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                       .arg(name));
        made_ << serverLocation(name);
        return made_.last();
    }
    void TearDown() override
    {
        for (const QString& l : made_)
            dropServerDatabase(l);
    }
    Session& s() { return prog.session(); }
    Db& db() { return prog.db(); }
    // A backup of the set in the folder bk; "" when it failed.
    QString backup()
    {
        const QString folder = prog.path(QStringLiteral("bk"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QStringLiteral("copy.DAT"));
        return BackupService(s(), &prompt).copyOpenDatabase(copy) ? copy : QString();
    }

    AccountSet prog;
    ScriptedPrompt prompt;
    QStringList made_;
};

TEST_F(ServerSets, TheAccountSetWindowRegistersAnExistingServerDatabase)
{
    const QString location = emptyDatabase();
    AccountSets sets(s(), prompt);
    AccountSets::Fields f;
    f.name = QStringLiteral("门店");
    f.server = location;
    const QString sn = sets.saveNew(f);
    ASSERT_FALSE(sn.isEmpty()) << prompt.last().toStdString();
    AccountSetRow row;
    for (const AccountSetRow& r : sets.list())
        if (r.zt_sn == sn)
            row = r;
    EXPECT_EQ(row.zt_dbname, location);
    EXPECT_EQ(row.zt_name, QStringLiteral("门店"));

    // Every table with its default rows; a second copy of the program logs in through the row.
    Session other(prog.dir());
    other.dm().connectDb(row.zt_dbname);
    EXPECT_TRUE(other.db().isServer());
    EXPECT_EQ(other.db().value(QStringLiteral("select count(*) from qmv_xtcs")), "1");
    other.db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('K1','键盘')"));

    // Registered again (a second registry row for the same database): the
    // tables are kept with their data.
    f.name = QStringLiteral("门店二");
    ASSERT_FALSE(sets.saveNew(f).isEmpty());
    EXPECT_EQ(other.db().value(QStringLiteral("select g_name from qmv_goods where g_sn='k1'")), QStringLiteral("键盘"));
}

// An existing server database one of whose tables lacks a defined column
// while it holds one no definition knows (a column renamed by hand) is told
// as damage, with its location and the table, and neither registered nor
// upgraded over: no column is added beside the renamed one.
TEST_F(ServerSets, AServerSetWithARenamedColumnIsToldAndNotRegistered)
{
    const QString location = emptyDatabase();
    {
        Db older;
        older.open(location);
        buildAccountSet(older, MissingDefinitions::SkipMissing);
        older.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('K1','键盘')"));
        older.exec(QStringLiteral("alter table qmv_goods rename column g_name to g_namu"));
    }
    AccountSets sets(s(), prompt);
    const int before = int(sets.list().size());
    AccountSets::Fields f;
    f.name = QStringLiteral("门店");
    f.server = location;
    EXPECT_TRUE(sets.saveNew(f).isEmpty());
    EXPECT_EQ(prompt.last(),
        damagedSetText(location,
            { QStringLiteral("表qmv_goods的字段与本系统的定义不符：缺少字段g_name，却有本系统没有的字段g_namu。") }));
    EXPECT_TRUE(prompt.last().contains(shownLocation(location)));
    EXPECT_EQ(int(sets.list().size()), before);
    Db after;
    after.open(location);
    EXPECT_FALSE(after.columnNames(QStringLiteral("qmv_goods")).contains(QStringLiteral("g_name"), Qt::CaseInsensitive));
    EXPECT_EQ(after.value(QStringLiteral("select g_namu from qmv_goods where g_sn='K1'")), QStringLiteral("键盘"));
}

TEST_F(ServerSets, ALocationWithAPasswordOrNoServerIsRefused)
{
    AccountSets sets(s(), prompt);
    const int before = int(sets.list().size());
    AccountSets::Fields f;
    f.name = QStringLiteral("门店");
    for (const QString& bad : { QStringLiteral("postgresql://kav:secret@127.0.0.1:5432/x"),
             QStringLiteral("postgresql://kav@127.0.0.1:5432/x?password=secret"), QStringLiteral("qmv_9.mdb") }) {
        f.server = bad;
        EXPECT_TRUE(sets.saveNew(f).isEmpty()) << bad.toStdString();
        EXPECT_EQ(prompt.last(), kZtServerLocationInvalid);
    }
    f.server = serverLocation(QStringLiteral("kav_no_such_database"));
    EXPECT_TRUE(sets.saveNew(f).isEmpty());
    EXPECT_EQ(prompt.last(), kServerNoDatabase.arg(shownLocation(f.server)));
    EXPECT_EQ(int(sets.list().size()), before);
}

TEST_F(ServerSets, BackupAndRestoreWithTheServersTools)
{
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,g_kc) values ('M1','鼠标',3)"));
    const QString copy = backup();
    ASSERT_FALSE(copy.isEmpty()) << prompt.last().toStdString();
    EXPECT_EQ(checkDatabaseFile(copy), "ok");
    EXPECT_TRUE(BackupService::isAccountSetFile(copy));

    db().exec(QStringLiteral("delete from qmv_goods where g_sn='M1'"));
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('N1','新')"));
    BackupRestore window(s(), prompt);
    ASSERT_TRUE(window.restore(copy)) << prompt.last().toStdString();
    // The open connection sees the restored data.
    EXPECT_EQ(db().value(QStringLiteral("select g_kc from qmv_goods where g_sn='M1'")), "3");
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from qmv_goods where g_sn='N1'")), "0");
    // What the restore replaced is kept as a verified copy.
    const QString safety = window.safetyCopy();
    ASSERT_FALSE(safety.isEmpty());
    EXPECT_EQ(checkDatabaseFile(safety), "ok");
    // New rows still get numbers after the restored ones.
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('P1','新')"));
    EXPECT_EQ(db().value(QStringLiteral("select count(distinct id) from qmv_goods")),
        db().value(QStringLiteral("select count(*) from qmv_goods")));
}

// A restore on one PC makes the set's types anew under the statements
// another PC had prepared. An action of that PC that meets them is refused in
// the operator's words (not the server's "cache lookup failed for type ..."
// with the statement), and its next try runs on the restored data.
TEST_F(ServerSets, AnActionThatMeetsAnotherPcsRestoreIsToldTheSetWasRestored)
{
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('M1','鼠标')"));
    const QString copy = backup();
    ASSERT_FALSE(copy.isEmpty()) << prompt.last().toStdString();

    Db other;
    other.open(prog.accountSetName());
    const QString read = QStringLiteral("select g_name from qmv_goods where g_sn=?");
    // Sent twice, the statement is prepared on the other PC's connection.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(other.value(read, { QStringLiteral("M1") }), QStringLiteral("鼠标"));
    db().exec(QStringLiteral("update qmv_goods set g_name='键盘' where g_sn='M1'"));
    ASSERT_TRUE(BackupRestore(s(), prompt).restore(copy)) << prompt.last().toStdString();

    try {
        // A posting: its transaction is undone as a whole on any failure.
        Transaction t(other, Transaction::Undo::Whole);
        other.value(read, { QStringLiteral("M1") });
        other.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('M2','新')"));
        t.commit();
        FAIL() << "the statement ran on the restored set as prepared before";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), kAccountSetRestored);
        EXPECT_TRUE(e.isBusy());
        EXPECT_EQ(describeException(e.message()).text, kAccountSetRestored);
        EXPECT_FALSE(describeException(e.message()).quit);
    }
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from qmv_goods where g_sn='M2'")), "0");
    // Tried again, it works on the restored data.
    EXPECT_EQ(other.value(read, { QStringLiteral("M1") }), QStringLiteral("鼠标"));
}

TEST_F(ServerSets, ADamagedOrForeignBackupChangesNothing)
{
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('M1','鼠标')"));
    const QString copy = prog.path(QStringLiteral("copy.DAT"));
    ASSERT_TRUE(BackupService(s(), &prompt).copyOpenDatabase(copy));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() / 2);
    f.close();
    EXPECT_NE(checkDatabaseFile(copy), "ok");
    db().exec(QStringLiteral("delete from qmv_goods where g_sn='M1'"));
    BackupRestore window(s(), prompt);
    EXPECT_FALSE(window.restore(copy));
    EXPECT_EQ(prompt.last(), kRestoreNotAccountSet);
    // A file of the embedded engine is no backup of a server set either.
    const QString file = prog.path(QStringLiteral("file.mdb"));
    makeAccountSetFile(file, MissingDefinitions::SkipMissing);
    EXPECT_FALSE(window.restore(file));
    EXPECT_EQ(prompt.last(), kRestoreNotAccountSet);
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from qmv_goods where g_sn='M1'")), "0");
}

TEST_F(ServerSets, ClearingKeepsTheBasicData)
{
    db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,g_kc) values ('M1','鼠标',3)"));
    db().exec(QStringLiteral("insert into qmv_jhd (gl_djh,j_status) values ('CJ1',0)"));
    clearDjData(s().dm());
    EXPECT_EQ(db().value(QStringLiteral("select g_kc from qmv_goods where g_sn='M1'")), "0");
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from qmv_jhd")), "0");
}

// A set made before the rewritten ledgers kept room on their pages gets that
// room when a copy of the program opens it, once: a ledger set back by hand
// afterwards stays so.
TEST_F(ServerSets, TheLedgersOfAnOlderSetGetRoomForRewrittenRowsOnce)
{
    const QString location = emptyDatabase();
    const QString fill = QStringLiteral(
        "select coalesce(array_to_string(reloptions, ','), '') from pg_class where relname=? and relkind='r'");
    {
        Db older;
        older.open(location);
        buildAccountSet(older, MissingDefinitions::SkipMissing);
        for (const QString& t : rewrittenLedgerTables())
            older.exec(QStringLiteral("alter table %1 reset (fillfactor)").arg(t));
        older.exec(QStringLiteral("create or replace function kav_functions_version() returns int "
                                  "language sql immutable as 'select 3'"));
    }
    {
        Db opened;
        opened.open(location);
        for (const QString& t : rewrittenLedgerTables())
            EXPECT_EQ(opened.value(fill, { t }), QStringLiteral("fillfactor=80")) << t.toStdString();
        EXPECT_EQ(opened.value(fill, { QStringLiteral("qmv_goods") }), QString());
        opened.exec(QStringLiteral("alter table qmv_xjyh reset (fillfactor)"));
    }
    Db again;
    again.open(location);
    EXPECT_EQ(again.value(fill, { QStringLiteral("qmv_xjyh") }), QString());
    EXPECT_EQ(again.value(fill, { QStringLiteral("qmv_ysyfk") }), QStringLiteral("fillfactor=80"));
}

} // namespace
} // namespace kavtest
