/*
 * Checks the staff list of kav::StaffList: which members it shows, how its searches filter them,
 * and when a member may be deleted or disabled. The fixture writes its members straight into
 * qmv_user, and names() runs the list's query through a GridQuery, so most tests compare one line
 * of joined names. Deleting looks for business under the member's name or code, asks the operator,
 * and looks again before it writes. The expected names depend on the session's settings and login,
 * which one test changes on the way.
 */
#include "account_set.h"
#include "core/grid_query.h"
#include "core/prompt.h"
#include "core/session.h"
#include "interrupting_prompt.h"
#include "masterdata/staff/staff_list.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Staff 张三 (sales, phone 0571), 李四 (phone 13800, warehouse 100001) and
// 王五 (address 北京路, warehouse 100002) beside the built-in member.
class StaffListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        // ck_asn lists operator codes, each ending with a comma. Warehouse 100002 goes to operator
        // 100009 and, below, 100001 to operator 100007, so the binding test can tell them apart.
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','分仓库','100009,')");
        db().exec("update qmv_ckxx set ck_asn='100007,' where ck_sn='100001'");
        add("100002", "张三", "ZS", "销售", "0571-1", "", "-1");
        add("100003", "李四", "LS", "仓管", "13800", "", "100001");
        add("100004", "王五", "WW", "", "", "北京路", "100002");
    }
    void add(const QString& code, const QString& name, const QString& jm, const QString& duty, const QString& tele,
        const QString& address, const QString& ck)
    {
        // Written by SQL and not by StaffEditor, so the short codes are the ones given here and
        // the tests do not depend on the editor's rules.
        db().exec("insert into qmv_user (u_sn,u_name,u_jm,u_duty,u_tele,u_address,ck_sn,u_jy) values (?,?,?,?,?,?,?,0)",
            { code, name, jm, duty, tele, address, ck });
    }
    qint64 idOf(const QString& code)
    {
        return db().value("select id from qmv_user where u_sn=?", { code }).toLongLong();
    }
    // The names the list shows under a filter, in order.
    QString names(const kav::FilterGroup& f = {})
    {
        // The query is fetched anew on each call because its text and parameters follow the
        // settings and login of that moment. The two must be passed on together.
        const kav::SqlQuery base = list.listQuery();
        kav::GridQuery q(db());
        q.setSql(base.sql, base.params);
        q.setFilter(f);
        const kav::Rows r = q.all();
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "u_name");
        return out.join(',');
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::StaffList list { prog.session(), prompt };
};

TEST_F(StaffListTest, ListShowsEveryMemberOrTheOperatorsWarehousesUnderTheBinding)
{
    // A disabled member stays in the list; 王五 is still expected in the names below.
    db().exec("update qmv_user set u_jy=1 where u_sn='100004'");
    EXPECT_EQ(names(), "默认员工,张三,李四,王五");
    s().settings.values.insert("cs_shtc", "1");
    EXPECT_TRUE(list.warehouseShown());
    EXPECT_EQ(names(), "默认员工,张三,李四,王五"); // the administrator role sees all
    // 张三 is kept by -1 and 李四 by warehouse 100001, which lists 100007. 王五 drops out because his
    // warehouse 100002 lists only 100009.
    s().login = { QStringLiteral("100007"), QStringLiteral("小刘"), QStringLiteral("100002"), {}, {} };
    // Members of all warehouses and of the warehouse that lists operator 100007.
    EXPECT_EQ(names(), "默认员工,张三,李四");
}

TEST_F(StaffListTest, SearchesMatchAnyOfTheirColumns)
{
    struct Case {
        kav::FilterGroup filter;
        QString shown;
    };
    // " ls " finds the stored LS, so the search text is trimmed and case is ignored. The first
    // dialog field looks in both name and short code: 张 and zs each find 张三. Blank fields must be
    // left out of the OR, since an empty text is contained in every value and would bring up the
    // whole list.
    const Case cases[] = {
        { kav::StaffList::quickSearch(" ls "), "李四" }, // short code
        { kav::StaffList::quickSearch("北京"), "王五" }, // address
        { kav::StaffList::quickSearch(""), "默认员工,张三,李四,王五" },
        // The search dialog's fields are joined by OR.
        { kav::StaffList::criteriaFilter({ "张", "", "138", "" }), "张三,李四" },
        { kav::StaffList::criteriaFilter({ "zs", "", "", "" }), "张三" },
        { kav::StaffList::criteriaFilter({ "", "仓管", "", "北京" }), "李四,王五" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.filter), c.shown);
}

TEST_F(StaffListTest, DeleteRefusesTheBuiltInMemberAndMembersWithBusiness)
{
    // Business is found in two ways: this ledger holds the member's name, while qmv_ysyfk below
    // holds his code, 100003 for 李四.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,g_sn,u_name) values ('cj','CJ1','A','张三')");
    db().exec("insert into qmv_ysyfk (gl_djh,u_sn) values ('YS1','100003')");
    // Only a pending document names 王五: that is no business yet.
    db().exec("insert into qmv_jhd (gl_djh,u_sn,j_status) values ('CJ2','100004',0)");
    struct Case {
        QString code;
        QString message;
        bool deleted;
    };
    // The last message tells how far each delete came. For 100004 it is the question itself, which
    // is answered Yes unless scripted otherwise, and no refusal follows.
    const Case cases[] = {
        { "100001", "系统内置员工，不能删除！", false },
        { "100002", "该员工已发生过业务，不能删除！", false },
        { "100003", "该员工已发生过业务，不能删除！", false },
        { "100004", "您确定要删除当前员工吗！", true },
    };
    for (const Case& c : cases) {
        prompt.clear();
        EXPECT_EQ(list.deleteStaff(idOf(c.code)), c.deleted) << c.code.toStdString();
        EXPECT_EQ(prompt.last(), c.message);
    }
    EXPECT_EQ(names(), "默认员工,张三,李四");

    // Cash and expense rows count too; answering No keeps the member.
    add("100005", "赵六", "ZL", "", "", "", "-1");
    // 钱七 has no business, so this delete gets as far as the question and only the No keeps him.
    add("100006", "钱七", "QQ", "", "", "", "-1");
    db().exec("insert into qmv_xjyh (gl_djh,u_name) values ('FY1','赵六')");
    EXPECT_FALSE(list.deleteStaff(idOf("100005")));
    prompt.no();
    EXPECT_FALSE(list.deleteStaff(idOf("100006")));
    EXPECT_EQ(names(), "默认员工,张三,李四,赵六,钱七");
}

// Business entered by another copy of the program while the question is open
// still stops the deletion.
TEST_F(StaffListTest, DeleteLooksAgainInsideItsTransaction)
{
    kavtest::InterruptingPrompt asked;
    // A second list is needed because the fixture's own is bound to the ScriptedPrompt, which
    // cannot act while a question is open.
    kav::StaffList racing { prog.session(), asked };
    // Opens the same account set a second time, so the row below arrives as another PC's would.
    auto other = kavtest::otherCopy(prog.dir(), s());
    asked.meanwhile = [&] {
        other->db().exec("insert into qmv_goodslist (gl_flag,gl_djh,g_sn,u_name) values ('xs','XS1','A','王五')");
    };
    asked.yes();
    EXPECT_FALSE(racing.deleteStaff(idOf("100004")));
    // The question comes first and the refusal second: the check before the question found
    // nothing, and the one after the Yes found the new row.
    EXPECT_EQ(asked.texts(), QStringList({ "您确定要删除当前员工吗！", "该员工已发生过业务，不能删除！" }));
    EXPECT_EQ(names(), "默认员工,张三,李四,王五");
}

TEST_F(StaffListTest, DisableSwitchesTheFlag)
{
    list.setDisabled(idOf("100002"), true);
    // The yes/no column is read back as the text True or False, not as 1 or 0.
    EXPECT_EQ(db().value("select u_jy from qmv_user where u_sn='100002'"), "True");
    list.setDisabled(idOf("100002"), false);
    EXPECT_EQ(db().value("select u_jy from qmv_user where u_sn='100002'"), "False");
}

} // namespace
