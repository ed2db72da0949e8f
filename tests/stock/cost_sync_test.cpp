/*
 * Checks how stored costs are rewritten after the stock cards change: by date for outgoing rows in
 * general, or for goods picked from a difference summary. A test writes ledger rows straight into
 * qmv_goodslist, replays the cards to fill their running averages, then adds document rows where
 * it needs them and calls CostSync. The outcome is read back as joined text from the ledger, the
 * document lines and the headers. Questions and messages go through the fixture's prompt, whose
 * log also shows the order of callback and closing message.
 */
#include "stock_fixture.h"

#include "db_faults.h"

#include "posting/ledger/stock_ledger.h"
#include "stock/cost_sync.h"

namespace {

using kavtest::StockTest;

// Adds a CostSync on the fixture's session and prompt, so a test can queue answers and read the
// log of the same prompt the code under test talks to.
class CostSyncTest : public StockTest {
protected:
    kav::CostSync c { s(), prompt };

    // Writes one ledger row directly, with no document or approval behind it, and returns its id.
    // The arguments are stored as given, even when they disagree with the card, which is how a
    // test plants a stale cost. Outgoing signs follow the flag: "xs" and "ly" rows pass a positive
    // quantity here, "bs" a negative one.
    qint64 move(const QString& flag, const QString& date, double sl, double dj, double je, double zcb = 0,
        const QString& djh = {}, const QString& goods = QStringLiteral("A"),
        const QString& warehouse = QStringLiteral("100001"))
    {
        // Unit cost and profit are derived: 4 sold for 60 at total cost 32 gives 8 and 28. A zero
        // quantity gets unit cost 0 instead of a division by zero. The trailing balance and
        // average columns start at 0, so tests replay the cards before synchronising.
        db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                  "gl_cbj,gl_lr,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0)",
            { flag, djh, date, goods, warehouse, sl, dj, je, je, zcb, sl ? zcb / sl : 0.0, je - zcb });
        return db().insertId();
    }
    QString row(qint64 id, const QString& cols)
    {
        return joined(QStringLiteral("select %1 from qmv_goodslist where id=?").arg(cols), { id });
    }
};

// The later-entered receipt lies before the sale by date, so the cost moves from 8 to (80 + 120) /
// 20 = 10. The sale then costs 4 x 10 = 40 and earns 60 - 40 = 20.
TEST_F(CostSyncTest, SaleTakesTheCostBeforeItAndItsDocumentFollows)
{
    addGoods("A");
    addStockRow("A", "100001", 0);
    move("cj", "2026-03-01 09:00", 10, 8, 80);
    // The sale was approved at cost 8; a purchase dated before it came later.
    const qint64 sale = move("xs", "2026-03-05 09:00", 4, 15, 60, 32, "XS1");
    move("cj", "2026-03-03 09:00", 10, 12, 120);
    // The start date lies before the first row, so the whole card is computed, in date order
    // although the sale has the lower id.
    kav::replayStockCardsFrom(s(), "2000-01-01");
    db().exec("insert into qmv_lsxsd (gl_djh,ls_lr) values ('XS1',28)");
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_je,ls_cbj,ls_zcb) values ('XS1','A',4,60,8,32),"
              "('XS1','B',1,10,4,4)");

    // The window's list is reopened before the operator is told.
    int toldBeforeReopen = -1;
    ASSERT_TRUE(c.synchroniseOutboundCost(
        "2026-03-01", "-1", true, nullptr, [&] { toldBeforeReopen = int(prompt.log.size()); }));
    // The initial -1 would remain if the callback never ran; 2 would mean the closing message came
    // first.
    EXPECT_EQ(toldBeforeReopen, 1); // only the question
    EXPECT_EQ(prompt.log.front().text, kav::kOutboundSyncQuestion);
    EXPECT_EQ(prompt.log.back().text, "单价同步完成！");
    EXPECT_EQ(row(sale, "gl_cbj,gl_zcb,gl_lr"), "10/40/20");
    EXPECT_EQ(joined("select ls_cbj,ls_zcb from qmv_lsxssp where g_sn='A'"), "10/40");
    // The bill's profit follows its lines.
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd where gl_djh='XS1'"), "26");
}

TEST_F(CostSyncTest, RewrittenAmountsKeepTheirEightDecimals)
{
    // Prices of four decimals, totals of two: the cost of the line is the
    // quantity times the price as it is, not cut to the total decimals.
    s().settings.amountDecimals = 4;
    setting("cs_zjews", "1");
    setting("cs_jews", "2");
    addGoods("A");
    addStockRow("A", "100001", 0);
    move("cj", "2026-03-01 09:00", 3, 1.2345, 3.7035);
    const qint64 sale = move("xs", "2026-03-05 09:00", 3, 2, 6, 3, "XS1");
    move("cj", "2026-03-04 09:00", 1, 1.2345, 1.2345);
    kav::replayStockCardsFrom(s(), "2000-01-01");
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_je,ls_cbj,ls_zcb) values ('XS1','A',3,6,1,3)");
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "-1", true));
    // The cost before the sale, as the replay left it: 3 x 1.2336.
    EXPECT_EQ(row(sale, "gl_cbj,gl_zcb,gl_lr"), "1.2336/3.7008/2.2992");
    EXPECT_EQ(joined("select ls_cbj,ls_zcb from qmv_lsxssp"), "1.2336/3.7008");
}

// Refusing the question returns false and leaves the stale cost of 5. The accepted run names the
// warehouse instead of "-1" and corrects the ledger to 8, while the document line keeps 5 because
// the documents flag is false.
TEST_F(CostSyncTest, WithoutDocumentsOnlyTheLedgerChanges)
{
    addGoods("A");
    addStockRow("A", "100001", 0);
    move("cj", "2026-03-01 09:00", 10, 8, 80);
    const qint64 sale = move("xs", "2026-03-05 09:00", 4, 15, 60, 20, "XS1");
    kav::replayStockCardsFrom(s(), "2000-01-01");
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_je,ls_cbj,ls_zcb) values ('XS1','A',4,60,5,20)");
    prompt.answers = { kav::Prompt::Answer::No };
    EXPECT_FALSE(c.synchroniseOutboundCost("2026-03-01", "-1", false));
    EXPECT_EQ(row(sale, "gl_cbj"), "5");
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "100001", false));
    EXPECT_EQ(row(sale, "gl_cbj"), "8");
    EXPECT_EQ(text("select ls_cbj from qmv_lsxssp"), "5");
}

TEST_F(CostSyncTest, UnchangedPriceOnlyFillsAMissingAverage)
{
    addGoods("A");
    addStockRow("A", "100001", 0);
    move("cj", "2026-03-01 09:00", 10, 8, 80);
    const qint64 loss = move("bs", "2026-03-02 09:00", -2, 8, -16);
    kav::replayStockCardsFrom(s(), "2000-01-01");
    // Blanks just the average on a row whose price of 8 is already right, so there is no price
    // difference to trigger a rewrite. The average must still come back, with the balance at 80 -
    // 16 = 64.
    db().exec("update qmv_goodslist set gl_pjjj=0 where id=?", { loss });
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "-1", false));
    EXPECT_EQ(row(loss, "gl_dj,gl_pjjj,gl_kczje"), "8/8/64");
}

// A requisition row carries its cost in price and amounts, not in gl_cbj: 2 pieces go from 5 to 8,
// so 10 becomes 16. The header is 16 plus the untouched line B of 3, which makes 19.
TEST_F(CostSyncTest, RequisitionHeaderTotalFollowsItsLines)
{
    addGoods("A");
    addStockRow("A", "100001", 0);
    move("cj", "2026-03-01 09:00", 10, 8, 80);
    const qint64 ly = move("ly", "2026-03-02 09:00", 2, 5, 10, 0, "LY1");
    kav::replayStockCardsFrom(s(), "2000-01-01");
    db().exec("insert into qmv_bmlyd (gl_djh,ly_zje) values ('LY1',13)");
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje) values ('LY1','A',2,5,10),('LY1','B',1,3,3)");
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "-1", true));
    EXPECT_EQ(row(ly, "gl_dj,gl_zje,gl_je"), "8/16/16");
    EXPECT_EQ(joined("select ly_dj,ly_zje from qmv_bmlysp where g_sn='A'"), "8/16");
    EXPECT_EQ(text("select ly_zje from qmv_bmlyd"), "19");
}

// Three goods with the same stale sale, so that a test sees which were rewritten from the cost
// alone: 1 means untouched, 8 means replayed.
class DifferenceCheckTest : public CostSyncTest {
protected:
    void SetUp() override
    {
        CostSyncTest::SetUp();
        for (const char* g : { "A", "B", "C" }) {
            addGoods(g);
            addStockRow(g, "100001", 0);
            addStockRow(g, "100002", 0);
            move("cj", "2026-03-01 09:00", 10, 8, 80, 0, "CJ1", g);
            // Total cost 2 for 2 pieces stores a unit cost of 1, against the 8 paid on receipt.
            sales[g] = move("xs", "2026-03-02 09:00", 2, 15, 30, 2, "XS1", g); // cost far off
        }
        move("cj", "2026-03-01 09:00", 10, 8, 80, 0, "CJ2", "A", "100002");
        kav::replayStockCardsFrom(s(), "2000-01-01");
    }
    // One entry per case: below the threshold, beyond it with a negative sign, no difference, and
    // the pseudo goods, whose 5 would pass on size alone.
    std::vector<kav::DifferenceRow> summary { { "A", "甲", 0.8 }, { "B", "乙", -1.5 }, { "C", "丙", 0 },
        { "00000000", "优惠", 5 } };
    QHash<QString, qint64> sales;
    QString cost(const QString& g) { return row(sales[g], "gl_cbj"); }
};

// The size of the difference counts, not its sign: B at -1.5 is replayed, A at 0.8 is not.
TEST_F(DifferenceCheckTest, OnlyGoodsWithADifferenceAboveOneAreReplayed)
{
    int toldBeforeRerun = -1;
    ASSERT_TRUE(c.checkDifferences(summary, 0, true, "2026-03-01", "-1", false, false, nullptr,
        [&] { toldBeforeRerun = int(prompt.log.size()); }));
    EXPECT_EQ(toldBeforeRerun, 1); // the summary runs again before the message
    EXPECT_EQ(prompt.log.front().text, kav::kDifferenceCheckQuestion);
    EXPECT_EQ(prompt.log.back().text, "单价同步完成！");
    EXPECT_EQ(cost("A"), "1"); // 0.8 is skipped
    EXPECT_EQ(cost("B"), "8");
    EXPECT_EQ(cost("C"), "1");
}

// A synchronisation or difference check that fails at one card changes no
// card: not some outgoing rows at the new cost and the rest at the old.
TEST_F(DifferenceCheckTest, AFailureAtOneCardChangesNoCard)
{
    // The difference check runs with its last flag true, since C has no difference and would
    // otherwise be skipped, leaving the fault on C untouched.
    const struct {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        { "synchronisation", [&] { return c.synchroniseOutboundCost("2026-03-01", "-1", true, nullptr, {}); } },
        { "difference check",
            [&] { return c.checkDifferences(summary, 0, true, "2026-03-01", "-1", true, true, nullptr, {}); } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const kavtest::Snapshot before = kavtest::snapshotOf(db());
        kavtest::injectFault(db(), "before update on qmv_goodslist", "old.g_sn='C'");
        EXPECT_THROW(k.run(), kav::DbError);
        // Removed before the comparison and before the next case injects it again. That case can
        // start from the same costs because a failed run leaves none changed.
        kavtest::removeFault(db());
        EXPECT_EQ(kavtest::snapshotDifference(before, kavtest::snapshotOf(db())), "");
        EXPECT_EQ(cost("A"), "1");
    }
}

// No warehouse chosen (an operator bound to warehouses who has none): neither
// dialog rewrites a row.
TEST_F(DifferenceCheckTest, NoWarehouseChosenRewritesNothing)
{
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "", true));
    ASSERT_TRUE(c.checkDifferences(summary, 0, true, "2026-03-01", "", true, true));
    for (const char* g : { "A", "B", "C" })
        EXPECT_EQ(cost(g), "1") << g;
    // The same call with "-1" does rewrite A, which proves the costs above stayed at 1 because of
    // the empty warehouse and not for lack of work.
    ASSERT_TRUE(c.synchroniseOutboundCost("2026-03-01", "-1", true));
    EXPECT_EQ(cost("A"), "8");
}

// The last flag lifts the threshold, so A at 0.8 and C at 0 are replayed as well.
TEST_F(DifferenceCheckTest, EvenWithoutDifferenceEveryGoodsButThePseudoOne)
{
    ASSERT_TRUE(c.checkDifferences(summary, 0, true, "2026-03-01", "100001", false, true));
    EXPECT_EQ(cost("A"), "8");
    EXPECT_EQ(cost("C"), "8");
}

// With the third argument false, the index selects the row: 2 is C. B stays at 1 despite its
// larger difference.
TEST_F(DifferenceCheckTest, CurrentRowOnly)
{
    ASSERT_TRUE(c.checkDifferences(summary, 2, false, "2026-03-01", "-1", false, true));
    EXPECT_EQ(cost("B"), "1");
    EXPECT_EQ(cost("C"), "8");
    // The amount arrives as formatted text and is shown as passed, not taken from the row's -1.5.
    EXPECT_EQ(kav::CostSync::differenceCaption(summary[1], "-1.50"), "当前商品：B  乙，差额：-1.50");
}

} // namespace
