// Another PC approves, takes back or deletes a registration, an expense or a
// cash entry after the window read it (or while its question is open): the
// window's change, deletion or un-approval re-checks inside its transaction
// that the row is still in the state shown, and otherwise is refused with
// the reason and writes nothing. Several of them used to report success.
#include "accounts_fixture.h"
#include "db_faults.h"
#include "interrupting_prompt.h"

#include "accounts/account_docs.h"
#include "accounts/cash_entries.h"
#include "accounts/cash_journal.h"
#include "accounts/expenses.h"
#include "posting/kinds/doc_state.h"
#include "posting/approval/approve_payments.h"

#include <functional>

namespace kavtest {

namespace {

const QString kChange = kav::kDocApprovedNoChange;
const QString kDelete = kav::kDocApprovedNoDelete;
const QString kGone = kav::kDocGone;
const QString kTakenBack = kav::kDocNoLongerApproved;

const QDate kDay(2024, 3, 5);

} // namespace

class AccountsChangedMeanwhileTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        addStaff("100002", "王五");
        session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    }
    struct Case {
        const char* name;
        // The row as the window shows it; returns its number.
        std::function<QString()> make;
        // What another copy does to it, on its own connection.
        std::function<void(kav::Session&, const QString&)> elsewhere;
        // The window's action; true when it reported the change made.
        std::function<bool(kav::Prompt&, const QString&)> action;
        bool asks; // the other copy acts while the action's question is open
        QString told;
    };
    void run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        const QString n = c.make();
        ASSERT_FALSE(n.isEmpty());
        auto other = otherCopy(set.dir(), session());
        InterruptingPrompt p;
        Snapshot before;
        const auto act = [&] {
            c.elsewhere(*other, n);
            before = snapshotOf(db());
        };
        if (c.asks)
            p.meanwhile = act;
        else
            act();
        EXPECT_FALSE(c.action(p, n));
        EXPECT_EQ(p.last(), c.told);
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    }

    // Registrations and receipts ---------------------------------------------
    QString registration(kav::AccountDocs& d, bool approve)
    {
        const auto n = d.save({ {}, "100001", "普通客户", kDay, "100001", 30, 0, "现金", "note" });
        if (n && approve) {
            EXPECT_TRUE(d.checkDj(*n));
        }
        return n.value_or(QString());
    }
    static void approveRegistration(kav::Session& on, const QString& n)
    {
        kav::ScriptedPrompt quiet;
        ASSERT_EQ(n.startsWith("YS") ? kav::checkYsdj(on, quiet, n) : kav::checkYfkfk(on, quiet, n),
            kav::ApproveResult::Posted);
    }
    static void takeBackRegistration(kav::Session& on, const QString& n)
    {
        kav::unCheckYsyfkDj(on, n, QStringLiteral("取消"));
    }
    static void deleteRegistration(kav::Session& on, const QString& n)
    {
        takeBackRegistration(on, n);
        on.db().exec("delete from qmv_ysyfk_dj where gl_djh=?", { n });
    }

    kav::AccountDocs ys { session(), prompt, kav::receivableKind() };
    kav::AccountDocs fk { session(), prompt, kav::paymentKind() };
    kav::Expenses expenses { session(), prompt };
    kav::CashEntries entries { session(), prompt };
};

TEST_F(AccountsChangedMeanwhileTest, RegistrationsAndPaymentsChangedElsewhereAreRefused)
{
    const auto modify = [&](const kav::AccountDocKind* kind) {
        return [&, kind](kav::Prompt& p, const QString& n) {
            kav::AccountDocs docs(session(), p, *kind);
            return docs.save({ n, "100001", "普通客户", kDay, "100001", 99, 0, "现金", "改" }).has_value();
        };
    };
    const auto remove = [&](const kav::AccountDocKind* kind) {
        return [&, kind](kav::Prompt& p, const QString& n) { return kav::AccountDocs(session(), p, *kind).remove(n); };
    };
    const auto unapprove = [&](const kav::AccountDocKind* kind) {
        return [&, kind](kav::Prompt& p, const QString& n) {
            return kav::AccountDocs(session(), p, *kind).unapprove(n);
        };
    };
    const auto pendingYs = [&] { return registration(ys, false); };
    const auto pendingFk = [&] { return registration(fk, false); };
    const auto approvedYs = [&] { return registration(ys, true); };
    const auto approvedFk = [&] { return registration(fk, true); };
    const Case cases[] = {
        { "receivable changed, approved elsewhere", pendingYs, approveRegistration, modify(&kav::receivableKind()),
            false, kChange },
        { "receivable changed, deleted elsewhere", pendingYs, deleteRegistration, modify(&kav::receivableKind()), false,
            kGone },
        { "payment changed, deleted elsewhere", pendingFk, deleteRegistration, modify(&kav::paymentKind()), false,
            kGone },
        { "receivable deleted, approved meanwhile", pendingYs, approveRegistration, remove(&kav::receivableKind()),
            true, kDelete },
        { "payment deleted, deleted meanwhile", pendingFk, deleteRegistration, remove(&kav::paymentKind()), true,
            kGone },
        { "payment taken back, taken back meanwhile", approvedFk, takeBackRegistration,
            unapprove(&kav::paymentKind()), true, kTakenBack },
        { "receivable taken back, deleted meanwhile", approvedYs, deleteRegistration,
            unapprove(&kav::receivableKind()), true, kGone },
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(AccountsChangedMeanwhileTest, ExpensesAndCashEntriesChangedElsewhereAreRefused)
{
    const auto expense = [&](bool approve) {
        return [&, approve] {
            const auto n = expenses.add({ kav::Expenses::Kind::Expense, "费用", 40, "100002", "100001", "现金", "x",
                QDate(2024, 3, 1) });
            if (n && approve)
                expenses.checkDj(*n);
            return n.value_or(QString());
        };
    };
    const auto cashEntry = [&](bool approve) {
        return [&, approve] {
            const auto n = entries.addPayment(
                { kav::CashEntries::Direction::Out, "现金", 25, "王五", QDate(2024, 3, 2), "" });
            if (n && approve)
                kav::CashJournal(session(), prompt).checkDj(*n);
            return n.value_or(QString());
        };
    };
    kav::ScriptedPrompt quiet;
    const auto approveExpense = [&](kav::Session& on, const QString& n) { kav::Expenses(on, quiet).checkDj(n); };
    const auto deleteExpense = [&](kav::Session& on, const QString& n) {
        on.db().exec("update qmv_yyfy set fy_chk='0' where gl_djh=?", { n });
        on.db().exec("delete from qmv_xjyh where gl_djh=?", { n });
        on.db().exec("delete from qmv_yyfy where gl_djh=?", { n });
    };
    const auto takeBackExpense = [&](kav::Session& on, const QString& n) {
        quiet.answers.push_back(kav::Prompt::Answer::Yes);
        ASSERT_TRUE(kav::Expenses(on, quiet).unapprove(n));
    };
    const auto approveCash = [&](kav::Session& on, const QString& n) { kav::CashJournal(on, quiet).checkDj(n); };
    const auto takeBackCash = [&](kav::Session& on, const QString& n) {
        quiet.answers.push_back(kav::Prompt::Answer::Yes);
        ASSERT_TRUE(kav::CashJournal(on, quiet).unapprove(n));
    };
    const auto deleteCash = [&](kav::Session& on, const QString& n) {
        on.db().exec("delete from qmv_xjyh where gl_djh=?", { n });
    };
    const auto modifyExpense = [&](kav::Prompt& p, const QString& n) {
        return kav::Expenses(session(), p)
            .modify(n, { kav::Expenses::Kind::Expense, "费用", 77, "100002", "100001", "现金", "改", QDate(2024, 3, 1) });
    };
    const auto removeExpense = [&](kav::Prompt& p, const QString& n) { return kav::Expenses(session(), p).remove(n); };
    const auto unapproveExpense
        = [&](kav::Prompt& p, const QString& n) { return kav::Expenses(session(), p).unapprove(n); };
    const auto modifyCash = [&](kav::Prompt& p, const QString& n) {
        const qint64 id = value("select id from qmv_xjyh where gl_djh=?", { n }).toLongLong();
        return kav::CashEntries(session(), p)
            .modifyPayment(id, { kav::CashEntries::Direction::Out, "现金", 88, "王五", QDate(2024, 3, 2), "改" });
    };
    const auto removeCash = [&](kav::Prompt& p, const QString& n) { return kav::CashJournal(session(), p).remove(n); };
    const auto unapproveCash
        = [&](kav::Prompt& p, const QString& n) { return kav::CashJournal(session(), p).unapprove(n); };
    const Case cases[] = {
        { "expense changed, approved elsewhere", expense(false), approveExpense, modifyExpense, false, kChange },
        { "expense changed, deleted elsewhere", expense(false), deleteExpense, modifyExpense, false, kGone },
        { "expense deleted, approved meanwhile", expense(false), approveExpense, removeExpense, true, kDelete },
        { "expense taken back, taken back meanwhile", expense(true), takeBackExpense, unapproveExpense, true,
            kTakenBack },
        { "expense taken back, deleted meanwhile", expense(true), deleteExpense, unapproveExpense, true, kGone },
        { "cash entry changed, approved elsewhere", cashEntry(false), approveCash, modifyCash, false, kChange },
        { "cash entry deleted, approved meanwhile", cashEntry(false), approveCash, removeCash, true, kDelete },
        { "cash entry taken back, taken back meanwhile", cashEntry(true), takeBackCash, unapproveCash, true,
            kTakenBack },
        { "cash entry taken back, deleted meanwhile", cashEntry(true), deleteCash, unapproveCash, true, kGone },
    };
    for (const Case& c : cases)
        run(c);
}

} // namespace kavtest
