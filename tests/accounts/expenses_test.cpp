/*
 * Follows expense and income entries from add through approval and un-approval, and checks the
 * reports, vouchers and type list built on them. An entry is stored pending in qmv_yyfy; checkDj
 * approves it and books a row in the cash journal qmv_xjyh when it names an account, and unapprove
 * takes that row out again. The summary reads approved entries through the type and department
 * lists, so a change to either alters what it shows. Tests insert rows directly where they need a
 * state that the normal calls are not used to reach.
 */
#include "accounts_fixture.h"

#include "accounts/expense_types.h"
#include "accounts/expenses.h"
#include "posting/ledger/running_balances.h"

namespace kavtest {

// Gives each test one handler, a fixed time of day and a ready Expenses object. GoogleTest builds
// a new fixture object per test, so neither the clock nor recorded prompts carry over.
class ExpensesTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        addStaff("100002", "王五");
        // Dates the opening cash rows ahead of the March and April 2024 entries used below, so
        // they come first in the journal by date.
        db().exec("update qmv_xjyh set xj_rq='2024-01-01' where xj_dlx='期初金额'");
        expenses.setClock(QTime(10, 15));
    }
    // The amount is passed positive for both kinds; add gives it the sign. Kind and type are
    // independent, so an income entry has to name an income type itself. The blanks around the
    // note are deliberate: the first test expects it stored without them.
    kav::Expenses::Entry entry(
        kav::Expenses::Kind k, double amount, const QString& account = "现金", const QString& type = "费用")
    {
        return { k, type, amount, "100002", "100001", account, " 办公 ", QDate(2024, 3, 1) };
    }
    int rows(const QString& sql, const kav::Params& p = {}) { return db().rows(sql, p).size(); }

    // Initialised when the fixture is constructed, before SetUp runs; the base class is already
    // built then, so session() and prompt can be used.
    kav::Expenses expenses { session(), prompt };
};

TEST_F(ExpensesTest, ExpenseAndIncomeAreBookedSignedIntoTheJournal)
{
    const auto fy = expenses.add(entry(kav::Expenses::Kind::Expense, 100));
    ASSERT_TRUE(fy);
    // The digits 240301 come from the entry's date. The income entry further down also ends in
    // 10001 on the same day, so each prefix has its own count.
    EXPECT_EQ(*fy, "FY24030110001");
    const kav::Rows e = db().rows("select * from qmv_yyfy where gl_djh=?", { *fy });
    // An expense of 100 is stored as -100, and fy_chk stays 0 until approval.
    EXPECT_EQ(e.text(0, "fy_je"), "-100");
    EXPECT_EQ(e.text(0, "fy_chk"), "0");
    EXPECT_EQ(e.text(0, "fy_flag"), "1");
    EXPECT_EQ(e.text(0, "fy_sc"), "费用");
    // The day comes from the entry and the time from the clock set in SetUp.
    EXPECT_EQ(e.text(0, "fy_rq"), "2024-03-01 10:15");
    EXPECT_EQ(e.text(0, "fy_note"), "办公");

    // Approval copies the signed amount into one cash row and writes the handler and department
    // there by name, not by code.
    expenses.checkDj(*fy);
    const kav::Rows c = db().rows("select * from qmv_xjyh where gl_djh=?", { *fy });
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.text(0, "xj_dlx"), "费用付款");
    EXPECT_EQ(c.text(0, "xj_je"), "-100");
    EXPECT_EQ(c.text(0, "xj_chk"), "1");
    EXPECT_EQ(c.text(0, "u_name"), "王五");
    EXPECT_EQ(c.text(0, "ghs_name"), "默认部门");
    // The row names no party and no warehouse: those columns are not written.
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=? and ghs_sn is null and ck_name is null", { *fy }),
        "1");
    EXPECT_DOUBLE_EQ(kav::getXjyhLjje(session(), "现金"), -100);

    // A second approval books nothing more.
    expenses.checkDj(*fy);
    EXPECT_EQ(rows("select id from qmv_xjyh where gl_djh=?", { *fy }), 1);

    const auto sr = expenses.add(entry(kav::Expenses::Kind::Income, 100, "微信", "收入"));
    ASSERT_TRUE(sr);
    EXPECT_EQ(*sr, "SR24030110001");
    expenses.checkDj(*sr);
    EXPECT_EQ(value("select xj_dlx from qmv_xjyh where gl_djh=?", { *sr }), "收入收款");
    EXPECT_EQ(value("select xj_je from qmv_xjyh where gl_djh=?", { *sr }), "100");

    // Un-approval removes the cash row and restores the balance.
    prompt.yes();
    ASSERT_TRUE(expenses.unapprove(*fy));
    EXPECT_EQ(prompt.last(), "您确定要取消审核当前信息吗！");
    EXPECT_EQ(rows("select id from qmv_xjyh where gl_djh=?", { *fy }), 0);
    EXPECT_EQ(value("select fy_chk from qmv_yyfy where gl_djh=?", { *fy }), "0");
    // Dropping the -100 row brings 现金 back to 0. The income of 100 is still approved but was
    // booked to 微信, so it does not count here.
    EXPECT_DOUBLE_EQ(kav::getXjyhLjje(session(), "现金"), 0);
}

TEST_F(ExpensesTest, NoAccountMovesNoCash)
{
    const auto fy = expenses.add(entry(kav::Expenses::Kind::Expense, 50, "不记入账户"));
    ASSERT_TRUE(fy);
    // Compared with a count taken beforehand, since the journal can already hold opening rows.
    const int before = rows("select id from qmv_xjyh");
    expenses.checkDj(*fy);
    EXPECT_EQ(rows("select id from qmv_xjyh"), before);
    EXPECT_EQ(value("select fy_chk from qmv_yyfy where gl_djh=?", { *fy }), "1");
    prompt.yes();
    // Un-approval has to succeed even though there is no cash row to remove.
    EXPECT_TRUE(expenses.unapprove(*fy));
    EXPECT_EQ(rows("select id from qmv_xjyh"), before);
}

TEST_F(ExpensesTest, SaveChecksInOrder)
{
    struct Case {
        kav::Expenses::Entry e;
        const char* message;
    };
    // Changes a copy of a valid entry, so each case differs from it only in what its lambda
    // touches.
    auto with = [this](auto change) {
        auto e = entry(kav::Expenses::Kind::Expense, 10);
        change(e);
        return e;
    };
    // The first case breaks two rules at once, amount and type, and expects only the amount
    // message, which fixes the order of those two checks. The type message depends on the kind.
    // The department code -1 is the one the editor list gives its entry for adding a department,
    // so it does not count as a choice.
    const Case cases[] = {
        { with([](auto& e) {
             e.amount = 0;
             e.type.clear();
         }),
            "金额必须填写！" },
        { with([](auto& e) { e.type.clear(); }), "请选择费用类型！" },
        { with([](auto& e) {
             e.kind = kav::Expenses::Kind::Income;
             e.type.clear();
         }),
            "请选择收入类型！" },
        { with([](auto& e) { e.handlerSn.clear(); }), "请选择经办人！" },
        { with([](auto& e) { e.deptSn = "-1"; }), "请选择部门！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.clear();
        EXPECT_FALSE(expenses.add(c.e));
        // Exactly one message per case: checking stops at the first failure.
        EXPECT_EQ(prompt.texts(), QStringList { c.message });
    }
    EXPECT_EQ(value("select count(*) from qmv_yyfy"), "0");
}

TEST_F(ExpensesTest, ModifyKeepsTheNumberAndOnlyPendingEntriesChange)
{
    const auto fy = expenses.add(entry(kav::Expenses::Kind::Expense, 100));
    ASSERT_TRUE(fy);
    auto changed = entry(kav::Expenses::Kind::Expense, 80);
    changed.date = QDate(2024, 4, 2);
    // The date moves to April but the entry is still found under its March number, so a number's
    // date part can differ from fy_rq. The new amount is signed again, 80 becoming -80.
    ASSERT_TRUE(expenses.modify(*fy, changed));
    EXPECT_EQ(value("select fy_rq from qmv_yyfy where gl_djh=?", { *fy }), "2024-04-02 10:15");
    EXPECT_EQ(value("select fy_je from qmv_yyfy where gl_djh=?", { *fy }), "-80");

    prompt.no();
    EXPECT_FALSE(expenses.remove(*fy));
    prompt.yes();
    EXPECT_TRUE(expenses.remove(*fy));
    EXPECT_EQ(value("select count(*) from qmv_yyfy"), "0");
}

// The lists keep the entries of a renamed type; the summary, by the type
// list, leaves them out.
TEST_F(ExpensesTest, ListsKeepEntriesOfARenamedTypeTheSummaryLeavesThemOut)
{
    kav::ExpenseTypes types(session(), prompt);
    const auto a = expenses.add(entry(kav::Expenses::Kind::Expense, 30, "现金", "运费"));
    const auto b = expenses.add(entry(kav::Expenses::Kind::Expense, 20, "现金", "运费"));
    ASSERT_TRUE(a && b);
    // Both are approved first, so the empty summary below is due to the renamed type and not to a
    // pending state.
    expenses.checkDj(*a);
    expenses.checkDj(*b);
    // The type is renamed: the entries keep "运费", which is no longer a type.
    const qint64 id = value("select id from qmv_fylx where fy_lx='运费'").toLongLong();
    // A non-zero id renames that type; TypeChecks passes 0 to add one.
    ASSERT_TRUE(types.save(kav::ExpenseTypes::Expense, id, "物流费", ""));

    // 全部项目 and -1 leave type and department open, and the empty last field is the search key.
    kav::Expenses::Filter f { QDate(2024, 3, 1), QDate(2024, 3, 31), "全部项目", "-1", "" };
    kav::SqlQuery q = expenses.summaryQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 0);
    const auto c = expenses.add(entry(kav::Expenses::Kind::Expense, 15, "现金", "物流费"));
    ASSERT_TRUE(c);
    expenses.checkDj(*c);
    // The same query object is run again: it holds only SQL and parameters, so it picks up the
    // entry approved since.
    const kav::Rows s = db().rows(q.sql, q.params);
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s.text(0, "fy_lx"), "物流费");
    EXPECT_EQ(s.text(0, "fyje"), "-15");
    EXPECT_EQ(s.text(0, "de_name"), "默认部门");

    q = expenses.detailQuery(f);
    // Three rows: the two under the old name, 运费, and the one under 物流费.
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 3);
    f.key = "王五"; // the detail finds handlers, the summary does not
    q = expenses.detailQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 3);
    q = expenses.summaryQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 0);
    f.key.clear();
    // Nothing is pending, as all three entries were approved.
    q = expenses.pendingQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 0);
}

// The approved summary sums the entries whose type is in the type list and
// whose department exists; the others stay in the lists only.
TEST_F(ExpensesTest, TheSummaryKeepsToListedTypesAndExistingDepartments)
{
    const struct {
        const char* type;
        const char* dept;
        bool summed;
    } cases[] = {
        { "费用", "100001", true }, // summed
        { "费用", "199999", false }, // a department that is gone
        { "旧类型", "100001", false }, // a type that is not listed
    };
    const kav::Expenses::Filter f { QDate(2024, 3, 1), QDate(2024, 3, 31), "全部项目", "-1", "" };
    for (const auto& c : cases) {
        // Each case starts from an empty table, so the row counts speak for its single entry.
        db().exec("delete from qmv_yyfy");
        db().exec("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,de_sn,fy_kmmc,fy_chk,fy_flag,fy_sc) values "
                  "('FY24030110001','2024-03-01 09:00',?,-10,'100002',?,'不记入账户','1','1','费用')",
            { c.type, c.dept });
        const kav::SqlQuery q = expenses.summaryQuery(f);
        EXPECT_EQ(db().rows(q.sql, q.params).size(), c.summed ? 1 : 0) << c.type << " " << c.dept;
        const kav::SqlQuery d = expenses.detailQuery(f);
        // The detail keeps an entry whose type is not listed but drops one whose department is
        // gone, so the expected count depends on the department alone. The conversion to QString
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(db().rows(d.sql, d.params).size(), QString::fromLatin1(c.dept) == "100001" ? 1 : 0) << c.dept;
    }
}

TEST_F(ExpensesTest, PostingEntriesAreUnapprovedOnlyThroughTheirDocuments)
{
    db().exec("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,de_sn,fy_kmmc,fy_chk,fy_flag,fy_sc) "
              "values ('CJ24030110001','2024-03-01 09:00','运费',-10,'100002','100001','现金','1','1','费用')");
    // One purchase number covers two cash rows, -90 for goods and -10 for freight. Removing cash
    // rows by number from the expense side would take the goods payment with it, so the refusal
    // must leave both.
    db().exec("insert into qmv_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_chk,xj_kmmc) values "
              "('CJ24030110001','2024-03-01 09:00','采购进货',-90,'1','现金'),"
              "('CJ24030110001','2024-03-01 09:00','费用付款',-10,'1','现金')");
    EXPECT_FALSE(expenses.unapprove("CJ24030110001"));
    EXPECT_EQ(prompt.texts(), QStringList { "该费用由其他单据产生，请通过原单据取消审核！" });
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh='CJ24030110001'"), "2");
}

TEST_F(ExpensesTest, VoucherOfAnExpense)
{
    const auto fy = expenses.add(entry(kav::Expenses::Kind::Expense, 0.5));
    ASSERT_TRUE(fy);
    const kav::Voucher v = expenses.voucher(expenses.idOf(*fy));
    EXPECT_EQ(v.title, "付款单");
    // The voucher shows the amount without its sign: the expense is stored as -0.5 and printed as
    // 0.5.
    EXPECT_DOUBLE_EQ(v.amount, 0.5);
    EXPECT_EQ(v.handler, "王五");
    EXPECT_EQ(v.item, "费用");
    // Under 1 the integer cells stay empty and show no currency symbol.
    const QStringList integerCells
        = { "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi" };
    for (const auto& [name, text] : v.variables("￥")) {
        if (integerCells.contains(name)) {
            EXPECT_EQ(text, "") << name.toStdString();
        }
    }

    // An entry whose handler was deleted still prints its own figures.
    const auto other = expenses.add(entry(kav::Expenses::Kind::Income, 12.5, "现金", "收入"));
    ASSERT_TRUE(other);
    db().exec("delete from qmv_user where u_sn='100002'");
    const kav::Voucher gone = expenses.voucher(expenses.idOf(*other));
    EXPECT_EQ(gone.title, "收款单");
    EXPECT_DOUBLE_EQ(gone.amount, 12.5);
    EXPECT_EQ(gone.number, *other);
    // A missing staff row costs only the handler's name; the title, amount and number still come
    // through.
    EXPECT_EQ(gone.handler, "");
}

TEST_F(ExpensesTest, TypeChecks)
{
    kav::ExpenseTypes types(session(), prompt);
    // A blank name is turned down silently, unlike the duplicate below, which raises a message.
    EXPECT_FALSE(types.save(kav::ExpenseTypes::Expense, 0, "  ", ""));
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_TRUE(types.save(kav::ExpenseTypes::Expense, 0, "差旅费(国内)", "出差"));
    // Cleaning makes the brackets full-width: the same stored name.
    EXPECT_FALSE(types.save(kav::ExpenseTypes::Expense, 0, "差旅费（国内）", ""));
    EXPECT_EQ(prompt.last(), "类型已经存在，不能加入！");
    EXPECT_EQ(value("select count(*) from qmv_fylx where fy_lx like '差旅费%'"), "1");
    EXPECT_TRUE(types.save(kav::ExpenseTypes::Income, 0, "利息", ""));
    EXPECT_EQ(value("select fy_fx from qmv_fylx where fy_lx='利息'"), "1");

    const auto id
        = [this](const char* n) { return value("select id from qmv_fylx where fy_lx=?", { n }).toLongLong(); };
    EXPECT_FALSE(types.remove(id("费用")));
    EXPECT_EQ(prompt.last(), "系统内置类型，不能删除！");
    // The entry is never approved: a pending one is enough to block removal of its type.
    ASSERT_TRUE(expenses.add(entry(kav::Expenses::Kind::Expense, 5, "现金", "包装费")));
    EXPECT_FALSE(types.remove(id("包装费")));
    EXPECT_EQ(prompt.last(), "该项目类型已发生业务，不能删除！");
    prompt.yes();
    EXPECT_TRUE(types.remove(id("应付工资")));
    EXPECT_EQ(prompt.last(), "您确定要删除该类型信息吗！");

    const kav::ComboList income = types.names(kav::ExpenseTypes::Income);
    // The two are 收入 and the 利息 added above; the expense types stay out of this list.
    ASSERT_EQ(income.size(), 2u);
    EXPECT_EQ(income[0].text, "收入");
}

} // namespace kavtest
