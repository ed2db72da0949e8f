/*
 * Adds, changes, copies, lists and deletes operators, then checks the outcome in qmv_admin and
 * through the login logic. The helpers read an operator's columns by code, build input fields and
 * try out a login, so a password is tested by use as well as by its stored form. A refusal shows
 * as an empty or false result together with the last message of the scripted prompt.
 */
#include "account_set.h"
#include "app/login_logic.h"
#include "core/grid_query.h"
#include "core/password.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/staff/operators.h"
#include "test_data.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

class OperatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
    }
    // The column becomes part of the statement text, while the code is bound as a parameter. A
    // deleted operator reads as an empty text.
    QString admin(const QString& sn, const char* column)
    {
        return db().value(QStringLiteral("select %1 from qmv_admin where a_sn=?").arg(QLatin1String(column)), { sn });
    }
    // Several columns of the operator as the program reads them, joined by "/".
    QString adminRow(const QString& sn, const char* columns)
    {
        return kavtest::rowsText(
            db(), QStringLiteral("select %1 from qmv_admin where a_sn=?").arg(QLatin1String(columns)), { sn });
    }
    // Operators are loaded, changed and removed by row id, while the tests know them by code.
    qint64 idOf(const QString& sn) { return db().value("select id from qmv_admin where a_sn=?", { sn }).toLongLong(); }
    // Both passwords get the same text, so a test that needs a mismatch has to change pwd2 itself.
    kav::OperatorFields fields(const QString& name, const QString& pwd = {}, const QString& role = "100001")
    {
        kav::OperatorFields f;
        f.name = name;
        f.pwd = f.pwd2 = pwd;
        f.roleSn = role;
        return f;
    }
    // Logs in as the given operator through the login window's steps.
    bool logsIn(const QString& name, const QString& typed)
    {
        kav::ScriptedPrompt p;
        kav::LoginLogic login(s(), p);
        const bool ok = login.login(name, typed, { QStringLiteral("默认帐套"), prog.accountSetName() });
        // A login replaces the operator in the session. Without this line the steps after it would
        // run on as the one who logged in.
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        return ok;
    }
    bool offeredAtLogin(const QString& name)
    {
        kav::ScriptedPrompt p;
        kav::LoginLogic login(s(), p);
        for (const kav::OperatorItem& o :
            login.setAdminValue({ QStringLiteral("默认帐套"), prog.accountSetName() }))
            if (o.name == name)
                return true;
        return false;
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::Operators ops { prog.session(), prompt };
};

TEST_F(OperatorsTest, AnAddedOperatorHasAHashedPasswordAndCanLogIn)
{
    kav::OperatorFields f = fields(QStringLiteral(" 张三 "), QStringLiteral("Secret1"));
    // Amounts are rounded to two decimals: 5.678 is stored as 5.68.
    f.zreoje = 5.678;
    const QString sn = ops.add(f);
    ASSERT_EQ(sn, "100002");
    EXPECT_EQ(admin(sn, "a_name"), "张三");
    EXPECT_TRUE(kav::isPasswordHash(admin(sn, "a_pwd")));
    EXPECT_FALSE(admin(sn, "a_pwd").contains("ecret"));
    EXPECT_EQ(admin(sn, "a_zreoje"), "5.68");
    EXPECT_EQ(adminRow(sn, "a_pos,a_jy,a_jyt"), "False/False/0");
    EXPECT_TRUE(offeredAtLogin("张三"));
    EXPECT_TRUE(logsIn("张三", "Secret1"));
    EXPECT_FALSE(logsIn("张三", "Secret2"));

    // Two empty passwords are a password too: none.
    const QString none = ops.add(fields(QStringLiteral("李四")));
    // No hash is made for an empty password: the column stays empty, and an empty entry at login
    // matches it.
    EXPECT_EQ(admin(none, "a_pwd"), "");
    EXPECT_TRUE(logsIn("李四", ""));
}

TEST_F(OperatorsTest, AddAndModifyRefuseInTheirOrder)
{
    struct Case {
        kav::OperatorFields f;
        const char* message;
    };
    kav::OperatorFields mismatch = fields(QStringLiteral("王五"), QStringLiteral("a"));
    mismatch.pwd2 = QStringLiteral("b");
    // Each case breaks one rule and expects the message for it. The last one shows that names are
    // compared without regard to case.
    const Case cases[] = {
        { fields(QStringLiteral("  "), QStringLiteral("a")), "用户名称必须填写！" },
        { mismatch, "两次密码输入不一致！" },
        { fields(QStringLiteral("admin")), "用户名称不能重复！" },
        { fields(QStringLiteral("ADMIN")), "用户名称不能重复！" },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ops.add(c.f).isEmpty()) << c.message;
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    const QString sn = ops.add(fields(QStringLiteral("王五")));
    // Another operator's name is refused on a change while the operator's own is accepted, so the
    // check has to leave out the row being edited.
    EXPECT_FALSE(ops.modify(idOf(sn), fields(QStringLiteral("admin"))));
    EXPECT_EQ(prompt.last(), "用户名称不能重复！");
    EXPECT_TRUE(ops.modify(idOf(sn), fields(QStringLiteral("王五"))));
    // The built-in operator and the one added above: none of the refused calls left a row.
    EXPECT_EQ(db().value("select count(*) from qmv_admin"), "2");
}

TEST_F(OperatorsTest, EmptyPasswordEditsKeepTheStoredPassword)
{
    const QString sn = ops.add(fields(QStringLiteral("赵六"), QStringLiteral("old")));
    const QString hash = admin(sn, "a_pwd");
    kav::OperatorFields f;
    ASSERT_TRUE(ops.load(idOf(sn), f));
    // The stored hash is not handed out by load(). Empty password fields therefore have to mean no
    // change, or each edit of another field would wipe the password.
    EXPECT_TRUE(f.pwd.isEmpty());
    f.disabled = true;
    ASSERT_TRUE(ops.modify(idOf(sn), f));
    EXPECT_EQ(admin(sn, "a_pwd"), hash);
    // Disabling is written to two columns, a_jy and a_jyt, and both have to change together.
    EXPECT_EQ(adminRow(sn, "a_jy,a_jyt"), "True/1");
    EXPECT_FALSE(offeredAtLogin("赵六"));

    f.pwd = f.pwd2 = QStringLiteral("new");
    f.disabled = false;
    ASSERT_TRUE(ops.modify(idOf(sn), f));
    EXPECT_TRUE(logsIn("赵六", "new"));
    EXPECT_FALSE(logsIn("赵六", "old"));
}

TEST_F(OperatorsTest, TheBuiltInOperatorKeepsHisRoleAndCannotBeDisabledOrDeleted)
{
    db().exec("insert into qmv_role (r_sn,r_name) values ('100002','收银员')");
    kav::OperatorFields f;
    ASSERT_TRUE(ops.load(idOf("100001"), f));
    // Four things are changed at once. modify() reports success but takes over only the name and
    // the password; role and disabled state stay as they were.
    f.name = QStringLiteral("老板");
    f.roleSn = QStringLiteral("100002");
    f.disabled = true;
    f.pwd = f.pwd2 = QStringLiteral("boss");
    ASSERT_TRUE(ops.modify(idOf("100001"), f));
    EXPECT_EQ(adminRow("100001", "a_name,r_sn,a_jy,a_jyt"), "老板/100001/False/0");
    // He is the one logged in: the session keeps its name until the next login.
    EXPECT_EQ(s().login.a_name, "admin");
    EXPECT_TRUE(logsIn("老板", "boss"));

    // The answer is set to yes, so only the rule for the built-in operator can stop the deletion.
    prompt.yes();
    EXPECT_FALSE(ops.remove(idOf("100001")));
    EXPECT_EQ(prompt.last(), "内置系统管理员不能删除！");
}

TEST_F(OperatorsTest, ARenameRewritesWholeEntriesOfTheWarehouseLists)
{
    const QString sn = ops.add(fields(QStringLiteral("李四")));
    // This name ends in the one being changed, so replacing plain text instead of whole list
    // entries would damage it.
    ops.add(fields(QStringLiteral("张李四")));
    db().exec("update qmv_ckxx set ck_aname='王五,李四,'");
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_aname) values ('100002','二号库','张李四,李四,')");
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_aname) values ('100003','三号库','王五,')");
    kav::OperatorFields f;
    ASSERT_TRUE(ops.load(idOf(sn), f));
    f.name = QStringLiteral("李四一");
    ASSERT_TRUE(ops.modify(idOf(sn), f));
    // Each list ends in a comma and rowsText() puts another between the rows, hence the double
    // ones.
    EXPECT_EQ(
        kavtest::rowsText(db(), "select ck_aname from qmv_ckxx order by ck_sn"), "王五,李四一,,张李四,李四一,,王五,");
    EXPECT_EQ(s().login.a_name, "admin");
}

TEST_F(OperatorsTest, OnlyOperatorsWithoutReceiptsOrSalesBillsAreDeleted)
{
    const QString buyer = ops.add(fields(QStringLiteral("采购员")));
    const QString seller = ops.add(fields(QStringLiteral("销售员")));
    const QString stock = ops.add(fields(QStringLiteral("库管")));
    // One document for each operator: those in qmv_jhd and qmv_lsxsd block the deletion, the one
    // in qmv_kcdbd does not.
    db().exec("insert into qmv_jhd (gl_djh,a_name) values ('CJ26010110001','采购员')");
    db().exec("insert into qmv_lsxsd (gl_djh,a_name) values ('XS26010110001','销售员')");
    db().exec("insert into qmv_kcdbd (gl_djh,a_name) values ('DB26010110001','库管')");
    for (const QString& sn : { buyer, seller }) {
        EXPECT_FALSE(ops.remove(idOf(sn)));
        EXPECT_EQ(prompt.last(), "该操作员已发生过业务，不能删除！");
    }
    prompt.no();
    EXPECT_FALSE(ops.remove(idOf(stock)));
    EXPECT_EQ(prompt.last(), "您确定要删除当前操作员吗！");
    // The no above served one question only; this call goes through without another answer being
    // set.
    EXPECT_TRUE(ops.remove(idOf(stock)));
    EXPECT_EQ(admin(stock, "a_name"), "");
    EXPECT_EQ(db().value("select count(*) from qmv_admin"), "3");
}

TEST_F(OperatorsTest, APastedOperatorCopiesRolePasswordAndAmountUnderANewCode)
{
    db().exec("insert into qmv_role (r_sn,r_name) values ('100002','收银员')");
    kav::OperatorFields f = fields(QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("100002"));
    f.zreoje = 2;
    const QString sn = ops.add(f);
    const kav::OperatorCopy c = ops.copy(idOf(sn));
    // The new name is built from the prefix 复制, the old name and the new code, so pasting the same
    // copy again gives a different name.
    const QString pasted = ops.paste(c);
    EXPECT_EQ(pasted, "100003");
    EXPECT_EQ(adminRow(pasted, "a_name,r_sn,a_zreoje,a_jyt"), "复制 张三100003/100002/2/0");
    EXPECT_TRUE(offeredAtLogin("复制 张三100003"));
    // The old password still fits, so the stored hash was carried over as it is and not hashed a
    // second time.
    EXPECT_TRUE(logsIn("复制 张三100003", "pw"));
}

TEST_F(OperatorsTest, TheListJoinsTheRolesAndSearchesNameAndCode)
{
    ops.add(fields(QStringLiteral("张三")));
    // Role 999999 has no row in qmv_role, so the join leaves this operator out, even when the
    // search names him.
    db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_jyt) values ('100005','无角色','999999',0)");
    kav::GridQuery q(db());
    q.setSql(kav::Operators::listSql());
    // One comma means two rows, as rowsText() separates rows by commas.
    EXPECT_EQ(kavtest::rowsText(db(), q.statement()).count(QLatin1Char(',')), 1);
    EXPECT_FALSE(q.columns().contains("a_pwd"));
    struct Case {
        const char* key;
        const char* names;
    };
    // A blank key filters nothing, and 100001 finds its operator by code.
    const Case cases[] = { { "张", "张三" }, { "100001", "admin" }, { " ", "admin,张三" }, { "无角色", "" } };
    for (const Case& c : cases) {
        q.setFilter(kav::Operators::searchFilter(QString::fromUtf8(c.key)));
        QStringList names;
        const kav::Rows r = q.all();
        for (int i = 0; i < r.size(); ++i)
            names << r.text(i, "a_name");
        EXPECT_EQ(names.join(','), QString::fromUtf8(c.names)) << c.key;
    }
}

TEST_F(OperatorsTest, ThePasswordChangeChecksTheCurrentPasswordAndStoresAHash)
{
    const QString sn = ops.add(fields(QStringLiteral("张三"), QStringLiteral("old")));
    // PasswordChange works on the operator in the session, so the new one is put there directly.
    s().login = { sn, QStringLiteral("张三"), QStringLiteral("100001"), {}, {} };
    kav::PasswordChange change(s(), prompt);
    EXPECT_FALSE(change.change("old", "new", "new2"));
    EXPECT_EQ(prompt.last(), "两次密码输入不一致，不能修改密码！");
    EXPECT_FALSE(change.change("wrong", "new", "new"));
    EXPECT_EQ(prompt.last(), "当前密码错误，不能修改密码！");
    // Blanks around the entries are cut before they are compared, so these match "old" and "new".
    EXPECT_TRUE(change.change(" old ", "new", " new "));
    EXPECT_EQ(prompt.last(), "密码修改成功！");
    EXPECT_TRUE(kav::isPasswordHash(admin(sn, "a_pwd")));
    // logsIn() leaves the administrator in the session, which is why the operator is set once more
    // before the next change.
    EXPECT_TRUE(logsIn("张三", "new"));
    EXPECT_FALSE(logsIn("张三", "old"));

    // An empty password may be set, and then the empty current password fits.
    s().login = { sn, QStringLiteral("张三"), QStringLiteral("100001"), {}, {} };
    EXPECT_TRUE(change.change("new", "", ""));
    EXPECT_EQ(admin(sn, "a_pwd"), "");
    EXPECT_TRUE(change.change("", "x", "x"));
}

} // namespace
