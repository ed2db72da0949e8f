/*
 * Checks the comparison of stored stock with the ledger and the two ways of repairing a
 * difference. The synchronisation tests store a mismatch, list it with checkRows() and hand that
 * list to synchronise(), which changes either the stock row or the ledger. The recomputation tests
 * start from a replayed ledger, spoil its running figures and expect recompute() to restore them.
 * Database and prompt log are shared within a test, so the list is read again before each repair,
 * and the log shows whether the operator was asked and told.
 */
#include "stock_fixture.h"

#include "posting/ledger/stock_ledger.h"
#include "stock/stock_check.h"

#include <QDate>
#include <QDateTime>

#include <functional>

namespace {

using kavtest::StockTest;

class StockCheckTest : public StockTest {
protected:
    kav::StockCheck c { s(), prompt };

    // Goods A stored with 10 in the main warehouse, its ledger at 8.
    void mismatch()
    {
        addGoods("A", "甲", 5);
        addStockRow("A", "100001", 10, 5, 50);
        // The two eights are the quantity moved and the stock after it, followed by price and
        // stock value. Against the stored 10 worth 50 this leaves a gap of 2 units worth 10, the
        // figures the adjustment tests expect.
        addLedger("cj", "2026-03-01 09:00", "A", "100001", 8, 8, 5, 40);
    }
    std::vector<kav::StockCheckRow> rows() { return c.checkRows({}, "-1"); }
};

TEST_F(StockCheckTest, MismatchIsListedWithTheLastLedgerRow)
{
    mismatch();
    addGoods("B"); // stock row without ledger rows: never listed
    addStockRow("B", "100001", 3);
    addGoods("C"); // two rows on the latest date: the higher id decides
    addStockRow("C", "100001", 4);
    addLedger("cj", "2026-03-02 09:00", "C", "100001", 9, 9);
    // Stock after this row is 9 - 5 = 4, equal to the stored 4, so C is not listed. Taking the
    // other row of that date would compare 4 with 9 and report a false mismatch.
    addLedger("xs", "2026-03-02 09:00", "C", "100001", 5, 4);
    addGoods("D"); // ledger rows but no stock row
    addLedger("cj", "2026-03-02 09:00", "D", "100001", 9, 9);

    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].goods, "A");
    EXPECT_EQ(r[0].warehouseName, "主仓库");
    EXPECT_EQ(r[0].kc_sl, 10);
    EXPECT_EQ(r[0].gl_kc, 8);
    EXPECT_EQ(r[0].gl_kczje, 40);
    EXPECT_TRUE(c.checkRows({}, "100002").empty());
    EXPECT_EQ(c.checkRows("甲", "-1").size(), 1u);
    EXPECT_TRUE(c.checkRows("乙", "-1").empty());
}

TEST_F(StockCheckTest, EachSynchronisationClearsTheMismatch)
{
    for (const QString& direction : { kav::kSyncLedgerToStock, kav::kSyncStockToLedger }) {
        SCOPED_TRACE(direction.toStdString());
        kav::Transaction tx(db()); // each direction from the same mismatch
        mismatch();
        ASSERT_TRUE(c.synchronise(direction, rows()));
        EXPECT_EQ(prompt.log.back().text, "同步完成！");
        EXPECT_TRUE(rows().empty());
    }
}

TEST_F(StockCheckTest, LedgerToStockSetsBothQuantitiesAndTheGoodsTotal)
{
    mismatch();
    // This second warehouse has no ledger rows, so it is not in the list and keeps its 1. The
    // goods total must therefore be 8 + 1 = 9, not the 8 of the repaired row alone.
    addStockRow("A", "100002", 1);
    ASSERT_TRUE(c.synchronise(kav::kSyncLedgerToStock, rows()));
    EXPECT_EQ(joined("select kc_sl,kc_zsl from qmv_kcsp where ck_sn='100001'"), "8/8");
    EXPECT_EQ(text("select g_kc from qmv_goods where g_sn='A'"), "9");
    EXPECT_EQ(count("select count(*) from qmv_goodslist"), 1);
}

// The adjustment row is dated with the current time in normal mode and with
// today's date alone in book-stock mode.
TEST_F(StockCheckTest, StockToLedgerAppendsARowDatedNow)
{
    mismatch();
    // The minute may change during the call, so the stamp is held between two readings of the
    // clock. Written year first with fixed widths, the texts compare in time order; 16 characters
    // means that no seconds are stored.
    const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
    ASSERT_TRUE(c.synchronise(kav::kSyncStockToLedger, rows()));
    const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
    const kav::Rows r = db().rows("select * from qmv_goodslist where gl_flag='qc'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_GE(r.text(0, "gl_kdrq"), before);
    EXPECT_LE(r.text(0, "gl_kdrq"), after);
    EXPECT_EQ(r.text(0, "gl_kdrq").size(), 16);
    // The row carries the gap and both ends of it: 8 before, 2 added, 10 after in quantity, and 40
    // before, 2 * 5 = 10 added, 50 after in value.
    EXPECT_EQ(r.text(0, "gl_sl"), "2");
    EXPECT_EQ(r.text(0, "gl_kc"), "10");
    EXPECT_EQ(r.text(0, "gl_sqsl"), "8");
    EXPECT_EQ(r.text(0, "gl_sqje"), "40");
    EXPECT_EQ(r.text(0, "gl_pjjj"), "5");
    EXPECT_EQ(r.text(0, "gl_kczje"), "50");
    EXPECT_EQ(r.text(0, "gl_zje"), "10");
    EXPECT_EQ(r.text(0, "ghs_name"), "同步");
    EXPECT_EQ(r.text(0, "gl_note"), "库存同步");
    EXPECT_EQ(r.text(0, "ck_name"), "主仓库");

    // Without the adjustment the last ledger row is again the one at 8, so the same mismatch can
    // be repaired a second time in the other mode.
    db().exec("delete from qmv_goodslist where gl_flag='qc'");
    setting("cs_sprk", "True");
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    ASSERT_TRUE(c.synchronise(kav::kSyncBookToLedger, rows()));
    // Midnight may pass during the call, so either date is accepted.
    const QString dayAfter = QDate::currentDate().toString("yyyy-MM-dd");
    const QString stamp = text("select gl_kdrq from qmv_goodslist where gl_flag='qc'");
    EXPECT_TRUE(stamp == day || stamp == dayAfter) << stamp.toStdString();
}

TEST_F(StockCheckTest, TheAdjustmentRowKeepsEightDecimals)
{
    // A cost price of four decimals and totals of two: quantity times price
    // is stored as it is.
    s().settings.amountDecimals = 4;
    setting("cs_zjews", "1");
    setting("cs_jews", "2");
    addGoods("A", "甲", 1.2345);
    addStockRow("A", "100001", 10, 1.2345, 12.345);
    addLedger("cj", "2026-03-01 09:00", "A", "100001", 7, 7, 1.2345, 8.6415);
    ASSERT_TRUE(c.synchronise(kav::kSyncStockToLedger, rows()));
    // The gap is 10 - 7 = 3 units, and 3 * 1.2345 = 3.7035. Rounding the amount to two decimals
    // would store 3.7 and the test would fail.
    EXPECT_EQ(joined("select gl_dj,gl_sl,gl_zje,gl_je,gl_kc,gl_kczje from qmv_goodslist where gl_flag='qc'"),
        "1.2345/3/3.7035/3.7035/10/12.345");
}

TEST_F(StockCheckTest, BookStockModeComparesAndSynchronisesTheBookStock)
{
    setting("cs_sprk", "True");
    EXPECT_EQ(c.syncDirections().size(), 4);
    for (const QString& direction : { kav::kSyncLedgerToBook, kav::kSyncBookToLedger }) {
        SCOPED_TRACE(direction.toStdString());
        kav::Transaction tx(db());
        mismatch();
        // 3 is neither the ledger's 8 nor the 10 set by mismatch(). Once the ledger has been
        // raised to the book quantity, a check that read kc_sl would still list the row.
        db().exec("update qmv_kcsp set kc_sl=3"); // the current stock does not count here
        ASSERT_EQ(rows().size(), 1u);
        ASSERT_TRUE(c.synchronise(direction, rows()));
        EXPECT_TRUE(rows().empty());
    }
}

TEST_F(StockCheckTest, DeclinedOrFailedSynchronisationChangesNothing)
{
    mismatch();
    addGoods("B");
    addStockRow("B", "100001", 7);
    addLedger("cj", "2026-03-01 09:00", "B", "100001", 5, 5, 1, 5);
    prompt.answers = { kav::Prompt::Answer::No };
    EXPECT_FALSE(c.synchronise(kav::kSyncStockToLedger, rows()));
    EXPECT_EQ(rows().size(), 2u);

    // The second row's adjustment fails: the first one's is undone too.
    db().exec("create temp trigger fail before insert on qmv_goodslist when new.g_sn='B' "
              "begin select raise(abort,'injected'); end");
    const size_t messages = prompt.log.size();
    // A database error leaves synchronise() as an exception, not as a false result, so callers
    // have to handle both.
    EXPECT_THROW(c.synchronise(kav::kSyncStockToLedger, rows()), kav::DbError);
    EXPECT_EQ(prompt.log.size(), messages + 1); // the question, no "同步完成！"
    EXPECT_EQ(count("select count(*) from qmv_goodslist where gl_flag='qc'"), 0);
    db().exec("drop trigger fail");

    // Cancelled from the progress window: nothing stays either.
    kavtest::CancellingProgress stop(1);
    EXPECT_FALSE(c.synchronise(kav::kSyncLedgerToStock, rows(), &stop));
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A'"), "10");
    // The progress window must be told that the work has ended on the cancelled path too, or it
    // would stay open.
    EXPECT_TRUE(stop.ended);
}

// The ledger of two goods in two warehouses, replayed once so that every
// running figure is right.
class RecomputeTest : public StockCheckTest {
protected:
    void SetUp() override
    {
        StockCheckTest::SetUp();
        for (const char* g : { "A", "B" }) {
            addGoods(g);
            for (const char* w : { "100001", "100002" })
                addStockRow(g, w, 0);
        }
        const char* flags[] = { "cj", "xs", "cj", "xt", "xs", "pd", "cj", "xs" };
        int n = 0;
        for (int day = 1; day <= 20; ++day)
            for (const char* g : { "A", "B" })
                for (const char* w : { "100001", "100002" }) {
                    // Four rows a day over eight flags give each pair of goods and warehouse two
                    // alternating flags. A in 100001 gets cj and xs, while B in 100001 gets cj on
                    // all days and so has no sales at all.
                    const QString flag = QString::fromLatin1(flags[n++ % 8]);
                    // n has already moved on here: the first row has n = 1, quantity 1 + 7 % 5 = 3
                    // and price 10.37. Quantities stay within 1 to 5, and a return (xt) is stored
                    // negative, so summing gl_sl over xs and xt gives net sales.
                    const double qty = 1 + (n * 7) % 5;
                    const double sl = flag == "xt" ? -qty : qty;
                    const double price = 10 + (n % 9) * 0.37;
                    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,"
                              "gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,'',?,?,?,?,?,?,?,?,0,0,0,0,0)",
                        { flag, QString("2026-03-%1 09:00").arg(day, 2, 10, QChar('0')), QString(g), QString(w), sl,
                            price, sl * price, sl * price, flag.startsWith('x') ? sl * 10 : 0.0 });
                }
        // The rows go in with zero running figures; a replay from a date before all of them fills
        // these in. Tests that spoil the figures later rely on this correct start.
        kav::replayStockCardsFrom(s(), "2000-01-01");
    }

    QStringList snapshot()
    {
        QStringList out;
        // quote() returns SQL literals, so a NULL, a text and a number stay distinct in the
        // comparison. Ordering by id gives both snapshots the same layout, six entries per ledger
        // row and then one per stock row.
        const kav::Rows r = db().rows("select id,quote(gl_sqsl),quote(gl_sqje),quote(gl_pjjj),quote(gl_kc),"
                                      "quote(gl_kczje) from qmv_goodslist order by id");
        for (int i = 0; i < r.size(); ++i)
            for (int k = 0; k < 6; ++k)
                out << r.text(i, k);
        const kav::Rows k = db().rows("select quote(kc_cbj),quote(kc_zcb),quote(kc_xssl) from qmv_kcsp order by id");
        for (int i = 0; i < k.size(); ++i)
            out << k.text(i, 0) + "/" + k.text(i, 1) + "/" + k.text(i, 2);
        return out;
    }
};

TEST_F(RecomputeTest, RecomputationFromADateEqualsAFullReplay)
{
    db().exec("update qmv_kcsp set kc_xssl=0");
    QStringList full;
    {
        // The expected figures are worked out in a transaction that is not committed: the snapshot
        // stays in memory while the tables go back to their state before it.
        kav::Transaction tx(db());
        kav::replayStockCardsFrom(s(), "2000-01-01");
        // The exists condition keeps pairs without sales at 0, as with B in 100001; a sum over no
        // rows would set them to NULL.
        db().exec(
            "update qmv_kcsp set kc_xssl=(select sum(gl_sl) from qmv_goodslist g where (gl_flag='xs' or "
            "gl_flag='xt') and g.g_sn=qmv_kcsp.g_sn and g.ck_sn=qmv_kcsp.ck_sn) where exists (select 1 from "
            "qmv_goodslist g where g.gl_flag in ('xs','xt') and g.g_sn=qmv_kcsp.g_sn and g.ck_sn=qmv_kcsp.ck_sn)");
        full = snapshot();
    }
    // Back-dated changes leave the later figures stale.
    db().exec("update qmv_goodslist set gl_kc=gl_kc+3,gl_kczje=0 where gl_kdrq>='2026-03-10'");
    db().exec("update qmv_kcsp set kc_cbj=0,kc_zcb=0");
    ASSERT_NE(snapshot(), full);

    // The rows before the 10th were left correct, so the replay can take its opening figures from
    // them. Starting later than the first spoiled row would carry wrong figures forward.
    ASSERT_TRUE(c.recompute("2026-03-10", "-1"));
    EXPECT_EQ(prompt.log.front().text, kav::kRecomputeQuestion);
    EXPECT_EQ(prompt.log.back().text, "重新计算完成！");
    const QStringList after = snapshot();
    ASSERT_EQ(after.size(), full.size());
    for (int i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], full[i]) << "at " << i;
}

// No warehouse chosen (an operator bound to warehouses who has none): the
// check lists no stock row and the recomputation replays no card; "所有仓库"
// does both for every warehouse.
TEST_F(RecomputeTest, NoWarehouseChosenListsAndReplaysNone)
{
    db().exec("update qmv_kcsp set kc_sl=kc_sl+1");
    EXPECT_FALSE(c.checkRows({}, "-1").empty());
    EXPECT_TRUE(c.checkRows({}, "").empty());
    db().exec("update qmv_goodslist set gl_kc=gl_kc+3 where gl_kdrq>='2026-03-10'");
    const QString stale = text("select sum(gl_kc) from qmv_goodslist");
    // An empty warehouse is no error: the call still returns true, and the unchanged sum shows
    // that no card was replayed.
    ASSERT_TRUE(c.recompute("2026-03-01", ""));
    EXPECT_EQ(text("select sum(gl_kc) from qmv_goodslist"), stale);
    ASSERT_TRUE(c.recompute("2026-03-01", "-1"));
    EXPECT_NE(text("select sum(gl_kc) from qmv_goodslist"), stale);
}

TEST_F(RecomputeTest, RecomputationRebuildsTotalsAndDropsCarriedRows)
{
    // A second stock row for a pair that already has one, with quantities that would stand out in
    // any total.
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values ('A','100002',99,99,0,0,0)");
    db().exec("update qmv_kcsp set kc_sl=2 where g_sn='A'");
    addLedger("qc", "2026-01-01 00:00", "A", "100001", 1, 1);
    db().exec("update qmv_goodslist set ghs_name='期初结转' where gl_flag='qc'");
    ASSERT_TRUE(c.recompute("2026-03-15", "100002"));
    // The carried row belongs to warehouse 100001 and is dated before the start, yet it goes
    // although 100002 is the one recomputed.
    EXPECT_EQ(count("select count(*) from qmv_goodslist where gl_flag='qc'"), 0);
    EXPECT_EQ(count("select count(*) from qmv_kcsp where g_sn='A' and ck_sn='100002'"), 1);
    // After the duplicate is gone, A has one row in each of two warehouses, both set to 2 above,
    // so the total is 4. A surviving third row would make it larger.
    EXPECT_EQ(text("select g_kc from qmv_goods where g_sn='A'"), "4");
    // Quantities sold are rebuilt for every warehouse, not only the one replayed.
    db().exec("update qmv_kcsp set kc_xssl=0");
    ASSERT_TRUE(c.recompute("2026-03-15", "100002"));
    const QString sold
        = text("select sum(gl_sl) from qmv_goodslist where g_sn='A' and ck_sn='100001' and gl_flag in ('xs','xt')");
    // Guards the comparison below: with no sales rows the sum would be empty, and two empty texts
    // would match without proving anything.
    ASSERT_FALSE(sold.isEmpty());
    EXPECT_EQ(text("select kc_xssl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), sold);
}

TEST_F(RecomputeTest, CancelledOrDeclinedRecomputationLeavesTheDataAsItWas)
{
    db().exec("update qmv_goodslist set gl_kc=gl_kc+3 where gl_kdrq>='2026-03-10'");
    const QStringList stale = snapshot();
    prompt.answers = { kav::Prompt::Answer::No };
    EXPECT_FALSE(c.recompute("2026-03-01", "-1"));
    EXPECT_EQ(prompt.log.size(), 1u);

    kavtest::CancellingProgress stop(0);
    EXPECT_FALSE(c.recompute("2026-03-01", "-1", &stop));
    EXPECT_EQ(snapshot(), stale);
    // The question is still the last entry, so a cancelled run does not report completion.
    EXPECT_EQ(prompt.log.back().text, kav::kRecomputeQuestion);
}

} // namespace

namespace {

// Both repairs list the check again before they tell the operator that they
// are done, so the message stands over the new list.
TEST_F(StockCheckTest, TheListIsReopenedBeforeTheOperatorIsTold)
{
    struct Case {
        const char* name;
        std::function<bool(kav::StockCheck&, const std::function<void()>&)> run;
        const char* done;
    };
    const std::vector<Case> cases {
        { "recompute", [](kav::StockCheck& c, const std::function<void()>& r) {
             return c.recompute("2026-01-01", "-1", nullptr, r);
         }, "重新计算完成！" },
        { "synchronise", [this](kav::StockCheck& c, const std::function<void()>& r) {
             // rows() runs when the case is run, not when the table is built, so it lists the
             // mismatch stored in that pass of the loop.
             return c.synchronise(kav::kSyncLedgerToStock, rows(), nullptr, r);
         }, "同步完成！" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No transaction undoes the previous case here, so the tables are emptied before
        // mismatch() inserts the same goods again.
        for (const char* t : { "qmv_goods", "qmv_kcsp", "qmv_goodslist" })
            db().exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        mismatch();
        prompt.log.clear();
        // Stays at -1 if the callback is not called, so expecting 1 proves both that the list was
        // reopened and that this came after the question but before the closing message.
        int toldBeforeReopen = -1;
        ASSERT_TRUE(k.run(c, [&] { toldBeforeReopen = int(prompt.log.size()); }));
        EXPECT_EQ(toldBeforeReopen, 1); // only the question
        ASSERT_EQ(prompt.log.size(), 2u);
        EXPECT_EQ(prompt.log.back().text, QString::fromUtf8(k.done));
    }
}

} // namespace
