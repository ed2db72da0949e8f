#include "posting/ledger/cost_price.h"
#include "posting_fixture.h"

namespace {

class CostPriceTest : public kavtest::PostingTest {
protected:
    // A ledger row with the given average after it.
    qint64 row(const char* flag, const char* date, double pjjj)
    {
        const qint64 id = addMove({ flag, date, 1, pjjj, pjjj });
        db().exec("update qmv_goodslist set gl_pjjj=? where id=?", { pjjj, id });
        return id;
    }
};

TEST_F(CostPriceTest, FixedCostGoodsCostsItsPurchasePriceEverywhere)
{
    db().exec("update qmv_goods set g_gdcbj=1,g_jj=12.345,g_pjjj=3 where g_sn='G'");
    db().exec("update qmv_kcsp set kc_cbj=4 where g_sn='G'");
    const qint64 id = row("cj", "2026-03-01 09:00", 5);
    EXPECT_EQ(kav::getCbj(s(), "G", "W"), 12.35);
    EXPECT_EQ(kav::getCbjAt(s(), "G", "W", "2026-03-02"), 12.35);
    EXPECT_EQ(kav::getCbjBeforeId(s(), "G", "W", "2026-03-02 09:00", id), 12.35);
}

TEST_F(CostPriceTest, CurrentCostFallsFromStockRowToGoodsAverageToZero)
{
    db().exec("update qmv_kcsp set kc_cbj=10.126 where g_sn='G'");
    db().exec("update qmv_goods set g_pjjj=7.777 where g_sn='G'");
    EXPECT_EQ(kav::getCbj(s(), "G", "W"), 10.13);
    EXPECT_EQ(kav::getCbj(s(), "G", "OTHER"), 7.78);
    EXPECT_EQ(kav::getCbj(s(), "UNKNOWN", "W"), 0);
}

TEST_F(CostPriceTest, CostAtADateWithoutTimeCountsMovementsUpToNow)
{
    db().exec("update qmv_kcsp set kc_cbj=20 where g_sn='G'");
    row("cj", "2026-03-01 09:00", 10);
    EXPECT_EQ(kav::getCbjAt(s(), "G", "W", "2026-03-01", QTime(23, 59, 59)), 10);
    EXPECT_EQ(kav::getCbjAt(s(), "G", "W", "2026-03-01", QTime(8, 0, 0)), 20); // the receipt is later that day
    EXPECT_EQ(kav::getCbjAt(s(), "G", "W", "2026-03-01 09:00"), 10);

    setting("cs_cs009", "True"); // dated lookups use the stock row
    EXPECT_EQ(kav::getCbjAt(s(), "G", "W", "2026-03-01", QTime(23, 59, 59)), 20);
}

TEST_F(CostPriceTest, CostBeforeALedgerRow)
{
    db().exec("update qmv_kcsp set kc_cbj=30 where g_sn='G'");
    const qint64 opening = row("qc", "2026-03-01 00:00", 5);
    const qint64 a = row("cj", "2026-03-02 09:00", 10);
    const qint64 b = row("cj", "2026-03-02 09:00", 11);
    const qint64 c = row("cj", "2026-03-03 09:00", 12);
    row("qc", "2026-03-03 09:00", 99); // an opening row of the same date does not count as earlier

    struct Case {
        const char* date;
        qint64 id;
        double cost;
    };
    for (const Case& k : { Case { "2026-03-02 09:00", b, 10 }, // earlier row of the same date
             Case { "2026-03-03 09:00", c + 1, 12 }, // the same-date row below the id
             Case { "2026-03-03 09:00", c, 11 }, // last non-opening row before the date
             Case { "2026-03-02 09:00", a, 5 }, // only the opening row lies before
             Case { "2026-03-01 00:00", opening, 5 }, // nothing before: rows up to the date
             Case { "2026-02-01 00:00", opening, 30 } }) { // nothing at all: the stock row
        EXPECT_EQ(kav::getCbjBeforeId(s(), "G", "W", k.date, k.id), k.cost) << k.date << " " << k.id;
    }
}

} // namespace
