// Another PC changes, deletes, deletes and re-creates under the same code, or
// puts to use an expense type, a department or a cash account after a window
// of this PC read it (or while its question is open): the window's write
// refuses with the reason and writes nothing, or stores what a fresh window
// would.
#include "accounts_fixture.h"
#include "meanwhile.h"
#include "test_data.h"

#include "accounts/cash_accounts.h"
#include "accounts/departments.h"
#include "accounts/expense_types.h"

namespace kavtest {

namespace {

// The two refusals tell different things: the first is expected when the row that was read has
// been deleted, even if another now stands under its code or name, the second when a field this
// window wants to write was changed elsewhere.
const QString kGone = kav::kRowGone;
const QString kChanged = kav::kRowChanged;

class CatalogueMeanwhileTest : public AccountsTest {
protected:
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // value looked for is bound.
    qint64 idOf(const char* table, const char* col, const QString& v)
    {
        return value(
            QStringLiteral("select id from %1 where %2=?").arg(QLatin1String(table), QLatin1String(col)), { v })
            .toLongLong();
    }
};

} // namespace

// Expense types and departments: 修改 over the entry the editor read (it
// closed as saved when the entry was gone); 删除 looked at again after the
// question.
TEST_F(CatalogueMeanwhileTest, TypesAndDepartmentsActOnTheEntryAsRead)
{
    // Holds what the window read. The read step fills it and the action uses it later, both by
    // reference, so the action works from the old state while the table has moved on.
    kav::ShownRow entry;
    // Each case starts from one fresh type. The names a former case may have left are cleared, 租金
    // and 水电 as well, and so are the expenses under 房租, since one of them would block the
    // deletion.
    const auto makeType = [this] {
        db().exec("delete from qmv_fylx where fy_lx in ('房租','租金','水电')");
        db().exec("delete from qmv_yyfy where fy_lx='房租'");
        db().exec("insert into qmv_fylx (fy_lx,fy_note,fy_fx) values ('房租','',0)");
    };
    const auto readType
        = [&](kav::Prompt& p) { entry = kav::ExpenseTypes(session(), p).shownType(idOf("qmv_fylx", "fy_lx", "房租")); };
    // The remark is passed as empty, just as it was read, so the name is the only field this
    // window changes.
    const auto renameType = [&](kav::Prompt& p) {
        return kav::ExpenseTypes(session(), p).save(kav::ExpenseTypes::Expense, entry, "租金", "");
    };
    const auto removeType = [&](kav::Prompt& p) { return kav::ExpenseTypes(session(), p).remove(entry); };
    const auto typeGone = [](kav::Session& o) { o.db().exec("delete from qmv_fylx where fy_lx='房租'"); };
    // Every department but the default 100001 is removed, along with expenses booked to 100002,
    // before that code is created again.
    const auto makeDept = [this] {
        db().exec("delete from qmv_dept where de_sn<>'100001'");
        db().exec("delete from qmv_yyfy where de_sn='100002'");
        db().exec("insert into qmv_dept (de_sn,de_name) values ('100002','生产部')");
    };
    const auto readDept = [&](kav::Prompt& p) { entry = kav::Departments(session(), p).shownDepartment("100002"); };
    const auto renameDept = [&](kav::Prompt& p) { return kav::Departments(session(), p).rename(entry, "制造部"); };
    const auto removeDept = [&](kav::Prompt& p) { return kav::Departments(session(), p).remove(entry); };
    const auto deptGone = [](kav::Session& o) { o.db().exec("delete from qmv_dept where de_sn='100002'"); };
    // The code is the same afterwards but the department is another one. An action that went by
    // the code alone would rename or delete a department the user never saw.
    const auto deptMadeAgain = [](kav::Session& o) {
        o.db().exec("delete from qmv_dept where de_sn='100002'");
        o.db().exec("insert into qmv_dept (de_sn,de_name) values ('100002','销售部')");
    };
    // A case holds the preparation, the reading, what the other PC does, the action and the
    // message expected from it. An empty message stands for success, and the row is then compared
    // as well: renaming the type must keep the remark 月付 written elsewhere, giving "租金/月付",
    // because the remark was not changed in this window.
    std::vector<MeanwhileCase> cases {
        { "type modify, renamed elsewhere", makeType, readType,
            [](kav::Session& o) { o.db().exec("update qmv_fylx set fy_lx='水电' where fy_lx='房租'"); }, false,
            renameType, kChanged },
        { "type modify, its remark changed elsewhere", makeType, readType,
            [](kav::Session& o) { o.db().exec("update qmv_fylx set fy_note='月付' where fy_lx='房租'"); }, false,
            renameType, {}, [this] { return rowsText(db(), "select fy_lx,fy_note from qmv_fylx where fy_lx='租金'"); },
            "租金/月付" },
        { "type modify, deleted", makeType, readType, typeGone, false, renameType, kGone },
        { "type delete, deleted", makeType, readType, typeGone, true, removeType, kGone },
        { "type delete, an entry recorded under it", makeType, readType,
            [](kav::Session& o) { o.db().exec("insert into qmv_yyfy (gl_djh,fy_lx) values ('FY1','房租')"); }, true,
            removeType, "该项目类型已发生业务，不能删除！" },
        { "department rename, renamed elsewhere", makeDept, readDept,
            [](kav::Session& o) { o.db().exec("update qmv_dept set de_name='加工部' where de_sn='100002'"); }, false,
            renameDept, kChanged },
        { "department rename, deleted", makeDept, readDept, deptGone, false, renameDept, kGone },
        { "department rename, made again under its code", makeDept, readDept, deptMadeAgain, false, renameDept, kGone },
        { "department delete, made again under its code", makeDept, readDept, deptMadeAgain, true, removeDept, kGone },
        { "department delete, an entry booked to it", makeDept, readDept,
            [](kav::Session& o) { o.db().exec("insert into qmv_yyfy (gl_djh,de_sn) values ('FY2','100002')"); }, true,
            removeDept, "该部门已经在使用，不能删除！" },
    };
    // The steps refer to the local variables above, so the cases have to run before the test
    // returns.
    runMeanwhile(session(), set.dir(), cases);
}

// Cash accounts: a pending document that names an account keeps it; 修改 and
// 期初金额 act on the account as read.
TEST_F(CatalogueMeanwhileTest, CashAccountWritesActOnTheAccountAsRead)
{
    kav::ShownRow account;
    // Clears the three names the cases use, the journal rows too: a new account would take rows
    // left under its name into its chain, and they would count as business. The pending receipt
    // and expense are removed for the same reason.
    const auto make = [this] {
        db().exec("delete from qmv_xjyh where xj_kmmc in ('农行','农商行','别行')");
        db().exec("delete from qmv_yhzh where yh_name in ('农行','农商行','别行')");
        db().exec("delete from qmv_yyfy where fy_kmmc='农行'");
        db().exec("delete from qmv_ysyfk_dj where k_fkfs='农行'");
        // A failed ASSERT leaves only this lambda, not the test; the case would go on without its
        // account.
        ASSERT_TRUE(kav::CashAccounts(session(), prompt).add({ "农行合计", "农行", "", 100, QDate(2024, 1, 1) }));
    };
    const auto read = [&](kav::Prompt& p) {
        account = kav::CashAccounts(session(), p).shownAccount(idOf("qmv_yhzh", "yh_name", "农行"));
    };
    const auto remove = [&](kav::Prompt& p) { return kav::CashAccounts(session(), p).remove(account); };
    // The opening amount is the 100 that was read, so this is a plain rename and the lock on the
    // opening amount does not come into it.
    const auto rename = [&](kav::Prompt& p) {
        return kav::CashAccounts(session(), p).modify(account, { "农行合计", "农商行", "", 100, {} }, true);
    };
    // Here the opening amount is the one field that differs from what was read, 300 against 100.
    const auto newOpening = [&](kav::Prompt& p) {
        return kav::CashAccounts(session(), p).modify(account, { "农行合计", "农行", "", 300, {} }, true);
    };
    const auto gone = [](kav::Session& o) { o.db().exec("delete from qmv_yhzh where yh_name='农行'"); };
    const QString used = QStringLiteral("该账户已发生过业务，不能删除！");
    // A receipt or an expense that is still pending has no journal row yet, and still it keeps the
    // account from being deleted, because it names the account. For the opening amount one pending
    // journal row is enough to lock it.
    std::vector<MeanwhileCase> cases {
        { "delete, a pending receipt names it", make, read,
            [](kav::Session& o) {
                // Saved after the account was read, so the deletion has to look into the documents
                // itself and cannot go by what the window knew.
                o.db().exec("insert into qmv_ysyfk_dj (gl_djh,k_type,k_ghskh,k_fkfs,k_check) "
                            "values ('SK1','kh','100001','农行',0)");
            },
            false, remove, used },
        { "delete, a pending expense saved meanwhile", make, read,
            [](kav::Session& o) {
                o.db().exec("insert into qmv_yyfy (gl_djh,fy_lx,fy_kmmc,fy_chk) values ('FY3','费用','农行','0')");
            },
            true, remove, used },
        { "delete, deleted and made again under its name", make, read,
            [](kav::Session& o) {
                // Name and table are the same again, while code and type are not. The yes given
                // for the old account must not delete the new one.
                o.db().exec("delete from qmv_yhzh where yh_name='农行'");
                o.db().exec("insert into qmv_yhzh (yh_sn,yh_type,yh_name,yh_zje) values ('100099','新','农行',0)");
            },
            true, remove, kGone },
        { "modify, renamed elsewhere", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_yhzh set yh_name='别行' where yh_name='农行'"); }, false,
            rename, kChanged },
        { "modify, deleted", make, read, gone, false, rename, kGone },
        { "modify, the note changed elsewhere", make, read,
            [](kav::Session& o) { o.db().exec("update qmv_yhzh set yh_note='备' where yh_name='农行'"); }, false,
            rename, {},
            [this] { return rowsText(db(), "select yh_name,yh_note from qmv_yhzh where yh_name='农商行'"); },
            "农商行/备" },
        { "opening amount, an entry saved meanwhile", make, read,
            [](kav::Session& o) {
                o.db().exec("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_chk,xj_kmmc) "
                            "values ('2024-02-01','QT1','其他',5,'0','农行')");
            },
            false, newOpening, kav::CashAccounts::kOpeningLocked },
        { "opening amount dialog, deleted", make, read, gone, false,
            [&](kav::Prompt& p) { return kav::CashAccounts(session(), p).setOpeningAmount(account, 50, false); },
            kGone },
    };
    // The note case compares the stored row afterwards: the new name from this window stands
    // beside the note 备 from the other PC, although this window passed an empty note.
    runMeanwhile(session(), set.dir(), cases);
}

} // namespace kavtest
