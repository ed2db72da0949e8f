/*
 * Exercises the cash accounts, the entries made on them and the journal that approves them,
 * against a real account set, and reads the resulting table rows back with plain SQL. Entries
 * begin pending and move no balance; approval gives them a place in their account's chain of
 * running balances, and un-approval takes them out again. Accounts, entries and journal work on
 * one session and one scripted prompt, so an answer has to be queued before the call that asks,
 * and the recorded texts are cleared where a test compares the whole list. The last tests need no
 * account set: they check how a voucher turns an amount into digit cells and Chinese capitals.
 */
#include "accounts_fixture.h"

#include "accounts/cash_accounts.h"
#include "accounts/cash_entries.h"
#include "accounts/cash_journal.h"
#include "accounts/voucher.h"
#include "core/capitals.h"
#include "posting/ledger/running_balances.h"
#include "report/report.h"

#include "test_data.h"

#include <QDir>

#include <functional>
#include <random>

namespace kavtest {

namespace {

// Only the form yyyy-MM-dd is read; other text gives an invalid QDate, not an error, so a typing
// slip in a test shows up later as a wrong or missing date.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Fixture for the journal tests. The helpers read the stored rows straight from the tables, so a
// test sees what was written and not what the classes under test report about themselves.
class CashTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The default opening rows carry the day the set was made; give them
        // a fixed day before every entry of the tests.
        db().exec("update qmv_xjyh set xj_rq='2024-01-01' where xj_dlx='期初金额'");
        // The clock is held at 09:30, so a time stamp can be compared literally, as in "2024-02-01
        // 09:30". Two entries of one day then carry the same xj_rq, and only their id decides
        // which comes first in the chain.
        entries.setClock(QTime(9, 30));
    }

    double balance(const QString& account) { return kav::getXjyhLjje(session(), account); }
    qint64 accountId(const QString& name)
    {
        return value("select id from qmv_yhzh where yh_name=?", { name }).toLongLong();
    }
    // The running balances of the account's approved rows in chain order.
    QStringList chain(const QString& account)
    {
        // xj_rq is compared as text. An opening row holds a bare day, "2024-01-01", and sorts
        // ahead of "2024-02-01 09:30"; rows of the same stamp follow their id. Pending rows are
        // left out because they have no part in the balance.
        const kav::Rows r
            = db().rows("select xj_ljje from qmv_xjyh where xj_kmmc=? and xj_chk='1' order by xj_rq,id", { account });
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "xj_ljje");
        return out;
    }
    // The amount is passed as a payment, so 100 is stored as -100. A refused payment comes back as
    // an empty string, which lets a test compare the result directly with either a document number
    // or "".
    QString payOut(const QString& account, double amount, const char* date)
    {
        return entries.addPayment({ kav::CashEntries::Direction::Out, account, amount, "王五", day(date), "" })
            .value_or(QString());
    }
    QString payIn(const QString& account, double amount, const char* date)
    {
        return entries.addPayment({ kav::CashEntries::Direction::In, account, amount, "王五", day(date), "" })
            .value_or(QString());
    }
    // Counts approved, pending and opening rows alike, so a test that expects nothing to be
    // written takes the count after its own preparations.
    int journalRows() { return value("select count(*) from qmv_xjyh").toInt(); }

    // These three are built with the fixture object, before SetUp runs, so session() has to be
    // usable by then. They are given the same prompt, and questions from any of them end up in one
    // list in the order asked.
    kav::CashAccounts accounts { session(), prompt };
    kav::CashEntries entries { session(), prompt };
    kav::CashJournal journal { session(), prompt };
};

TEST_F(CashTest, AddingAnAccountOpensItsBalanceChain)
{
    ASSERT_TRUE(accounts.add({ "农行合计", "农行", "", 1000, day("2024-01-01") }));
    const kav::Rows a = db().rows("select * from qmv_yhzh where yh_name='农行'");
    ASSERT_EQ(a.size(), 1);
    // The set starts with six default accounts, and the new one gets the next code.
    EXPECT_EQ(a.text(0, "yh_sn"), "100007");
    EXPECT_EQ(a.text(0, "yh_zje"), "1000");
    // The opening amount is kept in two places, yh_zje of the account and an approved opening row
    // in the journal. The row is the first link of the chain, so its amount and its running
    // balance are both 1000.
    const kav::Rows o = db().rows("select * from qmv_xjyh where xj_kmmc='农行'");
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o.text(0, "xj_dlx"), "期初金额");
    EXPECT_EQ(o.text(0, "xj_rq"), "2024-01-01");
    EXPECT_EQ(o.text(0, "xj_chk"), "1");
    EXPECT_EQ(o.text(0, "xj_je"), "1000");
    EXPECT_EQ(o.text(0, "xj_ljje"), "1000");
    EXPECT_EQ(o.text(0, "a_name"), "admin");
    EXPECT_DOUBLE_EQ(balance("农行"), 1000);

    kav::CashJournal::Filter f { day("2024-01-01"), day("2024-01-31"), "全部账户", "" };
    const kav::SqlQuery q = journal.summaryQuery(f);
    const kav::Rows s = db().rows(q.sql, q.params);
    bool found = false;
    for (int i = 0; i < s.size(); ++i)
        if (s.text(i, "xj_kmmc") == "农行") {
            found = true;
            EXPECT_EQ(s.text(i, "sfje"), "1000");
            EXPECT_EQ(s.text(i, "ljje"), "1000");
        }
    // Without this check a summary that omits the account would pass, because the comparisons
    // inside the loop would never run.
    EXPECT_TRUE(found);
}

TEST_F(CashTest, AccountChecksRefuseEmptyAndDuplicateFields)
{
    struct Case {
        const char* type;
        const char* name;
        const char* message;
    };
    // The cases build on each other in one account set: "招行,卡" must have been accepted before the
    // two that follow can be refused as its duplicates. A single blank counts as an empty field,
    // and an empty message marks a case that is expected to succeed.
    const Case cases[] = {
        { "农行合计", " ", "账户名称必须填写！" },
        { " ", "农行", "账户类型必须填写！" },
        { "农行合计", "工行帐号", "账户名称或账户类型不能重复！" },
        // The type is compared as typed: the default type is "现金 ", with its blank.
        { "现金", "备用金", "" },
        { "招行合计", "招行,卡", "" }, // stored as "招行，卡"
        // A name is compared as it is stored: two accounts of one name would
        // share their journal rows.
        { "招行二", "招行，卡", "账户名称或账户类型不能重复！" },
        { "招行三", "招行,卡", "账户名称或账户类型不能重复！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        const bool accepted = *c.message == 0;
        EXPECT_EQ(accounts.add({ c.type, c.name, "", 0, day("2024-01-01") }), accepted);
        EXPECT_EQ(prompt.texts(), accepted ? QStringList() : QStringList { c.message });
    }
    // Six default accounts plus the two accepted cases, 备用金 and 招行，卡; a refused case must not
    // leave a row behind.
    EXPECT_EQ(value("select count(*) from qmv_yhzh"), "8");

    // The duplicate check also applies when an existing account is renamed to the name of another
    // one.
    ASSERT_TRUE(accounts.add({ "农行合计", "农行", "", 0, day("2024-01-01") }));
    prompt.clear();
    EXPECT_FALSE(accounts.modify(accountId("农行"), { "农行合计", "建行帐号", "", 0, {} }));
    EXPECT_EQ(prompt.last(), "账户名称或账户类型不能重复！");
    // The account 现金 is refused by name before any new values are given, so a caller can ask this
    // before it opens a dialog.
    EXPECT_FALSE(accounts.mayModify(accountId("现金")));
    EXPECT_EQ(prompt.last(), "“现金”不能修改！");
}

TEST_F(CashTest, TransferLargerThanTheBalanceIsRefusedAndWritesNothing)
{
    accounts.setOpeningAmount(accountId("现金"), 1000);
    ASSERT_TRUE(accounts.add({ "农行合计", "农行", "", 1000, day("2024-01-01") }));
    // Taken after both accounts are set up, because adding an account writes an opening row to the
    // journal as well.
    const int before = journalRows();

    const kav::CashEntries::Transfer tooMuch { "现金", "农行", 1500, "王五", day("2024-02-01"), "" };
    EXPECT_FALSE(entries.addTransfer(tooMuch));
    EXPECT_EQ(prompt.last(), "转出的金额不能大于出款账户中的金额！");
    EXPECT_EQ(journalRows(), before);

    const auto number = entries.addTransfer({ "现金", "农行", 500, "王五", day("2024-02-01"), " 调拨,款! " });
    // Number and rows are looked at together: the refused attempt before used up no number, so
    // this transfer still gets the first one of its day.
    ASSERT_TRUE(number);
    EXPECT_EQ(*number, "XZ24020110001");
    // A transfer is two rows under one document number. The outgoing row is written first and
    // carries the minus sign, so ordering by id gives 现金 with -500 and then 农行 with 500.
    const kav::Rows rows = db().rows("select * from qmv_xjyh where gl_djh=? order by id", { *number });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(0, "xj_kmmc"), "现金");
    EXPECT_EQ(rows.text(0, "xj_je"), "-500");
    // The two rows hold the note differently: the outgoing one is trimmed and has its comma and
    // exclamation mark turned into the full-width forms, the incoming one keeps the text as typed.
    EXPECT_EQ(rows.text(0, "xj_note"), "调拨，款！");
    EXPECT_EQ(rows.text(1, "xj_kmmc"), "农行");
    EXPECT_EQ(rows.text(1, "xj_je"), "500");
    EXPECT_EQ(rows.text(1, "xj_note"), " 调拨,款! ");
    EXPECT_EQ(rows.text(0, "xj_rq"), "2024-02-01 09:30");
    EXPECT_EQ(rows.text(0, "xj_chk"), "0");
    // Pending: no balance moves.
    EXPECT_DOUBLE_EQ(balance("现金"), 1000);

    // Approving by document number takes in both rows at once: 1000 - 500 leaves 500 on one side,
    // 1000 + 500 gives 1500 on the other.
    journal.checkDj(*number);
    EXPECT_DOUBLE_EQ(balance("现金"), 500);
    EXPECT_DOUBLE_EQ(balance("农行"), 1500);

    // Exactly the balance is accepted; a cent more is not.
    EXPECT_FALSE(entries.addTransfer({ "现金", "农行", 500.01, "王五", day("2024-02-02"), "" }));
    // The limit is the approved balance of 500. This transfer stays pending, so that balance is
    // still 500 afterwards.
    EXPECT_TRUE(entries.addTransfer({ "现金", "农行", 500, "王五", day("2024-02-02"), "" }));

    // Each of the next three calls breaks one rule and is otherwise valid, so the list must hold
    // exactly one message for each, in the order of the calls.
    prompt.clear();
    EXPECT_FALSE(entries.addTransfer({ "现金", "现金", 1, "王五", day("2024-02-02"), "" }));
    EXPECT_FALSE(entries.addTransfer({ "现金", "农行", 0, "王五", day("2024-02-02"), "" }));
    EXPECT_FALSE(entries.addTransfer({ "现金", "农行", 1, "", day("2024-02-02"), "" }));
    EXPECT_EQ(prompt.texts(), (QStringList { "出款、入款不能为同一个账户！", "金额必须大于0！", "请选择经办人！" }));
}

// Unlike a transfer, a payment out is not held against the balance: 1000.01 from an account of
// 1000 is stored without a message, as a pending row.
TEST_F(CashTest, APaymentOutLargerThanTheBalanceIsSavedPending)
{
    accounts.setOpeningAmount(accountId("现金"), 1000);
    const int before = journalRows();
    const QString large = payOut("现金", 1000.01, "2024-02-01");
    EXPECT_FALSE(large.isEmpty());
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(journalRows(), before + 1);
    EXPECT_EQ(large, "XC24020110001");
    // The approval flag and the signed amount are joined into one text, so a single comparison
    // covers both: "0" for pending and -1000.01.
    EXPECT_EQ(value("select xj_chk||'/'||xj_je from qmv_xjyh where gl_djh=?", { large }), "0/-1000.01");

    prompt.clear();
    // Zero is refused, and no number is spent on it: the next payment out is 0002, directly after
    // 0001.
    EXPECT_EQ(payOut("现金", 0, "2024-02-01"), "");
    EXPECT_EQ(prompt.last(), "金额必须填写！");

    // A payment out of a negative amount raises the balance once approved.
    const QString negative = payOut("现金", -100, "2024-02-01");
    // The sign is turned around on storing, so a payment out of -100 becomes a row of +100.
    EXPECT_EQ(negative, "XC24020110002");
    EXPECT_EQ(value("select xj_je from qmv_xjyh where gl_djh=?", { negative }), "100");
    EXPECT_EQ(payOut("现金", 1000, "2024-02-01"), "XC24020110003");
    // Payments in are counted apart from payments out. Three XC numbers are taken for this day by
    // now, and the first XJ number still ends in 0001.
    EXPECT_EQ(payIn("现金", 5, "2024-02-01"), "XJ24020110001");
}

// The journal's own entries name no party and no warehouse: their rows leave
// those columns out, as the approval of an expense does.
TEST_F(CashTest, EntriesLeaveThePartyAndWarehouseColumnsOut)
{
    accounts.setOpeningAmount(accountId("现金"), 1000);
    const auto transfer = entries.addTransfer({ "现金", "工行帐号", 400, "王五", day("2024-03-10"), "" });
    ASSERT_TRUE(transfer);
    // The calls inside the braces run from left to right, and the payments are stored before the
    // first number is checked. The expected count is 2 for a transfer because both its rows carry
    // the number, and the test is for null, which an empty text would not meet.
    for (const QString& n : { payOut("现金", 10, "2024-03-11"), payIn("现金", 20, "2024-03-12"), *transfer }) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=? and ghs_name is null and ghs_sn is null "
                        "and ck_name is null",
                      { n }),
            n.startsWith("XZ") ? "2" : "1");
    }
}

// Follows an account through approval and un-approval in and out of date order. The entry of 15
// February is approved last but belongs between the opening row and the March rows, so each later
// balance drops by 100: 1300 and 1500 become 1200 and 1400 behind a new 900.
TEST_F(CashTest, ApprovalAndUnapprovalChainsRestoreBalances)
{
    accounts.setOpeningAmount(accountId("现金"), 1000);
    const QString in1 = payIn("现金", 300, "2024-03-01");
    const QString in2 = payIn("现金", 200, "2024-03-05");
    journal.checkDj(in1);
    journal.checkDj(in2);
    EXPECT_EQ(chain("现金"), (QStringList { "1000", "1300", "1500" }));

    // Dated before the approved rows: pending, it moves nothing.
    const QString out = payOut("现金", 100, "2024-02-15");
    EXPECT_EQ(chain("现金"), (QStringList { "1000", "1300", "1500" }));
    // approve() and unapprove() ask before they act, so a yes is queued for them; checkDj() is
    // called in these tests without one.
    prompt.yes();
    ASSERT_TRUE(journal.approve(out));
    EXPECT_EQ(chain("现金"), (QStringList { "1000", "900", "1200", "1400" }));

    prompt.yes();
    // Taking the row out of the middle has to replay the rows behind it, otherwise they would stay
    // 100 too low.
    ASSERT_TRUE(journal.unapprove(out));
    EXPECT_EQ(chain("现金"), (QStringList { "1000", "1300", "1500" }));
    EXPECT_EQ(value("select xj_chk from qmv_xjyh where gl_djh=?", { out }), "0");

    // A transfer un-approved from either row restores both accounts.
    const auto t = entries.addTransfer({ "现金", "工行帐号", 400, "王五", day("2024-03-10"), "" });
    ASSERT_TRUE(t);
    journal.checkDj(*t);
    // 1500 less the 400 transferred; the other account goes from 0 to 400.
    EXPECT_DOUBLE_EQ(balance("现金"), 1100);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 400);
    prompt.yes();
    ASSERT_TRUE(journal.unapprove(*t));
    EXPECT_DOUBLE_EQ(balance("现金"), 1500);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 0);

    // Rows of posted documents are un-approved through their documents only.
    db().exec("insert into qmv_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_chk,xj_kmmc) "
              "values ('XS24031010001','2024-03-10 10:00','商品销售',50,'1','现金')");
    prompt.clear();
    EXPECT_FALSE(journal.unapprove("XS24031010001"));
    EXPECT_EQ(prompt.texts(), QStringList { "只能取消审核出款、入款和转账信息！" });
    // The transfer is pending again at this point, so it is refused for its kind and not for being
    // approved.
    EXPECT_FALSE(journal.mayModify(*t));
    EXPECT_EQ(prompt.last(), "只能修改出款和入款信息！");

    // Deleting a pending entry removes both rows of a transfer.
    prompt.yes();
    ASSERT_TRUE(journal.remove(*t));
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=?", { *t }), "0");
}

// An entry approved by another operator between listing and deleting or
// modifying it stays as approved: its rows and amount are part of the
// balances, which neither a deletion nor a change in place would replay.
// Both are refused with the reason, not reported as done.
TEST_F(CashTest, AnEntryApprovedMeanwhileIsNeitherDeletedNorModified)
{
    const QString out = payOut("现金", 100, "2024-03-01");
    // The id is kept because a change is addressed by row, while approval and deletion go by
    // document number.
    const qint64 id = value("select id from qmv_xjyh where gl_djh=?", { out }).toLongLong();
    journal.checkDj(out);
    // The chain is remembered after the approval, to show at the end that neither refused action
    // touched a balance.
    const QStringList approvedChain = chain("现金");
    prompt.yes();
    EXPECT_FALSE(journal.remove(out));
    EXPECT_EQ(prompt.last(), "该单据已审核，不能删除！");
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=? and xj_chk='1'", { out }), "1");
    EXPECT_FALSE(
        entries.modifyPayment(id, { kav::CashEntries::Direction::Out, "微信", 70, "王五", day("2024-03-09"), "改" }));
    EXPECT_EQ(prompt.last(), "该单据已审核，不能修改！");
    // Account and amount were both different in the refused change, so a partial write would show
    // in one of these two values.
    EXPECT_EQ(value("select xj_kmmc from qmv_xjyh where id=?", { id }), "现金");
    EXPECT_EQ(value("select xj_je from qmv_xjyh where id=?", { id }), "-100");
    EXPECT_EQ(chain("现金"), approvedChain);

    // Still pending, the same entry is changed and deleted.
    prompt.yes();
    ASSERT_TRUE(journal.unapprove(out));
    EXPECT_TRUE(
        entries.modifyPayment(id, { kav::CashEntries::Direction::Out, "微信", 70, "王五", day("2024-03-09"), "改" }));
    EXPECT_EQ(value("select xj_kmmc from qmv_xjyh where id=?", { id }), "微信");
    EXPECT_EQ(value("select xj_je from qmv_xjyh where id=?", { id }), "-70");
    prompt.yes();
    // The entry is still found under its first number although its day moved from 1 to 9 March.
    EXPECT_TRUE(journal.remove(out));
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=?", { out }), "0");
}

// Journal rows may be left under a name no account carries (a document posted
// to an account that was renamed since). A new account of that name takes
// them into its balance chain after its opening row.
TEST_F(CashTest, ANewAccountTakesRowsLeftUnderItsNameIntoItsChain)
{
    db().exec("insert into qmv_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc) "
              "values ('XS24020110001','2024-02-01 10:00','商品销售',50,50,'1','农行')");
    // The opening row of 1 January sorts before the row left from 1 February, whose balance is
    // replayed from 50 to 1000 + 50 = 1050.
    ASSERT_TRUE(accounts.add({ "农行合计", "农行", "", 1000, day("2024-01-01") }));
    EXPECT_EQ(chain("农行"), (QStringList { "1000", "1050" }));
    EXPECT_DOUBLE_EQ(balance("农行"), 1050);
}

// Each action on the journal and the accounts is written whole or not at all:
// a step that fails part way (here the replay of the second account) leaves
// everything as it was, not an entry approved on one account only or an
// account renamed without its rows.
TEST_F(CashTest, AFailedStepLeavesTheJournalAsItWas)
{
    accounts.setOpeningAmount(accountId("现金"), 1000);
    const auto transfer = entries.addTransfer({ "现金", "工行帐号", 400, "王五", day("2024-03-10"), "" });
    ASSERT_TRUE(transfer);
    const QString approvedIn = payIn("微信", 30, "2024-03-02");
    journal.checkDj(approvedIn);
    journal.checkDj(payIn("微信", 20, "2024-03-05"));

    // Puts the compared columns of both tables into text, ordered by id, so that a changed value,
    // a lost row or an extra one makes the two lists differ.
    const auto snapshot = [&] {
        QStringList out;
        const kav::Rows r
            = db().rows("select id,xj_rq,gl_djh,xj_je,xj_ljje,xj_chk,xj_kmmc,xj_note from qmv_xjyh order by id");
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "id") + "|" + r.text(i, "xj_rq") + "|" + r.text(i, "gl_djh") + "|" + r.text(i, "xj_je")
                    + "|" + r.text(i, "xj_ljje") + "|" + r.text(i, "xj_chk") + "|" + r.text(i, "xj_kmmc") + "|"
                    + r.text(i, "xj_note");
        const kav::Rows a = db().rows("select yh_name,yh_type,yh_zje,yh_note from qmv_yhzh order by id");
        for (int i = 0; i < a.size(); ++i)
            out << a.text(i, "yh_name") + "|" + a.text(i, "yh_type") + "|" + a.text(i, "yh_zje") + "|"
                    + a.text(i, "yh_note");
        return out;
    };
    // Each case names the account at which the replay is made to fail. For the renamed account
    // this is the new name: the failure strikes when balances are written under 微信钱包, so a rename
    // already made has to be undone too.
    const struct {
        const char* name;
        const char* failingAccount; // whose balance cannot be written
        std::function<void()> run;
    } cases[] = {
        { "approve a transfer", "工行帐号", [&] { journal.checkDj(*transfer); } },
        { "un-approve an entry", "微信",
            [&] {
                // The answer lets the call get past its question; a call that stopped there would
                // throw nothing and fail the test.
                prompt.yes();
                journal.unapprove(approvedIn);
            } },
        { "recompute every account", "微信",
            [&] {
                prompt.yes();
                journal.recompute("全部账户", day("2024-01-01"));
            } },
        { "opening amount", "现金", [&] { accounts.setOpeningAmount(accountId("现金"), 700); } },
        { "modify an account", "微信钱包",
            [&] {
                accounts.modify(accountId("微信"), { "微信 ", "微信钱包", "新", 5, {} });
            } },
    };
    // A wrong balance that only a replay would put right.
    db().exec("update qmv_xjyh set xj_ljje=999 where gl_djh=?", { approvedIn });
    // A case that leaves everything as it was also hands the next one the same starting point. The
    // snapshot is still taken anew each time, so one failure does not spread to the cases after
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        const QString account = QString::fromUtf8(c.failingAccount);
        // The failure comes from a trigger on the balance column, in the SQLite form or the
        // PostgreSQL form. Changing xj_kmmc or xj_chk alone does not fire it, so the steps before
        // the replay go through and there is something to roll back.
        if (!db().isServer()) {
            db().exec(QStringLiteral("create temp trigger fail_replay before update of xj_ljje on qmv_xjyh "
                                     "when new.xj_kmmc='%1' or old.xj_kmmc='%1' begin select raise(abort,'boom'); end")
                          .arg(account));
        } else {
            // The function stays when the trigger is dropped, hence "or replace" for the later
            // rounds.
            db().exec("create or replace function kav_fail_replay() returns trigger language plpgsql as "
                      "$$ begin raise exception 'boom'; end $$");
            db().exec(QStringLiteral("create trigger fail_replay before update of xj_ljje on qmv_xjyh for each row "
                                     "when (new.xj_kmmc='%1' or old.xj_kmmc='%1') execute function kav_fail_replay()")
                          .arg(account));
        }
        EXPECT_ANY_THROW(c.run());
        // Dropped in each round, because the next one creates a trigger of the same name.
        // PostgreSQL wants the table named in the statement, SQLite does not accept it.
        db().exec(db().isServer() ? "drop trigger fail_replay on qmv_xjyh" : "drop trigger fail_replay");
        EXPECT_EQ(snapshot(), before);
    }
}

// The opening row is the base of the chain, so raising it from 0 to 200 shifts the later balances
// by the same 200: 300 and 200 become 500 and 400.
TEST_F(CashTest, OpeningAmountMovesEveryLaterBalance)
{
    const QString in = payIn("工行帐号", 300, "2024-03-01");
    journal.checkDj(in);
    const QString out = payOut("工行帐号", 100, "2024-03-02");
    journal.checkDj(out);
    EXPECT_EQ(chain("工行帐号"), (QStringList { "0", "300", "200" }));

    prompt.no();
    // The question is a step of its own, put by the caller beforehand. setOpeningAmount() below
    // makes the change without waiting for an answer.
    EXPECT_FALSE(accounts.confirmOpeningChange(accountId("工行帐号")));
    EXPECT_EQ(prompt.last(), "该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？");
    accounts.setOpeningAmount(accountId("工行帐号"), 200);
    EXPECT_EQ(chain("工行帐号"), (QStringList { "200", "500", "400" }));
    // The account row must follow the opening row, since both hold the opening amount.
    EXPECT_EQ(value("select yh_zje from qmv_yhzh where yh_name='工行帐号'"), "200");

    // With business the account cannot be deleted, and the modify dialog
    // leaves the opening amount alone.
    prompt.clear();
    // The refusal comes before the question about deleting, so it is the only text recorded.
    EXPECT_FALSE(accounts.remove(accountId("工行帐号")));
    EXPECT_EQ(prompt.texts(), QStringList { "该账户已发生过业务，不能删除！" });
    // The call succeeds and ignores the 999 instead of refusing the whole change.
    ASSERT_TRUE(accounts.modify(accountId("工行帐号"), { "工行合计", "工行帐号", "备注", 999, {} }));
    EXPECT_EQ(value("select yh_zje from qmv_yhzh where yh_name='工行帐号'"), "200");
    EXPECT_EQ(chain("工行帐号"), (QStringList { "200", "500", "400" }));
}

// Journal rows find their account by its name, so a rename has to rewrite them, the opening row
// included. In the document tables the pending ones follow the rename, while CJ2 and SK2, whose
// status is 1, keep the name they were posted with.
TEST_F(CashTest, RenameCarriesTheNameIntoJournalAndPendingDocuments)
{
    // The negative payment puts a pending row of +50 in the journal, to show that rows not yet
    // approved are renamed too.
    const QString pendingOut = payOut("工行帐号", -50, "2024-03-01");
    db().exec("insert into qmv_jhd (gl_djh,j_kmmc,j_status) values ('CJ1','工行帐号',0),('CJ2','工行帐号',1)");
    db().exec("insert into qmv_ysyfk_dj (gl_djh,k_fkfs,k_check) values ('SK1','工行帐号',0),('SK2','工行帐号',1)");
    db().exec("insert into qmv_yyfy (gl_djh,fy_kmmc,fy_chk) values ('FY1','工行帐号','0')");
    db().exec("insert into qmv_lsxsd (gl_djh,ls_kmmc,ls_status) values ('XS1','工行帐号',0)");

    ASSERT_TRUE(accounts.modify(accountId("工行帐号"), { "工行合计", "工商银行", "", 0, {} }));
    EXPECT_EQ(value("select count(*) from qmv_xjyh where xj_kmmc='工行帐号'"), "0");
    EXPECT_EQ(value("select xj_kmmc from qmv_xjyh where gl_djh=?", { pendingOut }), "工商银行");
    EXPECT_EQ(value("select count(*) from qmv_xjyh where xj_dlx='期初金额' and xj_kmmc='工商银行'"), "1");
    EXPECT_EQ(value("select j_kmmc from qmv_jhd where gl_djh='CJ1'"), "工商银行");
    EXPECT_EQ(value("select j_kmmc from qmv_jhd where gl_djh='CJ2'"), "工行帐号");
    EXPECT_EQ(value("select k_fkfs from qmv_ysyfk_dj where gl_djh='SK1'"), "工商银行");
    EXPECT_EQ(value("select k_fkfs from qmv_ysyfk_dj where gl_djh='SK2'"), "工行帐号");
    EXPECT_EQ(value("select fy_kmmc from qmv_yyfy where gl_djh='FY1'"), "工商银行");
    EXPECT_EQ(value("select ls_kmmc from qmv_lsxsd where gl_djh='XS1'"), "工商银行");
}

// The account has no rows apart from its opening one, which does not count as business. That row
// must go with the account, or a later account of the same name would find it and take it into its
// chain.
TEST_F(CashTest, DeletingAnAccountWithoutBusinessRemovesItsOpeningRow)
{
    ASSERT_TRUE(accounts.add({ "农行合计", "农行", "", 0, day("2024-01-01") }));
    EXPECT_FALSE(accounts.remove(accountId("现金")));
    EXPECT_EQ(prompt.last(), "“现金”不能删除！");
    // With a no the question is recorded and the account stays, which the successful deletion
    // afterwards confirms.
    prompt.no();
    EXPECT_FALSE(accounts.remove(accountId("农行")));
    EXPECT_EQ(prompt.last(), "您确定要删除该银行账户吗！");
    prompt.yes();
    EXPECT_TRUE(accounts.remove(accountId("农行")));
    EXPECT_EQ(value("select count(*) from qmv_xjyh where xj_kmmc='农行'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_yhzh where yh_name='农行'"), "0");
}

// The stored balance is spoiled on purpose and must be rebuilt from the amounts: opening 0 plus
// 300. The start date lies before the spoiled row, so that row is among those replayed.
TEST_F(CashTest, RecomputeReplaysEveryAccountFromTheDate)
{
    const QString in = payIn("现金", 300, "2024-03-01");
    journal.checkDj(in);
    db().exec("update qmv_xjyh set xj_ljje=0 where gl_djh=?", { in });
    prompt.yes();
    ASSERT_TRUE(journal.recompute("全部账户", day("2024-02-01")));
    // Two texts are recorded, the question with account and date filled in, and then the notice
    // that the work is done.
    EXPECT_EQ(prompt.texts(),
        (QStringList { "当前账户：全部账户，开始计算日期：2024-02-01\r\n\r\n重新计算可能会修改期末金额，\r\n\r\n"
                       "并且不可恢复。现在是否重新计算？",
            "重新计算完成！" }));
    EXPECT_EQ(chain("现金"), (QStringList { "0", "300" }));
}

// Pending entries and approved rows are listed by separate queries over one filter, and approving
// the first entry halfway through moves it from one list to the other.
TEST_F(CashTest, ListsFilterByPeriodAccountAndKey)
{
    const QString a = payIn("现金", 300, "2024-03-01");
    const QString b = payIn("微信", 20, "2024-03-02");
    db().exec("update qmv_xjyh set xj_note='房租' where gl_djh=?", { b });
    kav::CashJournal::Filter f { day("2024-03-01"), day("2024-03-02"), "全部账户", "" };
    kav::SqlQuery q = journal.pendingQuery(f);
    // The last day of the range counts in full: the second entry is stamped "2024-03-02 09:30" and
    // is found with 2024-03-02 as the end.
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 2);
    f.key = "房租";
    q = journal.pendingQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);
    f.key = "";
    f.account = "现金";
    q = journal.pendingQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).text(0, "gl_djh"), a);

    journal.checkDj(a);
    f = { day("2024-03-02"), day("2024-03-31"), "全部账户", "" };
    // An account whose only approved rows lie before the range is not listed.
    q = journal.summaryQuery(f);
    // The entry of 2 March lies in the range but is still pending, so it does not bring its
    // account into the summary.
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 0);
    f.from = day("2024-03-01");
    f.key = "nothing-matches-this";
    q = journal.summaryQuery(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 0);
    f.key = "";
    q = journal.detailQuery(f);
    const kav::Rows d = db().rows(q.sql, q.params);
    // The 微信 entry is also in the range and is missing here because it was not approved.
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d.text(0, "xj_ljje"), "300");
}

// Checks a voucher from the journal row to the printed page: its title and amount, the variables
// made from them, and the template filled with those variables.
TEST_F(CashTest, VoucherOfEveryKindAndItsCapitalsPrint)
{
    session().settings.company.c_jc = "小店";
    const QString in = payIn("现金", 1234.56, "2024-03-01");
    const qint64 inId = value("select id from qmv_xjyh where gl_djh=?", { in }).toLongLong();
    const kav::Voucher v = journal.voucher(inId);
    EXPECT_EQ(v.title, "小店收款单");
    EXPECT_DOUBLE_EQ(v.amount, 1234.56);
    const kav::VoucherVariables vars = v.variables("￥");
    auto var = [&vars](const char* name) {
        for (const auto& [n, val] : vars)
            if (n == QLatin1String(name))
                return val;
        return QStringLiteral("<none>");
    };
    // 1234.56 fills the cells from the fen upward: 6, 5, 4, 3, 2, 1. The currency sign takes the
    // next cell, "wan", and the cells above it stay empty.
    EXPECT_EQ(var("fen"), "6");
    EXPECT_EQ(var("jiao"), "5");
    EXPECT_EQ(var("yuan"), "4");
    EXPECT_EQ(var("qian"), "1");
    EXPECT_EQ(var("wan"), "￥");
    EXPECT_EQ(var("shiwan"), "");
    EXPECT_EQ(var("gldjh"), in);
    EXPECT_EQ(var("fymc"), "现金银行收款");
    EXPECT_EQ(var("sf"), "壹仟贰佰叁拾肆元伍角陆分");

    // Every kind other than receipts prints as a payment of −xj_je: the
    // outgoing row of a transfer 500, the incoming row −500 ("负" in the
    // capitals).
    accounts.setOpeningAmount(accountId("现金"), 1000);
    const auto t = entries.addTransfer({ "现金", "微信", 500, "王五", day("2024-03-02"), "" });
    ASSERT_TRUE(t);
    // The SQL condition picks one of the two rows that share the transfer's number, by the sign of
    // its amount.
    const struct {
        const char* rows;
        double amount;
        const char* account;
        bool negative;
    } transfer[] = { { "xj_je<0", 500, "现金", false }, { "xj_je>0", -500, "微信", true } };
    for (const auto& c : transfer) {
        const qint64 row
            = value(QStringLiteral("select id from qmv_xjyh where gl_djh=? and %1").arg(c.rows), { *t }).toLongLong();
        const kav::Voucher tv = journal.voucher(row);
        EXPECT_EQ(tv.title, "小店付款单") << c.rows;
        EXPECT_DOUBLE_EQ(tv.amount, c.amount) << c.rows;
        EXPECT_EQ(tv.account, c.account) << c.rows;
        QString capitals;
        for (const auto& [n, val] : tv.variables("￥"))
            if (n == QLatin1String("sf"))
                capitals = val;
        EXPECT_EQ(capitals.contains("负"), c.negative) << capitals.toStdString();
    }

    // The template prints the capitals.
    kav::Report report;
    report.loadFromFile(QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath("resources/program/report/xjyhd.fr3"));
    // These are the variables of the receipt made first, not of the transfer vouchers.
    for (const auto& [n, val] : vars)
        report.setVariable(n, val);
    const QString page = report.pageTexts(0).join('\n');
    EXPECT_TRUE(page.contains("壹仟贰佰叁拾肆元伍角陆分")) << page.toStdString();
    EXPECT_TRUE(page.contains("小店收款单")) << page.toStdString();
}

// The cells run from the fen upward. 1234.5 is 123450 fen, written 0 5 4 3 2 1 with the sign after
// the top digit. Below one yuan there is no sign, as in 0.5; a minus takes a cell of its own
// before the sign, as in -500; and 1234567890 fills the twelve cells and leaves no room for one.
// -0.001 rounds to nothing and loses its minus.
TEST(VoucherDigits, FillFromYuanUpward)
{
    struct Case {
        double amount;
        QStringList cells; // fen jiao yuan shi bai qian wan shiwan baiwan qianwan yi shiyi
    };
    const Case cases[] = {
        { 1234.5, { "0", "5", "4", "3", "2", "1", "$", "", "", "", "", "" } },
        { 0.5, { "0", "5", "", "", "", "", "", "", "", "", "", "" } },
        { -500, { "0", "0", "0", "0", "5", "-", "$", "", "", "", "", "" } },
        { 1234567890, { "0", "0", "0", "9", "8", "7", "6", "5", "4", "3", "2", "1" } },
        { 123456789, { "0", "0", "9", "8", "7", "6", "5", "4", "3", "2", "1", "$" } },
        // On the half of a fen the amount rounds up, as its display does.
        { 2.675, { "8", "6", "2", "$", "", "", "", "", "", "", "", "" } },
        { 0.995, { "0", "0", "1", "$", "", "", "", "", "", "", "", "" } },
        { -0.001, { "0", "0", "", "", "", "", "", "", "", "", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        QStringList got;
        for (const auto& cell : kav::voucherDigitCells(c.amount, "$"))
            got << cell.second;
        EXPECT_EQ(got, c.cells);
    }
    // The text form drops a zero in front of the decimal point but keeps two decimals.
    EXPECT_EQ(kav::voucherAmountText(0.5), ".50");
    EXPECT_EQ(kav::voucherAmountText(-500), "-500.00");
}

// The capitals take the amount as it stands: nothing beyond the fen is
// rounded up into it, and a binary remainder never costs a fen.
TEST(VoucherCapitals, TheAmountAsPlainDecimalText)
{
    struct Case {
        double amount;
        const char* capitals;
    };
    // Here the amount is cut after the fen, where the digit cells round: 1.239 reads as 1.23, with
    // or without a minus. 3 * 0.29 is held as a double just under 0.87, so cutting its binary
    // value would give 86 fen; the capitals must still say 87.
    const Case cases[] = {
        { 1.239, "壹元贰角叁分" },
        { -1.239, "负壹元贰角叁分" },
        { 0.1 + 0.2, "叁角" },
        { 3 * 0.29, "捌角柒分" },
        { 1234.5, "壹仟贰佰叁拾肆元伍角" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Only the amount is set; the capitals depend on nothing else in the voucher.
        kav::Voucher v;
        v.amount = c.amount;
        QString capitals;
        for (const auto& [n, val] : v.variables("￥"))
            if (n == QLatin1String("sf"))
                capitals = val;
        EXPECT_EQ(capitals, QString::fromUtf8(c.capitals));
    }
}

// Generated amounts of 2 to 4 decimals, and sums of some of them computed
// in doubles, positive or negative: the capitals are those of the exact
// figure, never a fen off.
TEST(VoucherCapitals, GeneratedAmountsReadAsTheirExactFigure)
{
    // With a fixed seed the engine yields the same numbers on every platform. The remainder is
    // taken by hand because the results of the standard distributions differ between libraries.
    std::mt19937_64 rng { 20241216 };
    auto next = [&](int n) { return int(rng() % std::uint64_t(n)); };
    int sums = 0;
    for (int i = 0; i < 3000; ++i) {
        long long exact = 0; // 1e-8
        double amount = 0;
        const int terms = 1 + next(4);
        // One sign holds for all terms of an amount, and about a third of the amounts are
        // negative.
        const int sign = next(3) == 0 ? -1 : 1;
        for (int t = 0; t < terms; ++t) {
            const int decimals = 2 + next(3);
            long long scale = 1;
            for (int d = 0; d < decimals; ++d)
                scale *= 10;
            const long long n = sign * (long long)next(100000000);
            // The same figure is summed twice, exactly in integers and inexactly in doubles. With
            // three decimals, n = 12345 stands for 12.345 and adds 12345 * 100000 = 1234500000
            // units. The scale is at most 10000, so the division leaves no remainder, and four
            // terms stay far below the range of long long.
            exact += n * (100000000 / scale);
            amount += double(n) / double(scale);
        }
        sums += terms > 1 ? 1 : 0;
        kav::Voucher v;
        v.amount = amount;
        QString capitals;
        for (const auto& [name, value] : v.variables("￥"))
            if (name == QLatin1String("sf"))
                capitals = value;
        // The expected capitals are made from the exact decimal text, so a difference points at
        // the step from double to text and not at the wording.
        ASSERT_EQ(capitals, kav::getJeDx(kavtest::unitsText(exact)))
            << i << ": " << kavtest::unitsText(exact).toStdString();
    }
    // Three quarters of the amounts should have more than one term, about 2250 of 3000. The check
    // keeps the test from passing on single terms, which carry no summing error.
    EXPECT_GT(sums, 1000);
}

} // namespace kavtest
