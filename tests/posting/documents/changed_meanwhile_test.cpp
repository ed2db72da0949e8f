// Another PC approves, un-approves or deletes a document after a window read
// it: the window's write into that document (header and date change, payment,
// un-approval) re-checks, inside its transaction, that the document is still
// in the state the window showed. Otherwise it is refused with the reason and
// writes nothing.
#include "approval_fixture.h"
#include "interrupting_prompt.h"

#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/date_change.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_header_change.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/trade_kinds.h"

#include <functional>

using namespace kav;

namespace kavtest {
namespace {

const QString& kChange = DocumentService::kApprovedNoChange;
const QString& kGone = DocumentService::kDocGone;
const QString& kTakenBack = DocumentService::kNoLongerApproved;

// What the other PC does to the document.
enum class Act { Approve, Unapprove, Delete };

const char* nameOf(Act a)
{
    return a == Act::Approve ? "approved" : a == Act::Unapprove ? "un-approved" : "deleted";
}

class ChangedMeanwhileTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-03-01 09:00");
    }

    // A pending document of `kind`: A 2 at 9.
    QString pending(const QString& kind)
    {
        if (kind == "DB")
            return stockDoc(kind, "2025-03-02 09:00", {},
                { { { "g_sn", "A" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 5 }, { "db_zje", 10 } } });
        if (kind == "BS")
            return stockDoc(kind, "2025-03-02 09:00", {},
                { { { "g_sn", "A" }, { "bs_sl", 2 }, { "bs_dj", 5 }, { "bs_zje", 10 }, { "bs_note", "" } } });
        return tradeDoc(kind, "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 18);
    }
    static ApproveResult approve(Session& on, const QString& n)
    {
        ScriptedPrompt quiet;
        const QString kind = n.left(2);
        if (kind == "CJ")
            return checkCgjh(on, quiet, n);
        if (kind == "CT")
            return checkCgth(on, quiet, n);
        if (kind == "XS")
            return checkSpxs(on, quiet, n);
        if (kind == "XT")
            return checkXsth(on, quiet, n);
        return approveStockDocument(on, quiet, kind, n);
    }
    QString approved(const QString& kind)
    {
        const QString n = pending(kind);
        EXPECT_EQ(approve(s(), n), ApproveResult::Posted);
        return n;
    }
    // Another copy of the program on this account set does `act` to `n`.
    void elsewhere(Act act, const QString& n)
    {
        auto other = otherCopy(prog.dir(), s());
        ScriptedPrompt quiet;
        UnapproveOptions batch;
        batch.batch = true;
        switch (act) {
        case Act::Approve:
            ASSERT_EQ(approve(*other, n), ApproveResult::Posted);
            break;
        case Act::Unapprove:
            ASSERT_EQ(unCheckByNumber(*other, quiet, n, batch), UnapproveResult::Done);
            break;
        case Act::Delete: {
            // An approved document is taken back before it can go.
            unCheckByNumber(*other, quiet, n, batch);
            const PostingKind* k = postingKindOfNumber(n);
            ASSERT_TRUE(k);
            other->db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k->lineTable), { n });
            other->db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k->headerTable), { n });
            break;
        }
        }
    }
    int logRows() { return text("select count(*) from qmv_log").toInt(); }
};

// 取消审核 of the query windows: another PC took the document back (or took
// it back and deleted it) while the question was open. It used to end
// without a word; it is told now, and nothing is written.
TEST_F(ChangedMeanwhileTest, AnUnapprovalAnotherPcMadeFirstIsTold)
{
    for (const char* kind : { "CJ", "CT", "XS", "XT", "DB", "BS" }) {
        for (Act act : { Act::Unapprove, Act::Delete }) {
            SCOPED_TRACE(std::string(kind) + " " + nameOf(act));
            const QString n = approved(kind);
            InterruptingPrompt p;
            Snapshot before;
            int logs = 0;
            p.meanwhile = [&] {
                elsewhere(act, n);
                before = snapshot();
                logs = logRows();
            };
            EXPECT_EQ(unCheckByNumber(s(), p, n), UnapproveResult::NotApproved);
            EXPECT_EQ(p.last(), act == Act::Delete ? kGone : kTakenBack);
            EXPECT_EQ(difference(before, snapshot()), "");
            EXPECT_EQ(logRows(), logs);
        }
    }
}

// 修改 of the pending tab ("更改日期") and of the query window: another PC
// approved, un-approved or deleted the document after the dialog read it.
// Renamed, an approved document would part from its posting; reposted, one
// taken back would be posted twice; a deleted one would leave lines of
// nobody. Every case is refused with its reason and writes nothing.
TEST_F(ChangedMeanwhileTest, AHeaderChangeOfADocumentChangedElsewhereIsRefused)
{
    struct Case {
        const char* kind;
        bool approvedShown;
        Act act;
        const QString& told;
    };
    const Case cases[] = {
        { "CJ", false, Act::Approve, kChange },
        { "CT", false, Act::Delete, kGone },
        { "XS", false, Act::Approve, kChange },
        { "XT", false, Act::Delete, kGone },
        { "CJ", true, Act::Unapprove, kTakenBack },
        { "CT", true, Act::Delete, kGone },
        { "XS", true, Act::Unapprove, kTakenBack },
        { "XT", true, Act::Unapprove, kTakenBack },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.approvedShown ? " approved, " : " pending, ") + nameOf(c.act));
        const QString n = c.approvedShown ? approved(c.kind) : pending(c.kind);
        prompt.clear();
        TradeHeaderChange change(s(), prompt, n, c.approvedShown);
        ASSERT_TRUE(change.found());
        ASSERT_TRUE(change.dateStep().dateChanged("2025-03-05", "2025-03-10"));
        TradeHeaderChange::Input in = change.unchanged();
        in.note = "改了";
        elsewhere(c.act, n);
        const Snapshot before = snapshot();
        const int logs = logRows();
        const TradeHeaderChange::Result r = change.save(in);
        EXPECT_TRUE(r.number.isEmpty());
        EXPECT_TRUE(r.close);
        EXPECT_EQ(prompt.last(), c.told);
        EXPECT_EQ(difference(before, snapshot()), "");
        EXPECT_EQ(logRows(), logs);
    }
}

// "更改日期" of the stock documents' pending tabs: the date and number
// change of a document another PC approved meanwhile is refused as before;
// one it deleted is now told so (it was called approved).
TEST_F(ChangedMeanwhileTest, AStockDateChangeOfADocumentChangedElsewhereIsRefused)
{
    for (Act act : { Act::Approve, Act::Delete }) {
        SCOPED_TRACE(nameOf(act));
        const QString ly = stockDoc("LY", "2025-03-02 09:00", { { "de_sn", "100001" }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 }, { "ly_flag", 1 } } });
        prompt.clear();
        ModiDateLy dialog(s(), prompt, ly);
        ASSERT_TRUE(dialog.found());
        ASSERT_TRUE(dialog.dateStep().dateChanged("2025-03-05", "2025-03-10"));
        elsewhere(act, ly);
        const Snapshot lyBefore = snapshot();
        const ModiDateLy::Result r = dialog.save(W1, "100001", "100001", "改期");
        EXPECT_TRUE(r.number.isEmpty());
        EXPECT_EQ(prompt.last(), act == Act::Delete ? kGone : kChange);
        EXPECT_EQ(difference(lyBefore, snapshot()), "");

        const QString db = pending("DB");
        elsewhere(act, db);
        const Snapshot dbBefore = snapshot();
        prompt.clear();
        EXPECT_TRUE(moveStockDocument(s(), db, db, "2025-03-05", "改期", &prompt).isEmpty());
        EXPECT_EQ(prompt.last(), act == Act::Delete ? kGone : kChange);
        EXPECT_EQ(difference(dbBefore, snapshot()), "");
    }
}

// "采购付款" / "销售收款" of one approved document: another PC took the
// document back after the dialog opened. The payment used to be registered
// and added to the pending document's later-paid total, which its next
// approval never sees (the un-approval that clears later payments has run):
// the party would count as paid for the document twice.
TEST_F(ChangedMeanwhileTest, APaymentForADocumentTakenBackElsewhereIsRefused)
{
    for (const char* kind : { "CJ", "CT", "XS", "XT" }) {
        for (Act act : { Act::Unapprove, Act::Delete }) {
            SCOPED_TRACE(std::string(kind) + " " + nameOf(act));
            const QString n = approved(kind);
            prompt.clear();
            DocPayment pay(s(), prompt, n);
            ASSERT_TRUE(pay.found());
            DocPayment::Input in;
            in.amount = QString(kind).endsWith('T') ? -4 : 4;
            in.handler = "100001";
            elsewhere(act, n);
            const Snapshot before = snapshot();
            const DocPayment::Result r = pay.save(in);
            EXPECT_FALSE(r.saved);
            EXPECT_TRUE(r.gone);
            const QString told = act == Act::Unapprove
                ? kTakenBack
                : DocPayment::kDocumentGone.arg(n, QString(kind).startsWith('X') ? "收款" : "付款");
            EXPECT_EQ(prompt.last(), told);
            EXPECT_EQ(difference(before, snapshot()), "");
        }
    }
}

// The same dialogs: another PC paid the document while this one was open.
// Paid in full, the document owes nothing, and the typed amount, which no
// dialog opened now could pay (its opener refuses a document that owes
// nothing), is refused; paid in part, the document still owes and the typed
// amount is paid on top.
TEST_F(ChangedMeanwhileTest, APaymentForADocumentSettledElsewhereIsRefused)
{
    for (const char* kind : { "CJ", "CT", "XS", "XT" }) {
        for (bool full : { true, false }) {
            SCOPED_TRACE(std::string(kind) + (full ? " settled" : " paid in part"));
            // Nothing paid at the counter: it owes 18.
            const QString n = tradeDoc(kind, "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 0);
            ASSERT_EQ(approve(s(), n), ApproveResult::Posted);
            const double sign = QString(kind).endsWith('T') ? -1 : 1;
            prompt.clear();
            DocPayment pay(s(), prompt, n);
            ASSERT_TRUE(pay.found());
            DocPayment::Input in;
            in.amount = 4 * sign;
            in.handler = "100001";
            {
                auto other = otherCopy(prog.dir(), s());
                ScriptedPrompt quiet;
                DocPayment first(*other, quiet, n);
                DocPayment::Input all;
                all.amount = full ? first.document().open() : sign;
                all.handler = "100001";
                ASSERT_TRUE(first.save(all).saved) << quiet.texts().join('|').toStdString();
            }
            const Snapshot before = snapshot();
            const DocPayment::Result r = pay.save(in);
            EXPECT_EQ(r.saved, !full);
            if (full) {
                EXPECT_EQ(prompt.last(), DocPayment::kSettledMeanwhile.arg(n, QString(kind).startsWith('X') ? "收款" : "付款"));
                EXPECT_EQ(difference(before, snapshot()), "");
            }
        }
    }
}

// Settled counts the discount, as the query's opener counts it: a document
// that owes 18 with 4 taken off is settled by 14. Another PC paid those 14
// while this dialog was open; the typed 4 would have been booked against a
// document its opener no longer offers (it used to be, the open amount
// without the discount being still 4).
TEST_F(ChangedMeanwhileTest, APaymentForADocumentSettledElsewhereWithItsDiscountIsRefused)
{
    for (const char* kind : { "CJ", "XS" }) {
        SCOPED_TRACE(kind);
        const QString discount = QString(kind) == "CJ" ? "j_yhje" : "ls_yhje";
        const QString n = tradeDoc(kind, "2025-03-02 09:00", { { "A", 9, 2, 1, -1, 5 } }, 0);
        ASSERT_EQ(approve(s(), n), ApproveResult::Posted);
        // The approval keeps a discount only for a document settled at the
        // counter; here it is the header's as stored.
        db().exec(QStringLiteral("update %1 set %2=4 where gl_djh=?").arg(trade::tradeKind(kind).header, discount), { n });
        prompt.clear();
        DocPayment pay(s(), prompt, n);
        ASSERT_TRUE(pay.found());
        DocPayment::Input in;
        in.amount = 4;
        in.handler = "100001";
        {
            auto other = otherCopy(prog.dir(), s());
            ScriptedPrompt quiet;
            DocPayment first(*other, quiet, n);
            DocPayment::Input rest;
            rest.amount = 14;
            rest.handler = "100001";
            ASSERT_TRUE(first.save(rest).saved) << quiet.texts().join('|').toStdString();
        }
        const Snapshot before = snapshot();
        const DocPayment::Result r = pay.save(in);
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.gone);
        EXPECT_EQ(prompt.last(), DocPayment::kSettledMeanwhile.arg(n, QString(kind).startsWith('X') ? "收款" : "付款"));
        EXPECT_EQ(difference(before, snapshot()), "");
    }
}

// The list showed the document, and another PC deleted it (or deleted it and
// saved another under its number) before the dialog opened: the dialog finds
// nothing to pay. Its save used to do nothing without a word and leave the
// blank dialog open; it tells the document gone and closes.
TEST_F(ChangedMeanwhileTest, APaymentDialogOpenedOnADocumentAlreadyGoneTellsIt)
{
    for (const char* kind : { "CJ", "CT", "XS", "XT" }) {
        SCOPED_TRACE(kind);
        const QString n = approved(kind);
        const qint64 id = num(QStringLiteral("select id from %1 where gl_djh=?")
                                  .arg(trade::tradeKind(kind).header), { n });
        elsewhere(Act::Delete, n);
        prompt.clear();
        DocPayment pay(s(), prompt, n, id);
        EXPECT_FALSE(pay.found());
        DocPayment::Input in;
        in.amount = QString(kind).endsWith('T') ? -4 : 4;
        in.handler = "100001";
        const Snapshot before = snapshot();
        const DocPayment::Result r = pay.save(in);
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.gone);
        EXPECT_EQ(prompt.last(), DocPayment::kDocumentGone.arg(n, QString(kind).startsWith('X') ? "收款" : "付款"));
        EXPECT_EQ(difference(before, snapshot()), "");
    }
}

} // namespace
} // namespace kavtest
