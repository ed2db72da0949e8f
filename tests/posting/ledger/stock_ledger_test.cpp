/*
 * Checks the replay of stock cards, a card being the ledger rows of one goods in one warehouse. A
 * replay walks the rows by date and id from a starting point, rewrites each row's opening figures,
 * average and closing figures, and passes the last average and value to the stock row. addMove
 * only inserts a row, while post inserts and replays. A revaluing replay also rewrites the costs
 * of issues and, on request, of their documents. The last tests hold the pass over all cards to
 * the results of single-card replays.
 */
#include "posting/ledger/stock_ledger.h"
#include "posting_fixture.h"

#include "core/progress.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/posting_settings.h"

#include <cstring>
#include <random>
#include <vector>

using kavtest::CardRow;
using kavtest::Move;

namespace {

// Expected figures of one ledger row, as text so that the decimals must match too. sqsl and sqje
// are quantity and value before the row, pjjj is the average after it, and kc and kczje are
// quantity and value after it.
struct Expect {
    int move; // index into the case's moves
    const char* sqsl;
    const char* sqje;
    const char* pjjj;
    const char* kc;
    const char* kczje;
};

// One card from empty to its final state. The rows may cover just the moves of interest and are
// listed in card order, while their index refers to posting order; in
// BackDatedReceiptReplaysLaterRows move 3 therefore stands between moves 0 and 1.
struct ReplayCase {
    const char* name;
    double goodsAverage; // g_pjjj: the start average of an empty card
    // A move gives flag, date, quantity, price, amount and stored cost. Sales have a positive
    // quantity although they reduce stock, returns from customers a negative one, and the value
    // leaves at the stored cost while stock stays positive: 10 at 100 less a sale of 4 with cost
    // 40 leaves 6 at 60.
    std::vector<Move> moves; // each posted (inserted and replayed) in this order
    // The average is normally value over quantity to eight decimals: 200 / 17 = 11.76470588. A
    // sale that takes stock below zero is averaged with its amount instead of its cost: 2 worth 20
    // and 5 sold for 75 give (20 + 75) / (2 + 5) = 13.57142857, and the remaining -3 stand at
    // -40.71.
    std::vector<Expect> rows;
    // With zero stock there is nothing to divide by, so the kind of the last row decides. A sale
    // or a transfer out keeps the average it met, while a receipt, a purchase return or a transfer
    // in that clears negative stock leaves its own price.
    const char* kcCbj;
    const char* kcZcb;
    // Any value other than 2 makes the test write the two settings for total decimals; 2 leaves
    // them alone.
    int totalDecimals = 2;
};

// Quantity, amount and total decimals 2 unless a case says otherwise; goods G
// in warehouse W. Figures worked out by hand from the replay rules.
const std::vector<ReplayCase> kCases = {
    { "ReceiptSaleReturn", 0,
        { { "cj", "2026-03-01 09:00", 10, 10, 100 }, { "xs", "2026-03-05 09:00", 4, 15, 60, 40 },
            { "xt", "2026-03-06 09:00", -1, 15, -15, -10 } },
        { { 0, "0", "0", "10", "10", "100" }, { 1, "10", "100", "10", "6", "60" }, { 2, "6", "60", "10", "7", "70" } },
        "10", "70" },
    { "BackDatedReceiptReplaysLaterRows", 0,
        { { "cj", "2026-03-01 09:00", 10, 10, 100 }, { "xs", "2026-03-05 09:00", 4, 15, 60, 40 },
            { "xt", "2026-03-06 09:00", -1, 15, -15, -10 }, { "cj", "2026-03-03 09:00", 10, 13, 130 } },
        { { 0, "0", "0", "10", "10", "100" }, { 3, "10", "100", "11.5", "20", "230" },
            { 1, "20", "230", "11.875", "16", "190" }, // the sale's stored cost 40 is not revalued
            { 2, "16", "190", "11.76470588", "17", "200" } },
        "11.76470588", "200" },
    { "SaleIntoNegativeStockAndReceiptBack", 0,
        { { "cj", "2026-03-01 09:00", 2, 10, 20 }, { "xs", "2026-03-02 09:00", 5, 15, 75, 50 },
            { "cj", "2026-03-03 09:00", 10, 12, 120 } },
        { { 1, "2", "20", "13.57142857", "-3", "-40.71" }, { 2, "-3", "-40.71", "11.32714286", "7", "79.29" } },
        "11.32714286", "79.29" },
    { "NegativeAndBackToExactlyZeroTakesTheReceiptPrice", 0,
        { { "cj", "2026-03-01 09:00", 2, 10, 20 }, { "xs", "2026-03-02 09:00", 5, 15, 75, 50 },
            { "cj", "2026-03-03 09:00", 3, 12, 36 } },
        { { 2, "-3", "-40.71", "12", "0", "0" } }, "12", "0" },
    { "PurchaseReturnToZeroTakesItsPrice", 0,
        { { "cj", "2026-03-01 09:00", 5, 10, 50 }, { "ct", "2026-03-02 09:00", -5, 12, -60 } },
        { { 1, "5", "50", "12", "0", "0" } }, "12", "0" },
    { "SaleAsFirstRowValuedAtItsPrice", 8, { { "xs", "2026-03-01 09:00", 3, 15, 45, 24 } },
        { { 0, "0", "0", "15", "-3", "-45" } }, "15", "-45" },
    { "SoldDownToZeroKeepsTheAverage", 0,
        { { "cj", "2026-03-01 09:00", 10, 10, 100 }, { "xs", "2026-03-02 09:00", 10, 15, 150, 100 } },
        { { 1, "10", "100", "10", "0", "0" } }, "10", "0" },
    { "TransferOutToZeroKeepsTheAverage", 0,
        { { "cj", "2026-03-01 09:00", 5, 10, 50 }, { "db", "2026-03-02 09:00", -5, 12, -60 } },
        { { 1, "5", "50", "10", "0", "0" } }, "10", "0" },
    { "TransferInClearingNegativeStockTakesItsPrice", 0,
        { { "xs", "2026-03-01 09:00", 2, 15, 30, 0 }, { "db", "2026-03-02 09:00", 2, 9, 18 } },
        { { 0, "0", "0", "15", "-2", "-30" }, { 1, "-2", "-30", "9", "0", "0" } }, "9", "0" },
    { "MixedKinds", 0,
        { { "qc", "2026-03-01 00:00", 10, 5, 50 }, { "ly", "2026-03-02 09:00", 4, 5, 20, 20 },
            { "lt", "2026-03-03 09:00", -1, 5, -5, -5 }, { "by", "2026-03-04 09:00", 3, 6, 18 },
            { "bs", "2026-03-05 09:00", -2, 5.3, -10.6 }, { "sc", "2026-03-06 09:00", 2, 7.3, 14.6 },
            { "st", "2026-03-07 09:00", -1, 7, -7 }, { "xs", "2026-03-08 09:00", 9, 10, 90, 50 } },
        { { 0, "0", "0", "5", "10", "50" }, { 1, "10", "50", "5", "6", "30" }, { 2, "6", "30", "5", "7", "35" },
            { 3, "7", "35", "5.3", "10", "53" }, { 4, "10", "53", "5.3", "8", "42.4" },
            { 5, "8", "42.4", "5.7", "10", "57" }, { 6, "10", "57", "5.55555556", "9", "50" },
            { 7, "9", "50", "5.56", "0", "0" } }, // the average at zero stock is the rounded one
        "5.56", "0" },
    { "AuxiliaryUnitLineMovesBaseUnits", 0,
        // two boxes of 12 at 120 a box: the ledger holds 24 at 10 per base unit
        { { "cj", "2026-03-01 09:00", 24, 10, 240 }, { "xs", "2026-03-02 09:00", 12, 15, 180, 120 } },
        { { 0, "0", "0", "10", "24", "240" }, { 1, "24", "240", "10", "12", "120" } }, "10", "120" },
    { "StocktakeBelowAndAboveBook", 0,
        { { "cj", "2026-03-01 09:00", 10, 10, 100 }, { "pd", "2026-03-02 09:00", -2, 12, -24 },
            { "pd", "2026-03-03 09:00", 4, 12, 48 } },
        { { 1, "10", "100", "9.5", "8", "76" }, { 2, "8", "76", "10.33333333", "12", "124" } }, "10.33333333", "124" },
    { "UnknownKindMovesValueOnly", 0,
        { { "cj", "2026-03-01 09:00", 10, 10, 100 }, { "zz", "2026-03-02 09:00", 5, 0, 7 } },
        { { 1, "10", "100", "10.7", "10", "107" } }, "10.7", "107" },
    { "TotalsRoundedToTheirOwnDecimals", 0, { { "cj", "2026-03-01 09:00", 3, 3.33, 9.99 } },
        // the average is taken from the value before it is rounded to whole units
        { { 0, "0", "0", "3.33", "3", "10" } }, "3.33", "10", 0 },
    { "LargeSumRoundsAsTheDecimalItStandsFor", 0,
        // 3331986.4 + 28473908.65 is 31805895.049999997 in binary: the amount
        // 31805895.05, which rounds up to one decimal
        { { "cj", "2026-03-01 09:00", 1, 3331986.4, 3331986.4 },
            { "cj", "2026-03-02 09:00", 1, 28473908.65, 28473908.65 } },
        { { 0, "0", "0", "3331986.4", "1", "3331986.4" }, { 1, "1", "3331986.4", "15902947.525", "2", "31805895.1" } },
        "15902947.525", "31805895.1", 1 },
};

class ReplayCaseTest : public kavtest::PostingTest, public ::testing::WithParamInterface<ReplayCase> { };

TEST_P(ReplayCaseTest, CardMatchesFiguresWorkedOutByHand)
{
    const ReplayCase& c = GetParam();
    // Set before the first post, because the replay of an empty card starts from this average.
    db().exec("update qmv_goods set g_pjjj=? where g_sn='G'", { c.goodsAverage });
    if (c.totalDecimals != 2) {
        // Both settings are needed: cs_zjews turns on separate decimals for totals and cs_jews
        // holds their number.
        setting("cs_zjews", "True");
        setting("cs_jews", QString::number(c.totalDecimals));
    }
    // Ids in posting order, which is what Expect::move indexes.
    std::vector<qint64> ids;
    for (const Move& m : c.moves)
        ids.push_back(post(m));
    // Rows are compared after all moves are posted, so a back-dated move has already changed the
    // rows dated after it.
    for (const Expect& e : c.rows) {
        SCOPED_TRACE(e.move);
        const CardRow r = card(ids[size_t(e.move)]);
        EXPECT_EQ(r.sqsl, e.sqsl);
        EXPECT_EQ(r.sqje, e.sqje);
        EXPECT_EQ(r.pjjj, e.pjjj);
        EXPECT_EQ(r.kc, e.kc);
        EXPECT_EQ(r.kczje, e.kczje);
    }
    // The stock row must end with the average and value of the last row by date, which need not be
    // the last one posted.
    EXPECT_EQ(text("select kc_cbj from qmv_kcsp where g_sn='G' and ck_sn='W'"), c.kcCbj);
    EXPECT_EQ(text("select kc_zcb from qmv_kcsp where g_sn='G' and ck_sn='W'"), c.kcZcb);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(StockCard, ReplayCaseTest, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

using StockLedgerTest = kavtest::PostingTest;

TEST_F(StockLedgerTest, CancellingABackDatedDocumentRestoresTheLaterRows)
{
    const qint64 receipt = post({ "cj", "2026-03-01 09:00", 10, 10, 100, 0, "CJ1" });
    const qint64 sale = post({ "xs", "2026-03-05 09:00", 4, 15, 60, 40, "XS1" });
    // Posting this moves the sale's opening figures from 10 at 100 to 20 at 230, which the
    // cancellation has to undo.
    const qint64 back = post({ "cj", "2026-03-03 09:00", 10, 13, 130, 0, "CJ2" });
    // Replays as if the document's rows were absent. It has to run before the delete below,
    // because the card and the date to start from are found through this row's id.
    kav::recalcGoodsList(s(), back, kav::ReplayMode::LeaveOutDocument);
    db().exec("delete from qmv_goodslist where gl_djh='CJ2'");
    EXPECT_EQ(card(receipt).kc, "10");
    const CardRow r = card(sale);
    EXPECT_EQ(r.sqsl, "10");
    EXPECT_EQ(r.sqje, "100");
    EXPECT_EQ(r.pjjj, "10");
    // Back to the figures from before the second receipt: 10 - 4 = 6 and 100 - 40 = 60.
    EXPECT_EQ(r.kc, "6");
    EXPECT_EQ(r.kczje, "60");
    EXPECT_EQ(text("select kc_cbj||'/'||kc_zcb from qmv_kcsp where g_sn='G'"), "10.0/60.0");
}

TEST_F(StockLedgerTest, CancellingTheOnlyRowsGivesTheStockRowTheStartValues)
{
    post({ "cj", "2026-03-01 09:00", 10, 10, 100, 0, "CJ1" });
    const qint64 last = post({ "cj", "2026-03-02 09:00", 10, 14, 140, 0, "CJ2" });
    // No row is left after the cancelled one, so the stock row takes the figures standing before
    // it: average 10 and value 100 from the first receipt.
    kav::recalcGoodsList(s(), last, kav::ReplayMode::LeaveOutDocument);
    EXPECT_EQ(text("select kc_cbj from qmv_kcsp where g_sn='G'"), "10");
    EXPECT_EQ(text("select kc_zcb from qmv_kcsp where g_sn='G'"), "100");

    // With no earlier row the goods' average and no value.
    addGoods("H", 7.5);
    // The 99 is planted as the cost and has to give way to the goods' own average of 7.5.
    addStockRow("H", "W", 0, 99);
    const qint64 only = post({ "cj", "2026-03-01 09:00", 1, 3, 3, 0, "CJ3" }, "H");
    kav::recalcGoodsList(s(), only, kav::ReplayMode::LeaveOutDocument);
    EXPECT_EQ(text("select kc_cbj from qmv_kcsp where g_sn='H'"), "7.5");
    EXPECT_EQ(text("select kc_zcb from qmv_kcsp where g_sn='H'"), "0");
}

TEST_F(StockLedgerTest, ValueOfNegativeStockRoundsAsComputedNotAsAnEightDecimalAmount)
{
    // Quantity 1, amount 0, total 6 decimals; the card stands at -1.25 / 8.21 / -10.26.
    s().settings.qtyDecimals = 1;
    s().settings.amountDecimals = 0;
    setting("cs_zjews", "True");
    setting("cs_jews", "6");
    // addMove does not replay, so the closing figures set by the next statement stay as the
    // starting point for the post.
    const qint64 start = addMove({ "cj", "2026-03-01 09:00", -1.25, 8.21, -10.26 });
    db().exec("update qmv_goodslist set gl_kc=-1.25,gl_pjjj=8.21,gl_kczje=-10.26 where id=?", { start });
    // V = (10.26 + 172.56) / (1.25 + 7.19) x -8.4 = -181.95355450237...
    const qint64 id = post({ "dh", "2026-03-02 09:00", 7.19, 24, 172.56, 101 });
    const CardRow r = card(id);
    // -1.25 - 7.19 is -8.44, held as -8.4 at one quantity decimal, and the value is worked out
    // from that rounded quantity.
    EXPECT_EQ(r.kc, "-8.4");
    // The seventh decimal is a 5 with more digits behind it, so the value rounds to -181.953555.
    // Cut to eight decimals first, it would be exactly -181.95355450, a half that rounding up
    // takes to -181.953554.
    EXPECT_EQ(r.kczje, "-181.953555");
}

TEST_F(StockLedgerTest, RowsBeforeTheDateAreNeitherReadNorWrittenAndSameDateRowsAre)
{
    const qint64 early = post({ "cj", "2026-03-01 09:00", 10, 10, 100 });
    // A row of the same date entered before the posted one is replayed too.
    const qint64 sameDate = addMove({ "cj", "2026-03-02 09:00", 5, 10, 50 });
    db().exec("update qmv_goodslist set gl_kc=999 where id=?", { early }); // not read: only its stored figures count
    const qint64 posted = post({ "cj", "2026-03-02 09:00", 5, 16, 80 });
    EXPECT_EQ(card(early).kc, "999");
    // The opening quantity comes from the stored 999 of the earlier row, not from the 10 its own
    // move would give.
    EXPECT_EQ(card(sameDate).sqsl, "999");
    // Rows of one date follow each other by id, so the posted row opens where the older one
    // closes.
    EXPECT_EQ(card(posted).sqsl, card(sameDate).kc);
}

TEST_F(StockLedgerTest, ReplayLeavesQuantitiesAndGoodsTotalsAloneAndCreatesNoStockRow)
{
    // Distinct figures are planted in the columns a replay must not touch; it writes only the
    // average cost and the value of the stock row.
    db().exec("update qmv_kcsp set kc_sl=3,kc_zsl=4,kc_xssl=5 where g_sn='G'");
    db().exec("update qmv_goods set g_kc=6,g_pjjj=7 where g_sn='G'");
    post({ "cj", "2026-03-01 09:00", 10, 10, 100 });
    EXPECT_EQ(text("select kc_sl||'/'||kc_zsl||'/'||kc_xssl from qmv_kcsp where g_sn='G'"), "3.0/4.0/5.0");
    EXPECT_EQ(text("select g_kc||'/'||g_pjjj from qmv_goods where g_sn='G'"), "6.0/7.0");

    // N gets ledger rows but no stock row. The replay updates a stock row where there is one and
    // inserts none.
    addGoods("N");
    post({ "cj", "2026-03-01 09:00", 1, 1, 1 }, "N");
    EXPECT_EQ(text("select count(*) from qmv_kcsp where g_sn='N'"), "0");
}

TEST_F(StockLedgerTest, ReplayRunsInsideTheCallersTransaction)
{
    // Inserted without a replay, so the closing quantity is 0 until the call inside the
    // transaction.
    const qint64 id = addMove({ "cj", "2026-03-01 09:00", 10, 10, 100 });
    {
        kav::Transaction tx(db());
        kav::recalcGoodsList(s(), id);
        // no commit: the caller's failure takes the replay back with it
    }
    // Leaving the block undid the replay. Had it committed on its own, the row would show 10 and
    // the stock row a value of 100.
    EXPECT_EQ(card(id).kc, "0");
    EXPECT_EQ(text("select kc_zcb from qmv_kcsp where g_sn='G'"), "0");
}

TEST_F(StockLedgerTest, MissingRowReplaysNothing)
{
    // An id without a ledger row gives no card and no date to start from, and the call returns
    // without an error.
    EXPECT_NO_THROW(kav::recalcGoodsList(s(), 12345));
}

TEST_F(StockLedgerTest, RevaluingReplayCostsIssuesAtTheAverageBeforeThem)
{
    db().exec("insert into qmv_lsxsd (gl_djh,ls_lr) values ('XS1',0)");
    // The line carries a stale cost of 7.5 a unit, 30 in all, which the revaluation has to
    // replace.
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_je,ls_cbj,ls_cbj2,ls_zcb) values ('XS1','G',60,7.5,7.5,30)");
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_dj,ly_zje) values ('LY1','G',0,0)");
    const qint64 first = post({ "cj", "2026-03-01 09:00", 10, 10, 100, 0, "CJ1" });
    const qint64 sale = post({ "xs", "2026-03-02 09:00", 4, 15, 60, 30, "XS1" });
    const qint64 req = post({ "ly", "2026-03-03 09:00", 2, 0, 0, 0, "LY1" });

    // The last argument also carries the new costs to the document lines and headers; with false
    // only the ledger is rewritten.
    kav::recalcGoodsListCbj(s(), first, true);
    const kav::Rows r = db().rows("select gl_cbj,gl_zcb,gl_lr from qmv_goodslist where id=?", { sale });
    // The card stands at 10 before the sale, so the cost is 4 x 10 = 40 and the profit 60 - 40 =
    // 20.
    EXPECT_EQ(r.text(0, "gl_cbj"), "10");
    EXPECT_EQ(r.text(0, "gl_zcb"), "40");
    EXPECT_EQ(r.text(0, "gl_lr"), "20");
    EXPECT_EQ(card(sale).kczje, "60");
    const kav::Rows q = db().rows("select gl_dj,gl_je,gl_zje from qmv_goodslist where id=?", { req });
    // A requisition has no selling price, so its price, amount and total are all rewritten from
    // the average: 2 x 10 = 20.
    EXPECT_EQ(q.text(0, "gl_dj"), "10");
    EXPECT_EQ(q.text(0, "gl_je"), "20");
    EXPECT_EQ(q.text(0, "gl_zje"), "20");
    EXPECT_EQ(card(req).kc, "4");
    // 100 - 40 - 20 = 40 for the 4 units left, which keeps the average at 10.
    EXPECT_EQ(card(req).kczje, "40");
    EXPECT_EQ(text("select ls_cbj||'/'||ls_cbj2||'/'||ls_zcb from qmv_lsxssp"), "10.0/10.0/40.0");
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd"), "20");
    EXPECT_EQ(text("select ly_dj||'/'||ly_zje from qmv_bmlysp"), "10.0/20.0");
    EXPECT_EQ(text("select kc_cbj||'/'||kc_zcb from qmv_kcsp where g_sn='G'"), "10.0/40.0");
}

TEST_F(StockLedgerTest, RevaluingReplayKeepsLineCostsPerLineUnitAndReturnCostsPositive)
{
    // A sale of 2 cartons of 12 and a return of 1 carton: the lines keep the
    // cost of their own unit (the ledger divides it by the factor) and a
    // positive total cost, as when they were written.
    db().exec("insert into qmv_lsxsd (gl_djh,ls_lr) values ('XS1',0)");
    // Costs of 90 a carton, 7.5 a base unit and 180 in total all belong to the same old average of
    // 7.5.
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_je,ls_cbj,ls_cbj2,ls_zcb) "
              "values ('XS1','G',2,24,12,360,90,7.5,180)");
    db().exec("insert into qmv_xsthd (gl_djh,th_lr) values ('XT1',0)");
    db().exec("insert into qmv_xsthsp (gl_djh,g_sn,th_sl,th_zsl,g_zhxs,th_je,th_cbj,th_zcb) "
              "values ('XT1','G',1,12,12,180,90,90)");
    // Gives an average of 10, so the costs of 7.5 on the lines are out of date.
    const qint64 first = post({ "cj", "2026-03-01 09:00", 30, 10, 300, 0, "CJ1" });
    post({ "xs", "2026-03-02 09:00", 24, 15, 360, 180, "XS1" });
    const qint64 ret = post({ "xt", "2026-03-03 09:00", -12, 15, -180, -90, "XT1" });

    kav::recalcGoodsListCbj(s(), first, true);
    // The ledger keeps the sign of the returned quantity: -12 x 10 = -120. The document line below
    // holds 120.
    EXPECT_EQ(text("select gl_zcb from qmv_goodslist where id=?", { ret }), "-120");
    // Cost per carton 10 x 12 = 120, per base unit 10, and in total 24 x 10 = 240.
    EXPECT_EQ(text("select ls_cbj||'/'||ls_cbj2||'/'||ls_zcb from qmv_lsxssp"), "120.0/10.0/240.0");
    // The sale's profit is 360 - 240 = 120.
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd"), "120");
    EXPECT_EQ(text("select th_cbj||'/'||th_zcb from qmv_xsthsp"), "120.0/120.0");
    // The return takes profit back: -(180 - 120) = -60.
    EXPECT_EQ(text("select th_lr from qmv_xsthd"), "-60");
}

TEST_F(StockLedgerTest, RevaluingReplayKeepsTheStoredCostOfFixedCostGoods)
{
    // g_gdcbj = 1 marks the goods as having a fixed cost, here 8, so the sale of 4 is posted with
    // a cost of 32.
    db().exec("update qmv_goods set g_gdcbj=1,g_jj=8 where g_sn='G'");
    const qint64 first = post({ "cj", "2026-03-01 09:00", 10, 10, 100 });
    const qint64 sale = post({ "xs", "2026-03-02 09:00", 4, 15, 60, 32 });
    kav::recalcGoodsListCbj(s(), first, false);
    // Costing at the average would have made this 40 and left 60 in stock; the kept 32 leaves 100
    // - 32 = 68.
    EXPECT_EQ(text("select gl_zcb from qmv_goodslist where id=?", { sale }), "32");
    EXPECT_EQ(card(sale).kczje, "68");
}

TEST_F(StockLedgerTest, ARegisteredKindOfRowIsReplayedByItsRuleUntilRegisteredAgainWithoutIt)
{
    // A made-up document kind whose rows leave stock at their stored cost.
    kav::PostingKind made = kav::basePostingKind("ZQ", "qmv_zqd", "qmv_zqsp", "zq_", "zq_rq");
    made.ledgerRows = { kav::ledgerRowKind("zq", kav::StockKindRule::issued()) };
    // Must come before the row is posted, because post replays at once and looks up the rule for
    // the flag.
    kav::registerPostingKind(made);
    const qint64 first = post({ "cj", "2026-03-01 09:00", 10, 10, 100 });
    const qint64 row = post({ "zq", "2026-03-02 09:00", 4, 15, 60, 40 });
    EXPECT_EQ(card(row).kc, "6");
    // The row leaves at its stored cost, 100 - 40 = 60, not at its amount of 60, which would leave
    // 40.
    EXPECT_EQ(card(row).kczje, "60");
    EXPECT_EQ(kav::findLedgerRowKind("zq")->flag, "zq");

    // Registered again without it, the flag is unknown: quantity kept, value by gl_je.
    made.ledgerRows.clear();
    // Registering the same kind again replaces its rows. The registry is not tied to this test's
    // session, so this also keeps the made-up flag from reaching later tests.
    kav::registerPostingKind(made);
    EXPECT_EQ(kav::findLedgerRowKind("zq"), nullptr);
    kav::recalcGoodsList(s(), first);
    // The 4 units no longer move stock, and the amount of 60 is added to the value: 100 + 60 =
    // 160.
    EXPECT_EQ(card(row).kc, "10");
    EXPECT_EQ(card(row).kczje, "160");
    // The replay of every card reads the same rules.
    db().exec("update qmv_goodslist set gl_kc=0,gl_kczje=0");
    kav::replayStockCardsFrom(s(), "2026-01-01");
    EXPECT_EQ(card(row).kc, "10");
    EXPECT_EQ(card(row).kczje, "160");
}

TEST_F(StockLedgerTest, RevaluingReplayHandsARegisteredKindsRowsToItsDocumentHooks)
{
    // Filled by the hooks below, which capture both containers by reference.
    std::vector<kav::RevaluedLine> lines;
    QStringList totals;
    kav::LedgerRowKind k = kav::issueAtAverage("zr");
    // Makes the revaluing replay write price, amount and total of the ledger row, as it does for a
    // requisition.
    k.rewrites = kav::LedgerRowKind::CostColumns::LineValue;
    k.rewriteLineCost
        = [&lines](kav::Db&, const kav::PostingSettings&, const kav::RevaluedLine& l) { lines.push_back(l); };
    k.refreshTotals = [&totals](kav::Db&, const QString& djh) { totals << djh; };
    kav::registerLedgerRowKind(k);
    const qint64 first = post({ "cj", "2026-03-01 09:00", 10, 10, 100, 0, "CJ1" });
    const qint64 row = post({ "zr", "2026-03-02 09:00", 4, 0, 0, 0, "ZR1" });

    // The document flag is true, so the line hook runs for the revalued row and the totals hook
    // for its document.
    kav::recalcGoodsListCbj(s(), first, true);
    EXPECT_EQ(text("select gl_dj||'/'||gl_je||'/'||gl_zje from qmv_goodslist where id=?", { row }), "10.0/40.0/40.0");
    EXPECT_EQ(card(row).kc, "6");
    EXPECT_EQ(card(row).kczje, "60");
    // One call: the receipt in the same replay is of another kind and does not reach these hooks.
    ASSERT_EQ(lines.size(), 1u);
    const kav::RevaluedLine& l = lines[0]; // at the average before the row
    EXPECT_EQ(l.goods + '/' + l.djh, "G/ZR1");
    // Average before the row, cost 4 x 10 = 40, and quantity.
    EXPECT_EQ(std::vector<double>({ l.average, l.cost, l.qty }), std::vector<double>({ 10, 40, 4 }));
    EXPECT_EQ(totals, QStringList { "ZR1" });
    // Without the documents the hooks are left alone.
    kav::recalcGoodsListCbj(s(), first, false);
    EXPECT_EQ(lines.size(), 1u);
    // Calls the totals hook for the flag directly, without a replay, so ZR2 is added to the list
    // while no line is handed over.
    kav::refreshDocumentTotals(db(), "zr", "ZR2");
    EXPECT_EQ(totals, (QStringList { "ZR1", "ZR2" }));
    kav::registerLedgerRowKind(kav::ledgerRowKind("zr", {})); // the hooks hold this test's locals
}

TEST_F(StockLedgerTest, GoodsAverageWeighsTheWarehousesByBookQuantity)
{
    db().exec("update qmv_kcsp set kc_zsl=10,kc_cbj=10 where g_sn='G'");
    addStockRow("G", "W2", 30, 14);
    // (10 x 10 + 30 x 14) / (10 + 30) = 13. The 99 is the fallback price and is not used while
    // there is book quantity.
    kav::updateGoodsAverage(s(), "G", 99);
    EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='G'"), "13");

    // No book quantity anywhere: the posted line's price.
    db().exec("update qmv_kcsp set kc_zsl=0 where g_sn='G'");
    kav::updateGoodsAverage(s(), "G", 12.5);
    EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='G'"), "12.5");
}

} // namespace

namespace {

// Every card's running figures and its stock row, as text, for comparison.
QStringList cardSnapshot(kav::Db& db)
{
    QStringList out;
    // Ordering by id lets two snapshots be compared entry by entry, whatever order the rows were
    // written in.
    const kav::Rows r = db.rows("select id,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from qmv_goodslist order by id");
    for (int i = 0; i < r.size(); ++i)
        out << QStringList { r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), r.text(i, 5) }.join(
            '/');
    const kav::Rows k = db.rows("select g_sn,ck_sn,kc_cbj,kc_zcb from qmv_kcsp order by id");
    for (int i = 0; i < k.size(); ++i)
        out << QStringList { k.text(i, 0), k.text(i, 1), k.text(i, 2), k.text(i, 3) }.join('/');
    return out;
}

} // namespace

// Runs the same stale ledger through single replays and through one pass, and expects equal
// snapshots, first for all warehouses and then for W2 alone.
TEST_F(StockLedgerTest, OnePassOverEveryCardEqualsOneReplayPerCard)
{
    addGoods("H", 4);
    addStockRow("H", "W");
    addStockRow("G", "W2");
    addGoods("N"); // ledger rows but no stock row: not a card of the tool
    // Deliberately not in date order, and with one row before the start date, so ids alone do not
    // give the order of a card.
    const Move moves[] = {
        { "cj", "2026-03-05 09:00", 10, 10, 100 },
        { "xs", "2026-02-01 09:00", 3, 15, 45, 24 },
        { "cj", "2026-03-01 09:00", 4, 11, 44 },
        { "xs", "2026-03-05 09:00", 12, 15, 180, 110 },
        { "pd", "2026-03-07 09:00", 2, 12, 24 },
        { "db", "2026-03-06 09:00", -1, 10, -10 },
    };
    const char* const cards[][2] = { { "G", "W" }, { "H", "W" }, { "G", "W2" }, { "N", "W" } };
    int n = 0;
    for (const auto& card : cards)
        for (const Move& m : moves)
            if (++n % 5 != 0) // each card a slightly different mix, rows interleaved by id
                addMove(m, card[0], card[1]);
    // Rows before the start date are left alone, because both kinds of replay take their stored
    // figures as the starting point.
    db().exec("update qmv_goodslist set gl_kc=gl_kc+1 where gl_kdrq>='2026-03-01'"); // stale figures

    // One recalcGoodsList per stock row from its first row on or after the date.
    auto perCard = [&](const QString& warehouse) {
        const kav::Rows k = db().rows("select g_sn,ck_sn from qmv_kcsp where g_sn<>'00000000' order by ck_sn,g_sn");
        for (int i = 0; i < k.size(); ++i) {
            if (!warehouse.isEmpty() && k.text(i, 1) != warehouse)
                continue;
            // Date first, then id, as the replay orders a card. The result is empty when a card
            // has no row from that date on, and the card is then skipped.
            const QString first = text("select id from qmv_goodslist where ck_sn=? and g_sn=? and gl_kdrq>=? "
                                       "order by gl_kdrq,id limit 1",
                { k.text(i, 1), k.text(i, 0), "2026-03-01" });
            if (!first.isEmpty())
                kav::recalcGoodsList(s(), first.toLongLong());
        }
    };
    const QStringList stale = cardSnapshot(db());
    for (const QString& warehouse : { QString(), QStringLiteral("W2") }) {
        SCOPED_TRACE(warehouse.toStdString());
        QStringList expected;
        {
            kav::Transaction tx(db()); // rolled back: both runs start from the same stale card
            perCard(warehouse);
            expected = cardSnapshot(db());
        }
        // Guards the comparison below: if the single replays changed nothing, a pass that did
        // nothing would match them.
        EXPECT_NE(expected, stale);
        // Not committed either, so the second warehouse filter starts from the same stale figures.
        kav::Transaction tx(db());
        const int replayed = kav::replayStockCardsFrom(s(), "2026-03-01", warehouse);
        EXPECT_EQ(cardSnapshot(db()), expected);
        // Three cards have a stock row: G and H in W, and G in W2. N has none and is not counted.
        EXPECT_EQ(replayed, warehouse.isEmpty() ? 3 : 1);
    }
}

namespace {

// Every stored running figure and stock-row figure with its storage type and
// exact bits.
std::vector<std::pair<QString, quint64>> exactFigures(kav::Db& db)
{
    std::vector<std::pair<QString, quint64>> out;
    // Flattens a result into pairs of type name and bits, row by row, so ledger and stock figures
    // end up in one list.
    auto add = [&out](const kav::Rows& r) {
        for (int i = 0; i < r.size(); ++i)
            for (int k = 0; k < r.columnCount(); ++k) {
                // The raw value keeps its storage type, so an integer 10 and a real 10.0 count as
                // different.
                const QVariant v = r.raw(i, k);
                const double d = v.toDouble();
                quint64 bits = 0;
                // Comparing bits instead of doubles also catches a difference in the last place
                // and tells -0.0 from 0.0.
                std::memcpy(&bits, &d, sizeof d);
                out.emplace_back(QString::fromLatin1(v.typeName() ? v.typeName() : "null"), bits);
            }
    };
    add(db.rows("select id,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from qmv_goodslist order by id"));
    add(db.rows("select id,kc_cbj,kc_zcb from qmv_kcsp order by id"));
    return out;
}

} // namespace

TEST_F(StockLedgerTest, FullReplayEqualsPerCardReplayBitForBitOnAGeneratedLedger)
{
    // Six cards of several hundred rows each (more than one write block),
    // every kind of row, fractional and large figures, stock running negative.
    std::mt19937 rnd(4711);
    const char* kinds[] = { "cj", "xs", "xt", "ct", "pd", "db", "bs", "by", "qc", "cf", "dh", "ly", "lt", "kb" };
    const QStringList goods { "G", "H", "J" };
    // The fixture already has G with its row in W, so only H and J are added here. Together with
    // W2 that makes six cards.
    for (const QString& g : goods.mid(1)) {
        addGoods(g, 3.5);
        addStockRow(g, "W");
    }
    for (const QString& g : goods)
        addStockRow(g, "W2");
    for (int i = 0; i < 2400; ++i) {
        const QString g = goods[int(rnd() % 3)];
        const QString w = rnd() % 2 ? QStringLiteral("W") : QStringLiteral("W2");
        const char* flag = kinds[rnd() % 14];
        // From 0.01 to 40 units, and about one time in fifty 100000 times as much, up to 4
        // million.
        const double qty = (1 + rnd() % 4000) / 100.0 * (rnd() % 50 == 0 ? 100000 : 1);
        const double price = (1 + rnd() % 99999) / 1000.0;
        // About one quantity in seven is turned negative, whatever the kind of row, so returns and
        // issues are met with both signs.
        const double sl = (rnd() % 7 == 0) ? -qty : qty;
        // Days stop at 28 so that the date exists in every month. With whole hours from 08 to 17,
        // rows of the same time occur and their order falls to the id.
        const QString date = QStringLiteral("2025-%1-%2 %3:00")
                                 .arg(1 + rnd() % 12, 2, 10, QChar('0'))
                                 .arg(1 + rnd() % 28, 2, 10, QChar('0'))
                                 .arg(8 + rnd() % 10, 2, 10, QChar('0'));
        // Held in a named array so that the pointer from constData() stays valid through the call
        // below.
        const QByteArray d = date.toLatin1();
        // Now and then a code in other letter case: the same card.
        addMove({ flag, d.constData(), sl, price, sl * price, sl * price * 0.9 }, rnd() % 5 ? g : g.toLower(), w);
    }
    db().exec("update qmv_goodslist set gl_kc=-1"); // every figure stale

    std::vector<std::pair<QString, quint64>> perCard;
    {
        // Rolled back at the end of the block, so the full replay starts from the same stale
        // ledger.
        kav::Transaction tx(db());
        for (const QString& g : goods)
            for (const char* w : { "W", "W2" })
                kav::replayStockCard(s(), g, QString::fromLatin1(w), "2000-01-01");
        // Taken while the transaction is still open; after the rollback the replayed figures would
        // be gone.
        perCard = exactFigures(db());
    }
    kav::Transaction tx(db());
    // Six cards, so rows entered with a lower-case goods code did not form cards of their own.
    EXPECT_EQ(kav::replayStockCardsFrom(s(), "2000-01-01"), 6);
    const auto full = exactFigures(db());
    // Stops here on a difference in size, because the loop below indexes both lists.
    ASSERT_EQ(full.size(), perCard.size());
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(full[i], perCard[i]) << "figure " << i;
    // A second run finds nothing to change and writes nothing, neither ledger
    // nor stock rows.
    const qint64 written = rowsWritten();
    kav::replayStockCardsFrom(s(), "2000-01-01");
    EXPECT_EQ(exactFigures(db()), full);
    // The count covers what the second full replay wrote: a row whose figures come out the same
    // must not be written again.
    EXPECT_EQ(rowsWritten(), written);
}

TEST_F(StockLedgerTest, CancelledFullReplayLeavesTheLedgerAsItWas)
{
    // Two hundred cards of one row each, so the replay can be stopped with some cards done and
    // others still to come.
    for (int i = 0; i < 200; ++i) {
        const QString g = QStringLiteral("K%1").arg(i);
        addGoods(g);
        addStockRow(g, "W");
        addMove({ "cj", "2026-03-01 09:00", 5, 2, 10 }, g, "W");
    }
    const auto before = exactFigures(db());
    // Asks for a stop only after the first progress step, so the cancellation arrives during the
    // work and not before it.
    struct Stop : kav::Progress {
        void begin(const QString&, int) override { }
        void advance(int) override { ++n; }
        void end() override { }
        bool cancelled() override { return n > 0; }
        int n = 0;
    } stop;
    // A cancelled replay reports it by throwing ProgressCancelled, not through its return value.
    EXPECT_THROW(kav::replayStockCardsFrom(s(), "2000-01-01", {}, &stop), kav::ProgressCancelled);
    // Shows that the replay had made progress before it was stopped.
    EXPECT_GT(stop.n, 0);
    // The test opens no transaction here, so the replay itself has to take back whatever it had
    // written by then.
    EXPECT_EQ(exactFigures(db()), before);
}
