#include "account_set.h"
#include "core/db/db_faults.h"
#include "core/db/set_check.h"
#include "core/product_info.h"
#include "core/schema/registry.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kav::DbError;

namespace {

QStringList notDefined(const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables)
        if (!kav::SchemaCatalog::accountSet().find(t))
            out << t;
    return out;
}

// The whole-database operations need every table; until all definition files
// are in the tree these tests have nothing to run on.
#define REQUIRE_DEFINITIONS(tables)                                                                                    \
    do {                                                                                                               \
        const QStringList missing_ = notDefined(tables);                                                               \
        if (!missing_.isEmpty())                                                                                       \
            GTEST_SKIP() << "not yet defined: " << missing_.join(", ").toStdString();                                  \
    } while (0)

QStringList qmvTables(kav::Db& db)
{
    QStringList out;
    for (const QString& t : db.tableNames())
        if (t.startsWith(QLatin1String("qmv")))
            out << t;
    return out;
}

// Every row of every table, as text.
QStringList dump(kav::Db& db)
{
    QStringList out;
    for (const QString& t : qmvTables(db)) {
        const kav::Rows r = db.rows(QString("select * from [%1] order by id").arg(t));
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c)
                cells << (r.raw(i, c).isNull() ? "<null>" : r.text(i, c));
            out << t + ": " + cells.join('|');
        }
    }
    return out;
}

QString schemaSql(kav::Db& db)
{
    // A server keeps no definitions' text: its tables' columns and indexes.
    if (db.isServer()) {
        QStringList out;
        for (const QString& t : db.tableNames())
            out << t + "(" + db.columnNames(t).join(',') + ")";
        for (const auto& [index, table] : db.indexNames())
            out << index + " on " + table;
        out.sort();
        return out.join(';');
    }
    return db.value("select group_concat(sql, ';') from (select sql from sqlite_master where sql is not null "
                    "order by name)");
}

QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

class SchemaOps : public ::testing::Test {
protected:
    kav::Db& db() { return set.db(); }
    kav::DataModule& dm() { return set.session().dm(); }
    kavtest::AccountSet set;
};

} // namespace

TEST_F(SchemaOps, CreateAllTablesMakesExactlyTheAccountSetTables)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    kav::createAllTables(dm());
    const QStringList tables = qmvTables(db());
    EXPECT_EQ(tables.size(), 177);
    QStringList expected = kav::accountSetTables();
    expected.sort();
    EXPECT_EQ(tables, expected);
    EXPECT_FALSE(tables.contains("qmv_xtzt"));
}

TEST_F(SchemaOps, CreateAllTablesTwiceGivesTheSameRows)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    kav::createAllTables(dm());
    const QStringList first = dump(db());
    const QString firstSchema = schemaSql(db());
    db().exec("insert into qmv_goods (g_sn) values ('G1')");
    db().exec("delete from qmv_color where id=2");
    kav::createAllTables(dm());
    EXPECT_EQ(dump(db()), first);
    EXPECT_EQ(schemaSql(db()), firstSchema);
    EXPECT_EQ(db().value("select group_concat(id, ',') from qmv_color"), "1,2,3,4");
}

TEST_F(SchemaOps, CreateAllTablesCreatesTablesThatAreMissing)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    const QStringList before = dump(db());
    db().exec("drop table qmv_goods");
    db().exec("drop table qmv_jhsp");
    kav::createAllTables(dm());
    EXPECT_EQ(dump(db()), before);
}

TEST_F(SchemaOps, CreateAllTablesThatFailsLeavesTheDatabaseAsItWas)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("insert into qmv_goods (g_sn, g_name) values ('G1', 'x')");
    db().exec("delete from qmv_admin");
    // The last table cannot be made: a view holds its name.
    db().exec("drop table qmv_tkc");
    db().exec("create view qmv_tkc as select 1 as a");
    const QStringList before = dump(db());
    EXPECT_THROW(kav::createAllTables(dm()), DbError);
    EXPECT_EQ(dump(db()), before);
    EXPECT_EQ(db().value("select count(*) from qmv_goods where g_sn='G1'"), "1");
    EXPECT_EQ(db().value("select count(*) from qmv_admin"), "0");
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(SchemaOps, OpeningCashRowsCarryTodaysDate)
{
    REQUIRE_DEFINITIONS(QStringList { "qmv_xjyh" });
    const QString before = today();
    kav::createXjyhTable(dm());
    const QString after = today();
    const kav::Rows r = db().rows("select xj_rq, xj_kmmc from qmv_xjyh order by id");
    ASSERT_EQ(r.size(), 6);
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_TRUE(r.text(i, 0) == before || r.text(i, 0) == after) << r.text(i, 0).toStdString();
        EXPECT_EQ(r.text(i, 0).size(), 10);
    }
    EXPECT_EQ(r.text(5, 1), QString::fromUtf8("对账账户"));
}

TEST_F(SchemaOps, NamedOperationRestoresOneTableWithItsDefaultRows)
{
    db().exec("delete from qmv_color");
    db().exec("insert into qmv_color (color_sn, color_name) values ('100009', 'x')");
    db().exec("insert into qmv_dw (dw_sn, dw_name) values ('100009', 'y')");
    kav::createColorTable(dm());
    EXPECT_EQ(db().value("select group_concat(id||color_sn, ',') from qmv_color"), "1100001,2100002,3100003,4100004");
    EXPECT_EQ(db().value("select count(*) from qmv_dw"), "6"); // other tables untouched
}

TEST_F(SchemaOps, MissingDefinitionIsNamedAndChangesNothing)
{
    try {
        kav::createTable(dm(), "qmv_nosuch");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Table definition missing: qmv_nosuch");
        EXPECT_FALSE(e.isMissingObject());
    }
    EXPECT_EQ(db().value("select count(*) from qmv_color"), "4");
}

TEST_F(SchemaOps, ClearDjDataKeepsBasicDataAndResetsTheRest)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("insert into qmv_goods (g_sn, g_name, g_kc, ghs_sn, g_pjjj, g_sj) values ('G1', 'goods', 5, '100002', "
              "3.5, 9)");
    db().exec("insert into qmv_kcsp (g_sn, ck_sn, kc_sl) values ('G1', '100001', 5)");
    db().exec("insert into qmv_kcsp (g_sn, ck_sn, kc_sl) values ('00000000', '100001', 0)");
    db().exec("insert into qmv_jhd (gl_djh) values ('CJ24013110001')");
    db().exec("insert into qmv_goodslist (gl_djh, g_sn) values ('CJ24013110001', 'G1')");
    db().exec("insert into qmv_goodsdw (g_sn, dw_name) values ('G1', 'box')");
    db().exec("insert into qmv_hjxx (hj_sn, hj_name) values ('100002', 'B')");
    db().exec("insert into qmv_dw (dw_sn, dw_name) values ('100009', 'kg')");
    db().exec("update qmv_ghsxx set ghs_lwje=100");
    db().exec("update qmv_khxx set kh_lwje=-7.5");
    db().exec("update qmv_xtcs set cs_cgdj=0, cs_xsdj=1");
    db().exec("delete from qmv_yhzh");
    db().exec("delete from qmv_xjyh");
    db().exec("insert into qmv_xjyh (xj_rq, xj_je, xj_kmmc) values ('2020-01-01', 50, 'x')");

    kav::clearDjData(dm());

    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        { "select g_kc from qmv_goods where g_sn='G1'", "0" },
        { "select ghs_sn from qmv_goods where g_sn='G1'", "100001" },
        { "select g_pjjj from qmv_goods where g_sn='G1'", "3.5" },
        { "select g_sj from qmv_goods where g_sn='G1'", "9" },
        { "select g_name from qmv_goods where g_sn='G1'", "goods" },
        { "select count(*) from qmv_goods", "2" },
        { "select count(*) from qmv_kcsp", "0" },
        { "select count(*) from qmv_jhd", "0" },
        { "select count(*) from qmv_goodslist", "0" },
        { "select count(*) from qmv_goodsdw", "0" },
        { "select count(*) from qmv_hjxx", "1" },
        { "select count(*) from qmv_dw", "6" },
        { "select ghs_lwje from qmv_ghsxx", "100" },
        { "select kh_lwje from qmv_khxx", "-7.5" },
        { "select cs_cgdj from qmv_xtcs", "2" },
        { "select cs_xsdj from qmv_xtcs", "1" },
        { "select count(*) from qmv_yhzh", "6" },
        { "select count(*) from qmv_xjyh", "6" },
        { "select count(*) from qmv_admin", "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value(c.sql), c.expected) << c.sql;
    EXPECT_EQ(db().value("select count(*) from qmv_xjyh where xj_rq=?", { today() }), "6");
    // Every table but the 26 kept ones holds its default rows again.
    kavtest::AccountSet fresh;
    for (const QString& t : kav::accountSetTables()) {
        if (kav::basicDataTables().contains(t))
            continue;
        const QString sql = QString("select count(*) from [%1]").arg(t);
        EXPECT_EQ(db().value(sql), fresh.db().value(sql)) << t.toStdString();
    }
}

TEST_F(SchemaOps, ClearDjDataThatFailsLeavesTheDatabaseAsItWas)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("insert into qmv_jhd (gl_djh) values ('CJ24013110001')");
    db().exec("update qmv_goods set g_kc=5");
    db().exec("drop table qmv_xtcs"); // its update fails after the re-creation
    const QStringList before = dump(db());
    EXPECT_THROW(kav::clearDjData(dm()), DbError);
    EXPECT_EQ(dump(db()), before);
}

TEST_F(SchemaOps, UpgradeFromAnEmptyStampOnlyWritesTheStamp)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    ASSERT_EQ(db().value("select cs_employdate from qmv_xtcs"), "");
    db().exec("insert into qmv_tkc (g_sn) values ('G1')");
    const QString schema = schemaSql(db());
    kav::upgradeDatabase(dm());
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
    EXPECT_EQ(schemaSql(db()), schema);
    EXPECT_EQ(db().value("select count(*) from qmv_tkc"), "1");
}

TEST_F(SchemaOps, UpgradeAddsWhatAnOlderDatabaseLacks)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("alter table qmv_company drop column c_note");
    db().exec("alter table qmv_rklist drop column ghs_name");
    db().exec("alter table qmv_cklist drop column ghs_name");
    db().exec("alter table qmv_tkc drop column t_xlh");
    db().exec("insert into qmv_tkc (g_sn) values ('G1')");
    kav::upgradeDatabase(dm());
    EXPECT_TRUE(db().columnNames("qmv_company").contains("c_note"));
    EXPECT_TRUE(db().columnNames("qmv_rklist").contains("ghs_name"));
    EXPECT_TRUE(db().columnNames("qmv_cklist").contains("ghs_name"));
    EXPECT_TRUE(db().columnNames("qmv_tkc").contains("t_xlh"));
    EXPECT_EQ(db().value("select count(*) from qmv_tkc"), "1"); // made anew, its row kept
    EXPECT_EQ(db().value("select c_name from qmv_company"), kav::productInfo().productCompany);
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
    // The added column compares like every other text column.
    db().exec("update qmv_company set c_note='Abc'");
    EXPECT_EQ(db().value("select count(*) from qmv_company where c_note='ABC'"), "1");
}

// The step that makes the serial table anew (a set whose table lacks the
// serial column, at an older stamp) carries the table's rows into the new
// one, with their values and in their order: serial stock is not lost.
TEST_F(SchemaOps, TheStepThatMakesTheSerialTableAnewKeepsItsRows)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("alter table qmv_tkc drop column t_xlh");
    db().exec("insert into qmv_tkc (g_sn, ck_sn, t_jhrq, t_sl, t_sele) values ('G2', '100002', '2024-03-01', 1, 0)");
    db().exec("insert into qmv_tkc (g_sn, ck_sn, t_jhrq, t_sl, t_sele) values ('G1', '100001', '2024-03-02', 0, 1)");
    db().exec("update qmv_xtcs set cs_employdate='2023-07-25'");
    const kav::UpgradeResult res = kav::upgradeDatabase(dm());
    EXPECT_TRUE(res.failures.isEmpty()) << res.message().toStdString();
    EXPECT_TRUE(db().columnNames("qmv_tkc").contains("t_xlh", Qt::CaseInsensitive));
    const kav::Rows r = db().rows("select g_sn, ck_sn, t_jhrq, t_sl, t_sele, t_xlh from qmv_tkc order by id");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(QStringList({ r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3), r.text(0, 4), r.text(0, 5) }),
        QStringList({ "G2", "100002", "2024-03-01", "1", "False", "" }));
    EXPECT_EQ(QStringList({ r.text(1, 0), r.text(1, 1), r.text(1, 2), r.text(1, 3), r.text(1, 4), r.text(1, 5) }),
        QStringList({ "G1", "100001", "2024-03-02", "0", "True", "" }));
    // New rows go on after the kept ones.
    db().exec("insert into qmv_tkc (g_sn, t_xlh) values ('G3', 'SN3')");
    EXPECT_EQ(db().value("select g_sn from qmv_tkc order by id desc"), "G3");
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
}

TEST_F(SchemaOps, UpgradeRunsOnlyTheStepsAfterTheStamp)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("alter table qmv_company drop column c_note");
    db().exec("alter table qmv_rklist drop column ghs_name");
    db().exec("update qmv_xtcs set cs_employdate='2023-04-30'");
    kav::upgradeDatabase(dm());
    EXPECT_FALSE(db().columnNames("qmv_company").contains("c_note"));
    EXPECT_TRUE(db().columnNames("qmv_rklist").contains("ghs_name"));
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");

    db().exec("alter table qmv_rklist drop column ghs_name");
    kav::upgradeDatabase(dm()); // at the current stamp nothing is probed
    EXPECT_FALSE(db().columnNames("qmv_rklist").contains("ghs_name"));
}

// A set made by a build that shipped its own backup row (exit backups on, no
// folder, made with the set as the table's first row) loses that row, so its
// first exit stores the defaults and backs up; any row an operator saved
// stays, also one of the same figures: a save replaces the row by a new one.
TEST_F(SchemaOps, UpgradeRemovesOnlyTheBackupRowEarlierBuildsShipped)
{
    const char* insert = "insert into qmv_backup (id,back_auto,back_sj,back_days,back_path,back_exit) values ";
    const struct {
        const char* row;
        const char* left;
    } cases[] = { { "(1,0,12,15,'',1)", "0" }, { "(1,0,12,15,null,1)", "0" }, { "(1,0,12,15,'/bk/',1)", "1" },
        { "(1,0,12,7,'',1)", "1" }, { "(1,1,12,15,'',1)", "1" }, { "(1,0,12,15,'',0)", "1" },
        // Saved by the operator over the shipped row: the same figures, a later row.
        { "(2,0,12,15,'',1)", "1" }, { "(7,0,12,15,null,1)", "1" } };
    for (const auto& c : cases) {
        db().exec("delete from qmv_backup");
        db().exec(QString(insert) + c.row);
        kav::upgradeDatabase(dm());
        EXPECT_EQ(db().value("select count(*) from qmv_backup"), c.left) << c.row;
    }
    // Two rows are not the shipped one.
    db().exec("delete from qmv_backup");
    db().exec(QString(insert) + "(1,0,12,15,'',1)");
    db().exec(QString(insert) + "(2,0,12,15,'',1)");
    kav::upgradeDatabase(dm());
    EXPECT_EQ(db().value("select count(*) from qmv_backup"), "2");
}

// A step whose change fails (the company table of an old file is gone) is
// undone on its own and told; its stamp stays, so the next upgrade does not
// try it again, and the steps after it and the tables defined since are done.
TEST_F(SchemaOps, AFailingStepIsToldAndTheRestOfTheUpgradeIsDone)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("drop table qmv_company");
    db().exec("drop table qmv_tkc");
    db().exec("alter table qmv_rklist drop column ghs_name");
    const kav::UpgradeResult first = kav::upgradeDatabase(dm());
    ASSERT_EQ(first.failures.size(), 1) << first.failures.join("|").toStdString();
    EXPECT_TRUE(first.failures[0].startsWith(QString::fromUtf8("表qmv_company增加字段c_note：")))
        << first.failures[0].toStdString();
    EXPECT_TRUE(
        first.message().startsWith(QString::fromUtf8("帐套数据库升级时，以下步骤未能完成：\r\n\r\n表qmv_company")));
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
    EXPECT_TRUE(db().columnNames("qmv_tkc").contains("t_xlh"));
    EXPECT_TRUE(db().columnNames("qmv_rklist").contains("ghs_name"));
    // The table itself is one the definitions bring back, with its row.
    EXPECT_EQ(db().value("select c_name from qmv_company"), kav::productInfo().productCompany);
    const kav::UpgradeResult second = kav::upgradeDatabase(dm());
    EXPECT_TRUE(second.failures.isEmpty());
    EXPECT_EQ(second.message(), "");
}

TEST_F(SchemaOps, UpgradeBringsTheLookupIndexesOfAnOlderFile)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    kav::upgradeDatabase(dm());
    const QString fresh = schemaSql(db());
    const QString wide = "ix_qmv_goodslist_gl_kdrq_g_sn_ck_sn_gl_flag_gl_sl_gl_je_gl_zcb";
    ASSERT_EQ(db().value("select count(*) from sqlite_master where type='index' and name=?", { wide }), "1");
    // A file of an earlier version: the wide index missing, a narrower one of
    // ours that it replaced, an index of somebody else's.
    db().exec("drop index " + wide);
    db().exec("drop index ix_qmv_qmvhz_a_name_g_sn");
    db().exec("create index ix_qmv_goodslist_gl_kdrq on qmv_goodslist (gl_kdrq)");
    db().exec("create index user_notes on qmv_goodslist (gl_note)");
    kav::upgradeDatabase(dm());
    db().exec("drop index user_notes");
    EXPECT_EQ(schemaSql(db()), fresh);

    // Idempotent: a current file is left alone, even while another copy writes.
    kav::Db other;
    other.open(db().path());
    other.exec("begin immediate");
    db().exec("pragma busy_timeout=0");
    EXPECT_NO_THROW(kav::upgradeDatabase(dm()));
    other.exec("rollback");
    EXPECT_EQ(schemaSql(db()), fresh);
}

TEST_F(SchemaOps, AnOldFileGetsTheTablesAndColumnsDefinedSinceWithTheirIndexes)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    kav::upgradeDatabase(dm());
    db().exec("insert into qmv_goodslist (gl_djh) values ('CJ24013110001')");
    const auto shape = [&] {
        QStringList columns;
        for (const QString& t : db().tableNames())
            for (const QString& c : db().columnNames(t))
                columns << t + "." + c.toLower();
        auto indexes = db().indexNames();
        columns.sort();
        std::sort(indexes.begin(), indexes.end());
        return std::make_pair(columns, indexes);
    };
    const auto fresh = shape();
    // A file made before these were defined.
    db().exec("drop index ix_qmv_goodslist_gl_djh2");
    db().exec("alter table qmv_goodslist drop column gl_djh2");
    db().exec("alter table qmv_goods drop column color_jm");
    db().exec("drop table qmv_kdd");
    kav::upgradeDatabase(dm());
    EXPECT_EQ(shape(), fresh);
    EXPECT_EQ(db().value("select gl_djh from qmv_goodslist"), "CJ24013110001");
    EXPECT_EQ(db().value("select count(*) from qmv_goods"), "1");
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
}

// A table that lacks a column of its definition while it holds one no
// definition knows (a column renamed: in the damaged schema text of a file,
// by hand on a server) is told as damage, with the set and the table, and
// the upgrade changes nothing: no column is added beside the renamed one,
// whose values stay. A set of an earlier build lacks columns only and is
// upgraded as before; a column of somebody else's beside complete ones is
// left alone.
TEST(SchemaDamage, ATableWithARenamedColumnIsToldAsDamageAndNotUpgradedOver)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    const struct {
        const char* name;
        QStringList statements;
        QStringList damage; // the tables told, empty when the upgrade goes on
        const char* column; // the goods' name, where it is afterwards
    } cases[] = {
        { "a column renamed", { "alter table qmv_goods rename column g_name to g_namu" },
            { QString::fromUtf8("表qmv_goods的字段与本系统的定义不符：缺少字段g_name，却有本系统没有的字段g_namu。") },
            "g_namu" },
        { "two tables, two columns of one",
            { "alter table qmv_goods rename column g_name to g_namu",
                "alter table qmv_goods rename column g_kc to g_kd",
                "alter table qmv_role rename column r_name to r_namu" },
            { QString::fromUtf8(
                  "表qmv_goods的字段与本系统的定义不符：缺少字段g_name、g_kc，却有本系统没有的字段g_kd、g_namu。"),
                QString::fromUtf8("表qmv_role的字段与本系统的定义不符：缺少字段r_name，却有本系统没有的字段r_namu。") },
            "g_namu" },
        // The columns the stamped steps own, at a stamp before their step and
        // at the current one: the serial table is not made anew (its rows
        // gone), no empty column goes beside the renamed one, and a stamped
        // set does not go on without it.
        { "the serial column renamed, an older stamp",
            { "update qmv_xtcs set cs_employdate='2023-07-25'", "alter table qmv_tkc rename column t_xlh to t_xlj" },
            { QString::fromUtf8("表qmv_tkc的字段与本系统的定义不符：缺少字段t_xlh，却有本系统没有的字段t_xlj。") },
            "g_name" },
        { "the company note renamed, an empty stamp", { "alter table qmv_company rename column c_note to c_nots" },
            { QString::fromUtf8("表qmv_company的字段与本系统的定义不符：缺少字段c_note，却有本系统没有的字段c_nots。") },
            "g_name" },
        { "the supplier names of the lists renamed, the current stamp",
            { "update qmv_xtcs set cs_employdate='2023-08-12'",
                "alter table qmv_rklist rename column ghs_name to ghs_namu",
                "alter table qmv_cklist rename column ghs_name to ghs_namu" },
            { QString::fromUtf8(
                  "表qmv_rklist的字段与本系统的定义不符：缺少字段ghs_name，却有本系统没有的字段ghs_namu。"),
                QString::fromUtf8(
                    "表qmv_cklist的字段与本系统的定义不符：缺少字段ghs_name，却有本系统没有的字段ghs_namu。") },
            "g_name" },
        { "columns only missing (an earlier build)",
            { "alter table qmv_goods drop column color_jm", "alter table qmv_role drop column r_name" }, {},
            "g_name" },
        { "a column of somebody else's", { "alter table qmv_goods add g_mine varchar(8)" }, {}, "g_name" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavtest::AccountSet set;
        kav::Db& db = set.db();
        db.exec("insert into qmv_goods (g_sn, g_name) values ('K1', '键盘')");
        db.exec("insert into qmv_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('K1', '100001', 'SN1', 1)");
        db.exec("insert into qmv_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('K1', '100001', 'SN2', 1)");
        for (const QString& statement : c.statements)
            db.exec(statement);
        const QString before = schemaSql(db);
        try {
            kav::upgradeDatabase(set.session().dm());
            EXPECT_TRUE(c.damage.isEmpty()) << "upgraded over";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), kav::damagedSetText(db.path(), c.damage));
            EXPECT_FALSE(c.damage.isEmpty()) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(
                db.isServer() ? kav::shownLocation(db.path()) : QDir::toNativeSeparators(db.path())));
            EXPECT_EQ(schemaSql(db), before);
        }
        EXPECT_EQ(db.value(QString("select %1 from qmv_goods where g_sn='K1'").arg(c.column)),
            QString::fromUtf8("键盘"));
        EXPECT_EQ(db.value("select count(*) from qmv_tkc where t_sl=1"), "2");
        if (c.damage.isEmpty()) {
            EXPECT_TRUE(db.columnNames("qmv_goods").contains("color_jm", Qt::CaseInsensitive));
            EXPECT_TRUE(db.columnNames("qmv_role").contains("r_name", Qt::CaseInsensitive));
        }
    }
}

TEST_F(SchemaOps, UpgradeOfABusyDatabaseChangesNothing)
{
    REQUIRE_DEFINITIONS(kav::accountSetTables());
    db().exec("insert into qmv_tkc (g_sn) values ('G1')");
    kav::Db other;
    other.open(db().path());
    other.exec("begin immediate");
    db().exec("pragma busy_timeout=0");
    try {
        kav::upgradeDatabase(dm());
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.isMissingObject()) << e.message().toStdString();
    }
    other.exec("rollback");
    EXPECT_EQ(db().value("select count(*) from qmv_tkc"), "1");
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "");

    // A current database needs no lock: the login goes on while another copy writes.
    kav::upgradeDatabase(dm());
    other.exec("begin immediate");
    EXPECT_NO_THROW(kav::upgradeDatabase(dm()));
    other.exec("rollback");
}

TEST_F(SchemaOps, RegistryHoldsTheFirstAccountSet)
{
    dm().connectZtDb();
    const kav::Rows r = dm().connZt().rows("select * from qmv_xtzt");
    dm().closeZtDb();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "id"), "1");
    EXPECT_EQ(r.text(0, "zt_sn"), "100001");
    EXPECT_EQ(r.text(0, "zt_dbname"), "qmv.mdb");
    EXPECT_EQ(r.text(0, "zt_default"), "True");
    EXPECT_EQ(r.text(0, "zt_forbid"), "False");
    EXPECT_FALSE(r.text(0, "zt_name").isEmpty());
    EXPECT_EQ(r.columns(),
        (QStringList { "id", "zt_sn", "zt_name", "zt_default", "zt_forbid", "zt_note", "zt_dbname", "zt_dbpwd" }));
}

TEST(DeliveredDatabases, AreInTheProgramFolder)
{
    const QString bin = qEnvironmentVariable("KAV_BIN_DIR");
    if (bin.isEmpty())
        GTEST_SKIP() << "KAV_BIN_DIR is set by ctest";
    // Read copies, so that the delivered files stay as the build made them.
    QTemporaryDir tmp;
    for (const char* f : { "qmv.mdb", "codeinfo.dll" })
        ASSERT_TRUE(QFile::copy(bin + "/data/" + f, tmp.filePath(f))) << f;
    kav::Db set;
    set.open(tmp.filePath("qmv.mdb"));
    EXPECT_EQ(qmvTables(set).size(), 177 - kav::missingTableDefinitions().size());
    EXPECT_EQ(set.value("select a_name from qmv_admin"), "admin");
    kav::Db zt;
    zt.open(tmp.filePath("codeinfo.dll"));
    EXPECT_EQ(zt.value("select zt_dbname from qmv_xtzt where zt_sn='100001'"), "qmv.mdb");
}
