/*
 * Saves roles through kav::Roles into a test account set and reads the rows back with plain SQL.
 * Each right is one position in a text column named after its group, '1' for granted and '0' for
 * refused, while the tree side uses keys made by rightKey from a group and a position counted from
 * 1. Some tests then put the saved role into the session's login and ask kav::hasRight, so that
 * the saved text and the answer are checked together. Others first change rows behind the editor's
 * back, to reach states it would not write. Refusals show as an empty or false result plus the
 * last text of the scripted prompt.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "masterdata/staff/roles.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

class RolesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests that ask hasRight later replace just login.r_sn; the rest stay logged in like
        // this.
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
    }
    QString role(const QString& sn, const char* column)
    {
        // The column is spliced in because a bound parameter can stand for a value but not for a
        // name. A null column and a deleted role both compare equal to "", so a test that must
        // tell null from empty counts rows instead.
        return db().value(QStringLiteral("select %1 from qmv_role where r_sn=?").arg(QLatin1String(column)), { sn });
    }
    // An unknown sn gives 0, as the empty result converts to 0.
    qint64 idOf(const QString& sn) { return db().value("select id from qmv_role where r_sn=?", { sn }).toLongLong(); }
    kav::RoleFields named(const QString& name, const QStringList& keys = kav::allRightKeys()) { return { name, keys }; }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    // Must stay below prog and prompt: members are built in order of declaration, and this one is
    // built from both.
    kav::Roles roles { prog.session(), prompt };
};

TEST_F(RolesTest, ANewRoleStartsWithEveryRight)
{
    kav::RoleFields f = kav::Roles::newRole();
    f.name = QStringLiteral("店长");
    const QString sn = roles.add(f);
    // The account set already holds role 100001, so the first one added gets the next number.
    ASSERT_EQ(sn, "100002");
    // The length is the number of rights the tree has in that group: cggl must be exactly 20
    // characters, all '1'.
    const std::pair<const char*, int> lengths[]
        = { { "cggl", 20 }, { "xsgl", 21 }, { "kcgl", 14 }, { "wlzk", 15 }, { "tjgl", 11 }, { "qtcz", 19 } };
    for (const auto& [column, n] : lengths)
        EXPECT_EQ(role(sn, column), QString(n, QLatin1Char('1'))) << column;
    // The tree has no daily-business group: nobody but the administrator
    // role may delete repair orders.
    EXPECT_EQ(role(sn, "rcgl"), "");
    // An empty string, not null; the columns the editor never writes stay null.
    EXPECT_EQ(db().value("select count(*) from qmv_role where r_sn=? and rcgl=''", { sn }), "1");
    EXPECT_EQ(db().value("select count(*) from qmv_role where r_sn=? and scjg is null and scjh is null", { sn }), "1");
    for (const char* column : { "scjg", "scjh" })
        EXPECT_EQ(role(sn, column), "") << column;
    // The stored rcgl text is empty, so position 18 lies past its end and counts as refused.
    s().login.r_sn = sn;
    EXPECT_FALSE(kav::hasRight(s(), "rcgl", 18));
}

// The tree offers no daily-business right; keys naming one are ignored, and a
// modified role's daily-business column is written empty.
TEST_F(RolesTest, NoDailyBusinessRightIsOfferedOrStored)
{
    for (const QString& key : kav::allRightKeys())
        EXPECT_FALSE(key.startsWith("rcgl")) << key.toStdString();
    QStringList keys = kav::allRightKeys();
    keys << kav::rightKey("rcgl", 18) << kav::rightKey("rcgl", 4);
    const QString sn = roles.add(named(QStringLiteral("维修员"), keys));
    EXPECT_EQ(role(sn, "rcgl"), "");
    // Eighteen ones make position 18 granted in the stored text. Load must still leave that key
    // out, and saving the fields just as loaded must blank the column again.
    db().exec("update qmv_role set rcgl=? where r_sn=?", { QString(18, QLatin1Char('1')), sn });
    kav::RoleFields f;
    ASSERT_TRUE(roles.load(idOf(sn), f));
    EXPECT_FALSE(f.checkedKeys.contains(kav::rightKey("rcgl", 18)));
    ASSERT_TRUE(roles.modify(idOf(sn), f));
    EXPECT_EQ(role(sn, "rcgl"), "");
}

TEST_F(RolesTest, TheTickedTreeIsWhatHasRightAnswers)
{
    QStringList keys = kav::allRightKeys();
    // The whole group 出库管理 unticked, and 清除日志 alone.
    keys.removeIf([](const QString& k) { return k.startsWith("xsgl:"); });
    keys.removeAll(kav::rightKey("qtcz", 11));
    const QString sn = roles.add(named(QStringLiteral("收银员"), keys));
    EXPECT_EQ(role(sn, "xsgl"), QString(21, QLatin1Char('0')));
    // Nineteen positions with the single 0 in eleventh place, which matches rightKey("qtcz", 11);
    // the neighbours 10 and 12 stay 1.
    EXPECT_EQ(role(sn, "qtcz"), "1111111111011111111");

    s().login.r_sn = sn;
    EXPECT_FALSE(kav::hasRight(s(), "xsgl", 1));
    EXPECT_FALSE(kav::hasRight(s(), "xsgl", 21));
    EXPECT_TRUE(kav::hasRight(s(), "qtcz", 10));
    EXPECT_FALSE(kav::hasRight(s(), "qtcz", 11));
    EXPECT_TRUE(kav::hasRight(s(), "qtcz", 19));
    // cggl has 20 positions, so 20 is the last one granted and 21 is refused as past the end.
    EXPECT_TRUE(kav::hasRight(s(), "cggl", 20));
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 21));
}

TEST_F(RolesTest, AShortStringOpensUntickedPastItsEndAndIsSavedWhole)
{
    const QString sn = roles.add(named(QStringLiteral("仓管")));
    // Cuts cggl from 20 characters to 10 and fills two columns that the tree does not show.
    db().exec("update qmv_role set cggl='1111111111', scjg='abc', scjh='1' where r_sn=?", { sn });
    kav::RoleFields f;
    ASSERT_TRUE(roles.load(idOf(sn), f));
    EXPECT_EQ(f.name, "仓管");
    EXPECT_TRUE(f.checkedKeys.contains(kav::rightKey("cggl", 10)));
    EXPECT_FALSE(f.checkedKeys.contains(kav::rightKey("cggl", 11)));
    ASSERT_TRUE(roles.modify(idOf(sn), f));
    // Ten stored ones, then ten zeros for the positions that were missing: saving brings the text
    // back to its full 20.
    EXPECT_EQ(role(sn, "cggl"), "11111111110000000000");
    EXPECT_EQ(role(sn, "scjg"), "abc"); // columns the tree does not show stay
    EXPECT_EQ(role(sn, "scjh"), "1");
}

TEST_F(RolesTest, NamesAreRequiredUniqueAndComparedAsStored)
{
    // Two blanks are trimmed to nothing, so the name counts as missing; add reports failure by
    // returning an empty sn.
    EXPECT_TRUE(roles.add(named(QStringLiteral("  "))).isEmpty());
    EXPECT_EQ(prompt.last(), "角色名称必须填写！");
    // The name is trimmed and its straight apostrophe is stored as ‘. The next add types that
    // stored form and must clash, which shows that the comparison uses the name as saved.
    const QString sn = roles.add(named(QStringLiteral(" a'b ")));
    EXPECT_EQ(role(sn, "r_name"), "a‘b");
    EXPECT_TRUE(roles.add(named(QStringLiteral("a‘b"))).isEmpty());
    EXPECT_EQ(prompt.last(), "角色名称已经存在，请重新输入！");
    EXPECT_TRUE(roles.add(named(QStringLiteral("系统管理员"))).isEmpty());

    // Keeping its own name is allowed; taking another role's is not.
    EXPECT_TRUE(roles.modify(idOf(sn), named(QStringLiteral("a'b"))));
    // The same message was shown before, so it is cleared to make sure the text checked below
    // comes from this modify.
    prompt.clear();
    EXPECT_FALSE(roles.modify(idOf(sn), named(QStringLiteral("系统管理员"))));
    EXPECT_EQ(prompt.last(), "角色名称已经存在，请重新输入！");
    // The administrator role and the one successful add; the refused names left no row behind.
    EXPECT_EQ(db().value("select count(*) from qmv_role"), "2");
}

TEST_F(RolesTest, TheAdministratorRoleIsNeverChangedNorDeleted)
{
    const qint64 admin = idOf("100001");
    EXPECT_FALSE(roles.mayModify("100001"));
    EXPECT_EQ(prompt.last(), "系统管理员不能修改！");
    // modify refuses by itself, even when the caller has not asked mayModify first. With no keys
    // ticked, a save would have wiped the 60 ones checked next.
    EXPECT_FALSE(roles.modify(admin, named(QStringLiteral("超级"), {})));
    EXPECT_EQ(role("100001", "cggl"), QString(60, QLatin1Char('1')));

    // Its operator is checked first.
    EXPECT_FALSE(roles.remove(admin));
    EXPECT_EQ(prompt.last(), "该角色已在使用，不能删除！");
    // Moves every operator off role 100001, so that the in-use check passes and the refusal for
    // the administrator role itself is reached.
    db().exec("update qmv_admin set r_sn='100009'");
    EXPECT_FALSE(roles.remove(admin));
    EXPECT_EQ(prompt.last(), "系统管理员不能删除！");
    EXPECT_EQ(db().value("select count(*) from qmv_role where r_sn='100001'"), "1");
}

TEST_F(RolesTest, ARoleIsDeletedOnlyWhenNoOperatorUsesItAndAfterTheQuestion)
{
    const QString sn = roles.add(named(QStringLiteral("临时")));
    // The operator has a_jy and a_jyt set to 1 and still counts as a user of the role.
    db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100002','停用者',?,1,1)", { sn });
    EXPECT_FALSE(roles.remove(idOf(sn)));
    EXPECT_EQ(prompt.last(), "该角色已在使用，不能删除！");

    db().exec("delete from qmv_admin where a_sn='100002'");
    // The No serves one question: the second remove below gets a Yes without any further
    // scripting.
    prompt.no();
    EXPECT_FALSE(roles.remove(idOf(sn)));
    EXPECT_EQ(prompt.last(), "您确定要删除选中的角色吗？");
    EXPECT_TRUE(roles.remove(idOf(sn)));
    EXPECT_EQ(role(sn, "r_name"), "");
}

} // namespace
