// Another PC approves, takes back or deletes a registration, an expense or a
// cash entry after the window read it (or while its question is open): the
// window's change, deletion or un-approval re-checks inside its transaction
// that the row is still in the state shown, and otherwise is refused with
// the reason and writes nothing. Several of them used to report success.
#include "accounts_fixture.h"
#include "db_faults.h"
#include "interrupting_prompt.h"

#include "accounts/account_docs.h"
#include "accounts/cash_accounts.h"
#include "accounts/cash_entries.h"
#include "accounts/cash_journal.h"
#include "accounts/departments.h"
#include "accounts/entry_state.h"
#include "accounts/expense_types.h"
#include "accounts/expenses.h"
#include "posting/kinds/doc_state.h"
#include "posting/approval/approve_payments.h"

#include <functional>
#include <optional>

namespace kavtest {

namespace {

// The expected texts are the program's own constants, so a reworded message does not break these
// tests; what they pin down is which reason is given in which situation.
const QString kChange = kav::kDocApprovedNoChange;
const QString kDelete = kav::kDocApprovedNoDelete;
const QString kGone = kav::kDocGone;
const QString kTakenBack = kav::kDocNoLongerApproved;

// Date of the registrations and receipts; it is initialised before newReceipt further down uses
// it, as both are defined in order in this file.
const QDate kDay(2024, 3, 5);

} // namespace

// Fixture for one window and one other copy working on the same set of data. A test lists its
// situations as Case rows and hands them to run(), which plays both sides and checks the refusal.
class AccountsChangedMeanwhileTest : public AccountsTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the lines after it work on the session and the set that
        // the base provides.
        AccountsTest::SetUp();
        // The expenses below name this person by the code 100002 and the cash entries by the name
        // 王五, so the staff record has to exist before any of them is added.
        addStaff("100002", "王五");
        session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    }
    // One situation. The number returned by make is what ties the steps together: elsewhere and
    // action both get it and find the row by it.
    struct Case {
        // Goes into the failure trace, which is the only way to tell the table's rows apart when
        // one fails.
        const char* name;
        // The row as the window shows it; returns its number.
        std::function<QString()> make;
        // What another copy does to it, on its own connection.
        std::function<void(kav::Session&, const QString&)> elsewhere;
        // The window's action; true when it reported the change made.
        std::function<bool(kav::Prompt&, const QString&)> action;
        bool asks; // the other copy acts while the action's question is open
        // The exact text of the last message the action must leave on its prompt.
        QString told;
    };
    // Makes the row, lets the other copy act either before the action or during its question, then
    // expects three things: the action reports failure, its last message is the expected reason,
    // and the data is as the other copy left it.
    void run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        const QString n = c.make();
        // A failed assertion here leaves only this run; the loop in the test goes on with its next
        // case.
        ASSERT_FALSE(n.isEmpty());
        auto other = otherCopy(set.dir(), session());
        InterruptingPrompt p;
        Snapshot before;
        // The snapshot is taken after the other copy's step, not before it, so that copy's own
        // writes are not counted against the window. Both must stay together in this order.
        const auto act = [&] {
            c.elsewhere(*other, n);
            before = snapshotOf(db());
        };
        // With a question, the step is handed to the prompt and runs inside c.action below. If the
        // action asked nothing, the step would not run and before would stay an empty Snapshot.
        if (c.asks)
            p.meanwhile = act;
        else
            act();
        EXPECT_FALSE(c.action(p, n));
        // p is used by the action alone; the other copy's steps talk to prompts of their own, so
        // their messages cannot be mistaken for the window's.
        EXPECT_EQ(p.last(), c.told);
        // Checks the data itself, since an action could report a refusal and still have written
        // part of its change.
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    }

    // Registrations and receipts ---------------------------------------------
    QString registration(kav::AccountDocs& d, bool approve)
    {
        // The empty first field asks for a new document; the same field filled with a number makes
        // save() a change of that document, as modify does in the first test.
        const auto n = d.save({ {}, "100001", "普通客户", kDay, "100001", 30, 0, "现金", "note" });
        if (n && approve) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in
            // a function that returns a QString.
            EXPECT_TRUE(d.checkDj(*n));
        }
        // A failed save becomes an empty number, which run() stops on.
        return n.value_or(QString());
    }
    // Works for both kinds used with it: a number starting with YS goes to the receivable routine,
    // any other to the payment routine. A further kind of document would need its own branch here.
    static void approveRegistration(kav::Session& on, const QString& n)
    {
        kav::ScriptedPrompt quiet;
        // Must really post; otherwise the row would still be pending and the window's action would
        // rightly succeed.
        ASSERT_EQ(n.startsWith("YS") ? kav::checkYsdj(on, quiet, n) : kav::checkYfkfk(on, quiet, n),
            kav::ApproveResult::Posted);
    }
    static void takeBackRegistration(kav::Session& on, const QString& n)
    {
        // The result is not checked: deleteRegistration calls this for pending registrations as
        // well as approved ones.
        kav::unCheckYsyfkDj(on, n, QStringLiteral("取消"));
    }
    static void deleteRegistration(kav::Session& on, const QString& n)
    {
        // Takes the approval back before the row goes, so that an approved registration is not
        // deleted while still approved.
        takeBackRegistration(on, n);
        // Deletes directly by number, without the question that AccountDocs::remove would ask.
        on.db().exec("delete from qmv_ysyfk_dj where gl_djh=?", { n });
    }

    // These four make the rows on the window's side and speak to the fixture's prompt. The actions
    // under test build their own objects on the prompt passed to them. Being members, they are
    // constructed before SetUp() runs and keep references obtained at that time.
    kav::AccountDocs ys { session(), prompt, kav::receivableKind() };
    kav::AccountDocs fk { session(), prompt, kav::paymentKind() };
    kav::Expenses expenses { session(), prompt };
    kav::CashEntries entries { session(), prompt };
};

TEST_F(AccountsChangedMeanwhileTest, RegistrationsAndPaymentsChangedElsewhereAreRefused)
{
    // Each helper returns the action for one kind. The pointer is captured by value because the
    // helper's parameter is gone by the time run() calls the action; captured by reference it
    // would dangle.
    const auto modify = [&](const kav::AccountDocKind* kind) {
        return [&, kind](kav::Prompt& p, const QString& n) {
            kav::AccountDocs docs(session(), p, *kind);
            // The number in the first field makes this a change. Amount 99 and note 改 differ from
            // the saved 30 and "note", so a write that slipped through would show in the snapshot.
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
    // Only makers are listed here, not rows: run() calls them, so each case starts from a
    // registration of its own.
    const auto pendingYs = [&] { return registration(ys, false); };
    const auto pendingFk = [&] { return registration(fk, false); };
    const auto approvedYs = [&] { return registration(ys, true); };
    const auto approvedFk = [&] { return registration(fk, true); };
    // Changing asks nothing, so the other copy acts beforehand; deleting and taking back ask, so
    // it acts during the question. The expected reason follows the state found: approved gives
    // kChange or kDelete depending on the action, a missing row kGone, and an approval already
    // taken back kTakenBack.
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
    // Two steps: expense(true) gives a maker of approved expenses, and run() calls it later. The
    // flag is copied into the maker, since the parameter does not live that long.
    const auto expense = [&](bool approve) {
        return [&, approve] {
            const auto n = expenses.add({ kav::Expenses::Kind::Expense, "费用", 40, "100002", "100001", "现金", "x",
                QDate(2024, 3, 1) });
            if (n && approve)
                expenses.checkDj(*n);
            return n.value_or(QString());
        };
    };
    // Entries are added through CashEntries but approved through CashJournal, as both work on the
    // same row.
    const auto cashEntry = [&](bool approve) {
        return [&, approve] {
            const auto n = entries.addPayment(
                { kav::CashEntries::Direction::Out, "现金", 25, "王五", QDate(2024, 3, 2), "" });
            if (n && approve)
                kav::CashJournal(session(), prompt).checkDj(*n);
            return n.value_or(QString());
        };
    };
    // Prompt of the other copy's steps, shared by the cases. It is apart from the prompt run()
    // inspects, and it must be declared before the lambdas that refer to it.
    kav::ScriptedPrompt quiet;
    const auto approveExpense = [&](kav::Session& on, const QString& n) { kav::Expenses(on, quiet).checkDj(n); };
    // Used on pending and approved expenses alike: it clears the approval mark, removes the cash
    // rows carrying the expense's number and then the expense, so nothing under that number
    // remains.
    const auto deleteExpense = [&](kav::Session& on, const QString& n) {
        on.db().exec("update qmv_yyfy set fy_chk='0' where gl_djh=?", { n });
        on.db().exec("delete from qmv_xjyh where gl_djh=?", { n });
        on.db().exec("delete from qmv_yyfy where gl_djh=?", { n });
    };
    const auto takeBackExpense = [&](kav::Session& on, const QString& n) {
        // unapprove asks first, so one Yes is queued for each call; the assertion after it makes
        // sure the approval was really taken back.
        quiet.answers.push_back(kav::Prompt::Answer::Yes);
        ASSERT_TRUE(kav::Expenses(on, quiet).unapprove(n));
    };
    const auto approveCash = [&](kav::Session& on, const QString& n) { kav::CashJournal(on, quiet).checkDj(n); };
    const auto takeBackCash = [&](kav::Session& on, const QString& n) {
        quiet.answers.push_back(kav::Prompt::Answer::Yes);
        ASSERT_TRUE(kav::CashJournal(on, quiet).unapprove(n));
    };
    // Removes the row whatever its state; the case using it starts from an approved entry, which
    // simply vanishes.
    const auto deleteCash = [&](kav::Session& on, const QString& n) {
        on.db().exec("delete from qmv_xjyh where gl_djh=?", { n });
    };
    // Saves 77 over the original 40, so that a write would be visible in the comparison.
    const auto modifyExpense = [&](kav::Prompt& p, const QString& n) {
        return kav::Expenses(session(), p)
            .modify(n, { kav::Expenses::Kind::Expense, "费用", 77, "100002", "100001", "现金", "改", QDate(2024, 3, 1) });
    };
    const auto removeExpense = [&](kav::Prompt& p, const QString& n) { return kav::Expenses(session(), p).remove(n); };
    const auto unapproveExpense
        = [&](kav::Prompt& p, const QString& n) { return kav::Expenses(session(), p).unapprove(n); };
    const auto modifyCash = [&](kav::Prompt& p, const QString& n) {
        // modifyPayment wants the row's id, not its number. The lookup happens after the other
        // copy's step, so the row must still exist then; the table pairs this action with an
        // approval only, which keeps the row.
        const qint64 id = value("select id from qmv_xjyh where gl_djh=?", { n }).toLongLong();
        return kav::CashEntries(session(), p)
            .modifyPayment(id, { kav::CashEntries::Direction::Out, "现金", 88, "王五", QDate(2024, 3, 2), "改" });
    };
    const auto removeCash = [&](kav::Prompt& p, const QString& n) { return kav::CashJournal(session(), p).remove(n); };
    const auto unapproveCash
        = [&](kav::Prompt& p, const QString& n) { return kav::CashJournal(session(), p).unapprove(n); };
    // The same scheme as for registrations: pending rows meet an approval or a deletion, approved
    // rows a taking back or a deletion, and the flag says whether that happens during the
    // question.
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

namespace kavtest {

namespace {

// These three records serve both for the original and for the one saved again under its number.
// The two are then alike in what was entered, so a replacement cannot be told by comparing those
// values, only by its being another row.
const kav::AccountDocs::Input newReceipt { {}, "100001", "普通客户", kDay, "100001", 30, 0, "现金", "note" };
const kav::Expenses::Entry newExpense { kav::Expenses::Kind::Expense, "费用", 40, "100002", "100001", "现金", "x",
    QDate(2024, 3, 1) };
const kav::CashEntries::Payment newPayment { kav::CashEntries::Direction::Out, "现金", 25, "王五", QDate(2024, 3, 2),
    "" };

} // namespace

// 审核 of a registration, receipt, expense or cash entry that another PC
// deleted while the question was open, or deleted and saved a new one under
// its number, is told and writes nothing: it used to go by without a word,
// or to approve the other PC's new entry.
TEST_F(AccountsChangedMeanwhileTest, ApprovingWhatAnotherPCDeletedOrReplacedIsToldAndWritesNothing)
{
    // The other PC's prompt, kept apart from the one whose last message is checked.
    kav::ScriptedPrompt yes;
    // Checks the premise of the "replaced" cases: if the new record got another number, the old
    // number would simply be missing and the case would repeat the "deleted" one.
    const auto again = [&](const QString& n, const std::optional<QString>& made) {
        // Has to come before the next line, which reads the optional's value.
        ASSERT_TRUE(made.has_value());
        ASSERT_EQ(*made, n); // the new one took the number
    };
    // The row is pending in these cases, so a plain delete is enough. It must precede the save, as
    // the number has to be free before the new document can take it. The kind and the flag are
    // captured by value, because the returned step outlives this call.
    const auto deleteDoc = [&](const kav::AccountDocKind* kind, bool saveAgain) {
        return [&, kind, saveAgain](kav::Session& on, const QString& n) {
            on.db().exec("delete from qmv_ysyfk_dj where gl_djh=?", { n });
            if (saveAgain)
                again(n, kav::AccountDocs(on, yes, *kind).save(newReceipt));
        };
    };
    const auto approveDoc = [&](const kav::AccountDocKind* kind) {
        return [&, kind](kav::Prompt& p, const QString& n) { return kav::AccountDocs(session(), p, *kind).approve(n); };
    };
    const auto makeDoc = [&](const kav::AccountDocKind* kind) {
        return [&, kind] { return kav::AccountDocs(session(), prompt, *kind).save(newReceipt).value_or(QString()); };
    };
    // Only the expense row is removed here, unlike the deletion in the test above: these expenses
    // are not approved when the other PC acts.
    const auto deleteExpense = [&](bool saveAgain) {
        return [&, saveAgain](kav::Session& on, const QString& n) {
            on.db().exec("delete from qmv_yyfy where gl_djh=?", { n });
            if (saveAgain)
                again(n, kav::Expenses(on, yes).add(newExpense));
        };
    };
    const auto deleteCash = [&](bool saveAgain) {
        return [&, saveAgain](kav::Session& on, const QString& n) {
            on.db().exec("delete from qmv_xjyh where gl_djh=?", { n });
            if (saveAgain)
                again(n, kav::CashEntries(on, yes).addPayment(newPayment));
        };
    };
    const auto makeExpense = [&] { return expenses.add(newExpense).value_or(QString()); };
    const auto makeCash = [&] { return entries.addPayment(newPayment).value_or(QString()); };
    // approve() asks before it posts, which gives the other PC its moment; checkDj(), used
    // elsewhere here to prepare approved rows, is treated as asking nothing.
    const auto approveExpense
        = [&](kav::Prompt& p, const QString& n) { return kav::Expenses(session(), p).approve(n); };
    const auto approveCash
        = [&](kav::Prompt& p, const QString& n) { return kav::CashJournal(session(), p).approve(n); };
    // Deleted and replaced expect the same answer. A new record under the old number is not the
    // one the user was asked about, so for this window the old one is gone.
    const Case cases[] = {
        { "receivable deleted", makeDoc(&kav::receivableKind()), deleteDoc(&kav::receivableKind(), false),
            approveDoc(&kav::receivableKind()), true, kGone },
        { "receivable replaced", makeDoc(&kav::receivableKind()), deleteDoc(&kav::receivableKind(), true),
            approveDoc(&kav::receivableKind()), true, kGone },
        { "receipt deleted", makeDoc(&kav::receiptKind()), deleteDoc(&kav::receiptKind(), false),
            approveDoc(&kav::receiptKind()), true, kGone },
        { "receipt replaced", makeDoc(&kav::receiptKind()), deleteDoc(&kav::receiptKind(), true),
            approveDoc(&kav::receiptKind()), true, kGone },
        { "expense deleted", makeExpense, deleteExpense(false), approveExpense, true, kGone },
        { "expense replaced", makeExpense, deleteExpense(true), approveExpense, true, kGone },
        { "cash entry deleted", makeCash, deleteCash(false), approveCash, true, kGone },
        { "cash entry replaced", makeCash, deleteCash(true), approveCash, true, kGone },
    };
    for (const Case& c : cases)
        run(c);
}

// Every write path of the accounts windows, on the record as the window read
// it (a list's row, an editor's record), after another PC (a) changed it in
// a column the window shows, (b) deleted it, (c) deleted it and saved a new
// one that took its number or code, (d) put it to use (approved it, took
// its approval back, named it in an entry): refused with the reason and
// nothing written, or, where a fresh window would do the same, done. Paths
// with a question meet the other PC's step before the click and while the
// question is open.
class AccountsListedRowsTest : public AccountsChangedMeanwhileTest {
protected:
    // The values are indexes into Path::told, so their order must match the four texts written for
    // each path: changed, deleted, replaced, put to use.
    enum Elsewhere { Changed, Deleted, Replaced, PutToUse };
    // A kind of record with the two sides' steps on it. The ShownRow from make is what the window
    // goes on using; nothing refreshes it after the other PC's step.
    struct Subject {
        // Saves the record (approved when asked) and reads it as the window does.
        std::function<kav::ShownRow(bool approved)> make;
        // What the other PC does to it on its own connection.
        std::function<void(kav::Session&, const kav::ShownRow&, Elsewhere, bool approved)> elsewhere;
    };
    // One button of one window, to be tried against the four things the other PC may do.
    struct Path {
        const char* name; // window and action
        // A reference, so the subjects must outlive the list of paths; the test keeps them as
        // locals declared before the paths are run.
        const Subject& subject;
        bool approved; // the state the window shows the record in
        // True adds a second round for each case, with the other PC acting while the question is
        // open.
        bool asks;
        // Takes the ScriptedPrompt itself, because the documents' 审核全部 judges its success by the
        // last message.
        std::function<bool(kav::ScriptedPrompt&, const kav::ShownRow&)> act;
        QString told[4]; // by Elsewhere; empty: done as a fresh window would
    };

    // Runs four rounds for a path without a question and eight for one with it, each on a record
    // made anew. The other connection is passed in and shared, where run(const Case&) opens one
    // per case.
    void run(const Path& path, kav::Session& other)
    {
        for (const Elsewhere e : { Changed, Deleted, Replaced, PutToUse })
            for (const bool meanwhile : { false, true }) {
                // Without a question there is no moment to interrupt; the step would not run at
                // all.
                if (meanwhile && !path.asks)
                    continue;
                SCOPED_TRACE(std::string(path.name) + " / case " + std::to_string(int(e))
                    + (meanwhile ? " while asked" : " before"));
                // Read before the other PC acts, so that it is out of date when the action gets
                // it.
                const kav::ShownRow listed = path.subject.make(path.approved);
                ASSERT_FALSE(listed.isNull());
                InterruptingPrompt p;
                Snapshot before;
                // As in the other run(), the snapshot comes after the step, so only the window's
                // own writes can make a difference.
                const auto step = [&] {
                    path.subject.elsewhere(other, listed, e, path.approved);
                    before = snapshotOf(db());
                };
                if (meanwhile)
                    p.meanwhile = step;
                else
                    step();
                const QString told = path.told[e];
                const bool done = path.act(p, listed);
                // An empty text means the action must succeed. It is then meant to write, so the
                // snapshot is not compared.
                if (told.isEmpty()) {
                    EXPECT_TRUE(done) << p.last().toStdString();
                    continue;
                }
                EXPECT_FALSE(done);
                EXPECT_EQ(p.last(), told);
                EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
            }
    }

    // Answers for the other PC, and for this one while a record is being prepared. No answers are
    // queued on it here, so the steps that ask rely on what ScriptedPrompt answers with an empty
    // queue.
    kav::ScriptedPrompt yes;

    // What the two PCs do with an entry of one kind (a document, an
    // expense, a cash entry), each on its own connection.
    struct EntryOps {
        // Each operation takes the session to work on, so the same set serves make, on the
        // window's session, and elsewhere, on the other PC's.
        std::function<QString(kav::Session&)> add; // a new pending entry: its number
        std::function<bool(kav::Session&, const QString&)> approve, unapprove, remove;
        std::function<bool(kav::Session&, const kav::ShownRow&)> change; // a column the window shows
        std::function<kav::ShownRow(kav::Session&, const QString&)> read; // as the window reads it
    };
    // Builds the subject for kinds that can be approved. Both lambdas copy ops, since callers pass
    // a temporary that is gone when this returns.
    Subject entry(const EntryOps& ops)
    {
        return { [this, ops](bool approved) {
                    const QString n = ops.add(session());
                    if (approved) {
                        EXPECT_TRUE(ops.approve(session(), n));
                    }
                    // Read after the approval, so the row shows the state the path asked for.
                    return ops.read(session(), n);
                },
            [ops](kav::Session& on, const kav::ShownRow& listed, Elsewhere e, bool approved) {
                const QString n = listed.value("gl_djh");
                // Being put to use means that the approval flips: a pending entry is approved, an
                // approved one has its approval taken back.
                if (e == PutToUse) {
                    ASSERT_TRUE(approved ? ops.unapprove(on, n) : ops.approve(on, n));
                    return;
                }
                // An approved entry can be neither changed nor deleted, as the tests above show,
                // so the approval has to come off first.
                if (approved) {
                    ASSERT_TRUE(ops.unapprove(on, n));
                }
                if (e == Changed) {
                    ASSERT_TRUE(ops.change(on, listed));
                } else {
                    ASSERT_TRUE(ops.remove(on, n));
                    if (e == Replaced) {
                        ASSERT_EQ(ops.add(on), n); // the new one takes the number
                    }
                }
                // Puts the approval back, so the entry ends in the state the window shows and the
                // refusal must come from the changed column or the new row, not from the mark. For
                // an approved entry that was replaced the steps are: take back, delete, add,
                // approve. A deleted one has nothing left to approve.
                if (approved && e != Deleted) {
                    ASSERT_TRUE(ops.approve(on, n));
                }
            } };
    }

    // An account document of `kind`.
    Subject document(const kav::AccountDocKind& kind)
    {
        // The reference capture binds to the kind object itself, not to the parameter, so it stays
        // valid as long as that object does.
        const auto docs = [this, &kind](kav::Session& on) { return kav::AccountDocs(on, yes, kind); };
        return entry({ [docs](kav::Session& on) { return docs(on).save(newReceipt).value_or(QString()); },
            [docs](kav::Session& on, const QString& n) { return docs(on).checkDj(n); },
            [docs](kav::Session& on, const QString& n) { return docs(on).unapprove(n); },
            [docs](kav::Session& on, const QString& n) { return docs(on).remove(n); },
            [docs](kav::Session& on, const kav::ShownRow& l) {
                // Starts from a copy of the saved values with the number filled in, which makes it
                // a change of that document; only the amount differs, 77 instead of 30.
                kav::AccountDocs::Input in = newReceipt;
                in.number = l.value("gl_djh");
                in.amount = 77;
                return docs(on).save(in).has_value();
            },
            [docs](kav::Session& on, const QString& n) { return docs(on).shownByNumber(n); } });
    }

    Subject expense()
    {
        const auto fy = [this](kav::Session& on) { return kav::Expenses(on, yes); };
        // The approval reads the row afresh on the connection it runs on, so the other PC approves
        // what is there now and is not itself refused as out of date.
        return entry({ [fy](kav::Session& on) { return fy(on).add(newExpense).value_or(QString()); },
            [fy](kav::Session& on, const QString& n) { return fy(on).checkDj(fy(on).shownByNumber(n)); },
            [fy](kav::Session& on, const QString& n) { return fy(on).unapprove(n); },
            [fy](kav::Session& on, const QString& n) { return fy(on).remove(n); },
            [fy](kav::Session& on, const kav::ShownRow& l) {
                // One column differs, 41 instead of 40, which is enough for the window's row to be
                // out of date.
                kav::Expenses::Entry changed = newExpense;
                changed.amount = 41;
                return fy(on).modify(l.value("gl_djh"), changed);
            },
            [fy](kav::Session& on, const QString& n) { return fy(on).shownByNumber(n); } });
    }

    Subject cashEntry()
    {
        // Approving, taking back and deleting belong to CashJournal; adding and changing a payment
        // go through CashEntries.
        const auto xj = [this](kav::Session& on) { return kav::CashJournal(on, yes); };
        return entry({ [this](kav::Session& on) {
                          return kav::CashEntries(on, yes).addPayment(newPayment).value_or(QString());
                      },
            [xj](kav::Session& on, const QString& n) { return xj(on).checkDj(xj(on).shownByNumber(n)); },
            [xj](kav::Session& on, const QString& n) { return xj(on).unapprove(n); },
            [xj](kav::Session& on, const QString& n) { return xj(on).remove(n); },
            [this](kav::Session& on, const kav::ShownRow& l) {
                // Changes 25 to 26. The row's key is the id that modifyPayment expects, so no
                // lookup by number is needed.
                kav::CashEntries::Payment changed = newPayment;
                changed.amount = 26;
                return kav::CashEntries(on, yes).modifyPayment(l.key.toLongLong(), changed);
            },
            [xj](kav::Session& on, const QString& n) { return xj(on).shownByNumber(n); } });
    }

    // A transfer of 25 from the set's first bank account to the cash
    // account, read as the journal lists it: by its first row, the outgoing
    // one.
    Subject transfer()
    {
        // The opening amount of 1000 set below covers the transfer paths together: their 4, 8, 8,
        // 4 and 8 rounds make 32, each leaving at most one transfer of 25, which is 800.
        const auto xj = [this](kav::Session& on) { return kav::CashJournal(on, yes); };
        // Money on the bank account to transfer from.
        kav::CashAccounts(session(), yes)
            .setOpeningAmount(
                value("select id from qmv_yhzh where yh_name<>? order by id limit 1", { kav::CashAccounts::kCash })
                    .toLongLong(),
                1000);
        // The same query as for the opening amount above, run on the connection given, so both PCs
        // transfer from the account that received the money.
        const auto bank = [](kav::Session& on) {
            return on.db().value("select yh_name from qmv_yhzh where yh_name<>? order by id limit 1",
                { kav::CashAccounts::kCash });
        };
        return entry({ [this, bank](kav::Session& on) {
                          return kav::CashEntries(on, yes)
                              .addTransfer({ bank(on), kav::CashAccounts::kCash, 25, "王五", QDate(2024, 3, 2), "" })
                              .value_or(QString());
                      },
            [xj](kav::Session& on, const QString& n) { return xj(on).checkDj(xj(on).shownByNumber(n)); },
            [xj](kav::Session& on, const QString& n) { return xj(on).unapprove(n); },
            [xj](kav::Session& on, const QString& n) { return xj(on).remove(n); },
            // No window changes a pending transfer (修改 takes payments only,
            // and its accounts keep their names while it names them): a
            // change of a column the journal shows stands for any.
            [](kav::Session& on, const kav::ShownRow& l) {
                on.db().exec("update qmv_xjyh set xj_note='改' where id=?", { l.key });
                // Reports failure if the id matched no row, so a change that did not happen stops
                // the round instead of passing for one.
                return on.db().changes() == 1;
            },
            [xj](kav::Session& on, const QString& n) { return xj(on).shownByNumber(n); } });
    }

    Subject department()
    {
        // Departments have no approval, so the flag is ignored here and in the other PC's step.
        return { [this](bool) {
                    kav::Departments d(session(), prompt);
                    return d.shownDepartment(d.add("销售部"));
                },
            [this](kav::Session& on, const kav::ShownRow& listed, Elsewhere e, bool) {
                kav::Departments o(on, yes);
                // The code stays the same through a rename, so it finds the department whatever
                // its name is now.
                const QString code = listed.value("de_sn");
                switch (e) {
                case Changed:
                    ASSERT_TRUE(o.rename(code, "财务部"));
                    break;
                case Deleted:
                case Replaced:
                    ASSERT_TRUE(o.remove(code));
                    if (e == Replaced) {
                        // Same name and same code as before; only the row is another one.
                        ASSERT_EQ(o.add("销售部"), code);
                    }
                    break;
                case PutToUse: {
                    // A department counts as used once an entry names its code, so an expense
                    // carrying it is enough.
                    kav::Expenses::Entry named = newExpense;
                    named.deptSn = code;
                    ASSERT_TRUE(kav::Expenses(on, yes).add(named));
                    break;
                }
                }
            } };
    }

    Subject expenseType()
    {
        return { [this](bool) {
                    kav::ExpenseTypes t(session(), prompt);
                    // Clears what earlier rounds left behind. The pattern covers the three names
                    // in use here: 差旅费 as made, 差旅费用 from the other PC and 差旅 from the window.
                    // Expenses naming the type go first, then the types.
                    db().exec("delete from qmv_yyfy where fy_lx like '差旅%'");
                    db().exec("delete from qmv_fylx where fy_lx like '差旅%'");
                    // Id 0 saves a new type; a real id, as in the Changed step below, renames that
                    // one.
                    EXPECT_TRUE(t.save(kav::ExpenseTypes::Expense, 0, "差旅费", "出差"));
                    // save() only tells whether it worked, so the id is looked up by name; the
                    // clearing above leaves a single type of that name to find.
                    return t.shownType(value("select id from qmv_fylx where fy_lx='差旅费'").toLongLong());
                },
            [this](kav::Session& on, const kav::ShownRow& listed, Elsewhere e, bool) {
                kav::ExpenseTypes o(on, yes);
                const qint64 id = listed.key.toLongLong();
                switch (e) {
                case Changed:
                    ASSERT_TRUE(o.save(kav::ExpenseTypes::Expense, id, "差旅费用", "出差"));
                    break;
                case Deleted:
                case Replaced:
                    ASSERT_TRUE(o.remove(id));
                    if (e == Replaced) {
                        // The new type bears the old name, so a window that looked only at the
                        // name would take it for the one it read.
                        ASSERT_TRUE(o.save(kav::ExpenseTypes::Expense, 0, "差旅费", "出差"));
                    }
                    break;
                case PutToUse: {
                    kav::Expenses::Entry named = newExpense;
                    // An expense names its type by text and not by id, so the name must be exactly
                    // the one just made.
                    named.type = "差旅费";
                    ASSERT_TRUE(kav::Expenses(on, yes).add(named));
                    break;
                }
                }
            } };
    }
};

TEST_F(AccountsListedRowsTest, EveryWritePathOfTheAccountsWindowsActsOnTheRowItReadOrRefuses)
{
    // Kept as locals for the whole test, because the paths refer to them. They hold only the
    // steps; the records are made round by round in run().
    const Subject ysDoc = document(kav::receivableKind()), skDoc = document(kav::receiptKind()), fyEntry = expense(),
                  xjEntry = cashEntry(), dept = department(), type = expenseType();
    // The documents' 审核全部 ends with this summary, one document looked at and none approved,
    // whatever the reason was. The same text is therefore expected in the four cases, and the
    // snapshot shows that nothing was posted.
    const QString summaryNone = "审核完成，共 1 个单据，\r\n\r\n审核成功 0 个单据。";
    const QString kOnlyPayments = "只能修改出款和入款信息！";
    using kav::kAlreadyApproved;
    using kav::kRowChanged;
    using kav::kRowGone;
    // Makes a new AccountDocs for each call, tied to the prompt of that round, so the messages
    // reach the prompt that is checked.
    const auto docs = [&](const kav::AccountDocKind& k, kav::Prompt& p) { return kav::AccountDocs(session(), p, k); };
    std::vector<Path> paths;
    // The lambdas copy k, because the loop variable has changed or gone by the time the paths run
    // at the end of the test.
    for (const auto* k : { &kav::receivableKind(), &kav::receiptKind() }) {
        const Subject& subject = k == &kav::receivableKind() ? ysDoc : skDoc;
        paths.push_back({ "应收款/收款登记 修改", subject, false, false,
            [&, k](kav::Prompt& p, const kav::ShownRow& l) {
                // Amount 99 would be the window's change. The listed row goes to save() beside the
                // input, which lets it see that the document is no longer the one read.
                kav::AccountDocs::Input in = newReceipt;
                in.number = l.value("gl_djh");
                in.amount = 99;
                return docs(*k, p).save(in, l).has_value();
            },
            { kRowChanged, kGone, kGone, kChange } });
        // Put to use means approved for a path that starts from a pending document, hence the
        // reason against deleting.
        paths.push_back({ "应收款/收款登记 删除", subject, false, true,
            [&, k](kav::Prompt& p, const kav::ShownRow& l) { return docs(*k, p).remove(l); },
            { kRowChanged, kGone, kGone, kDelete } });
        paths.push_back({ "应收款/收款登记 审核(&Z)", subject, false, true,
            [&, k](kav::Prompt& p, const kav::ShownRow& l) { return docs(*k, p).approve(l); },
            { kRowChanged, kGone, kGone, kAlreadyApproved } });
        paths.push_back({ "应收款/收款登记 审核全部", subject, false, true,
            [&, k](kav::ScriptedPrompt& p, const kav::ShownRow& l) {
                // The row goes in as a list of one, and success is read from the closing message:
                // anything but 0 approved counts as done.
                docs(*k, p).approveAll(std::vector<kav::ShownRow> { l });
                return !p.last().endsWith("审核成功 0 个单据。");
            },
            { summaryNone, summaryNone, summaryNone, summaryNone } });
        // Starts from an approved document, so here put to use means that the other PC took the
        // approval back.
        paths.push_back({ "应收款/收款登记 取消审核(&Z)", subject, true, true,
            [&, k](kav::Prompt& p, const kav::ShownRow& l) { return docs(*k, p).unapprove(l); },
            { kRowChanged, kGone, kGone, kTakenBack } });
    }
    // Captured by reference in the path below, so it has to stay in scope until the paths have
    // run. Its amount 55 and note 改 differ from the entry as saved.
    const kav::Expenses::Entry changedEntry { kav::Expenses::Kind::Expense, "费用", 55, "100002", "100001", "现金",
        "改", QDate(2024, 3, 1) };
    paths.push_back({ "费用及收入 修改", fyEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Expenses(session(), p).modify(l, changedEntry); },
        { kRowChanged, kGone, kGone, kChange } });
    paths.push_back({ "费用及收入 删除", fyEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Expenses(session(), p).remove(l); },
        { kRowChanged, kGone, kGone, kDelete } });
    paths.push_back({ "费用及收入 审核(&Z)", fyEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Expenses(session(), p).approve(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    // The result says nothing about success here, so the fixed false merely satisfies run(); the
    // message and the snapshot do the checking.
    paths.push_back({ "费用及收入 审核全部", fyEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) {
            kav::Expenses(session(), p).approveAll(std::vector<kav::ShownRow> { l });
            return false; // the snapshot tells whether anything was posted
        },
        // The entry left is said, as the documents' 审核全部 says it.
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    // Approval straight after saving asks nothing, so there are only the rounds where the other PC
    // acted beforehand.
    paths.push_back({ "费用及收入 保存后审核", fyEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Expenses(session(), p).checkDj(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    paths.push_back({ "费用及收入 取消审核", fyEntry, true, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Expenses(session(), p).unapprove(l); },
        { kRowChanged, kGone, kGone, kTakenBack } });
    // Amount 88 and note 改 set it apart both from the payment as saved, 25, and from the other
    // PC's change to 26.
    const kav::CashEntries::Payment changedPayment { kav::CashEntries::Direction::Out, "现金", 88, "王五",
        QDate(2024, 3, 2), "改" };
    paths.push_back({ "现金银行 修改", xjEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) {
            return kav::CashEntries(session(), p).modifyPayment(l, changedPayment);
        },
        { kRowChanged, kGone, kGone, kChange } });
    paths.push_back({ "现金银行 删除", xjEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).remove(l); },
        { kRowChanged, kGone, kGone, kDelete } });
    paths.push_back({ "现金银行 审核", xjEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).approve(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    paths.push_back({ "现金银行 保存后审核", xjEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).checkDj(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    paths.push_back({ "现金银行 取消审核", xjEntry, true, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).unapprove(l); },
        { kRowChanged, kGone, kGone, kTakenBack } });
    // 转账: only a payment is modified (every case refused so, nothing
    // written); deleted, approved and taken back by the row the list shows.
    const Subject zzEntry = transfer();
    // Asked by number and not by the listed row, and refused for being a transfer before its state
    // matters: the answer is the same even when the entry has been deleted.
    paths.push_back({ "现金银行 转账 修改", zzEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) {
            return kav::CashJournal(session(), p).mayModify(l.value("gl_djh"));
        },
        { kOnlyPayments, kOnlyPayments, kOnlyPayments, kOnlyPayments } });
    paths.push_back({ "现金银行 转账 删除", zzEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).remove(l); },
        { kRowChanged, kGone, kGone, kDelete } });
    paths.push_back({ "现金银行 转账 审核", zzEntry, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).approve(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    paths.push_back({ "现金银行 转账 保存后审核", zzEntry, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).checkDj(l); },
        { kRowChanged, kGone, kGone, kAlreadyApproved } });
    paths.push_back({ "现金银行 转账 取消审核", zzEntry, true, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::CashJournal(session(), p).unapprove(l); },
        { kRowChanged, kGone, kGone, kTakenBack } });
    // A department or type in use may still be renamed, as from a fresh window.
    paths.push_back({ "部门管理 修改", dept, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Departments(session(), p).rename(l, "市场部"); },
        { kRowChanged, kRowGone, kRowGone, {} } });
    // The first text is empty, so run() expects the deletion to succeed there; the refusal for a
    // department in use comes from the expense added by the other PC.
    paths.push_back({ "部门管理 删除", dept, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::Departments(session(), p).remove(l); },
        // Renamed meanwhile and still unused: deleted, as a fresh window
        // would (its use is judged by code, which a rename leaves).
        { {}, kRowGone, kRowGone, "该部门已经在使用，不能删除！" } });
    // The new name 差旅 still begins with the two characters that the next round's clearing looks
    // for, so renamed types do not pile up.
    paths.push_back({ "类型设置 修改", type, false, false,
        [&](kav::Prompt& p, const kav::ShownRow& l) {
            return kav::ExpenseTypes(session(), p).save(kav::ExpenseTypes::Expense, l, "差旅", "出差");
        },
        { kRowChanged, kRowGone, kRowGone, {} } });
    // Unlike a department, a type renamed meanwhile is not deleted: the window is told that the
    // row changed.
    paths.push_back({ "类型 删除", type, false, true,
        [&](kav::Prompt& p, const kav::ShownRow& l) { return kav::ExpenseTypes(session(), p).remove(l); },
        { kRowChanged, kRowGone, kRowGone, "该项目类型已发生业务，不能删除！" } });
    // One connection plays the other PC for the whole list, so its session carries over from round
    // to round, while the records and the window's prompt are new each time.
    auto other = otherCopy(set.dir(), session());
    for (const Path& path : paths)
        run(path, *other);
}

} // namespace kavtest
