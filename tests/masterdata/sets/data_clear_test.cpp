/*
 * Runs the data clearing on a seeded account set, with the operator's answers queued in the prompt
 * beforehand. The first answer is for the backup question, the second for the clearing itself, so
 * their order decides what a run does. Both modes are checked by reading the tables afterwards,
 * and the refusals by what was said and what is still there.
 */
#include "system_tools_fixture.h"

#include "app/login_logic.h"
#include "core/password.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/data_clearing.h"
#include "test_server.h"

#include <QFileInfo>

namespace kavtest {

class DataClearTest : public SystemToolsTest {
protected:
    void SetUp() override
    {
        SystemToolsTest::SetUp();
        addGoods("G1", "有库存的商品", 8, 3);
        // Stored as a hash, while the login after the clearing types the plain "secret": it
        // succeeds only if this row survives intact.
        db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100002','张三','100001',?,0)",
            { kav::hashPassword("secret") });
        db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_zhxs) values ('G1','箱',12)");
        db().exec("insert into qmv_jhd (gl_djh,j_status) values ('CJ24010110001',1)");
        db().exec("insert into qmv_log (log_note) values ('登录系统')");
        db().exec("update qmv_ghsxx set ghs_lwje=120 where ghs_sn='100001'");
    }
    QString count(const QString& table) { return value("select count(*) from " + table); }
    // Fixed so that the backup's name is known: 2024-03-07 14:05:09 gives 24_03_07_14_05_09.
    const QDateTime at { QDate(2024, 3, 7), QTime(14, 5, 9) };
};

TEST_F(DataClearTest, KeepingBasicDataKeepsTheDocumentedTablesWithStockZero)
{
    QMap<QString, QString> before;
    for (const QString& t : kav::basicDataTables())
        before[t] = count(t);
    // Without stock rows to begin with, the later check for 0 would prove nothing.
    ASSERT_NE(count("qmv_kcsp"), "0");
    // A value other than the default 2, loaded into the session as well, so that the table going
    // back to 2 can be told from the session keeping 1.
    db().exec("update qmv_xtcs set cs_cgdj=1");
    reloadSettings();

    prompt.yes().yes();
    ASSERT_TRUE(kav::DataClearing(session(), prompt).run(kav::DataClearing::Mode::KeepBasic, at));
    const QString copy = programFile(QString::fromUtf8("默认帐套24_03_07_14_05_09.DAT"));
    EXPECT_TRUE(prompt.said(QString::fromUtf8("备份成功！备份文件保存在") + QDir::toNativeSeparators(copy)));
    // The document is still in the copy, so the backup was made before the tables were emptied.
    EXPECT_EQ(valueIn(readableBackup(copy), "select count(*) from qmv_jhd"), "1");
    EXPECT_EQ(prompt.last(), kav::kSjqlDone);

    for (const QString& t : kav::basicDataTables())
        EXPECT_EQ(count(t), t == "qmv_kcsp" ? QString("0") : before[t]) << t.toStdString();
    EXPECT_EQ(count("qmv_kcsp"), "0");
    EXPECT_EQ(rowsText(db(), "select g_kc,ghs_sn from qmv_goods where g_sn='G1'"), "0/100001");
    EXPECT_EQ(value("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), "120");
    for (const char* t : { "qmv_jhd", "qmv_log", "qmv_goodsdw", "qmv_goodslist" })
        EXPECT_EQ(count(t), "0") << t;
    EXPECT_EQ(value("select cs_cgdj from qmv_xtcs"), "2");
    // The clearing reads no settings: those in effect stay until they are
    // next loaded.
    EXPECT_EQ(session().settings.cs_cgdj(), 1);
    EXPECT_EQ(count("qmv_xjyh"), "6");
    // Operators still log in with their passwords.
    kav::LoginLogic login(session(), prompt);
    EXPECT_TRUE(login.login("张三", "secret", { "默认帐套", set.accountSetName() }));
}

TEST_F(DataClearTest, DeletingAllLeavesTheDefaultRowsOnly)
{
    // Declining the backup does not stop the clearing; the second answer decides.
    prompt.no().yes();
    ASSERT_TRUE(kav::DataClearing(session(), prompt).run(kav::DataClearing::Mode::DeleteAll, at));
    EXPECT_FALSE(QFileInfo::exists(programFile(QString::fromUtf8("默认帐套24_03_07_14_05_09.DAT"))));
    // 张三 is gone, and ifnull lets a null password compare as empty text.
    EXPECT_EQ(rowsText(db(), "select a_name,ifnull(a_pwd,'') from qmv_admin"), "admin/");
    EXPECT_EQ(value("select group_concat(g_sn) from qmv_goods"), "00000000");
    EXPECT_EQ(value("select cs_cgdj from qmv_xtcs"), "2");
    EXPECT_EQ(count("qmv_kcsp"), "0");
}

TEST_F(DataClearTest, DecliningOrAFailedBackupClearsNothing)
{
    // No backup, then no clearing.
    prompt.no().no();
    EXPECT_FALSE(kav::DataClearing(session(), prompt).run(kav::DataClearing::Mode::KeepBasic, at));
    EXPECT_EQ(prompt.texts(), (QStringList { kav::kSjqlBackupQuestion, kav::kSjqlQuestion }));
    EXPECT_EQ(count("qmv_jhd"), "1");

    // The backup asked for fails its check.
    {
        SpoiledCopies spoiled;
        prompt.clear();
        // The second yes is never reached: the failed backup ends the run before the clearing
        // question.
        prompt.yes().yes();
        EXPECT_FALSE(kav::DataClearing(session(), prompt).run(kav::DataClearing::Mode::DeleteAll, at));
        EXPECT_TRUE(prompt.said(kav::kBackupCheckFailed));
        EXPECT_FALSE(prompt.said(kav::kSjqlQuestion));
        EXPECT_EQ(count("qmv_jhd"), "1");
    }

    session().login.r_sn = "100002";
    prompt.clear();
    // No answers are queued, since another role is turned away before any question.
    EXPECT_FALSE(kav::DataClearing(session(), prompt).run(kav::DataClearing::Mode::DeleteAll, at));
    EXPECT_EQ(prompt.texts(), QStringList { kav::kAdminOnly });
}

} // namespace kavtest
