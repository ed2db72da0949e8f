// The line editor as the returns, the purchase receipt and the purchase order
// use it: what each kind keeps of serial numbers, totals and retail prices.
#include "sales_return_fixture.h"

#include "core/number_text.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"

namespace kavtest {
namespace {

class LineEditorKindsTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        // The carton's purchase prices, whichever one the purchase price setting reads.
        db().exec("update qmv_goodsdw set g_jj=230,g_pjjj=230,g_scjj=230 where g_sn='A' and dw_name='箱'");
    }

    struct Kind {
        const char* name;
        const kav::DocKind& kind;
        QString party;
        bool isReturn; // no total box: the total follows the rounded price with tax
    };
    std::vector<Kind> kinds()
    {
        return { { "sales return", kav::salesReturnKind(), Customer, true },
            { "purchase return", kav::purchaseReturnKind(), "100001", true },
            { "purchase receipt", kav::purchaseReceiptKind(), "100001", false },
            { "purchase order", kav::purchaseOrderKind(), "100001", false } };
    }
    kav::LineEditor fresh(const Kind& k)
    {
        return kav::LineEditor(s(), k.kind, { kav::LineEditMode::New, "A", 0, "", today, W, k.party });
    }
    // The stored line's columns of the kind, joined by "/".
    QString stored(const Kind& k, const QString& djh, const QStringList& cols)
    {
        return row(QStringLiteral("select %1 from %2 where gl_djh=? order by id desc limit 1")
                       .arg(cols.join(','), k.kind.lineTable),
            { djh });
    }
};

TEST_F(LineEditorKindsTest, SerialNumbersSetTheQuantityOfReturnsAndRaiseTheOthers)
{
    // Five serial numbers, then a quantity typed: a return takes back one
    // unit per serial number; a receipt and an order keep at least as many
    // units as serials.
    const struct {
        double typed;
        double ofReturn, ofOthers;
    } cases[] = { { 7, 5, 7 }, { 2, 5, 5 } };
    for (const Kind& k : kinds())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " typed " + std::to_string(c.typed));
            kav::LineEditor e = fresh(k);
            e.serialsChanged("S1\nS2\nS3\nS4\nS5");
            e.priceChanged(10);
            e.quantityChanged(c.typed);
            ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
            const double q = k.isReturn ? c.ofReturn : c.ofOthers;
            const kav::DocLineColumns& l = k.kind.line;
            EXPECT_EQ(stored(k, e.djh(), { l.qty, l.baseQty, l.total }), QStringLiteral("%1/%1/%2").arg(q).arg(q * 10));
        }
}

TEST_F(LineEditorKindsTest, ReturnTotalsFollowTheRoundedPriceWithTax)
{
    // Prices to whole units: a price with tax typed or made by a unit change
    // is stored rounded, and a return's total is that price times quantity.
    s().settings.amountDecimals = 0;
    const struct {
        const char* what;
        void (*edit)(kav::LineEditor&);
        const char* taxPrice;
        const char* returnTotal;
    } cases[] = {
        { "tax price typed", [](kav::LineEditor& e) { e.taxPriceTyped(1130.5); }, "1131", "2262" },
        { "unit changed", [](kav::LineEditor& e) { e.unitChanged("箱"); }, "260", "520" },
    };
    for (const Kind& k : kinds())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.what);
            kav::LineEditor e = fresh(k);
            e.taxChanged(13);
            e.quantityChanged(2);
            c.edit(e);
            const double shown = e.figures().total;
            ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
            const kav::DocLineColumns& l = k.kind.line;
            EXPECT_EQ(stored(k, e.djh(), { l.taxPrice }), c.taxPrice);
            // Without a total box the total is the stored price's; with one it is what the box showed.
            EXPECT_EQ(k.kind.totalBox, !k.isReturn);
            EXPECT_EQ(stored(k, e.djh(), { l.total }), k.isReturn ? QString(c.returnTotal) : kav::numberText(shown));
        }
}

TEST_F(LineEditorKindsTest, ReturnTotalsRoundToTheTotalDecimals)
{
    setting("cs_zjews", "1");
    setting("cs_jews", "0");
    for (const Kind& k : kinds()) {
        if (!k.isReturn)
            continue;
        SCOPED_TRACE(k.name);
        kav::LineEditor e = fresh(k);
        e.priceChanged(50);
        e.taxChanged(13);
        e.quantityChanged(1.5); // 56.5 x 1.5 = 84.75
        ASSERT_TRUE(e.confirm(prompt));
        const kav::DocLineColumns& l = k.kind.line;
        EXPECT_EQ(stored(k, e.djh(), { l.total, l.amount, l.taxAmount }), "85/75/10");
    }
}

TEST_F(LineEditorKindsTest, AReturnLineKeepsItsRetailPrice)
{
    const std::vector<Kind> all = kinds();
    const Kind& k = all.front();
    // A fresh line keeps the retail price it opened with when another unit
    // is chosen.
    kav::LineEditor e = fresh(k);
    const double opened = e.figures().salePrice;
    e.unitChanged("箱");
    EXPECT_DOUBLE_EQ(e.figures().salePrice, opened);
    e.priceChanged(230);
    ASSERT_TRUE(e.confirm(prompt));
    const QString n = e.djh();
    EXPECT_EQ(stored(k, n, { "th_lsj", "g_zhxs" }), kav::numberText(opened) + "/12");
    EXPECT_NE(kav::numberText(opened), "280"); // the carton's own retail price
    // A line copied from a sales bill keeps the bill's retail price when edited.
    const qint64 line = number("select id from qmv_xsthsp where gl_djh=?", { n });
    db().exec("update qmv_xsthsp set th_lsj=266 where id=?", { line });
    kav::LineEditor edit(s(), k.kind, { kav::LineEditMode::Draft, "A", line, n, today, W, Customer });
    EXPECT_DOUBLE_EQ(edit.figures().salePrice, 266);
    edit.quantityChanged(3);
    ASSERT_TRUE(edit.confirm(prompt));
    EXPECT_EQ(stored(k, n, { "th_sl", "th_lsj" }), "3/266");
    // One typed into its box is what the line keeps.
    kav::LineEditor typed(s(), k.kind, { kav::LineEditMode::Draft, "A", line, n, today, W, Customer });
    typed.salePriceChanged(270);
    ASSERT_TRUE(typed.confirm(prompt));
    EXPECT_EQ(stored(k, n, { "th_lsj" }), "270");
}

TEST_F(LineEditorKindsTest, AReturnLineCostIsNotRoundedAgain)
{
    // A box of 2.5 pieces at a cost of 10.01 a piece costs 25.025, not the
    // amount decimals' 25.03: entered in the editor and scanned.
    receive("A", 30, 10.01);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('A','盒','6900025',2.5,50,60)");
    const Kind k = kinds().front();
    kav::LineEditor e = fresh(k);
    e.unitChanged("盒");
    e.quantityChanged(2);
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    const QString n = e.djh();
    EXPECT_EQ(stored(k, n, { "th_cbj", "th_zcb", "g_zhxs" }), "25.025/50.05/2.5");
    const auto r = service().scanBarcode(prompt, n, today, "6900025", W, {});
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select th_cbj,th_zcb from qmv_xsthsp where id=?", { r.lineId }), "25.025/25.025");
}

TEST_F(LineEditorKindsTest, AReceiptTotalsOnTheExactPriceWithTaxAfterAUnitOrATotal)
{
    // A carton at 10.01 and 13 %: 11.3113 with tax as it comes out, 11.31 rounded.
    // A receipt totals on the former after a unit change or a typed total
    // until a price is typed; an order always does; the returns never do.
    setting("cs_jhzk", "0");
    db().exec("update qmv_goodsdw set g_jj=10.01,g_pjjj=10.01,g_scjj=10.01,g_sj=10.01 where g_sn='A' and dw_name='箱'");
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const bool order = &k.kind == &kav::purchaseOrderKind();
        const bool exact = order || &k.kind == &kav::purchaseReceiptKind();
        kav::LineEditor e = fresh(k);
        e.taxChanged(13);
        e.unitChanged("箱");
        e.quantityChanged(5);
        EXPECT_NEAR(e.figures().total, exact ? 56.5565 : 56.55, 1e-9);
        // A price typed again: a receipt keeps the price with tax and the
        // total; the returns round the price with its tax as usual.
        e.priceChanged(10.01);
        EXPECT_NEAR(e.figures().total, exact ? 56.5565 : 56.55, 1e-9);
        // A typed total makes the price: 100 / 3 / 1.13 with tax 33.3333...
        e.quantityChanged(3);
        e.totalTyped(100);
        e.quantityChanged(4);
        EXPECT_NEAR(e.figures().total, exact ? 400.0 / 3 : 133.32, 1e-9);
        // Stored: the price with tax rounded, the total as the box made it.
        e.unitChanged("箱");
        e.quantityChanged(5);
        ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        const kav::DocLineColumns& l = k.kind.line;
        EXPECT_EQ(stored(k, e.djh(), { l.taxPrice, l.total }), exact ? "11.31/56.5565" : "11.31/56.55");
    }
}

// A line note typed with blanks at either end: the purchase order keeps
// them, the others store the note trimmed.
TEST_F(LineEditorKindsTest, ThePurchaseOrderKeepsTheNoteAsTyped)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const bool order = &k.kind == &kav::purchaseOrderKind();
        kav::LineEditor e = fresh(k);
        e.priceChanged(10);
        e.noteChanged(QStringLiteral("  急用 "));
        ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        EXPECT_EQ(stored(k, e.djh(), { k.kind.line.note }), order ? QStringLiteral("  急用 ") : QStringLiteral("急用"));
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

class LineEditorQtyTest : public LineEditorKindsTest {
};

TEST_F(LineEditorQtyTest, TheLastPurchasePriceShowsAsAPlainNumber)
{
    db().exec("update qmv_goods set g_scjj=5 where g_sn='A'");
    const struct {
        const kav::DocKind& kind;
    } cases[] = { { kav::purchaseReceiptKind() }, { kav::purchaseOrderKind() } };
    for (const auto& c : cases) {
        kav::LineEditor e(s(), c.kind, { kav::LineEditMode::New, "A", 0, "", today, W, "100001" });
        EXPECT_EQ(e.goods().lastPrice, s().settings.cs_hbfh() + QStringLiteral("5元"));
    }
}

TEST_F(LineEditorQtyTest, AnEmptyHistorySettingListsTheCustomersOwnLines)
{
    // Only "0" and "False" turn the customer's history off.
    const struct {
        const char* value;
        bool own;
    } cases[] = { { "", true }, { "1", true }, { "True", true }, { "0", false }, { "False", false } };
    const struct {
        const char* name;
        const kav::DocKind& kind;
    } kinds[] = { { "sales bill", kav::salesBillKind() }, { "gift", kav::salesGiftKind() },
        { "sales order", kav::salesOrderKind() } };
    for (const auto& k : kinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " '" + c.value + "'");
            setting("cs_activate", c.value);
            kav::LineEditor e(s(), k.kind, { kav::LineEditMode::New, "A", 0, "", today, W, Customer });
            const kav::SqlQuery q = e.historyQuery();
            EXPECT_EQ(q.sql.contains(QStringLiteral("kh_sn=?")), c.own);
            EXPECT_EQ(q.params.size(), c.own ? 2u : 1u);
        }
}

// The sales history lists the bills of customers and goods on file: a
// bill whose customer row was deleted, or every bill once the goods row is
// gone, is not listed.
TEST_F(LineEditorQtyTest, TheSalesHistoryListsCustomersAndGoodsOnFile)
{
    setting("cs_activate", "0");
    receive("A", 10, 5);
    sell({ { "A", 1, 9 } }, 9);
    const QString gone = sell({ { "A", 2, 9 } }, 18);
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values ('K9','九号',0,'1000','-1')");
    db().exec("update qmv_lsxsd set kh_sn='K9' where gl_djh=?", { gone });
    auto listed = [&] {
        kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, "", today, W, Customer });
        const kav::SqlQuery h = e.historyQuery();
        const kav::Rows r = db().rows(h.sql, h.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "ls_sl");
        return out.join(',');
    };
    EXPECT_EQ(listed(), "2,1");
    db().exec("delete from qmv_khxx where kh_sn='K9'");
    EXPECT_EQ(listed(), "1");
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, "", today, W, Customer });
    db().exec("delete from qmv_goods where g_sn='A'");
    const kav::SqlQuery h = e.historyQuery();
    EXPECT_EQ(db().rows(h.sql, h.params).size(), 0);
}

TEST_F(LineEditorQtyTest, APriceTypedAfterATotalLeavesAReceiptsTotal)
{
    // Quantity 2, tax 13 %, total 100 typed, then price 40 typed: a receipt
    // keeps the price with tax and the total; an order recomputes them.
    setting("cs_jhzk", "0");
    const struct {
        const char* name;
        const kav::DocKind& kind;
        const char* stored; // price/price with tax/amount/tax amount/total
    } cases[] = { { "purchase receipt", kav::purchaseReceiptKind(), "40/50/80/20/100" },
        { "purchase order", kav::purchaseOrderKind(), "40/45.2/80/10.4/90.4" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kav::LineEditor e(s(), c.kind, { kav::LineEditMode::New, "A", 0, "", today, W, "100001" });
        e.taxChanged(13);
        e.quantityChanged(2);
        e.totalTyped(100);
        e.priceChanged(40);
        ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        const kav::DocLineColumns& l = c.kind.line;
        EXPECT_EQ(row(QStringLiteral("select %1 from %2 where gl_djh=? order by id desc limit 1")
                          .arg(QStringList { l.price, l.taxPrice, l.amount, l.taxAmount, l.total }.join(','),
                              c.kind.lineTable),
                      { e.djh() }),
            QString::fromUtf8(c.stored));
    }
}

} // namespace
} // namespace kavtest
