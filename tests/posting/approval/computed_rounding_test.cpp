// Averages and prices the posting computes in SQL as quotients are rounded as
// they stand: a quotient just below a half rounds down, as 0.000000001 added
// to it does not reach the half.
#include "approval_fixture.h"

#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"
#include "posting/ledger/discount_balance.h"

using namespace kav;

namespace kavtest {
namespace {

// W2 holds 2 of A at 0.125; a receipt of 1 at `price` in W1 makes the
// goods-wide average (price + 0.25) / 3: 0.1249999966... for 0.12499999.
TEST_F(ApprovalTest, GoodsWideAverageOfAQuotientJustBelowAHalfRoundsDown)
{
    struct Case {
        const char* window; // the posting that sets g_pjjj
        double price;
        double average;
    } cases[] = {
        { "approval", 0.12499999, 0.12 },
        { "approval", 0.125, 0.13 },
        { "un-approval", 0.12499999, 0.12 },
        { "un-approval", 0.125, 0.13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.price));
        db().exec("delete from qmv_goodslist where g_sn='A'");
        db().exec("update qmv_kcsp set kc_sl=0,kc_zsl=0,kc_cbj=0,kc_zcb=0 where g_sn='A'");
        db().exec("update qmv_kcsp set kc_sl=2,kc_zsl=2,kc_cbj=0.125,kc_zcb=0.25 where g_sn='A' and ck_sn=?", { W2 });
        const QString first = purchase("CJ", "2025-03-01 09:00", { { "A", c.price, 1 } }, 0);
        ASSERT_EQ(checkCgjh(s(), prompt, first), ApproveResult::Posted);
        ASSERT_EQ(stock("A", W1, "kc_cbj"), c.price);
        if (QString(c.window) == "un-approval") {
            const QString later = purchase("CJ", "2025-03-02 09:00", { { "A", 7, 5 } }, 0);
            ASSERT_EQ(checkCgjh(s(), prompt, later), ApproveResult::Posted);
            ASSERT_EQ(unCheckCgjh(s(), prompt, later), UnapproveResult::Done);
            ASSERT_EQ(stock("A", W1, "kc_cbj"), c.price);
        }
        EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='A'"), QString::number(c.average));
    }
}

// Spreading a discount recomputes the tax-inclusive price as the line total
// over the quantity: 0.37499999 / 3 is 0.1249999966... and rounds to 0.12.
TEST_F(ApprovalTest, SpreadPriceOfAQuotientJustBelowAHalfRoundsDown)
{
    setting("cs_xsjgts", "0");
    struct Case {
        const char* kind;
        double total;
        double price;
    } cases[] = {
        { "CJ", 1.37499999, 0.12 },
        { "CJ", 1.375, 0.13 },
        { "XS", 1.37499999, 0.12 },
        { "XS", 1.375, 0.13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.total));
        const bool sales = QString(c.kind) == "XS";
        const QString n = tradeDoc(c.kind, "2025-03-01 09:00", { { "A", 1, 3 } }, 0);
        const QString lines = sales ? "qmv_lsxssp" : "qmv_jhsp";
        const QString p = sales ? "ls_" : "jh_";
        db().exec(QString("update %1 set %2zje=? where gl_djh=?").arg(lines, p), { c.total, n });
        if (sales)
            balanceSpxsCe(s(), n, c.total - 1, c.total);
        else
            balanceCgjhCe(s(), n, c.total - 1, c.total);
        EXPECT_EQ(text(QString("select %1zje from %2 where gl_djh=?").arg(p, lines), { n }),
            QString::number(c.total - 1, 'g', 15));
        EXPECT_EQ(
            text(QString("select %1taxdj from %2 where gl_djh=?").arg(p, lines), { n }), QString::number(c.price));
        EXPECT_EQ(text(QString("select %1dj from %2 where gl_djh=?").arg(p, lines), { n }), QString::number(c.price));
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

// Quantities at 1 decimal, prices and amounts at 3, totals at 1: a receipt, a
// sale, a receipt back-dated before the sale and a sales return, worked out
// by hand from the replay's steps.
TEST_F(ApprovalTest, MixedDecimalsBackDatedReceiptSaleAndReturn)
{
    setting("cs_cbjs", "1");
    setting("cs_xsws", "3");
    setting("cs_jews", "1");
    setting("cs_zjews", "True");
    s().settings.qtyDecimals = 1;
    s().settings.amountDecimals = 3;
    auto card = [&](const QString& djh) {
        return fields("select gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from qmv_goodslist where gl_djh=?", { djh });
    };

    // 3 at 3.333: value 9.999, kept at 10.0 by the total decimals.
    const QString r1 = purchase("CJ", "2025-03-01 10:00", { { "A", 3.333, 3 } }, 0);
    ASSERT_EQ(checkCgjh(s(), prompt, r1), ApproveResult::Posted);
    EXPECT_EQ(card(r1), "0|0|3.333|3|10");
    // 1 sold at cost 3.333: 10 - 3.333 = 6.667 over 2 is 3.3335; the value 6.7.
    const QString x = sale("XS", "2025-03-05 10:00", { { "A", 5, 1, 1, -1, 3.333 } }, 0);
    ASSERT_EQ(checkSpxs(s(), prompt, x), ApproveResult::Posted);
    EXPECT_EQ(card(x), "3|10|3.3335|2|6.7");
    // 1.5 at 2.5 back-dated to 03-03: 13.75 over 4.5 (13.8 kept); the sale
    // then leaves 13.8 - 3.333 = 10.467 over 3.5.
    const QString r2 = purchase("CJ", "2025-03-03 10:00", { { "A", 2.5, 1.5 } }, 0);
    ASSERT_EQ(checkCgjh(s(), prompt, r2), ApproveResult::Posted);
    EXPECT_EQ(card(r2), "3|10|3.05555556|4.5|13.8");
    EXPECT_EQ(card(x), "4.5|13.8|2.99057143|3.5|10.5");
    EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='A'"), "2.991");
    // 0.5 back at cost 3.334 a piece: 10.5 + 1.667 = 12.167 over 4.
    const QString t = sale("XT", "2025-03-06 10:00", { { "A", 5, 0.5, 1, -1, 3.334 } }, 0);
    ASSERT_EQ(checkXsth(s(), prompt, t), ApproveResult::Posted);
    EXPECT_EQ(card(t), "3.5|10.5|3.04175|4|12.2");
    EXPECT_EQ(fields("select kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }),
        "4|4|0.5|3.04175|12.2");
    EXPECT_EQ(fields("select g_kc,g_pjjj from qmv_goods where g_sn='A'"), "4|2.991");
    // Supplier 9.999 + 3.75 replayed in date order; customer 5 - 2.5.
    EXPECT_EQ(fields("select k_ljje from qmv_ysyfk where gl_djh=?", { r2 }), "13.749");
    EXPECT_EQ(fields("select k_ljje from qmv_ysyfk where gl_djh=?", { r1 }), "9.999");
    EXPECT_EQ(text("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), "13.749");
    EXPECT_EQ(text("select kh_lwje from qmv_khxx where kh_sn='100001'"), "2.5");
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd where gl_djh=?", { x }), "1.667");
    EXPECT_EQ(text("select th_lr from qmv_xsthd where gl_djh=?", { t }), "-0.833");
}

} // namespace
} // namespace kavtest
