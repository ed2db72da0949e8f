// Generated scans into a department requisition: a barcode of a goods item's
// own unit or of an auxiliary unit, under every setting that changes the
// line (price decimals 0 to 4, totals rounded or not at 0 to 8 decimals,
// auxiliary units, negative stock, the cost from the stock row, a fixed
// cost) and with the cost found in the ledger, the stock row or the goods.
// The line holds quantity 1, the unit's factor as base quantity, the price
// factor x cost and the amount that price, rounded to the total decimals
// (halves up) when totals are rounded; or the scan is refused and writes
// nothing. The figures are worked out here on whole units of 1e-8, apart
// from the program.
#include "amount_units.h"
#include "kcdb_fixture.h"

#include "core/db/db.h"
#include "stock/bmly_doc.h"

#include <random>

namespace kavtest {
namespace {

class ScannedCostTest : public StockDocTest {
protected:
    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    // A figure of up to `places` decimals below `whole`, in units.
    Units figure(std::uint64_t whole, int places) { return rounded(Units(next(whole * 100000000ULL)), places); }
    std::mt19937_64 rng { 20261217 };
};

TEST_F(ScannedCostTest, AScannedLineHoldsTheFactorTimesTheCostOrNothing)
{
    const QString goods = QStringLiteral("S");
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_zdkc,gc_sn,g_kc,g_jy,ghs_sn,g_zhxs,g_sj,dw_name,"
              "g_sptm,g_gdcbj,g_jj) values ('S','扫描','SM',0,0,'1000',0,0,'100001',1,0,'个','6977001',0,0)");
    db().exec(
        "insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_lsj) values ('S','包','6977002',1,0,0,0)");
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values ('S',?,0,0,0,0,0)", { W1 });
    kav::DocumentService ly(s(), kav::requisitionKind());
    const int cases = 2000;
    int added = 0, refused = 0;
    for (int i = 0; i < cases; ++i) {
        const int d = int(next(5));
        const bool roundTotals = next(2) == 0;
        const int totals = int(next(9));
        const bool auxiliary = next(2) == 0, negative = next(2) == 0, stockRowCost = next(4) == 0,
                   fixedCost = next(6) == 0, inLedger = next(3) != 0;
        s().settings.amountDecimals = d;
        setting("cs_xsws", QString::number(d));
        setting("cs_zjews", roundTotals ? "1" : "0");
        setting("cs_jews", QString::number(totals));
        setting("cs_fzdw", auxiliary ? "1" : "0");
        setting("cs_kc", negative ? "1" : "0");
        setting("cs_cs009", stockRowCost ? "1" : "0");
        // The unit scanned and its factor of up to 4 decimals.
        const bool unitScanned = next(2) == 0;
        const Units factor = Units(1 + next(200000)) * 10000;
        db().exec("update qmv_goodsdw set g_zhxs=? where g_sn=?", { amount(factor), goods });
        // The stock there, whole or not, below the factor or not.
        const Units stock = rounded(Units(next(4000000000ULL)) - 1000000000LL, 2);
        // The costs each place holds, of up to 8 decimals.
        const Units ledger = figure(100000, 8), row = figure(100000, 8), average = figure(100000, 8),
                    preset = figure(100000, 8);
        db().exec("update qmv_kcsp set kc_sl=?,kc_zsl=?,kc_cbj=? where g_sn=? and ck_sn=?",
            { amount(stock), amount(stock), amount(row), goods, W1 });
        db().exec("update qmv_goods set g_pjjj=?,g_jj=?,g_gdcbj=? where g_sn=?",
            { amount(average), amount(preset), fixedCost ? 1 : 0, goods });
        db().exec("delete from qmv_goodslist where g_sn=?", { goods });
        if (inLedger)
            db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,"
                      "gl_zje,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values ('jh','',?,?,'扫描',?,'',1,0,0,0,0,"
                      "0,0,0,?,0)",
                { today + " 00:00:01", goods, W1, amount(ledger) });
        const bool answer = next(2) == 0;
        prompt.answers.assign(1, answer ? kav::Prompt::Answer::Yes : kav::Prompt::Answer::No);

        // What the scan gives: found when its unit is looked up and the
        // stock row lets it; refused when the stock is below one unit's
        // pieces and may not go below zero, or when that is not gone on with.
        const bool found = (!unitScanned || auxiliary) && (negative || stock > 0);
        const Units f = (unitScanned && auxiliary) ? factor : Units(100000000);
        const bool short_ = stock < f;
        const bool takes = found && (!short_ || (negative && answer));
        const Units cost = rounded(fixedCost ? preset : (inLedger && !stockRowCost) ? ledger : row, d);
        // Factor x cost: a factor of 4 decimals times a cost of up to 4 is
        // whole in units.
        const Units price = (f / 10000) * (cost / 10000);
        const Units total = roundTotals ? rounded(price, totals) : price;

        const QString n = ly.newNumber(today);
        SCOPED_TRACE(QStringLiteral("case %1: price decimals %2, totals %3 %4, auxiliary %5, negative stock %6, "
                                    "stock-row cost %7, fixed cost %8, in ledger %9, unit scanned %10, factor %11, "
                                    "stock %12, answer %13")
                         .arg(i)
                         .arg(d)
                         .arg(int(roundTotals))
                         .arg(totals)
                         .arg(int(auxiliary))
                         .arg(int(negative))
                         .arg(int(stockRowCost))
                         .arg(int(fixedCost))
                         .arg(int(inLedger))
                         .arg(int(unitScanned))
                         .arg(amount(factor), 0, 'g', 12)
                         .arg(amount(stock), 0, 'g', 12)
                         .arg(int(answer))
                         .toStdString());
        const kav::DocumentService::ScanResult r
            = ly.scanBarcode(prompt, n, today, unitScanned ? "6977002" : "6977001", W1, {});
        const kav::Rows lines = db().rows("select * from qmv_bmlysp where g_sn=?", { goods });
        if (!takes) {
            ++refused;
            EXPECT_FALSE(r.added);
            EXPECT_EQ(lines.size(), 0);
            continue;
        }
        ++added;
        ASSERT_TRUE(r.added) << prompt.last().toStdString();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(units(lines.number(0, "ly_sl")), units(1));
        EXPECT_EQ(units(lines.number(0, "g_zhxs")), f);
        EXPECT_EQ(units(lines.number(0, "ly_zsl")), f);
        EXPECT_EQ(units(lines.number(0, "ly_dj")), price) << "cost " << amount(cost);
        EXPECT_EQ(units(lines.number(0, "ly_zje")), total) << "price " << amount(price);
        db().exec("delete from qmv_bmlysp where g_sn=?", { goods });
    }
    // Both ways are taken often.
    EXPECT_GT(added, cases / 5);
    EXPECT_GT(refused, cases / 5);
}

} // namespace
} // namespace kavtest
