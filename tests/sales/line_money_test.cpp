#include "sales_return_fixture.h"

#include "core/rounding.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <cmath>
#include <random>

namespace kavtest {
namespace {

// The line kinds that share the line editor, the picker and the grids.
struct KindCase {
    const char* name;
    const kav::DocKind& (*kind)();
    bool order; // orders total on the price with tax as it comes out
};
const KindCase kKinds[] = {
    { "sales bill", &kav::salesBillKind, false },
    { "sales order", &kav::salesOrderKind, true },
    { "purchase receipt", &kav::purchaseReceiptKind, false },
    { "purchase order", &kav::purchaseOrderKind, true },
    { "purchase return", &kav::purchaseReturnKind, false },
    { "sales return", &kav::salesReturnKind, false },
};

// What a line's figures, money and cost are once the line editor, the picker
// or a grid has written them, on the kinds of documents that share them.
class LineMoneyTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        setting("cs_tax", "13");
        setting("cs_jhzk", "1");
        setting("cs_zdzk", "0");
        setting("cs_xgdj", "1");
        setting("cs_cs001", "0");
        // A unit whose price and cost come out with more decimals than the amounts keep.
        db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_jj,g_scjj,g_pjjj,g_lsj) values "
                  "('A','盒','6900025',2.5,10.01,10.01,10.01,10.01,30)");
    }

    kav::LineEditor editor(
        const kav::DocKind& k, kav::LineEditMode mode = kav::LineEditMode::New, qint64 id = 0, const QString& djh = {})
    {
        const QString n = djh.isEmpty() ? kav::DocumentService(s(), k).newNumber(today) : djh;
        return kav::LineEditor(s(), k, { mode, "A", id, n, today, W, QStringLiteral("100001") });
    }
    // A line's columns of the kind, joined by "/".
    QString lineOf(const kav::DocKind& k, const QString& djh, const QStringList& cols)
    {
        return row(QStringLiteral("select %1 from %2 where gl_djh=? order by id desc limit 1")
                       .arg(cols.join(','), k.lineTable),
            { djh });
    }
    double lineValue(const kav::DocKind& k, const QString& djh, const QString& col)
    {
        return lineOf(k, djh, { col }).toDouble();
    }
};

// A price typed after a total (which set the discount) makes the price with
// tax, the total and the tax of the line anew: qty 2, price 20, total 40
// typed (discount 40/45.2), then price 30 at 13 %: price with tax 33.9,
// total 60, tax (33.9-30) x 2 x discount. A purchase receipt keeps the price
// with tax (22.6) and the total (40) once a total was typed.
TEST_F(LineMoneyTest, APriceTypedAfterATotalCarriesTheLineAlong)
{
    for (const KindCase& c : kKinds) {
        const kav::DocKind& k = c.kind();
        const bool receipt = &k == &kav::purchaseReceiptKind();
        kav::LineEditor e = editor(k);
        e.priceChanged(20);
        e.quantityChanged(2);
        e.totalTyped(40);
        e.priceChanged(30);
        ASSERT_TRUE(e.confirm(prompt)) << c.name << ": " << prompt.last().toStdString();
        const QString n = e.djh();
        const double d = lineValue(k, n, k.line.discount);
        const double taxPrice = receipt ? 22.6 : 33.9;
        EXPECT_NEAR(d, 40 / 45.2, 1e-8) << c.name;
        EXPECT_DOUBLE_EQ(lineValue(k, n, k.line.taxPrice), taxPrice) << c.name;
        EXPECT_NEAR(lineValue(k, n, k.line.total), receipt ? 40 : 60, 1e-9) << c.name;
        EXPECT_NEAR(lineValue(k, n, k.line.taxAmount), (taxPrice - 30) * 2 * d, 1e-6) << c.name;
        EXPECT_NEAR(lineValue(k, n, k.line.amount), 30 * 2 * d, 1e-6) << c.name;
    }
}

// A typed price with tax gives the line a new price; the price after
// discount shown beside it follows: 33.9 at 13 % is 30, at 0.5 that is 15,
// not the 10 of the price before.
TEST_F(LineMoneyTest, ThePriceAfterDiscountFollowsATypedPriceWithTax)
{
    kav::LineEditor e = editor(kav::salesBillKind());
    e.priceChanged(20);
    e.discountChanged(0.5);
    e.taxChanged(13);
    ASSERT_DOUBLE_EQ(e.figures().discounted, 10);
    e.taxPriceTyped(33.9);
    EXPECT_NEAR(e.figures().price, 30, 1e-9);
    EXPECT_NEAR(e.figures().discounted, 15, 1e-9);
}

// A discount of 0 leaves the shown total as it was, but such a line is never
// stored: the bill refuses it at 确定 and the order before anything else.
TEST_F(LineMoneyTest, ALineWithADiscountOfZeroIsRefused)
{
    for (const kav::DocKind* k : { &kav::salesBillKind(), &kav::salesOrderKind() }) {
        kav::LineEditor e = editor(*k);
        e.priceChanged(20);
        e.quantityChanged(2);
        e.discountChanged(0);
        EXPECT_FALSE(e.confirm(prompt)) << k->code.toStdString();
        EXPECT_TRUE(prompt.said(kav::spxs::kBadDiscount)) << k->code.toStdString();
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k->lineTable), { e.djh() }), "0")
            << k->code.toStdString();
    }
}

// After a unit change the price with tax follows the unit's price: 10.01 at
// 13 % is 11.31 (11.3113 as it comes out). The kinds that total on the
// rounded price store 11.31 x 5 = 56.55; orders total on 11.3113 x 5 = 56.5565.
TEST_F(LineMoneyTest, AUnitChangeTotalsAsTheKindTotals)
{
    for (const KindCase& c : kKinds) {
        const kav::DocKind& k = c.kind();
        kav::LineEditor e = editor(k);
        e.unitChanged(QStringLiteral("盒"));
        e.quantityChanged(5);
        ASSERT_TRUE(e.confirm(prompt)) << c.name << ": " << prompt.last().toStdString();
        const QString n = e.djh();
        EXPECT_DOUBLE_EQ(lineValue(k, n, k.line.price), 10.01) << c.name;
        EXPECT_DOUBLE_EQ(lineValue(k, n, k.line.taxPrice), 11.31) << c.name;
        // The receipt, like the orders, totals on the price with tax the unit's
        // price makes; the bills and returns on that price rounded first.
        const bool exact = c.order || c.kind == &kav::purchaseReceiptKind;
        EXPECT_NEAR(lineValue(k, n, k.line.total), exact ? 56.5565 : 56.55, 1e-9) << c.name;
    }
}

// 1.11 at 13 % for 100 pieces: 1.25 x 100 = 125.00 where the total is built
// on the rounded price with tax, 1.2543 x 100 = 125.43 on an order.
TEST_F(LineMoneyTest, OrdersTotalOnThePriceWithTaxAsItComesOut)
{
    for (const KindCase& c : kKinds) {
        const kav::DocKind& k = c.kind();
        kav::LineEditor e = editor(k);
        e.priceChanged(1.11);
        e.quantityChanged(100);
        EXPECT_NEAR(e.figures().total, c.order ? 125.43 : 125, 1e-9) << c.name;
        ASSERT_TRUE(e.confirm(prompt)) << c.name << ": " << prompt.last().toStdString();
        EXPECT_NEAR(lineValue(k, e.djh(), k.line.total), c.order ? 125.43 : 125, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(lineValue(k, e.djh(), k.line.taxPrice), 1.25) << c.name;
    }
}

// A staged row's total cost follows its quantity alone (a price, tax or
// discount typed into it leaves the cost as it was): sell 5 of a goods item
// at cost 10 and the line costs 50, so the stock left keeps its cost of 10.
TEST_F(LineMoneyTest, AStagedQuantityCarriesTheStagedCost)
{
    receive("A", 10, 10);
    const struct {
        const char* name;
        const kav::DocKind& (*kind)();
    } kinds[] = { { "sales bill", &kav::salesBillKind }, { "sales order", &kav::salesOrderKind } };
    for (const auto& c : kinds) {
        const kav::DocKind& k = c.kind();
        kav::GoodsPicker picker(s(), k);
        picker.clearStaging();
        kav::DocumentService service(s(), k);
        const kav::PickerTarget t { false, service.newNumber(today), today, W, QStringLiteral("100001"), 1 };
        ASSERT_EQ(picker.addAtOnce(prompt, "A", 1, t), 1) << c.name;
        const qint64 id = number("select id from qmv_tempspxf2 where a_name='admin'");
        EXPECT_DOUBLE_EQ(number("select ts_zcb from qmv_tempspxf2 where id=?", { id }), 10) << c.name;
        db().exec("update qmv_tempspxf2 set ts_zcb=7.77 where id=?", { id });
        for (const char* field : { "dj", "taxdj", "tax", "dzl" }) {
            ASSERT_TRUE(picker.editStaged(id, field, "0.9", &prompt)) << c.name << field;
            EXPECT_EQ(text("select ts_zcb from qmv_tempspxf2 where id=?", { id }), "7.77") << c.name << field;
        }
        ASSERT_TRUE(picker.editStaged(id, "sl", "5", &prompt)) << c.name;
        EXPECT_EQ(row("select ts_sl,ts_cbj,ts_zcb from qmv_tempspxf2 where id=?", { id }), "5/10/50") << c.name;
        const QString n = picker.confirm(t);
        EXPECT_EQ(lineOf(k, n, { k.lineCost, k.lineTotalCost }), "10/50") << c.name;
        db().exec(QStringLiteral("delete from %1").arg(k.lineTable));
    }
    // Approved, the bill takes 50 out of the stock's value: five pieces worth 50 are left.
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    kav::DocumentService bill(s(), kav::salesBillKind());
    const kav::PickerTarget t { false, bill.newNumber(today), today, W, QStringLiteral("100001"), 1 };
    ASSERT_EQ(picker.addAtOnce(prompt, "A", 1, t), 1);
    ASSERT_TRUE(picker.editStaged(number("select id from qmv_tempspxf2 where a_name='admin'"), "sl", "5", &prompt));
    const QString n = picker.confirm(t);
    kav::DocHeaderInput in = input(n, 0);
    in.extra.insert(kav::spxs_keys::jsfs, 1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    ASSERT_TRUE(bill.save(prompt, in).saved) << prompt.last().toStdString();
    ASSERT_EQ(bill.approve(prompt, n), kav::ApproveResult::Posted);
    EXPECT_EQ(row("select kc_sl,kc_zcb,kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W }), "5/50/10");
}

// The sales bill's staged rows hand their lines the barcode note and the
// third number empty, and none of the marks the picker's copy does not name.
TEST_F(LineMoneyTest, TheBillsPickedLinesTakeTheColumnsTheCopyNames)
{
    receive("A", 10, 10);
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    kav::DocumentService bill(s(), kav::salesBillKind());
    const kav::PickerTarget t { false, bill.newNumber(today), today, W, QStringLiteral("100001"), 1 };
    ASSERT_EQ(picker.addAtOnce(prompt, "A", 1, t), 1);
    const QString n = picker.confirm(t);
    EXPECT_EQ(row("select g_tmbz,gl_djh3,ifnull(gl_djh2,'null'),case when idck is null then 'null' else 'set' "
                  "end,ifnull(g_xlh2,'null'),ids from "
                  "qmv_lsxssp where gl_djh=?",
                  { n }),
        "//null/null/null/0");
}

// A discount below the lowest sale discount typed into a staged row or into
// a line's cell is reported and taken back to none, on the sales kinds that
// keep that minimum; a purchase keeps what is typed.
TEST_F(LineMoneyTest, ADiscountBelowTheLowestGoesBackToNone)
{
    receive("A", 10, 10);
    setting("cs_zdzk", "0.8");
    const QString restored
        = QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！");
    const struct {
        const char* name;
        const kav::DocKind& (*kind)();
        const char* stored;
    } cases[] = { { "sales bill", &kav::salesBillKind, "1" }, { "sales order", &kav::salesOrderKind, "1" },
        { "purchase receipt", &kav::purchaseReceiptKind, "0.5" }, { "purchase order", &kav::purchaseOrderKind, "0.5" },
        { "sales return", &kav::salesReturnKind, "0.5" } };
    for (const auto& c : cases) {
        const kav::DocKind& k = c.kind();
        const bool refused = QLatin1String(c.stored) == QLatin1String("1");
        // A staged row.
        kav::GoodsPicker picker(s(), k);
        picker.clearStaging();
        kav::DocumentService service(s(), k);
        const kav::PickerTarget t { false, service.newNumber(today), today, W, QStringLiteral("100001"), 1 };
        ASSERT_EQ(picker.addAtOnce(prompt, "A", 1, t), 1) << c.name;
        const qint64 staged = number("select id from qmv_tempspxf2 where a_name='admin'");
        prompt.clear();
        // A return's staged rows take no typed values at all.
        if (k.picker.stagedEditable) {
            ASSERT_TRUE(picker.editStaged(staged, "dzl", "0.5", &prompt)) << c.name;
            EXPECT_EQ(text("select ts_dzl from qmv_tempspxf2 where id=?", { staged }), c.stored) << c.name;
            EXPECT_EQ(prompt.said(restored), refused) << c.name;
            // 0.8 itself is no lower than the lowest.
            ASSERT_TRUE(picker.editStaged(staged, "dzl", "0.8", &prompt)) << c.name;
            EXPECT_EQ(text("select ts_dzl from qmv_tempspxf2 where id=?", { staged }), "0.8") << c.name;
        } else {
            EXPECT_FALSE(picker.editStaged(staged, "dzl", "0.5", &prompt)) << c.name;
        }
        // A draft line's cell, and the same on a line written from the picker.
        const QString n = picker.confirm(t);
        const qint64 line = number(QStringLiteral("select id from %1 where gl_djh=?").arg(k.lineTable), { n });
        prompt.clear();
        ASSERT_TRUE(service.setChange(line, "dzl", "0.5", &prompt)) << c.name;
        EXPECT_EQ(
            text(QStringLiteral("select %1 from %2 where id=?").arg(k.line.discount, k.lineTable), { line }), c.stored)
            << c.name;
        EXPECT_EQ(prompt.said(restored), refused) << c.name;
    }
}

// With sale prices fixed (cs_xgdj "0") the bill's staged rows and lines take
// no price or price with tax; its gift rows take nothing; an order's prices
// stay open, and so do the prices of purchases.
TEST_F(LineMoneyTest, FixedSalePricesRefuseTypedPrices)
{
    receive("A", 10, 10);
    db().exec("update qmv_goods set g_iszp=1 where g_sn='A'");
    const struct {
        const char* name;
        const kav::DocKind& (*kind)();
        const char* xgdj;
        bool prices, quantity;
    } cases[] = { { "sales bill", &kav::salesBillKind, "0", false, true },
        { "sales bill", &kav::salesBillKind, "1", true, true },
        { "sales order", &kav::salesOrderKind, "0", true, true }, { "gifts", &kav::salesGiftKind, "1", false, false },
        // Purchase prices do not follow the sale-price setting.
        { "purchase receipt", &kav::purchaseReceiptKind, "0", true, true },
        { "purchase order", &kav::purchaseOrderKind, "0", true, true } };
    for (const auto& c : cases) {
        setting("cs_xgdj", c.xgdj);
        const kav::DocKind& k = c.kind();
        kav::GoodsPicker picker(s(), k);
        picker.clearStaging();
        kav::DocumentService service(s(), k);
        const kav::PickerTarget t { false, service.newNumber(today), today, W, QStringLiteral("100001"), 1 };
        ASSERT_EQ(picker.addAtOnce(prompt, "A", 1, t), 1) << c.name;
        const qint64 staged = number("select id from qmv_tempspxf2 where a_name='admin'");
        EXPECT_EQ(picker.editStaged(staged, "dj", "5", &prompt), c.prices) << c.name << c.xgdj;
        EXPECT_EQ(picker.editStaged(staged, "taxdj", "5", &prompt), c.prices) << c.name << c.xgdj;
        EXPECT_EQ(picker.editStaged(staged, "sl", "2", &prompt), c.quantity) << c.name << c.xgdj;
        if (!c.prices) {
            EXPECT_NE(text("select ts_dj from qmv_tempspxf2 where id=?", { staged }), "5") << c.name;
        }
        const QString n = picker.confirm(t);
        const qint64 line = number(QStringLiteral("select id from %1 where gl_djh=?").arg(k.lineTable), { n });
        if (c.quantity) {
            EXPECT_EQ(service.setChange(line, "dj", "5", &prompt), c.prices) << c.name << c.xgdj;
            EXPECT_EQ(service.setChange(line, "taxdj", "5", &prompt), c.prices) << c.name << c.xgdj;
        }
        db().exec(QStringLiteral("delete from %1").arg(k.lineTable));
    }
}

// The cost of a line is the cost at its place as it comes out, not rounded
// again: a cost of 10.005 typed into the cost box stays 10.005 (x 3 = 30.015);
// a unit of 2.5 at a base cost of 10.01 costs 25.025.
TEST_F(LineMoneyTest, LineCostsAreNotRoundedAgain)
{
    receive("A", 30, 10.01);
    setting("cs_cs002", "1");
    kav::LineEditor typed = editor(kav::salesBillKind());
    ASSERT_TRUE(typed.costShown());
    typed.quantityChanged(3);
    typed.costTyped(10.005);
    ASSERT_TRUE(typed.confirm(prompt)) << prompt.last().toStdString();
    EXPECT_EQ(lineOf(kav::salesBillKind(), typed.djh(), { "ls_cbj", "ls_cbj2", "ls_zcb" }), "10.005/10.005/30.015");
    setting("cs_cs002", "0");
    for (const KindCase& c : { kKinds[0], kKinds[1] }) {
        const kav::DocKind& k = c.kind();
        kav::LineEditor e = editor(k);
        e.unitChanged(QStringLiteral("盒"));
        e.quantityChanged(2);
        ASSERT_TRUE(e.confirm(prompt)) << c.name << ": " << prompt.last().toStdString();
        EXPECT_EQ(lineOf(k, e.djh(), { "ls_cbj", "ls_cbj2", "ls_zcb", "g_zhxs" }), "25.025/10.01/50.05/2.5") << c.name;
    }
    // A scan of that unit's barcode costs its line the same way.
    kav::DocumentService bill(s(), kav::salesBillKind());
    const auto r = bill.scanBarcode(prompt, bill.newNumber(today), today, "6900025", W, {}, Customer);
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select ls_cbj,ls_cbj2,ls_zcb from qmv_lsxssp where id=?", { r.lineId }), "25.025/10.01/25.025");
}

// A kit's materials: no retail price, and their total cost rounded as their
// amounts are (to the amount decimals unless totals keep their own): half a
// kit of one A at 10.01 costs 5.01.
TEST_F(LineMoneyTest, AKitsMaterialsCarryNoRetailPriceAndRoundedCosts)
{
    receive("A", 10, 10.01);
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name,g_sj) values ('K','套装',0,'套',0)");
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',1)");
    kav::DocumentService bill(s(), kav::salesBillKind());
    const QString n0 = bill.newNumber(today);
    const QString n = bill.addKit(n0, today, "K", 0.5, kav::DocContext { n0, today, Customer, W });
    EXPECT_EQ(
        row("select ls_sl,ls_dj,ls_zje,ls_cbj,ls_cbj2,ls_zcb,ls_lsj,ls_zhje from qmv_lsxssp where gl_djh=?", { n }),
        "0.5/20/10/10.01/10.01/5.01/0/0");
}

// Changing a line keeps the retail price it was written with.
TEST_F(LineMoneyTest, ChangingALineKeepsItsRetailPrice)
{
    receive("A", 10, 10);
    const kav::DocKind& k = kav::salesBillKind();
    kav::LineEditor e = editor(k);
    ASSERT_TRUE(e.confirm(prompt));
    EXPECT_EQ(lineOf(k, e.djh(), { "ls_lsj" }), "25");
    db().exec("update qmv_goods set g_lsj=99 where g_sn='A'");
    const qint64 id = number("select id from qmv_lsxssp where gl_djh=?", { e.djh() });
    kav::LineEditor again = editor(k, kav::LineEditMode::Draft, id, e.djh());
    again.quantityChanged(2);
    ASSERT_TRUE(again.confirm(prompt));
    EXPECT_EQ(lineOf(k, e.djh(), { "ls_sl", "ls_lsj" }), "2/25");
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

// A sales order line staged by its editor, over generated lines (a price of
// up to four decimals or none, tax, discount, quantity, a total typed or
// not; amount decimals 0 to 4, total decimals on or off): the row holds the
// price and the price with tax at the amount decimals and the total the
// editor held (with only a total typed, the price is the total over the
// quantity) - or the line was refused and nothing was staged.
TEST_F(LineMoneyTest, AnOrderLineStagesItsPricesAtTheAmountDecimalsAndTheTotalItHeld)
{
    const kav::DocKind& k = kav::salesOrderKind();
    std::mt19937 gen(20261217);
    auto pick = [&gen](int n) { return int(gen() % unsigned(n)); };
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    QStringList failures;
    int stored = 0;
    for (int i = 0; i < 2000; ++i) {
        const int decimals = pick(5);
        s().settings.amountDecimals = decimals;
        setting("cs_zjews", pick(2) ? "1" : "0");
        setting("cs_jews", QString::number(pick(4)));
        setting("cs_jhzk", pick(2) ? "1" : "0");
        db().exec("delete from qmv_tempspxf2");
        kav::LineEditor e(s(), k, { kav::LineEditMode::StageAdd, "A", 0, QString(), today, W, Customer });
        e.priceChanged(pick(4) == 0 ? 0.0 : pick(1000000) / 10000.0);
        e.taxChanged(pick(3) * 6.5);
        e.quantityChanged(1 + pick(400) / 4.0);
        if (pick(3) == 0)
            e.discountChanged(0.5 + pick(51) / 100.0);
        if (pick(2))
            e.totalTyped(pick(1000000) / 100.0);
        kav::LineEditor::Figures f = e.figures();
        if (f.total > 0 && f.price == 0)
            f.price = f.taxPrice = f.total / f.qty;
        if (!e.confirm(prompt)) {
            if (number("select count(*) from qmv_tempspxf2") != 0)
                failures << QStringLiteral("case %1 refused but staged").arg(i);
            continue;
        }
        ++stored;
        const kav::Rows r = db().rows("select ts_dj,ts_taxdj,ts_zje from qmv_tempspxf2");
        const double want[] = { kav::roundTo(f.price, decimals), kav::roundTo(f.taxPrice, decimals), f.total };
        const char* cols[] = { "ts_dj", "ts_taxdj", "ts_zje" };
        for (int c = 0; c < 3; ++c)
            if (r.empty() || std::abs(r.number(0, cols[c]) - want[c]) > 1e-7)
                failures << QStringLiteral("case %1 %2: stored %3, the editor's figure %4")
                                .arg(i)
                                .arg(QLatin1String(cols[c]))
                                .arg(r.empty() ? -1 : r.number(0, cols[c]), 0, 'g', 12)
                                .arg(want[c], 0, 'g', 12);
    }
    EXPECT_GT(stored, 1000);
    EXPECT_TRUE(failures.isEmpty()) << failures.size()
                                    << " failures, first: " << failures.mid(0, 5).join('\n').toStdString();
}

} // namespace
} // namespace kavtest
