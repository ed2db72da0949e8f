// Another PC changes, deletes, deletes and re-creates under the same code, or
// puts to use a staff member, an operator or a role after a window of this PC
// read it (or while its question is open): the window's write refuses with
// the reason and writes nothing, or stores what a fresh window would.
#include "account_set.h"
#include "meanwhile.h"
#include "qt_print.h"
#include "test_data.h"

#include "masterdata/staff/operators.h"
#include "masterdata/staff/roles.h"
#include "masterdata/staff/staff_editor.h"
#include "masterdata/staff/staff_list.h"

#include <memory>

namespace kavtest {

namespace {

// The program's own texts: kGone when the row that was read no longer exists, kChanged when it
// exists but was changed in a way that clashes. Taking them from there keeps the cases right if
// the wording changes.
const QString kGone = kav::kRowGone;
const QString kChanged = kav::kRowChanged;

class StaffMeanwhileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
    }
    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    QString value(const QString& sql, const kav::Params& p = {}) { return db().value(sql, p); }
    // Table and column are spliced in, as names cannot be bound; callers pass literals. With no
    // matching row the result is 0.
    qint64 idOf(const char* table, const char* col, const QString& v)
    {
        return value(
            QStringLiteral("select id from %1 where %2=?").arg(QLatin1String(table), QLatin1String(col)), { v })
            .toLongLong();
    }
    // The member 王五 with code 100009, made afresh.
    void makeMember()
    {
        // Every case starts here, so whatever an earlier one left must go: the row under its code,
        // and the names it may bear after a rename here (王老五) or elsewhere (赵六). The ledger rows
        // go too, or the business added by one case would block the deletes of later ones.
        db().exec("delete from qmv_user where u_sn='100009' or u_name in ('王五','王老五','赵六')");
        db().exec("delete from qmv_goodslist where u_name='王五'");
        db().exec("insert into qmv_user (u_sn,u_name,u_jm,u_tele,u_jy,u_cg,u_xs,u_kc,ck_sn,ck_name) values "
                  "('100009','王五','WW','1',0,1,1,1,'-1','所有仓库')");
    }
    // Leaves a different person under the old code. A write that looked its member up by code
    // alone would hit 赵六, so the cases expect the same answer as for a plain deletion.
    static void memberMadeAgain(kav::Session& o)
    {
        o.db().exec("delete from qmv_user where u_sn='100009'");
        o.db().exec("insert into qmv_user (u_sn,u_name,u_jy,ck_sn) values ('100009','赵六',0,'-1')");
    }

    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
};

} // namespace

// A staff member: 修改 writes only what the operator changed over the member
// it read (today's dialog said nothing when he was gone); 删除 and 禁用 act on
// the member as listed.
TEST_F(StaffMeanwhileTest, StaffWritesActOnTheMemberAsRead)
{
    // These outlive the single steps on purpose: one step opens the window or reads the row,
    // another copy then writes, and a later step saves from what was read.
    std::unique_ptr<kav::StaffEditor> editor;
    kav::StaffFields f;
    kav::ShownRow listed;
    const auto make = [this] { makeMember(); };
    const auto open = [&](kav::Prompt& p) {
        // A new editor for each opening, bound to that case's prompt, so nothing read in an
        // earlier case is carried along. A failing ASSERT leaves just this lambda, not the whole
        // test.
        editor = std::make_unique<kav::StaffEditor>(s(), p);
        ASSERT_TRUE(editor->load(idOf("qmv_user", "u_sn", "100009"), f));
    };
    qint64 memberId = 0;
    // Changes the name alone; the other fields go back as they were read, including the phone that
    // a case changes elsewhere.
    const auto modify = [&](kav::Prompt&) {
        f.name = QStringLiteral("王老五");
        return editor->modify(memberId, f);
    };
    // The id is noted before the other copy acts. Looking it up at saving time would find the row
    // made again under the same code and miss the point of the case.
    const auto openKeep = [&](kav::Prompt& p) {
        memberId = idOf("qmv_user", "u_sn", "100009");
        open(p);
    };
    // Keeps the member as the list showed him. The steps below build a new StaffList, so this row
    // is all they know of the earlier state.
    const auto read
        = [&](kav::Prompt& p) { listed = kav::StaffList(s(), p).shownMember(idOf("qmv_user", "u_sn", "100009")); };
    const auto remove = [&](kav::Prompt& p) { return kav::StaffList(s(), p).deleteStaff(listed); };
    const auto disable = [&](kav::Prompt& p) { return kav::StaffList(s(), p).setDisabled(listed, true); };
    const auto gone = [](kav::Session& o) { o.db().exec("delete from qmv_user where u_sn='100009'"); };
    // Expected text {} means that the write goes through, and the query after it shows the result.
    // In the first case the phone was read as 1 and set to 555 elsewhere; saving the new name must
    // give 王老五/555, while writing back every field would restore the 1. Where both sides changed
    // the name, the save is refused instead. The flag is true for the deletes, which ask a
    // question the other copy can act under, and false for the writes without one.
    std::vector<MeanwhileCase> cases {
        { "modify, phone changed elsewhere", make, openKeep,
            [](kav::Session& o) { o.db().exec("update qmv_user set u_tele='555' where u_sn='100009'"); }, false, modify,
            {}, [this] { return kavtest::rowsText(db(), "select u_name,u_tele from qmv_user where u_sn='100009'"); },
            "王老五/555" },
        { "modify, renamed elsewhere", make, openKeep,
            [](kav::Session& o) { o.db().exec("update qmv_user set u_name='赵六' where u_sn='100009'"); }, false,
            modify, kChanged },
        { "modify, deleted", make, openKeep, gone, false, modify, kGone },
        { "modify, deleted and made again under his code", make, openKeep, memberMadeAgain, false, modify, kGone },
        { "delete, deleted", make, read, gone, true, remove, kGone },
        { "delete, made again under his code", make, read, memberMadeAgain, true, remove, kGone },
        { "delete, given business", make, read,
            [](kav::Session& o) {
                // The ledger row names 王五 and comes after the first look for business, so only a
                // second look after the answer can find it.
                o.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,g_sn,u_name) values ('xs','XS1','A','王五')");
            },
            true, remove, "该员工已发生过业务，不能删除！" },
        { "disable, disabled meanwhile", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_user set u_jy=1 where u_sn='100009'"); }, false, disable,
            kChanged },
        { "disable, made again under his code", make, read, memberMadeAgain, false, disable, kGone },
    };
    // The steps hold references to the local variables above, so the cases have to run before this
    // function returns.
    runMeanwhile(s(), prog.dir(), cases);
}

// Operators and roles: 修改 over what the dialog read, 删除 looked at again
// after the question.
TEST_F(StaffMeanwhileTest, OperatorAndRoleWritesActOnTheRowAsRead)
{
    std::unique_ptr<kav::Operators> ops;
    std::unique_ptr<kav::Roles> roles;
    kav::OperatorFields of;
    kav::RoleFields rf;
    // Shared by the operator and the role cases; each make step sets it anew, and the later steps
    // of that case work by it.
    qint64 id = 0;
    const auto makeOperator = [&] {
        db().exec("delete from qmv_admin where a_name in ('张三','张老三','李四')");
        // The receipt saved in one case names 张三 and would count as business against the next
        // operator of that name.
        db().exec("delete from qmv_jhd where a_name='张三'");
        kav::OperatorFields n;
        n.name = QStringLiteral("张三");
        n.roleSn = QStringLiteral("100001");
        // Added through the fixture's prompt, so that messages of the setup do not mix with those
        // the case checks.
        ASSERT_FALSE(kav::Operators(s(), prompt).add(n).isEmpty());
        id = idOf("qmv_admin", "a_name", "张三");
    };
    const auto openOperator = [&](kav::Prompt& p) {
        ops = std::make_unique<kav::Operators>(s(), p);
        ASSERT_TRUE(ops->load(id, of));
    };
    const auto renameOperator = [&](kav::Prompt&) {
        of.name = QStringLiteral("张老三");
        return ops->modify(id, of);
    };
    const auto removeOperator = [&](kav::Prompt& p) { return kav::Operators(s(), p).remove(id); };
    // id is captured by reference because it is still 0 here; a copy would never see the row that
    // makeOperator creates later.
    const auto operatorGone = [&](kav::Session& o) { o.db().exec("delete from qmv_admin where id=?", { id }); };
    const auto makeRole = [&] {
        db().exec("delete from qmv_role where r_name in ('收银','收银员','别的')");
        // 李四 is the operator who holds the role in the last case. He has to go, or his code 100099
        // would still be taken on another run of that case.
        db().exec("delete from qmv_admin where a_name='李四'");
        // The role starts with no rights ticked; these cases are about its name and its row, not
        // its keys.
        ASSERT_FALSE(kav::Roles(s(), prompt).add({ QStringLiteral("收银"), {} }).isEmpty());
        id = idOf("qmv_role", "r_name", "收银");
    };
    const auto openRole = [&](kav::Prompt& p) {
        roles = std::make_unique<kav::Roles>(s(), p);
        ASSERT_TRUE(roles->load(id, rf));
    };
    // Renames the role over the fields that openRole read, using the same Roles object that loaded
    // them.
    const auto renameRole = [&](kav::Prompt&) {
        rf.name = QStringLiteral("收银员");
        return roles->modify(id, rf);
    };
    const auto removeRole = [&](kav::Prompt& p) { return kav::Roles(s(), p).remove(id); };
    const auto roleGone = [&](kav::Session& o) { o.db().exec("delete from qmv_role where id=?", { id }); };
    // The delete cases have no opening step ({}), as remove needs nothing but the id. When
    // a_zreoje is set to 9 elsewhere, a rename here must keep it, giving 张老三/9; when the name
    // itself was changed on both sides, the save is refused. A receipt saved under the open
    // question has to be found by a second look, as with staff members.
    std::vector<MeanwhileCase> cases {
        { "operator modify, renamed elsewhere", makeOperator, openOperator,
            [&](kav::Session& o) { o.db().exec("update qmv_admin set a_name='李四' where id=?", { id }); }, false,
            renameOperator, kChanged },
        { "operator modify, deleted", makeOperator, openOperator, operatorGone, false, renameOperator, kGone },
        { "operator modify, role changed elsewhere", makeOperator, openOperator,
            [&](kav::Session& o) { o.db().exec("update qmv_admin set a_zreoje=9 where id=?", { id }); }, false,
            renameOperator, {},
            [&] { return rowsText(db(), "select a_name,a_zreoje from qmv_admin where id=?", { id }); }, "张老三/9" },
        { "operator delete, deleted", makeOperator, {}, operatorGone, true, removeOperator, kGone },
        { "operator delete, saved a receipt", makeOperator, {},
            [](kav::Session& o) { o.db().exec("insert into qmv_jhd (gl_djh,a_name) values ('CJ7','张三')"); }, true,
            removeOperator, "该操作员已发生过业务，不能删除！" },
        { "role modify, renamed elsewhere", makeRole, openRole,
            [&](kav::Session& o) { o.db().exec("update qmv_role set r_name='别的' where id=?", { id }); }, false,
            renameRole, kChanged },
        { "role modify, deleted", makeRole, openRole, roleGone, false, renameRole, kGone },
        { "role delete, deleted", makeRole, {}, roleGone, true, removeRole, kGone },
        { "role delete, given to an operator", makeRole, {},
            [&](kav::Session& o) {
                // Takes r_sn from the role by its id, so the operator is tied to this case's role
                // whatever number it was given.
                o.db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_jy,a_jyt) select '100099','李四',r_sn,0,0 "
                            "from qmv_role where id=?",
                    { id });
            },
            true, removeRole, "该角色已在使用，不能删除！" },
    };
    // Must run while id, ops, roles and the field structures are still in scope, as the steps
    // refer to them.
    runMeanwhile(s(), prog.dir(), cases);
}

} // namespace kavtest
