/*
 * Runs the login, the button gates, the backups and the member gifts against an account set in a
 * temporary program folder, with a scripted prompt in the operator's place. The gate, backup and
 * member fixtures build on the login fixture and fill the session's login fields by hand instead
 * of logging in. Tables are changed directly by SQL, so a test that depends on changed system
 * settings loads them into the session again before it calls the logic. Results are read back from
 * the tables, the session, the prompt's log and the folders.
 */
#include "account_set.h"
#include "app/login_logic.h"
#include "app/main_logic.h"
#include "app/module_gates.h"
#include "core/db/db_faults.h"
#include "core/exception_text.h"
#include "core/password.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/system_settings.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_service.h"
#include "posting/approval/member_gifts.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

using kav::AccountSetItem;
using kav::LoginLogic;
using kav::ScriptedPrompt;

namespace {

// GoogleTest builds a new fixture object for each test, so dropped tables, changed rows and prompt
// messages do not reach the next one. The session and db() both come from the same AccountSet,
// which is why a test can read through db() what a login has just written.
class LoginTest : public ::testing::Test {
protected:
    kavtest::AccountSet acc;
    ScriptedPrompt prompt;
    kav::Session& s() { return acc.session(); }
    kav::Db& db() { return acc.db(); }
    AccountSetItem firstSet() { return { QStringLiteral("默认帐套"), QStringLiteral("qmv.mdb") }; }
    // Takes the password as typed and stores its hash. The operator number is 100100 plus the rows
    // already in the table, so with one row there the new operator gets 100101; it stays unique as
    // long as a test deletes no operator. The disabled flag goes into both a_jy and a_jyt.
    void addOperator(const QString& name, const QString& typedPassword, int disabled = 0,
        const QString& role = QStringLiteral("100001"))
    {
        db().exec("insert into qmv_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) values (?,?,?,?,?,?)",
            { QString::number(100100 + db().value("select count(*) from qmv_admin").toInt()), name, role,
                kav::hashPassword(typedPassword), disabled, disabled });
    }
};

// Of the two rows added to the registry, the one with zt_forbid 1 drops out, which leaves one
// beside the default set. The default set has to come first although the other one is numbered
// 100000.
TEST_F(LoginTest, AccountSetsOmitForbiddenAndPutTheDefaultFirst)
{
    kav::Db zt;
    zt.open(acc.path("data/codeinfo.dll"));
    zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values "
            "('100000','早帐套',0,0,'qmv_100000.mdb'), ('100002','停用帐套',0,1,'qmv_100002.mdb')");
    // The logic reads the registry over the session's own connection, so the test gives up its
    // connection first.
    zt.close();
    LoginLogic logic(s(), prompt);
    const auto sets = logic.loadAccountSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0].name, QString::fromUtf8("默认帐套"));
    EXPECT_EQ(sets[1].dbname, "qmv_100000.mdb");
}

// Three operators exist, and the one added with the disabled flag is not listed. The hint depends
// on the stored password: admin's is empty and gives the hint, while the operator with a stored
// hash gets an empty string.
TEST_F(LoginTest, OperatorsListSkipsDisabledAndHintsAtEmptyPassword)
{
    addOperator("张三", "abc");
    addOperator("停用的", "", 1);
    LoginLogic logic(s(), prompt);
    const auto ops = logic.setAdminValue(firstSet());
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops[0].name, "admin");
    EXPECT_EQ(ops[1].name, QString::fromUtf8("张三"));
    EXPECT_EQ(logic.passwordHint("admin"), QString::fromUtf8("初始密码为空"));
    EXPECT_EQ(logic.passwordHint(QString::fromUtf8("张三")), "");
}

// A wrong password is an ordinary refusal: login returns false and tells the operator instead of
// throwing. Neither the session's name nor the log may show the attempt.
TEST_F(LoginTest, WrongPasswordChangesNothing)
{
    addOperator("张三", "abc");
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    EXPECT_FALSE(logic.login(QString::fromUtf8("张三"), "abd", firstSet()));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("用户密码不正确，请重新输入！"));
    EXPECT_TRUE(s().login.a_name.isEmpty());
    EXPECT_EQ(db().value("select count(*) from qmv_log"), "0");
}

TEST_F(LoginTest, SuccessfulLoginFillsTheSessionLogsAndUpgrades)
{
    // The quote, comma, at sign and brackets have to come through storing and checking alike, or
    // the login below is refused.
    addOperator("张三", "Pa'ss,w@rd-(1)");
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    // Blanks around it and the case of Latin letters do not matter.
    ASSERT_TRUE(logic.login(QString::fromUtf8("张三"), "  pA'SS,W@RD-(1) ", firstSet()));
    EXPECT_EQ(s().login.a_name, QString::fromUtf8("张三"));
    EXPECT_EQ(s().login.r_sn, "100001");
    EXPECT_EQ(s().login.zt_dbname, "qmv.mdb");
    EXPECT_EQ(s().login.zt_name, QString::fromUtf8("默认帐套"));
    EXPECT_EQ(db().value("select a_name from qmv_log"), QString::fromUtf8("张三"));
    EXPECT_EQ(db().value("select log_note from qmv_log"), QString::fromUtf8("登录系统"));
    // This date is put there by the upgrade steps that run within the login. The test of a failing
    // step looks for the same value to see that the other steps were done.
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
    // The stored password is a salted hash, never the text.
    const QString stored = db().value("select a_pwd from qmv_admin where a_name=?", { QString::fromUtf8("张三") });
    EXPECT_TRUE(kav::isPasswordHash(stored));
    // Looks for the text with a full-width apostrophe, in either case, so a password stored with
    // only its quote replaced would be found. A text with the plain quote is left to the hash
    // check above.
    EXPECT_FALSE(stored.contains(QString::fromUtf8("pa＇ss"), Qt::CaseInsensitive));
}

TEST_F(LoginTest, FailedLoginSequenceKeepsThePreviousSession)
{
    // A name is set beforehand so that a login which overwrites the session and then fails would
    // show. The error has to reach the caller as DbError; false is the answer to a wrong password,
    // not to a failed write.
    s().login.a_name = "before";
    db().exec("drop table qmv_log"); // the login's log row cannot be written
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    EXPECT_THROW(logic.login("admin", "", firstSet()), kav::DbError);
    EXPECT_EQ(s().login.a_name, "before");
}

// An old set whose company table is gone: the upgrade step that adds its
// column fails. The operator is told what failed and logs in, the rest of
// the upgrade is done, and the next login goes through without a word.
TEST_F(LoginTest, AFailingUpgradeStepIsToldAndTheLoginGoesOn)
{
    db().exec("drop table qmv_company");
    // Dropped to give the upgrade something else to do: the table's return shows that the failure
    // on qmv_company did not end the remaining steps.
    db().exec("drop table qmv_tkc");
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    ASSERT_TRUE(logic.login("admin", "", firstSet()));
    // One failed step costs one message, a warning and not a refusal, and its text names the table
    // and the column.
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(prompt.log.back().kind, "warn");
    EXPECT_TRUE(prompt.last().contains(QString::fromUtf8("表qmv_company增加字段c_note")))
        << prompt.last().toStdString();
    EXPECT_EQ(s().login.a_name, "admin");
    EXPECT_EQ(db().value("select cs_employdate from qmv_xtcs"), "2023-08-12");
    EXPECT_TRUE(db().tableExists("qmv_tkc"));
    prompt.clear();
    ASSERT_TRUE(logic.login("admin", "", firstSet()));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join("|").toStdString();
}

// The login routine names the session after the set it logged into, never
// after one it did not open: a registered set whose file is missing is
// refused when it is chosen and again when the login is confirmed, whether
// it was chosen in the list first or not (a caller that does not go by the
// operator list), and the set open before gets no log row. A set confirmed
// without being chosen first is the one logged into.
TEST_F(LoginTest, TheLoginNeverNamesASetItDidNotOpen)
{
    {
        kav::Db zt;
        zt.open(acc.path("data/codeinfo.dll"));
        zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values "
                "('100002','丢失的帐套',0,0,'qmv_100002.mdb'), ('100003','第三帐套',0,0,'qmv_100003.mdb')");
    }
    // Only the third set gets a file. The set 100002 stays registered without one, which is the
    // state the refusals below depend on.
    kav::makeAccountSetFile(acc.path("data/qmv_100003.mdb"));
    const AccountSetItem missing { QString::fromUtf8("丢失的帐套"), "qmv_100002.mdb" };
    const AccountSetItem third { QString::fromUtf8("第三帐套"), "qmv_100003.mdb" };
    const QString first = acc.path("data/qmv.mdb");
    const struct {
        const char* name;
        bool chosenFirst;
    } cases[] = { { "chosen in the list, refused there", true }, { "confirmed without being chosen", false } };
    // Each case starts with a new LoginLogic, so no choice is carried over, and with the first set
    // opened. That set is where a login that ignored the failed opening would write its log row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginLogic logic(s(), prompt);
        logic.setAdminValue(firstSet());
        if (c.chosenFirst)
            EXPECT_THROW(logic.setAdminValue(missing), kav::DbError);
        // Written out instead of EXPECT_THROW because the message has to name the file that could
        // not be opened, and because a login that goes through should report which set it claimed
        // and which file it really had open.
        try {
            logic.login("admin", "", missing);
            FAIL() << "logged in as " << s().login.zt_dbname.toStdString() << " into "
                   << s().db().path().toStdString();
        } catch (const kav::DbError& e) {
            EXPECT_TRUE(e.message().contains("qmv_100002.mdb")) << e.message().toStdString();
        }
        EXPECT_TRUE(s().login.zt_dbname.isEmpty());
        EXPECT_TRUE(s().login.a_name.isEmpty());
        // The first set is read over a connection of its own, since after the refusal the
        // session's connection cannot be relied on to be at that file.
        kav::Db before;
        before.open(first);
        EXPECT_EQ(before.value("select count(*) from qmv_log"), "0");
    }
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    ASSERT_TRUE(logic.login("admin", "", third));
    EXPECT_EQ(s().login.zt_dbname, "qmv_100003.mdb");
    // Canonical paths are compared because the session and the test may spell the same file
    // differently, for instance through a linked temporary folder.
    EXPECT_EQ(QFileInfo(s().db().path()).canonicalFilePath(),
        QFileInfo(acc.path("data/qmv_100003.mdb")).canonicalFilePath());
    EXPECT_EQ(db().value("select log_note from qmv_log"), QString::fromUtf8("登录系统"));
}

TEST_F(LoginTest, PlainPasswordOfAnOlderReleaseLogsInAndBecomesAHash)
{
    // The stored text has a full-width at sign and small letters, the typed one a plain sign and
    // capitals. Both differences have to be levelled before the comparison, and the hash written
    // by the login must then accept the plain small form as well.
    db().exec("update qmv_admin set a_pwd=? where a_name='admin'", { QString::fromUtf8("secret＠1") });
    LoginLogic logic(s(), prompt);
    logic.setAdminValue(firstSet());
    ASSERT_TRUE(logic.login("admin", "SECRET@1", firstSet()));
    EXPECT_TRUE(kav::isPasswordHash(db().value("select a_pwd from qmv_admin where a_name='admin'")));
    EXPECT_TRUE(kav::checkPassword("secret@1", db().value("select a_pwd from qmv_admin where a_name='admin'")));
}

TEST_F(LoginTest, ABusyAccountSetIsToldAsBusyAndCanBeTriedAgain)
{
    // Another copy holds the set exclusively (a restore, a long posting).
    db().close();
    kav::Db holder;
    holder.open(acc.path("data/qmv.mdb"));
    // In SQLite's WAL mode an exclusive transaction alone still lets other connections read. With
    // the exclusive locking mode the connection keeps the whole file to itself, so even opening
    // the set to list its operators meets the lock.
    holder.exec("pragma locking_mode=exclusive");
    holder.exec("begin exclusive");
    holder.exec("insert into qmv_log (log_note) values ('held')");
    LoginLogic logic(s(), prompt);
    try {
        logic.setAdminValue(firstSet());
        FAIL() << "the busy set was opened";
    } catch (const kav::DbError& e) {
        EXPECT_TRUE(e.isBusy());
        // Said in the operator's words, not the message of an unreadable
        // file, and the program goes on.
        EXPECT_EQ(e.message(), kav::kAccountSetBusy);
        const kav::ExceptionOutcome out = kav::describeException(e.message());
        EXPECT_EQ(out.text, kav::kAccountSetBusy);
        EXPECT_FALSE(out.quit);
    }
    holder.exec("commit");
    // The commit ends the transaction, but in exclusive locking mode the file lock stays until the
    // connection is closed. Without this line the login below would still find the set busy.
    holder.close();
    // Confirming the login tries the set again.
    ASSERT_TRUE(logic.login("admin", "", firstSet()));
    // Seeing the holder's row proves that the login opened the set itself, after the earlier
    // choice of it had failed.
    EXPECT_EQ(db().value("select count(*) from qmv_log where log_note='held'"), "1");
}

TEST_F(LoginTest, TheRegistryIsClosedAfterAFailedRead)
{
    {
        kav::Db zt;
        zt.open(acc.path("data/codeinfo.dll"));
        zt.exec("drop table qmv_xtzt");
    }
    LoginLogic logic(s(), prompt);
    EXPECT_THROW(logic.loadAccountSets(), kav::DbError);
    // The registry connection is needed only while the list is read. It has to be closed on the
    // way out of an exception too, or a failed read would leave the registry file open for the
    // rest of the session.
    EXPECT_FALSE(s().dm().connZt().isOpen());
}

// Blanks alone count as no password, so three blanks hash to an empty string and one blank passes
// against it. Two hashes of the same word differ by their salt, so hashes must never be compared
// with each other; checkPassword is the way to test a password.
TEST(Password, EmptyStaysEmptyAndHashesAreSalted)
{
    EXPECT_EQ(kav::hashPassword("   "), "");
    EXPECT_TRUE(kav::checkPassword(" ", ""));
    EXPECT_FALSE(kav::checkPassword("x", ""));
    const QString a = kav::hashPassword("abc");
    const QString b = kav::hashPassword("abc");
    EXPECT_NE(a, b);
    EXPECT_TRUE(kav::checkPassword("abc", a));
    EXPECT_FALSE(kav::checkPassword("abcd", a));
}

class GateTest : public LoginTest {
protected:
    // Puts an operator into the session without a login and without a row in qmv_admin. The number
    // matters for the warehouse binding, which looks for it in ck_asn. Settings are loaded last,
    // so a test has to change qmv_xtcs before calling this.
    void loginAs(const QString& role, const QString& sn = QStringLiteral("100200"))
    {
        s().login.a_sn = sn;
        s().login.a_name = QStringLiteral("op");
        s().login.r_sn = role;
        kav::loadSystemSettings(s());
    }
};

// The right '010' has a single 1, in the middle, and lets the operator through the purchase button
// without a message. The right '000' has none, so the sales button is refused and the operator is
// told.
TEST_F(GateTest, OnePositionOfTheButtonIsEnough)
{
    db().exec("insert into qmv_role (r_sn, r_name, cggl, xsgl) values ('100002','审核员','010','000')");
    loginAs("100002");
    const kav::ModuleGate* cgjh = kav::findGate("btn_Menu1_Btn1");
    const kav::ModuleGate* spxs = kav::findGate("btn_Menu2_Btn1");
    ASSERT_TRUE(cgjh && spxs);
    EXPECT_TRUE(kav::passGate(s(), *cgjh, prompt));
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_FALSE(kav::passGate(s(), *spxs, prompt));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("您没有权限进行商品销售！\r\n\r\n或者没有可用的仓库。"));
}

TEST_F(GateTest, WarehouseBindingRefusesAnUnlistedOperatorEverything)
{
    db().exec("insert into qmv_role (r_sn, r_name, cggl) values ('100002','采购','111')");
    // Switches the warehouse binding on. It comes before loginAs because the settings are read
    // there; a later change would not reach the session.
    db().exec("update qmv_xtcs set cs_cgyh='1'");
    loginAs("100002");
    EXPECT_FALSE(kav::passGate(s(), *kav::findGate("btn_Menu1_Btn1"), prompt));
    // The list holds operator numbers, each closed by a comma. The gate passes without the
    // settings being loaded again, so the warehouses are looked up at the time of the check.
    db().exec("update qmv_ckxx set ck_asn='100200,'");
    EXPECT_TRUE(kav::passGate(s(), *kav::findGate("btn_Menu1_Btn1"), prompt));
    // The administrator role is never bound.
    db().exec("update qmv_ckxx set ck_asn=''");
    loginAs("100001");
    EXPECT_TRUE(kav::passGate(s(), *kav::findGate("btn_Menu1_Btn1"), prompt));
}

// The role is made without naming a single right. It is turned away from role management with the
// administrator message, not the one about rights and warehouses, yet still gets through the
// maintenance button.
TEST_F(GateTest, RoleManagementIsForAdministratorsAndMaintenanceForAll)
{
    db().exec("insert into qmv_role (r_sn, r_name) values ('100002','店员')");
    loginAs("100002");
    EXPECT_FALSE(kav::passGate(s(), *kav::findGate("btn_Menu6_Btn7"), prompt));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("只有系统管理员才能使用此功能！"));
    EXPECT_TRUE(kav::passGate(s(), *kav::findGate("btn_Menu6_BtnD"), prompt));
}

TEST(ModuleGates, RefusalsAreToldAsInformation)
{
    kav::ScriptedPrompt prompt;
    kav::dispMsg(prompt, QString::fromUtf8("采购进货！"));
    kav::dispMsg2(prompt);
    ASSERT_EQ(prompt.log.size(), 2u);
    EXPECT_EQ(prompt.log[0].kind, "info");
    EXPECT_EQ(prompt.log[0].text, QString::fromUtf8("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_EQ(prompt.log[1].kind, "info");
    EXPECT_EQ(prompt.log[1].text, QString::fromUtf8("只有系统管理员才能使用此功能！"));
}

TEST(ModuleGates, EveryButtonIsListedOnceWithItsForm)
{
    QSet<QString> names;
    for (const kav::ModuleGate& g : kav::moduleGates()) {
        EXPECT_FALSE(names.contains(g.button)) << g.button.toStdString();
        names.insert(g.button);
        EXPECT_TRUE(g.form.startsWith("TF_"));
        if (g.check == kav::ModuleGate::Check::Rights) {
            // dispMsg puts the refusal into a fixed sentence followed by a line break and the
            // warehouse hint, and adds no mark of its own, so the exclamation mark has to come
            // with the table's text.
            EXPECT_TRUE(g.refusal.endsWith(QString::fromUtf8("！")));
        }
    }
    // Adding or removing a button means changing this count. Names have to be unique because
    // findGate looks a gate up by its button name alone.
    EXPECT_EQ(names.size(), 54);
    // A gate that is not kept still stands in the table, is found by name and has its refusal
    // text.
    EXPECT_EQ(kav::findGate("btn_Menu3_Btn6")->kept, false);
    EXPECT_EQ(kav::findGate("btn_Menu3_Btn6")->refusal, QString::fromUtf8("库存报警查询！"));
}

class BackupTest : public LoginTest {
protected:
    // The set's name goes in front of the backup file's name, so the short name "A" lets the tests
    // recognise their copies.
    void SetUp() override
    {
        s().login.a_name = "admin";
        s().login.zt_dbname = "qmv.mdb";
        s().login.zt_name = "A";
        kav::loadSystemSettings(s());
    }
};

TEST_F(BackupTest, DeliveredSettingsBackUpOnExitBesideTheProgram)
{
    // A fresh set has no backup row: the first exit stores the defaults (exit
    // backups on, 12 hours, 15 days, the folder beside the program) and backs up.
    EXPECT_EQ(db().value("select count(*) from qmv_backup"), "0");
    kav::MainLogic(s()).exitSteps();
    const QString folder = QDir(acc.dir()).filePath(QString::fromUtf8("数据备份"));
    EXPECT_EQ(kavtest::rowsText(db(), "select back_auto,back_sj,back_days,back_exit from qmv_backup"),
        "False/12/15/True");
    // The folder is stored with the platform's separators and a closing separator, so a comparison
    // with the plain Qt path would fail.
    EXPECT_EQ(db().value("select back_path from qmv_backup"), QDir::toNativeSeparators(folder) + QDir::separator());
    const QStringList files = QDir(folder).entryList({ "*.DAT" });
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("A"));
    // The copy is a readable account set.
    kav::Db copy;
    copy.open(QDir(folder).filePath(files[0]));
    EXPECT_EQ(copy.value("select a_name from qmv_admin where a_sn='100001'"), "admin");
    // The highest id is the newest row: after a backup that worked, the exit is the last thing in
    // the log.
    EXPECT_EQ(db().value("select log_note from qmv_log order by id desc limit 1"), QString::fromUtf8("退出系统"));
}

// Backups switched on without a folder make no copy anywhere and say nothing;
// the settings stay as they are.
TEST_F(BackupTest, BackupsOnWithoutAFolderCopyNothingAndSayNothing)
{
    // Three forms of having no folder: an empty path with the exit backup on, blanks with the
    // automatic one on, and null with both on. As a backup is switched on in each row, the
    // defaults must not step in, unlike in the next test, where there is no row or both are off.
    for (const char* row : { "(0,12,15,'',1)", "(1,3,15,'  ',0)", "(1,3,15,null,1)" }) {
        db().exec("delete from qmv_backup");
        db().exec(QString("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) values %1")
                .arg(row));
        kav::loadSystemSettings(s());
        const QString before = kavtest::rowsText(db(), "select * from qmv_backup");
        prompt.clear();
        EXPECT_EQ(kav::BackupService(s(), &prompt).backupDatabase(), "") << row;
        EXPECT_TRUE(prompt.log.empty()) << row;
        EXPECT_EQ(kavtest::rowsText(db(), "select * from qmv_backup"), before) << row;
        EXPECT_FALSE(QFileInfo::exists(QDir(acc.dir()).filePath(QString::fromUtf8("数据备份")))) << row;
    }
}

TEST_F(BackupTest, UnconfiguredBackupStoresDefaultsAndCopiesOnExit)
{
    // A file of an older version without the row, or with both backups off.
    for (const char* setup : { "delete from qmv_backup", "update qmv_backup set back_exit=0,back_path='x'" }) {
        db().exec("delete from qmv_backup");
        // The base row gives the second setup something to update; the first setup deletes it
        // again. In the second case the path 'x' belongs to a row with both backups off, and the
        // defaults replace it together with the hours and days.
        db().exec("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,1,7,'',1)");
        db().exec(setup);
        kav::loadSystemSettings(s());
        const QString folder = QDir(acc.dir()).filePath(QString::fromUtf8("数据备份"));
        // The first round leaves its copy in the folder, and the check below counts exactly one
        // file, so the folder is emptied before each round.
        QDir(folder).removeRecursively();
        EXPECT_FALSE(kav::BackupService(s()).backupDatabase().isEmpty()) << setup;
        EXPECT_EQ(
            kavtest::rowsText(db(), "select back_auto,back_sj,back_days,back_exit from qmv_backup"), "False/12/15/True")
            << setup;
        EXPECT_EQ(db().value("select back_path from qmv_backup"), QDir::toNativeSeparators(folder) + QDir::separator());
        EXPECT_EQ(QDir(folder).entryList({ "*.DAT" }).size(), 1) << setup;
        // The settings are not loaded again here, so the backup has to bring the session up to
        // date along with the table.
        EXPECT_TRUE(s().settings.backup.backupOnExit());
    }
}

// The set's name is followed by year, month, day, hour, minute and second, two digits each: 7
// March 2024, 14:05:09 gives 24_03_07_14_05_09. Two copies of one set made within the same second
// would share a name.
TEST(BackupName, AccountSetNameAndTime)
{
    EXPECT_EQ(kav::BackupService::backupFileName("A", QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9))),
        "A24_03_07_14_05_09.DAT");
}

TEST_F(BackupTest, FolderNamedReleaseOrDebugIsNeverBackedUp)
{
    kavtest::AccountSet other; // its folder is a temporary one; build the refusal with a subfolder
    QDir(other.dir()).mkpath("Release");
    kav::Session sub(QDir(other.dir()).filePath("Release"));
    QDir(sub.programDir()).mkpath("data");
    QFile::copy(other.path("data/qmv.mdb"), QDir(sub.programDir()).filePath("data/qmv.mdb"));
    sub.dm().connectDb("qmv.mdb");
    sub.login.zt_dbname = "qmv.mdb";
    sub.login.zt_name = "A";
    kav::loadSystemSettings(sub);
    // The refusal has to come before the defaults are stored: no copy is made, no path is written
    // to the table and no backup folder appears beside the program.
    EXPECT_EQ(kav::BackupService(sub).backupDatabase(), "");
    EXPECT_EQ(sub.db().value("select back_path from qmv_backup"), "");
    EXPECT_FALSE(QFileInfo::exists(QDir(sub.programDir()).filePath(QString::fromUtf8("数据备份"))));
}

TEST_F(BackupTest, OldCopiesGoAfterTheDaysToKeepAndZeroKeepsAll)
{
    const QString folder = QDir(acc.dir()).filePath("bk");
    QDir().mkpath(folder);
    // The name carries the set name X while the session's set is A, and the copy is still expected
    // to go. Old copies are thus known by the time pattern in the name, not by the current set.
    const QString old = QDir(folder).filePath("X24_01_01_00_00_00.DAT");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // setFileTime works only on an open file, so the empty file is opened once more to date it
    // back to 1 January.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    f.close();
    db().exec("delete from qmv_backup");
    db().exec(
        "insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,0,?,1)", { folder });
    kav::BackupService bs(s());
    // With 0 days to keep, even a copy 60 days old stays, as 1 January to 1 March 2024 is 60 days.
    bs.deleteBackupFiles(folder, QDate(2024, 3, 1));
    EXPECT_TRUE(QFileInfo::exists(old));
    // The service already exists and the settings are not loaded again, so the days to keep have
    // to come from the table at each call. On 10 January the copy is 9 days old and within the 15.
    db().exec("update qmv_backup set back_days=15");
    bs.deleteBackupFiles(folder, QDate(2024, 1, 10));
    EXPECT_TRUE(QFileInfo::exists(old));
    // Another program's .DAT file of the same age is never touched.
    const QString foreign = QDir(folder).filePath("customers.DAT");
    // A copied file gets a time of its own, so it is dated back as well. Only its name, which has
    // no time pattern, then sets it apart from the backup that is deleted.
    QFile::copy(old, foreign);
    QFile g(foreign);
    g.open(QIODevice::ReadWrite);
    g.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    g.close();
    bs.deleteBackupFiles(folder, QDate(2024, 3, 1));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

// A backup goes into the folder as it is set: a missing folder is not made,
// nothing is copied, and the failure is told and logged.
TEST_F(BackupTest, AMissingBackupFolderIsNotMadeAndTheBackupIsToldAsFailed)
{
    const QString blocker = QDir(acc.dir()).filePath("blocked");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    const QString removed = QDir(acc.dir()).filePath("usb/backups");
    // The first folder lacks its parent too, as with a drive that was taken out. The second lies
    // below a plain file, where no folder could be made at all.
    for (const QString& folder : { removed, blocker + "/sub" }) {
        SCOPED_TRACE(folder.toStdString());
        db().exec("delete from qmv_backup");
        db().exec("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,1)",
            { folder });
        kav::loadSystemSettings(s());
        prompt.clear();
        kav::MainLogic(s()).exitSteps(&prompt);
        EXPECT_FALSE(QFileInfo::exists(folder));
        // The parent is checked as well, since a path made halfway would leave usb behind even
        // though the folder itself is absent.
        EXPECT_FALSE(QFileInfo::exists(QDir(acc.dir()).filePath("usb")));
        ASSERT_FALSE(prompt.log.empty());
        EXPECT_EQ(prompt.last(), kav::kBackupNoFolder);
        // The failure is the newest log row once the exit steps are over, so it stays in the log
        // even if nobody reads the message.
        EXPECT_EQ(db().value("select log_note from qmv_log order by id desc limit 1"), kav::kBackupNoFolder);
    }
}

TEST_F(BackupTest, AutomaticIntervalNeverOverflowsTheTimer)
{
    db().exec("delete from qmv_backup");
    // 100000 hours are 360,000,000,000 milliseconds, far beyond the 2,147,483,647 an int holds, so
    // the interval is cut to that limit. The largest whole number of hours that fits is 596.
    db().exec("insert into qmv_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,100000,15,'x',0)");
    kav::loadSystemSettings(s());
    EXPECT_EQ(kav::MainLogic(s()).activate().backupIntervalMs, std::numeric_limits<int>::max());
    // An interval of 0 hours has to come out as 0 even though the automatic backup is switched on
    // in the row.
    db().exec("update qmv_backup set back_sj=0");
    kav::loadSystemSettings(s());
    EXPECT_EQ(kav::MainLogic(s()).activate().backupIntervalMs, 0);
}

class MemberTest : public LoginTest {
protected:
    void SetUp() override
    {
        s().login.a_name = "admin";
        db().exec("insert into qmv_hyxx (hy_sn, hy_zjf, hy_jf, hy_zje, hy_cs, hy_zhje, hl_sn, hy_ye) values "
                  "('H1', 100, 100, 1000, 5, 50, '100001', 0)");
    }
    // Adds a top-up of card H1 with a gift plan. Mode 1 gives by month, 2 by consumption and 3 by
    // day; the rows booked as gifts carry the same number negated. The gift is counted from
    // lastGift, perPeriod is the amount for a month or day, and remaining is what the plan can
    // still give.
    void plan(const QString& djh, int mode, const QString& lastGift, double perPeriod, double remaining)
    {
        db().exec("insert into qmv_hyxf (gl_djh, hy_sn, xf_rq, xf_je, hs_zsfs, xf_zsrq, hs_myje, hs_zsje) "
                  "values (?, 'H1', '2024-01-01', 500, ?, ?, ?, ?)",
            { djh, mode, lastGift, perPeriod, remaining });
    }
};

TEST_F(MemberTest, MonthlyPlanGetsTheInstalmentsItStillCovers)
{
    // From 15 January to 20 April three full months have passed, but the remaining 40 covers only
    // two instalments of 20. So 40 is booked, the plan falls to 0, and the card's hy_zhje goes
    // from 50 to 90.
    plan("CZ24010110001", 1, "2024-01-15", 20, 40);
    kav::grantHyZs(s(), QDate(2024, 4, 20));
    const kav::Rows r
        = db().rows("select gl_djh, xf_je, xf_note, xf_zt, hs_zsfs, xf_zsrq from qmv_hyxf where hs_zsfs<0");
    ASSERT_EQ(r.size(), 1);
    // The number is made of XF, the day as 240420 and a running part that begins at 10001.
    EXPECT_EQ(r.text(0, "gl_djh"), "XF24042010001");
    EXPECT_EQ(r.text(0, "xf_je"), "40");
    EXPECT_EQ(r.text(0, "xf_note"), QString::fromUtf8("CZ24010110001该单据充值按月赠送，本次赠送：2个月"));
    EXPECT_EQ(r.text(0, "xf_zt"), QString::fromUtf8("按月到账"));
    EXPECT_EQ(db().value("select hs_zsje from qmv_hyxf where hs_zsfs=1"), "0");
    EXPECT_EQ(db().value("select xf_zsrq from qmv_hyxf where hs_zsfs=1"), "2024-04-20");
    EXPECT_EQ(db().value("select hy_zhje from qmv_hyxx where hy_sn='H1'"), "90");
    // A second login the same day books nothing more.
    kav::grantHyZs(s(), QDate(2024, 4, 20));
    EXPECT_EQ(db().value("select count(*) from qmv_hyxf where hs_zsfs<0"), "1");
}

// A run that fails at its last step (the cards) books nothing: the plans
// keep their last-gift date and remaining gift, no gift row stays, and the
// login is not stopped; the next run books the gifts.
TEST_F(MemberTest, AFailedRunBooksNothingAndTheNextRunBooksTheGifts)
{
    plan("CZ24010110001", 1, "2024-01-15", 20, 40);
    // The trigger stops the update of the card, when the gift row and the plan have already been
    // changed, so only a rollback of the whole run can meet the checks below. Being temporary, it
    // exists on this connection alone, which is the one the gifts are booked over.
    db().exec("create temp trigger injected_fault before update on qmv_hyxx "
              "begin select raise(abort,'injected fault'); end");
    EXPECT_NO_THROW(kav::grantHyZs(s(), QDate(2024, 4, 20)));
    EXPECT_EQ(db().value("select count(*) from qmv_hyxf where hs_zsfs<0"), "0");
    EXPECT_EQ(db().value("select xf_zsrq from qmv_hyxf where hs_zsfs=1"), "2024-01-15");
    EXPECT_EQ(db().value("select hs_zsje from qmv_hyxf where hs_zsfs=1"), "40");
    EXPECT_EQ(db().value("select hy_zhje from qmv_hyxx where hy_sn='H1'"), "50");
    db().exec("drop trigger temp.injected_fault");
    kav::grantHyZs(s(), QDate(2024, 4, 20));
    EXPECT_EQ(db().value("select xf_je from qmv_hyxf where hs_zsfs=-1"), "40");
    EXPECT_EQ(db().value("select hy_zhje from qmv_hyxx where hy_sn='H1'"), "90");
}

TEST_F(MemberTest, BeforeTheTenthNoMonthlyGiftButDailyGiftsAndForfeits)
{
    // Two full months have passed since 15 January and 100 remains, so this plan would pay if the
    // day of the month were not before the tenth.
    plan("CZ1", 1, "2024-01-15", 20, 100);
    // 3 to 5 April makes two days at 1 each. This is the only gift that reaches the card, so
    // hy_zhje goes from 50 to 52.
    plan("CZ2", 3, "2024-04-03", 1, 10);
    // Counted up to 5 March, a month before the run, two full months at 5 are forfeited: 50 falls
    // to 40. The forfeit lowers the plan without adding to the card.
    plan("CZ3", 2, "2024-01-01", 5, 50);
    kav::grantHyZs(s(), QDate(2024, 4, 5));
    EXPECT_EQ(db().value("select count(*) from qmv_hyxf where hs_zsfs=-1"), "0");
    EXPECT_EQ(db().value("select xf_je from qmv_hyxf where hs_zsfs=-3"), "2");
    EXPECT_EQ(db().value("select xf_note from qmv_hyxf where hs_zsfs=-3"),
        QString::fromUtf8("CZ2该单据充值按天赠送，本次赠送：2天"));
    // The consumption plan loses January to March: two months up to last month's date.
    EXPECT_EQ(db().value("select hs_zsje from qmv_hyxf where hs_zsfs=2"), "40");
    EXPECT_EQ(db().value("select xf_zsrq from qmv_hyxf where hs_zsfs=2"), "2024-03-05");
    EXPECT_EQ(db().value("select hy_zhje from qmv_hyxx where hy_sn='H1'"), "52");
}

TEST_F(MemberTest, ReversalOfAPosSaleTakesPointsAndTheMonthsGiftBack)
{
    db().exec("update qmv_xtcs set cs_xsws=2");
    db().exec("update qmv_jfsz set jf_yelj='1', jf_mfje='10'");
    // Loaded after both updates, so that the session works with the new decimals and point rules.
    kav::loadSystemSettings(s());
    db().exec("insert into qmv_posxsd (gl_djh, hy_sn, pos_czk, pos_yfje, pos_xsrq, pos_jfye, pos_bcjf) "
              "values ('XS24042010001','H1',30,742.1,'2024-04-20 10:00',0,12.7)");
    db().exec("insert into qmv_hyxf (gl_djh, hy_sn, xf_je, hs_zsfs, xf_zsrq, hs_myje, hs_zsje) values "
              "('XF1','H1',5,-2,'2024-04-20',0,0), ('CZ1','H1',0,2,'2024-04-20',5,20)");
    // The reversal day, 25 April, is later than the sale on the 20th but in the same month. The
    // plan's date goes back to one month before the reversal, 25 March, and the gift of 5 returns
    // to the plan, which rises from 20 to 25.
    kav::unCheckHyXf(s(), "XS24042010001", "H1", kav::MemberShareBack::Sale, QDate(2024, 4, 25));
    const kav::Rows m = db().rows("select hy_zjf, hy_jf, hy_cs, round(hy_zje,2) as zje, hy_zhje, hy_ye "
                                  "from qmv_hyxx where hy_sn='H1'");
    // The sale brought 12.7 points, but only the 12 whole ones are taken back: 100 becomes 88. The
    // visits fall from 5 to 4 and the turnover from 1000 to 257.9, which is 1000 less 742.1.
    EXPECT_EQ(m.text(0, "hy_zjf"), "88");
    EXPECT_EQ(m.text(0, "hy_jf"), "88");
    EXPECT_EQ(m.text(0, "hy_cs"), "4");
    EXPECT_EQ(m.text(0, "zje"), "257.9");
    EXPECT_EQ(m.text(0, "hy_zhje"), "75"); // 50 + 30 paid back - 5 gift
    EXPECT_EQ(m.text(0, "hy_ye"), "7");
    EXPECT_EQ(db().value("select count(*) from qmv_hyxf where hs_zsfs=-2"), "0");
    EXPECT_EQ(db().value("select hs_zsje from qmv_hyxf where hs_zsfs=2"), "25");
    EXPECT_EQ(db().value("select xf_zsrq from qmv_hyxf where hs_zsfs=2"), "2024-03-25");
}

} // namespace
