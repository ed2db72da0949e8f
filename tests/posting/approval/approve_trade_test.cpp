// Approval of purchase and sales documents, receipts and payments, with the
// figures worked out by hand in each test.
#include "approval_fixture.h"

#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_payments.h"
#include "posting/approval/approve_trade.h"
#include "posting/ledger/discount_balance.h"

#include <QDate>

using namespace kav;

namespace kavtest {
namespace {

const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

// 5 boxes of 12 at 60 a box and 10 pieces of B received as 0, 380 due, 200
// paid, the rest on account, freight 15 paid by us.
TEST_F(ApprovalTest, PurchaseReceiptInBoxesWithFreight)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 60, 5, 12 }, { "B", 8, 10, 1, 0 } }, 200, "1",
        { { "j_yf", 15 }, { "j_bzf", 0 }, { "j_yffs", "我方付运费" } });
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    EXPECT_TRUE(prompt.log.empty());

    const Rows h = db().rows("select * from qmv_jhd where gl_djh=?", { n });
    EXPECT_EQ(h.text(0, "j_status"), "1");
    EXPECT_EQ(h.text(0, "j_checker"), "admin");
    EXPECT_EQ(h.text(0, "j_chkrq"), kToday);
    EXPECT_EQ(h.text(0, "j_yhje"), "0");

    // Ledger per base unit: 60 pieces at 5; B enters the book at 8.
    const QString cols = "gl_flag,gl_sl,gl_dj,gl_sysl,gl_je,gl_kc,gl_pjjj,gl_kczje,ghs_name,gl_checker";
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "2");
    EXPECT_EQ(fields("select " + cols + " from qmv_goodslist where gl_djh=? and g_sn='A'", { n }),
        "cj|60|5|5|300|60|5|300|普通供货商|admin");
    EXPECT_EQ(fields("select " + cols + " from qmv_goodslist where gl_djh=? and g_sn='B'", { n }),
        "cj|10|8|10|80|10|8|80|普通供货商|admin");

    EXPECT_EQ(stock("A"), 60);
    EXPECT_EQ(stock("A", W1, "kc_zsl"), 60);
    EXPECT_EQ(stock("A", W1, "kc_cbj"), 5);
    EXPECT_EQ(stock("A", W1, "kc_zcb"), 300);
    EXPECT_EQ(stock("B"), 0); // received 0: booked but not in stock
    EXPECT_EQ(stock("B", W1, "kc_zsl"), 10);
    EXPECT_EQ(stock("B", W1, "kc_zcb"), 80);
    EXPECT_EQ(goods("A", "g_kc"), 60);
    EXPECT_EQ(goods("A", "g_pjjj"), 5);
    EXPECT_EQ(goods("A", "g_scjj"), 5);
    EXPECT_EQ(goods("A", "g_cgpl"), 1);
    EXPECT_EQ(goods("B", "g_kc"), 0);
    EXPECT_EQ(goods("B", "g_pjjj"), 8);
    EXPECT_EQ(num("select u_cgpl from qmv_user where u_sn='100001'"), 1);

    // Supplier: 380 due, 200 paid -> owes 180.
    const Rows k = db().rows("select * from qmv_ysyfk where gl_djh=?", { n });
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k.text(0, "k_yfje"), "380");
    EXPECT_EQ(k.text(0, "k_sfje"), "200");
    EXPECT_EQ(k.text(0, "k_ljje"), "180");
    EXPECT_EQ(k.text(0, "k_djtxt"), "采购进货单");
    EXPECT_EQ(num("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), 180);
    EXPECT_EQ(text("select fp_ljje from qmv_fpdjb where gl_djh=?", { n }), "380");

    // Cash: the goods payment, then the freight, on the receipt's account.
    const Rows c = db().rows("select xj_dlx,xj_je,xj_ljje,xj_note from qmv_xjyh where gl_djh=? order by id", { n });
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c.text(0, "xj_dlx"), "采购进货");
    EXPECT_EQ(c.text(0, "xj_je"), "-200");
    EXPECT_EQ(c.text(0, "xj_ljje"), "-200");
    EXPECT_EQ(c.text(1, "xj_dlx"), "费用付款");
    EXPECT_EQ(c.text(1, "xj_je"), "-15");
    EXPECT_EQ(c.text(1, "xj_ljje"), "-215");
    const Rows f = db().rows("select fy_lx,fy_je,fy_note,fy_chk from qmv_yyfy where gl_djh=?", { n });
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f.text(0, "fy_lx"), "运费");
    EXPECT_EQ(f.text(0, "fy_je"), "-15");
    EXPECT_EQ(f.text(0, "fy_note"), "采购单" + n + "产生的运费");
    EXPECT_EQ(lastLog(), "审核采购进货单" + n + "，共2种商品");
}

// A document settled by what was actually paid books the paid amount as due
// and keeps the difference as its discount; on account the rest is owed.
TEST_F(ApprovalTest, SettlementModes)
{
    struct Case {
        const char* kind;
        const char* jsfs;
        double yfje, sfje, balance, yhje;
    } cases[] = { { "CJ", "0", 80, 80, 0, 20 }, { "CJ", "1", 100, 80, 20, 0 }, { "XS", "0", 80, 80, 0, 20 },
        { "XS", "1", 100, 80, 20, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.jsfs);
        const bool sales = QString(c.kind) == "XS";
        const QString n = sales ? sale("XS", "2025-03-01 09:00", { { "P", 10, 10, 1, -1, 4 } }, 80, c.jsfs)
                                : purchase("CJ", "2025-03-01 09:00", { { "P", 10, 10 } }, 80, c.jsfs);
        const double before = sales ? num("select kh_lwje from qmv_khxx where kh_sn='100001'")
                                    : num("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'");
        ASSERT_EQ(sales ? checkSpxs(s(), prompt, n) : checkCgjh(s(), prompt, n), ApproveResult::Posted);
        EXPECT_EQ(num("select k_yfje from qmv_ysyfk where gl_djh=?", { n }), c.yfje);
        EXPECT_EQ(num("select k_sfje from qmv_ysyfk where gl_djh=?", { n }), c.sfje);
        const double after = sales ? num("select kh_lwje from qmv_khxx where kh_sn='100001'")
                                   : num("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'");
        EXPECT_DOUBLE_EQ(after - before, c.balance);
        EXPECT_EQ(
            num(sales ? "select ls_yhje from qmv_lsxsd where gl_djh=?" : "select j_yhje from qmv_jhd where gl_djh=?",
                { n }),
            c.yhje);
    }
}

// 60 pieces of A in stock at 5; a sale of 2 boxes of 12 at 120 a box costing
// 60 a box, 240 due, 100 received, then one box comes back fully refunded.
TEST_F(ApprovalTest, SalesBillPaidInPartAndItsReturn)
{
    stockIn("A", 60, 5, "2025-03-01 09:00");
    const QString n = sale("XS", "2025-03-05 10:00", { { "A", 120, 2, 12, -1, 60 } }, 100);
    ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);

    const QString cols = "gl_flag,gl_sl,gl_dj,gl_sysl,gl_cbj,gl_zcb,gl_lr,ghs_name,gl_sqsl,gl_kc,gl_kczje,gl_pjjj";
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "1");
    // 60 - 24 = 36 left, worth 300 - 120 = 180, still 5 each.
    EXPECT_EQ(fields("select " + cols + " from qmv_goodslist where gl_djh=?", { n }),
        "xs|24|10|2|5|120|120|普通客户|60|36|180|5");
    EXPECT_EQ(stock("A"), 36);
    EXPECT_EQ(stock("A", W1, "kc_xssl"), 24);
    EXPECT_EQ(stock("A", W1, "kc_zcb"), 180);
    EXPECT_EQ(goods("A", "g_kc"), 36);
    EXPECT_EQ(goods("A", "g_xspl"), 1);
    EXPECT_EQ(goods("A", "g_pjjj"), 5);
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd where gl_djh=?", { n }), "120");
    EXPECT_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), 140);
    EXPECT_EQ(text("select xj_je from qmv_xjyh where gl_djh=? and xj_dlx='商品销售'", { n }), "100");
    EXPECT_EQ(text("select fp_ljje from qmv_fpdjb where gl_djh=?", { n }), "240");
    EXPECT_EQ(lastLog(), "审核销售单" + n + "，共1种商品");

    const QString r = sale("XT", "2025-03-06 10:00", { { "A", 120, 1, 12, -1, 60 } }, 120);
    ASSERT_EQ(checkXsth(s(), prompt, r), ApproveResult::Posted);
    // 36 + 12 = 48 in stock, worth 180 + 60 = 240.
    EXPECT_EQ(fields("select gl_flag,gl_sl,gl_dj,gl_zcb,gl_lr,gl_kc,gl_kczje from qmv_goodslist where gl_djh=?", { r }),
        "xt|-12|10|-60|-60|48|240");
    EXPECT_EQ(stock("A"), 48);
    EXPECT_EQ(stock("A", W1, "kc_xssl"), 12);
    EXPECT_EQ(goods("A", "g_kc"), 48);
    EXPECT_EQ(text("select th_lr from qmv_xsthd where gl_djh=?", { r }), "-60");
    // Refunded in full: the customer still owes 140; the cash goes out.
    EXPECT_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), 140);
    EXPECT_EQ(text("select xj_je from qmv_xjyh where gl_djh=?", { r }), "-120");
    EXPECT_EQ(text("select xj_dlx from qmv_xjyh where gl_djh=?", { r }), "顾客退货");
    EXPECT_EQ(lastLog(), "审核销售退货单" + r + "，共1种商品");
}

// Sales prices per base unit are the line's prices divided by its unit
// factor: a line without a factor (the front desk's balancing line) or with a
// factor of 0 has no base-unit prices, and the approval still goes through.
TEST_F(ApprovalTest, LinesWithoutAUnitFactorHaveNoBaseUnitPricesInTheLedger)
{
    for (const char* kind : { "XS", "XT" }) {
        SCOPED_TRACE(kind);
        const bool bill = QString(kind) == "XS";
        const QString n = sale(kind, "2025-03-01 09:00", { { "A", 10, 2, 1, -1, 4 } }, 15);
        if (bill)
            addSpxsBalanceLine(s(), n, -5);
        db().exec(QString("update %1 set g_zhxs=0 where gl_djh=? and g_sn='A'").arg(bill ? "qmv_lsxssp" : "qmv_xsthsp"),
            { n });
        ASSERT_EQ(bill ? checkSpxs(s(), prompt, n) : checkXsth(s(), prompt, n), ApproveResult::Posted);
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=? and gl_dj is null and gl_taxdj is null "
                       "and gl_lsj is null and gl_cbj is null",
                      { n }),
            bill ? "2" : "1");
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), bill ? "2" : "1");
        if (bill)
            EXPECT_EQ(
                fields("select gl_je,gl_lr from qmv_goodslist where gl_djh=? and g_sn='00000000'", { n }), "-5|-5");
    }
}

// 10 at 5 on 03-01, 4 sold on 03-10 at cost 5, then 10 at 8 received back-dated
// to 03-05: the sale's card row is replayed (20 worth 130 before it, 16 worth
// 110 after, 6.875 each).
TEST_F(ApprovalTest, BackDatedReceiptReplaysLaterRows)
{
    stockIn("A", 10, 5, "2025-03-01 09:00");
    const QString x = sale("XS", "2025-03-10 09:00", { { "A", 9, 4, 1, -1, 5 } }, 36);
    ASSERT_EQ(checkSpxs(s(), prompt, x), ApproveResult::Posted);
    stockIn("A", 10, 8, "2025-03-05 09:00");
    EXPECT_EQ(fields("select gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj from qmv_goodslist where gl_djh=?", { x }),
        "20|130|16|110|6.875");
    EXPECT_EQ(stock("A", W1, "kc_cbj"), 6.875);
    EXPECT_EQ(goods("A", "g_pjjj"), 6.88);
    EXPECT_EQ(goods("A", "g_kc"), 16);
}

// A customer owing 140 pays 137 and 3 are written off: 0 left; the 3 are a
// "YS" row and a loss on the pseudo goods in the default warehouse.
TEST_F(ApprovalTest, ReceiptWithRoundingOff)
{
    stockIn("A", 60, 5, "2025-03-01 09:00");
    ASSERT_EQ(checkSpxs(s(), prompt, sale("XS", "2025-03-05 10:00", { { "A", 120, 2, 12, -1, 60 } }, 100)),
        ApproveResult::Posted);
    const QString n = payment("SK", "2025-03-08 10:00", 137, 3);
    ASSERT_EQ(checkYsksk(s(), prompt, n), ApproveResult::Posted);

    EXPECT_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), 0);
    EXPECT_EQ(text("select k_check from qmv_ysyfk_dj where gl_djh=?", { n }), "True");
    EXPECT_EQ(text("select k_checker from qmv_ysyfk_dj where gl_djh=?", { n }), "admin");
    const Rows k = db().rows("select * from qmv_ysyfk where gl_djh=? or gl_djh2=? order by id", { n, n });
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k.text(0, "k_sfje"), "137");
    EXPECT_EQ(k.text(0, "k_ljje"), "3");
    const QString ys = k.text(1, "gl_djh");
    EXPECT_TRUE(ys.startsWith("YS250308"));
    EXPECT_EQ(k.text(1, "k_yfje"), "-3");
    EXPECT_EQ(k.text(1, "k_djtxt"), "增加应收款(抹零)");
    EXPECT_EQ(k.text(1, "k_note"), "收款单抹零登记：" + n);
    EXPECT_EQ(k.text(1, "k_ljje"), "0");
    const Rows g = db().rows("select * from qmv_goodslist where gl_djh2=?", { n });
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g.text(0, "gl_flag"), "xs");
    EXPECT_EQ(g.text(0, "gl_djh"), ys);
    EXPECT_EQ(g.text(0, "g_sn"), "00000000");
    EXPECT_EQ(g.text(0, "gl_je"), "-3");
    EXPECT_EQ(g.text(0, "gl_lr"), "-3");
    EXPECT_EQ(g.text(0, "gl_sl"), "0");
    EXPECT_EQ(g.text(0, "ck_sn"), W1);
    EXPECT_EQ(g.text(0, "id2"), k.text(1, "id"));
    EXPECT_EQ(text("select xj_je from qmv_xjyh where gl_djh=?", { n }), "137");
    EXPECT_EQ(text("select xj_dlx from qmv_xjyh where gl_djh=?", { n }), "收款单");
    EXPECT_EQ(lastLog(), "审核收款，客户：普通客户，金额：137");

    // Approving it again posts nothing.
    const Snapshot before = snapshot();
    EXPECT_EQ(checkYsksk(s(), prompt, n), ApproveResult::AlreadyApproved);
    EXPECT_EQ(difference(before, snapshot()), "");
}

// The supplier owed 180 is paid in full.
TEST_F(ApprovalTest, SupplierPayment)
{
    ASSERT_EQ(
        checkCgjh(s(), prompt, purchase("CJ", "2025-03-01 09:00", { { "A", 38, 10 } }, 200)), ApproveResult::Posted);
    const QString n = payment("FK", "2025-03-02 09:00", 180);
    ASSERT_EQ(checkYfkfk(s(), prompt, n), ApproveResult::Posted);
    EXPECT_EQ(num("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), 0);
    EXPECT_EQ(text("select xj_je from qmv_xjyh where gl_djh=?", { n }), "-180");
    EXPECT_EQ(text("select xj_dlx from qmv_xjyh where gl_djh=?", { n }), "付款单");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh2=?", { n }), "0");
    EXPECT_EQ(lastLog(), "审核付款，供货商：普通供货商，金额：180");
}

// A purchase return of 4 of 10 at 5, refunded 20; a pseudo-goods line moves
// the pseudo goods' stock row like any other.
TEST_F(ApprovalTest, PurchaseReturn)
{
    stockIn("A", 10, 5, "2025-03-01 09:00");
    const QString n = purchase("CT", "2025-03-02 09:00", { { "A", 5, 4 } }, 20);
    ASSERT_EQ(checkCgth(s(), prompt, n), ApproveResult::Posted);
    EXPECT_EQ(fields("select gl_flag,gl_sl,gl_je,gl_sysl,gl_kc,gl_kczje from qmv_goodslist where gl_djh=?", { n }),
        "ct|-4|-20|-4|6|30");
    EXPECT_EQ(stock("A"), 6);
    EXPECT_EQ(goods("A", "g_kc"), 6);
    EXPECT_EQ(goods("A", "g_cgpl"), 0);
    EXPECT_EQ(goods("A", "g_pjjj"), 5);
    EXPECT_EQ(
        text("select idck from qmv_thsp where gl_djh=?", { n }), text("select id from qmv_thsp where gl_djh=?", { n }));
    // The 20 come back in cash; the supplier's balance does not move.
    EXPECT_EQ(text("select xj_je from qmv_xjyh where gl_djh=?", { n }), "20");
    EXPECT_EQ(num("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), 0);
    EXPECT_EQ(lastLog(), "增加采购退货单" + n + "，共1种商品");
}

// A sales ledger row names the goods followed by the line's barcode note and
// gift mark; a line that has neither (NULL, as imported lines leave them)
// keeps the goods name instead of losing it.
TEST_F(ApprovalTest, SalesLedgerNamesTheGoodsFollowedByBarcodeNoteAndGiftMark)
{
    const struct {
        QVariant note, gift;
        const char* name;
    } cases[] = { { QVariant(), QVariant(), "商品A" }, { "x1", QVariant(), "商品Ax1" },
        { QVariant(), "赠品", "商品A赠品" }, { "x1", "赠品", "商品Ax1赠品" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = sale("XS", "2025-03-01 09:00", { { "A", 10, 1, 1, -1, 4 } }, 10);
        db().exec("update qmv_lsxssp set g_tmbz=?,t_zp=? where gl_djh=?", { c.note, c.gift, n });
        ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
        EXPECT_EQ(text("select g_name from qmv_goodslist where gl_djh=?", { n }), QString(c.name));
    }
}

// Stock questions come before anything is written: No leaves the document
// pending; without negative stock the shortage is a refusal.
TEST_F(ApprovalTest, StockShortageOfSalesBill)
{
    stockIn("A", 2, 5, "2025-03-01 09:00");
    const QString n = sale("XS", "2025-03-02 09:00", { { "A", 9, 5, 1, -1, 5 } }, 45);
    const QString question
        = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“A”：销售将会出现负库存，是否继续？");
    const Snapshot before = snapshot();
    const int logs = text("select count(*) from qmv_log").toInt();

    prompt.no();
    EXPECT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Declined);
    EXPECT_EQ(prompt.last(), question);
    setting("cs_kc", "False");
    EXPECT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Refused);
    EXPECT_EQ(prompt.log.back().kind, "info");
    EXPECT_EQ(prompt.last(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“A”：不能销售！"));
    EXPECT_EQ(difference(before, snapshot()), "");
    EXPECT_EQ(text("select count(*) from qmv_log").toInt(), logs);

    setting("cs_kc", "True");
    prompt.yes();
    EXPECT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
    EXPECT_EQ(stock("A"), -3);
}

// With cs_cs001 a bill on account asks when the customer's prepayment does
// not cover what stays unpaid.
TEST_F(ApprovalTest, PrepaymentQuestion)
{
    setting("cs_cs001", "True");
    stockIn("P", 10, 1, "2025-03-01 09:00");
    ASSERT_EQ(checkYsksk(s(), prompt, payment("SK", "2025-03-01 10:00", 50)), ApproveResult::Posted);
    const QString n = sale("XS", "2025-03-02 09:00", { { "P", 10, 8, 1, -1, 1 } }, 0);
    prompt.no();
    EXPECT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Declined);
    EXPECT_EQ(prompt.last(),
        QStringLiteral("该客户当前的预付款余额为??50，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？"));
    EXPECT_EQ(text("select ls_status from qmv_lsxsd where gl_djh=?", { n }), "0");
}

// Orders: a receipt of 6 and one of 4 against an order line of 10 complete it.
TEST_F(ApprovalTest, PurchaseOrderProgress)
{
    setting("cs_cs007", "True");
    insert("qmv_cgsp",
        { { "gl_djh", "CD25030110001" }, { "g_sn", "A" }, { "jh_sl", 10 }, { "jh_rksl", 0 }, { "jh_qxsl", 0 } });
    const qint64 order = db().insertId();
    db().exec("update qmv_cgsp set id2=id where id=?", { order });
    for (double qty : { 6.0, 4.0 }) {
        const QString n = purchase("CJ", "2025-03-02 09:00", { { "A", 5, qty } }, 5 * qty);
        db().exec("update qmv_jhsp set id3=? where gl_djh=?", { order, n });
        ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
        EXPECT_EQ(num("select jh_rksl from qmv_cgsp where id=?", { order }), qty == 6 ? 6 : 10);
        EXPECT_EQ(num("select jh_qxsl from qmv_cgsp where id=?", { order }), qty == 6 ? 0 : 1);
    }
}

// A line or header whose master row is missing is refused, naming it,
// instead of being left out of the posting.
TEST_F(ApprovalTest, MissingMasterDataIsRefused)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 2 }, { "GONE", 3, 1 } }, 13);
    const Snapshot before = snapshot();
    EXPECT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Refused);
    EXPECT_EQ(prompt.last(), approval::missingGoodsText("GONE"));
    EXPECT_EQ(difference(before, snapshot()), "");

    const QString m = sale("XS", "2025-03-01 09:00", { { "A", 5, 2 } }, 10, "1", { { "u_sn", "999999" } });
    EXPECT_EQ(checkSpxs(s(), prompt, m), ApproveResult::Refused);
    EXPECT_EQ(prompt.last(), approval::kMissingHandler);
    const QString k = payment("SK", "2025-03-01 09:00", 10);
    db().exec("update qmv_ysyfk_dj set k_ghskh='999999' where gl_djh=?", { k });
    EXPECT_EQ(checkYsksk(s(), prompt, k), ApproveResult::Refused);
    EXPECT_EQ(prompt.last(), approval::kMissingCustomer);
}

// An approved number only loses the pending headers saved under it.
TEST_F(ApprovalTest, ApprovedNumberLosesPendingDuplicates)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 2 } }, 10);
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    insert("qmv_jhd",
        { { "gl_djh", n }, { "j_status", 0 }, { "ghs_sn", "100001" }, { "ck_sn", W1 }, { "u_sn", "100001" },
            { "j_jhrq", "2025-03-01 09:00" }, { "a_name", "admin" } });
    EXPECT_EQ(checkCgjh(s(), prompt, n), ApproveResult::AlreadyApproved);
    EXPECT_EQ(text("select count(*) from qmv_jhd where gl_djh=?", { n }), "1");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "1");
    EXPECT_EQ(checkCgjh(s(), prompt, "CJ25010199999"), ApproveResult::NotFound);
}

// Lines of one goods, its code in either case, go through the stock one
// after the other: each moves the stock row, the card is replayed over
// both, the last line's price is the last purchase. A warehouse without a
// stock row of the goods gets one, from the first line.
TEST_F(ApprovalTest, LinesOfOneGoodsMoveTheStockInTurn)
{
    stockIn("A", 10, 5); // 50 in the book
    insert("qmv_ckxx", { { "ck_sn", "100003" }, { "ck_name", "三号库" } });
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 8, 2 }, { "a", 9.5, 3 }, { "B", 2.5, 4 } }, 0);
    const QString m = purchase("CJ", "2025-03-02 09:00", { { "B", 2.5, 4 }, { "b", 5, 1 } }, 0, "1",
        { { "ck_sn", "100003" } });
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    ASSERT_EQ(checkCgjh(s(), prompt, m), ApproveResult::Posted);

    // 10 at 5, 2 at 8 (66 for 12), 3 at 9.5 (94.5 for 15).
    const QString cols = "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje";
    const Rows a = db().rows("select " + cols + " from qmv_goodslist where gl_djh=? and g_sn='A' order by id", { n });
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(fields("select " + cols + " from qmv_goodslist where gl_djh=? order by id limit 1", { n }),
        "10|50|12|5.5|66");
    EXPECT_EQ(fields("select " + cols + " from qmv_goodslist where gl_djh=? order by id limit 1 offset 1", { n }),
        "12|66|15|6.3|94.5");
    EXPECT_EQ(fields("select kc_sl,kc_zsl,kc_cbj,kc_zcb from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }),
        "15|15|6.3|94.5");
    EXPECT_EQ(fields("select g_kc,g_scjj,g_pjjj,g_cgpl from qmv_goods where g_sn='A'"), "15|9.5|6.3|3");

    // B: 4 at 2.5 into W1; then 4 at 2.5 and 1 at 5 into the third warehouse,
    // whose one stock row the first of them makes.
    EXPECT_EQ(text("select count(*) from qmv_kcsp where g_sn='B' and ck_sn='100003'"), "1");
    EXPECT_EQ(fields("select kc_sl,kc_zsl,kc_cbj,kc_zcb from qmv_kcsp where g_sn='B' and ck_sn='100003'"),
        "5|5|3|15");
    EXPECT_EQ(fields("select kc_sl,kc_cbj,kc_zcb from qmv_kcsp where g_sn='B' and ck_sn=?", { W1 }), "4|2.5|10");
    // The goods-wide average weighs W1 (4 at 2.5) and the third warehouse (5 at 3).
    EXPECT_EQ(fields("select g_kc,g_scjj,g_pjjj,g_cgpl from qmv_goods where g_sn='B'"), "9|5|2.78|3");
}

// On a server an approval is a few round trips, not a few per line.
TEST_F(ApprovalTest, ApprovalOfTwentyLinesTakesFewRoundTripsOnAServer)
{
    if (!db().isServer())
        GTEST_SKIP() << "a file has no round trips";
    std::vector<TradeLine> lines;
    for (int i = 0; i < 20; ++i) {
        const QString g = QStringLiteral("G%1").arg(i);
        addGoods(g);
        stockIn(g, 10, 5);
        lines.push_back({ g, 6, 2 });
    }
    const QString n = purchase("CJ", "2025-02-01 09:00", lines, 10);
    const qint64 before = db().roundTrips();
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    EXPECT_LE(db().roundTrips() - before, 30);
    EXPECT_EQ(fields("select kc_sl,kc_cbj,kc_zcb from qmv_kcsp where g_sn='G7' and ck_sn=?", { W1 }), "12|5.16666667|62");
}

} // namespace
} // namespace kavtest
