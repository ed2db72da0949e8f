#include "interrupting_prompt.h"
#include "receipt_fixture.h"

#include "core/number_text.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_payment.h"
#include "purchase/cgth.h"
#include "purchase/jthcx.h"

#include <functional>

using kav::ApproveResult;
using kav::DocumentService;
using kav::TradeDocQuery;
using kav::TradeQueryFilter;

namespace kavtest {
namespace {

// The query of approved receipts and returns: supplier 100001, warehouse 100001.
class JthcxTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        returns_ = std::make_unique<DocumentService>(s(), kav::purchaseReturnKind());
        query_ = std::make_unique<TradeDocQuery>(s(), kav::purchaseQueryKind());
    }

    // An approved receipt of `qty` A at `price` with `paid` paid (the rest owed).
    QString receive(double qty, double price, double paid)
    {
        const QString n = addLine(service().newNumber(today), "A", qty, price);
        const QString saved = save(input(n, paid, 1));
        EXPECT_EQ(service().approve(prompt, saved), ApproveResult::Posted);
        return saved;
    }

    // An approved return of `qty` A at `price`.
    QString giveBack(double qty, double price)
    {
        const QString n = addLine(returns_->newNumber(today), "A", qty, price, returns_.get());
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const auto r = returns_->save(prompt, input(n, 0));
        EXPECT_TRUE(r.saved) << prompt.last().toStdString();
        EXPECT_EQ(returns_->approve(prompt, r.djh), ApproveResult::Posted);
        return r.djh;
    }

    TradeQueryFilter period(const QString& kind = {}) const
    {
        TradeQueryFilter f;
        f.from = today;
        f.to = today;
        f.kind = kind;
        return f;
    }

    kav::Rows list(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }
    QStringList numbers(const kav::SqlQuery& q, const char* col = "djh")
    {
        const kav::Rows r = list(q);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, QLatin1String(col));
        return out;
    }

    std::unique_ptr<DocumentService> returns_;
    std::unique_ptr<TradeDocQuery> query_;
};

// Receipts and returns are joined by a union, which lists a document that
// the joins repeat (a supplier code entered twice) once; one kind alone is
// no union and lists it as often as the joins give it.
TEST_F(JthcxTest, ReceiptsAndReturnsAreJoinedByAUnion)
{
    const QString receipt = receive(5, 20, 100);
    const QString back = giveBack(1, 20);
    db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_tele) "
             "select ghs_sn,ghs_name,ghs_jm,ghs_tele from qmv_ghsxx where ghs_sn='100001'");
    QStringList both = numbers(query_->documents(period()));
    both.sort();
    QStringList expected { receipt, back };
    expected.sort();
    EXPECT_EQ(both, expected);
    EXPECT_EQ(numbers(query_->documents(period("cj"))), (QStringList { receipt, receipt }));
}

TEST_F(JthcxTest, PayingTheOpenAmountOfAReceiptTakesItOutOfTheUnpaidView)
{
    const QString receipt = receive(50, 20, 600);
    ASSERT_EQ(numbers(query_->documents(period("qk"))), QStringList { receipt });
    const kav::Rows r = list(query_->documents(period("qk")));
    EXPECT_EQ(r.text(0, "wfje"), "400");
    EXPECT_EQ(query_->paymentRefusal(
                  receipt, r.number(0, "yfje"), r.number(0, "sfje"), r.number(0, "yhje"), r.number(0, "hkje")),
        "");

    kav::DocPayment pay(s(), prompt, receipt);
    ASSERT_TRUE(pay.found());
    EXPECT_DOUBLE_EQ(pay.document().open(), 400);
    const kav::DocPayment::Result paid = pay.save({ 400, "100001", "现金", today, "" });
    ASSERT_TRUE(paid.saved) << prompt.last().toStdString();
    EXPECT_EQ(text("select count(*) from qmv_ysyfk_dj where gl_djh2=?", { receipt }), "1");
    EXPECT_EQ(number("select j_sfje+j_hkje from qmv_jhd where gl_djh=?", { receipt }), 1000);

    EXPECT_TRUE(numbers(query_->documents(period("qk"))).isEmpty());
    const kav::Rows all = list(query_->documents(period()));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.text(0, "wfje"), "0");
    EXPECT_EQ(all.text(0, "hkje"), "400");
    EXPECT_EQ(query_->paymentRefusal(
                  receipt, all.number(0, "yfje"), all.number(0, "sfje"), all.number(0, "yhje"), all.number(0, "hkje")),
        "该单据不需要付款！");
}

// A payment dialog stays open while the operator types: it writes against
// the document as it stands when the payment is written, not as it read it.
TEST_F(JthcxTest, APaymentWritesAgainstTheDocumentAsItStandsThen)
{
    const QString receipt = receive(50, 20, 0);
    // Two PCs pay the same receipt, each from a dialog opened before the
    // other's payment: both remark lines and both amounts stay.
    kav::DocPayment first(s(), prompt, receipt);
    kav::DocPayment second(s(), prompt, receipt);
    ASSERT_TRUE(first.save({ 100, "100001", "现金", today, "甲" }).saved) << prompt.last().toStdString();
    ASSERT_TRUE(second.save({ 200, "100001", "现金", today, "乙" }).saved) << prompt.last().toStdString();
    EXPECT_EQ(number("select j_hkje from qmv_jhd where gl_djh=?", { receipt }), 300);
    const QString note = text("select j_note from qmv_jhd where gl_djh=?", { receipt });
    EXPECT_TRUE(note.contains("金额:100") && note.contains("金额:200")) << note.toStdString();

    // The receipt went while the dialog was open (a restore on another PC):
    // nothing is written, and the operator is told.
    kav::DocPayment late(s(), prompt, receipt);
    ASSERT_TRUE(late.found());
    db().exec("delete from qmv_jhd where gl_djh=?", { receipt });
    const QString before = text("select count(*) from qmv_ysyfk_dj");
    EXPECT_FALSE(late.save({ 300, "100001", "现金", today, "" }).saved);
    EXPECT_EQ(prompt.last(), kav::DocPayment::kDocumentGone.arg(receipt, QStringLiteral("付款")));
    EXPECT_EQ(text("select count(*) from qmv_ysyfk_dj"), before);
}

// The open amount is taken at the amount decimals before it is proposed.
TEST_F(JthcxTest, TheOpenAmountIsProposedAtTheAmountDecimals)
{
    const QString receipt = receive(1, 100.3, 100.1);
    kav::DocPayment pay(s(), prompt, receipt);
    ASSERT_TRUE(pay.found());
    EXPECT_EQ(kav::numberText(pay.document().open()), "0.2");
}

TEST_F(JthcxTest, ReturnsOweNothingAndArePaidOnlyWhenMoneyIsDue)
{
    receive(10, 12, 0);
    const QString back = giveBack(2, 12);
    // A return of 24 with nothing refunded yet: the supplier owes money back.
    EXPECT_EQ(query_->paymentRefusal(back, -24, 0, 0, 0), "");
    EXPECT_EQ(query_->paymentRefusal(back, -24, -24, 0, 0), "该单据不需要付款！");
    // Returns never show among the documents that owe.
    EXPECT_FALSE(numbers(query_->documents(period("qk"))).contains(back));
}

TEST_F(JthcxTest, TheDocumentListUnitesReceiptsAndReturnsByKindAndOrder)
{
    const QString r1 = receive(10, 12, 120);
    const QString r2 = receive(5, 12, 0);
    const QString back = giveBack(2, 12);
    db().exec("update qmv_jhd set j_jhrq=?", { today + " 10:00" });
    db().exec("update qmv_thd set th_thrq=?", { today + " 10:00" });

    // Same date: receipts before returns, newest number first.
    EXPECT_EQ(numbers(query_->documents(period())), (QStringList { r2, r1, back }));
    TradeQueryFilter asc = period();
    asc.ascending = true;
    EXPECT_EQ(numbers(query_->documents(asc)), (QStringList { r1, r2, back }));
    EXPECT_EQ(numbers(query_->documents(period("cj"))), (QStringList { r2, r1 }));
    EXPECT_EQ(numbers(query_->documents(period("ct"))), QStringList { back });
    EXPECT_EQ(numbers(query_->documents(period("qk"))), QStringList { r2 });
    const kav::Rows rows = list(query_->documents(period("ct")));
    EXPECT_EQ(rows.text(0, "gtype"), "采购退货");
    EXPECT_EQ(rows.text(0, "yfje"), "-24");

    // The search text: number, supplier; quotes and percent signs are cleaned.
    TradeQueryFilter f = period();
    f.key = back;
    EXPECT_EQ(numbers(query_->documents(f)), QStringList { back });
    f.key = "x' or '1'='1";
    EXPECT_TRUE(numbers(query_->documents(f)).isEmpty());
    // The end date includes the whole day; a period before today lists nothing.
    f = period();
    f.from = f.to = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    EXPECT_TRUE(numbers(query_->documents(f)).isEmpty());

    // Lines, summary and detail of the same period.
    EXPECT_EQ(list(query_->lines(r1)).text(0, "gl_sl"), "10");
    const kav::Rows sum = list(query_->summary(period()));
    ASSERT_EQ(sum.size(), 1);
    EXPECT_EQ(sum.text(0, "sl"), "13"); // 10 + 5 - 2
    EXPECT_EQ(numbers(query_->detail(period("ct")), "gl_djh"), QStringList { back });
    EXPECT_EQ(numbers(query_->goodsRows("A", period("cj")), "gl_djh"), (QStringList { r2, r1 }));
    // Documents that owe: in the summary only their rows.
    EXPECT_EQ(list(query_->summary(period("qk"))).text(0, "sl"), "5");
}

// A control character typed or pasted into the search box is no part of the
// search: a NUL does not cut the text short (where the engine reads the
// pattern, the number followed by a NUL and more would find the number), a
// tab inside the number still finds it. The same in the three views.
TEST_F(JthcxTest, ControlCharactersInTheSearchTextAreDropped)
{
    const QString r1 = receive(10, 12, 0);
    const QString nul = r1 + QChar(u'\0') + QStringLiteral("ZZ");
    const QString tab = r1.left(3) + QChar(u'\t') + r1.mid(3) + QChar(u'\x7f');
    const struct {
        const char* view;
        std::function<kav::SqlQuery(const TradeQueryFilter&)> query;
        const char* number;
    } views[] = {
        { "documents", [&](const TradeQueryFilter& f) { return query_->documents(f); }, "djh" },
        { "summary", [&](const TradeQueryFilter& f) { return query_->summary(f); }, "g_sn" },
        { "detail", [&](const TradeQueryFilter& f) { return query_->detail(f); }, "gl_djh" },
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        TradeQueryFilter f = period();
        f.key = nul;
        EXPECT_TRUE(numbers(v.query(f), v.number).isEmpty());
        f.key = tab;
        EXPECT_EQ(numbers(v.query(f), v.number).size(), 1);
    }
}

// The lines of a listed document are its ledger rows, whether or not their
// goods are still in the goods list.
TEST_F(JthcxTest, TheLinesOfADocumentKeepGoodsRemovedSince)
{
    const QString r = receive(10, 12, 120);
    db().exec("delete from qmv_goods where g_sn='A'");
    const kav::Rows rows = list(query_->lines(r));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "g_sn"), "A");
    EXPECT_EQ(rows.text(0, "gl_sl"), "10");
}

TEST_F(JthcxTest, AdvancedSearchFiltersAndWarehouseBinding)
{
    const QString r1 = receive(10, 12, 0);
    TradeQueryFilter f = period();
    f.operatorName = "someone else";
    EXPECT_TRUE(numbers(query_->documents(f)).isEmpty());
    f = period();
    f.warehouse = "100001";
    f.operatorName = "admin";
    EXPECT_EQ(numbers(query_->documents(f)), QStringList { r1 });
    // A category narrows the goods views, not the documents.
    f.category = "99";
    EXPECT_EQ(numbers(query_->documents(f)), QStringList { r1 });
    EXPECT_TRUE(numbers(query_->summary(f), "g_sn").isEmpty());
    EXPECT_TRUE(numbers(query_->detail(f), "gl_djh").isEmpty());

    // An operator bound to warehouses sees only those that list him.
    setting("cs_cgyh", "1");
    s().login.r_sn = "100002";
    s().login.a_sn = "100009";
    EXPECT_TRUE(numbers(query_->documents(period())).isEmpty());
    EXPECT_TRUE(numbers(query_->summary(period()), "g_sn").isEmpty());
    db().exec("update qmv_ckxx set ck_asn='100009' where ck_sn='100001'");
    EXPECT_EQ(numbers(query_->documents(period())), QStringList { r1 });
    EXPECT_EQ(numbers(query_->detail(period()), "gl_djh"), QStringList { r1 });
}

TEST_F(JthcxTest, AWholeReceiptReturnFromTheQueryIsRefusedTheSecondTime)
{
    const QString receipt = receive(3, 12, 0);
    const QString back = giveBack(1, 12);
    EXPECT_FALSE(query_->takeForReturn(prompt, back));
    EXPECT_EQ(prompt.last(), kav::cgth::onlyReceiptsText(back));

    prompt.clear();
    ASSERT_TRUE(query_->takeForReturn(prompt, receipt));
    EXPECT_TRUE(prompt.log.empty());
    // The return window builds it through the same service and saves it.
    const QString n = kav::cgth::copyReceipt(s(), receipt, today);
    kav::DocHeaderInput in = input(n, 0);
    in.extra.insert(kav::cgth_keys::zdth, receipt);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    ASSERT_TRUE(returns_->save(prompt, in).saved) << prompt.last().toStdString();
    EXPECT_EQ(text("select j_th from qmv_jhd where gl_djh=?", { receipt }), "1");

    prompt.clear();
    EXPECT_FALSE(query_->takeForReturn(prompt, receipt));
    EXPECT_EQ(prompt.last(), "该单据已经进行过整单退货，不能重复退货！");
    // The document list marks it (the type cell turns red).
    const kav::Rows r = list(query_->documents(period("cj")));
    EXPECT_EQ(r.text(0, "j_th"), "1");
}

// A whole receipt return whose receipt another PC took back (or took back and
// deleted) after the query window offered it: 整单退货 is told so and the
// list is read again; a return already built from it is refused at its save.
// Saved, it would take back stock movements that are no longer there and
// mark a pending receipt as returned.
TEST_F(JthcxTest, AWholeReturnOfAReceiptTakenBackElsewhereIsRefused)
{
    for (const bool deleted : { false, true }) {
        SCOPED_TRACE(deleted ? "deleted" : "un-approved");
        const QString receipt = receive(3, 12, 0);
        auto other = otherCopy(prog.dir(), s());
        const auto takeBack = [&] {
            kav::ScriptedPrompt quiet;
            kav::UnapproveOptions batch;
            batch.batch = true;
            ASSERT_EQ(kav::unCheckCgjh(*other, quiet, receipt, batch), kav::UnapproveResult::Done);
            if (deleted) {
                other->db().exec("delete from qmv_jhsp where gl_djh=?", { receipt });
                other->db().exec("delete from qmv_jhd where gl_djh=?", { receipt });
            }
        };
        const QString& told = deleted ? DocumentService::kDocGone : DocumentService::kNoLongerApproved;

        // Offered by the list, taken back before 整单退货 is pressed.
        ASSERT_TRUE(query_->takeForReturn(prompt, receipt));
        const QString n = kav::cgth::copyReceipt(s(), receipt, today);
        takeBack();
        prompt.clear();
        EXPECT_FALSE(query_->takeForReturn(prompt, receipt));
        EXPECT_EQ(prompt.last(), told);

        // The return built from it is saved afterwards.
        kav::DocHeaderInput in = input(n, 0);
        in.extra.insert(kav::cgth_keys::zdth, receipt);
        const int headers = text("select count(*) from qmv_thd").toInt();
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_FALSE(returns_->save(prompt, in).saved);
        EXPECT_EQ(prompt.last(), told);
        EXPECT_EQ(text("select count(*) from qmv_thd").toInt(), headers);
        EXPECT_EQ(text("select count(*) from qmv_jhd where gl_djh=? and j_th=1", { receipt }), "0");
        returns_->discardDraft(n);
    }
}

TEST_F(JthcxTest, APendingReceiptIsNotReturnedWhole)
{
    const QString n = addLine(service().newNumber(today), "A", 2, 12);
    const QString pending = save(input(n, 0, 1));
    EXPECT_FALSE(query_->takeForReturn(prompt, pending));
    EXPECT_FALSE(kav::cgth::readReceipt(s(), pending));
}

TEST_F(JthcxTest, CancelAllCountsWhatWasUnapproved)
{
    const QString r1 = receive(10, 12, 0);
    const QString back = giveBack(2, 12);
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const DocumentService::Batch b = query_->unapproveAll(prompt, { back, r1, QStringLiteral("CJ00000000000") });
    EXPECT_EQ(b.listed, 3);
    EXPECT_EQ(b.done, 2);
    EXPECT_EQ(prompt.last(), DocumentService::unapproveAllReport({ 3, 2 }));
    EXPECT_TRUE(numbers(query_->documents(period())).isEmpty());
}

} // namespace
} // namespace kavtest
