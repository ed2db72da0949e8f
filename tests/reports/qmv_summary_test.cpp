#include "report_fixture.h"

#include "core/db/db_faults.h"
#include "core/rounding.h"
#include "reports/ledger_stats.h"
#include "reports/qmv_detail.h"
#include "reports/qmv_summary.h"

#include <QThread>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

using kavtest::ReportTest;

// Goods G1 in three warehouses and G2, worked by hand. March 2025 is the
// period; the running stock and value after each row are the ledger's own.
//
// W1 G1: opening 10 @5 (Jan), receipt 5 for 30 (Feb)            -> 15 / 80
//        opening 2 for 10 (1 Mar, inside the period)            -> 17 / 90
//        receipt 13 for 78                                      -> 30 / 168
//        sale 5 for 50, cost 28 (kind stored as "XS")           -> 25 / 140
//        sale of -1 for -10, cost -5.6                          -> 26 / 145.6
//        sales return -2 for -24, cost -11.2                    -> 28 / 156.8
//        transfer out -3 for -16.8                              -> 25 / 140
//        stocktake loss -1 for -5.6                             -> 24 / 134.4
//        a sale in April                                        -> 23 / 128.8
// W2 G1: transfer in 3 for 16.8                                 ->  3 / 16.8
// W3 G1: opening 6 for 30 in January, nothing since             ->  6 / 30
// W1 G2: opening 4 for 8 in January, nothing since              ->  4 / 8
// The discount goods 00000000: a receipt's -2 and a sale's -3.
class QmvSummaryTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        insert("qmv_ckxx", { { "ck_sn", "100002" }, { "ck_name", "二号库" } });
        insert("qmv_ckxx", { { "ck_sn", "100003" }, { "ck_name", "三号库" } });
        goods("G1", "商品一");
        goods("G2", "商品二");
        const QString w1 = "100001", w2 = "100002", w3 = "100003";
        ledger("qc", "", "2025-01-10 08:00", "G1", w1, 10, 50, 0, 10, 50);
        ledger("qc", "", "2025-01-20 08:00", "G1", w3, 6, 30, 0, 6, 30);
        ledger("qc", "", "2025-01-05 08:00", "G2", w1, 4, 8, 0, 4, 8);
        ledger("cj", "CJ25021510001", "2025-02-15 09:00", "G1", w1, 5, 30, 0, 15, 80);
        ledger("qc", "", "2025-03-01 08:00", "G1", w1, 2, 10, 0, 17, 90);
        ledger("cj", "CJ25030510001", "2025-03-05 10:00", "G1", w1, 13, 78, 0, 30, 168);
        ledger("XS", "XS25030610001", "2025-03-06 10:00", "G1", w1, 5, 50, 28, 25, 140, { { "ghs_sn", "K1" } });
        ledger("xs", "XS25030710001", "2025-03-07 10:00", "G1", w1, -1, -10, -5.6, 26, 145.6, { { "ghs_sn", "K1" } });
        ledger("xt", "XT25030810001", "2025-03-08 10:00", "G1", w1, -2, -24, -11.2, 28, 156.8, { { "ghs_sn", "K1" } });
        ledger("db", "DB25031010001", "2025-03-10 10:00", "G1", w1, -3, -16.8, 0, 25, 140);
        ledger("db", "DB25031010001", "2025-03-10 10:00", "G1", w2, 3, 16.8, 0, 3, 16.8);
        ledger("pd", "PD25032010001", "2025-03-20 10:00", "G1", w1, -1, -5.6, 0, 24, 134.4);
        ledger("xs", "XS25040210001", "2025-04-02 10:00", "G1", w1, 1, 10, 5.6, 23, 128.8);
        ledger("cj", "YF25030510001", "2025-03-05 11:00", "00000000", w1, 0, -2, 0, 0, 0);
        ledger("xs", "YS25030610001", "2025-03-06 11:00", "00000000", w1, 0, -3, 0, 0, 0);
    }

    kav::QmvFilter march()
    {
        kav::QmvFilter f;
        f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
        return f;
    }

    // The summary's row of one goods item as "field=value" texts.
    QMap<QString, QString> row(const kav::SqlQuery& q, const QString& goods)
    {
        const kav::Rows r = db().rows(q.sql, q.params);
        QMap<QString, QString> out;
        for (int i = 0; i < r.size(); ++i)
            if (r.text(i, "g_sn") == goods)
                for (const QString& c : r.columns())
                    out[c] = kav::numberText(kav::roundTo(r.number(i, c), 4));
        return out;
    }
};

struct SummaryCase {
    const char* name;
    bool periodOnly;
    bool cost;
    // opening, in, out, closing (quantity and amount)
    double kc, kczje, rksl, rkzje, cksl, ckzje, glkc, glkczje;
    bool g2Listed;
};

TEST_F(QmvSummaryTest, TheFixtureGivesTheFiguresWorkedOutByHand)
{
    const SummaryCase cases[] = {
        // Price mode: sales and returns at their amount; the sale of -1 and the
        // return come in, the stocktake loss lowers what came in.
        { "price, all goods", false, false, 21, 110, 20, 133.2, 8, 66.8, 33, 181.2, true },
        // Cost mode: sales and returns at cost.
        { "cost, all goods", false, true, 21, 110, 20, 116, 8, 44.8, 33, 181.2, true },
        // "统计本期": only warehouses with rows in March (W3 and G2 drop out).
        { "price, period only", true, false, 15, 80, 20, 133.2, 8, 66.8, 27, 151.2, false },
        { "cost, period only", true, true, 15, 80, 20, 116, 8, 44.8, 27, 151.2, false },
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        kav::QmvSummary summary(s());
        const kav::SqlQuery q = summary.run(march(), c.periodOnly, c.cost);
        const auto g1 = row(q, "G1");
        ASSERT_FALSE(g1.isEmpty());
        EXPECT_EQ(g1["gl_kc"].toDouble(), c.kc);
        EXPECT_EQ(g1["gl_kczje"].toDouble(), c.kczje);
        EXPECT_EQ(g1["rksl"].toDouble(), c.rksl);
        EXPECT_EQ(g1["rkzje"].toDouble(), c.rkzje);
        EXPECT_EQ(g1["cksl"].toDouble(), c.cksl);
        EXPECT_EQ(g1["ckzje"].toDouble(), c.ckzje);
        EXPECT_EQ(g1["glkc"].toDouble(), c.glkc);
        EXPECT_EQ(g1["glkczje"].toDouble(), c.glkczje);
        if (c.cost) {
            // A consistent ledger leaves no difference.
            EXPECT_EQ(g1["cesl"].toDouble(), 0);
            EXPECT_EQ(g1["ceje"].toDouble(), 0);
        } else {
            EXPECT_FALSE(g1.contains("ceje"));
        }
        const auto g2 = row(q, "G2");
        EXPECT_EQ(!g2.isEmpty(), c.g2Listed);
        if (c.g2Listed) {
            // Moved only before the period: opening equals closing, nothing in or out.
            EXPECT_EQ(g2["gl_kc"], "4");
            EXPECT_EQ(g2["gl_kczje"], "8");
            EXPECT_EQ(g2["glkc"], "4");
            EXPECT_EQ(g2["glkczje"], "8");
            EXPECT_EQ(g2["rksl"], "0");
            EXPECT_EQ(g2["cksl"], "0");
        }
        // The discount goods: its amounts only, no balances from the ledger.
        EXPECT_EQ(db().value("select sum(hz_rkzje)||'|'||sum(hz_ckzje)||'|'||sum(hz_glkczje)||'|'||sum(hz_kc)||'|'||"
                             "sum(hz_glkc) from qmvhz_rows where g_sn='00000000'"),
            "-2.0|-3.0|1.0|0.0|0.0");
    }
}

// Runs `summary` and, while it reads the ledger, `meanwhile` (on another
// connection). On a file the summary is caught inside its first read of the
// ledger; on a server it is held after its read of the ledger's movements,
// before the balances, by a third connection that keeps the goods locked.
void whileSummaryRuns(const QString& dir, kav::Session& session, kav::Session& observer,
    const std::function<void()>& summary, const std::function<void()>& meanwhile)
{
    kav::Db& db = session.db();
    bool ran = false;
    if (!db.isServer()) {
        struct Hook {
            sqlite3* db;
            const std::function<void()>* meanwhile;
            bool* ran;
        } hook { db.handle(), &meanwhile, &ran };
        sqlite3_progress_handler(
            db.handle(), 50,
            [](void* p) {
                auto* h = static_cast<Hook*>(p);
                for (sqlite3_stmt* st = sqlite3_next_stmt(h->db, nullptr); st && !*h->ran;
                     st = sqlite3_next_stmt(h->db, st)) {
                    if (sqlite3_stmt_busy(st) && sqlite3_stmt_readonly(st)
                        && std::strstr(sqlite3_sql(st), "from qmv_goodslist")) {
                        *h->ran = true;
                        (*h->meanwhile)();
                    }
                }
                return 0;
            },
            &hook);
        summary();
        sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
        EXPECT_TRUE(ran);
        return;
    }
    // The summary's connection waits for the goods as long as it takes.
    db.exec("set lock_timeout=0");
    kav::Session blocker(dir);
    blocker.dm().connectDb(observer.db().path());
    blocker.db().exec("begin");
    blocker.db().exec("lock table qmv_goods in access exclusive mode");
    std::thread run(summary);
    // Until the summary waits for the rows.
    for (int i = 0; i < 3000 && !ran; ++i) {
        ran = observer.db().value("select count(*) from pg_stat_activity where datname=current_database() and "
                                  "wait_event_type='Lock' and query like '%from qmv_goods g,%'")
            != "0";
        if (!ran)
            QThread::msleep(10);
    }
    if (ran)
        meanwhile();
    blocker.db().exec("commit");
    run.join();
    db.exec("reset lock_timeout");
    EXPECT_TRUE(ran);
}

// Another PC posts while a summary runs: the summary holds no lock of the
// account set, so the posting does not wait for it (the other PC waits a
// fifth of a second for the write lock at most, and would be refused as busy).
TEST_F(QmvSummaryTest, AnotherPcPostsWhileASummaryRuns)
{
    const kav::DbTimeouts saved = kav::dbTimeouts();
    kav::DbTimeouts t = saved;
    t.lockMilliseconds = 200;
    kav::setDbTimeouts(t);
    kav::Session other(set.dir());
    other.dm().connectDb(db().isServer() ? db().path() : set.accountSetName());
    kav::setDbTimeouts(saved);

    QString refusal;
    bool posted = false;
    const auto post = [&] {
        try {
            kav::Transaction tx(other.db());
            other.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zcb,gl_kc,"
                            "gl_kczje,a_name) values ('cj','CJ25031510001','2025-03-15 10:00','G2','100001',1,2,0,"
                            "5,10,'admin')");
            tx.commit();
            posted = true;
        } catch (const kav::DbError& e) {
            refusal = e.message();
        }
    };
    kav::QmvSummary summary(s());
    kav::SqlQuery q;
    whileSummaryRuns(
        set.dir(), s(), other, [&] { q = summary.run(march(), false, false); }, post);
    EXPECT_TRUE(posted) << refusal.toStdString();
    EXPECT_EQ(db().value("select count(*) from qmv_goodslist where gl_djh='CJ25031510001'"), "1");
    // The summary itself is whole.
    EXPECT_EQ(row(q, "G1")["rksl"], "20");
}

// Another PC posts back-dated receipts while summaries run (the row and the
// running balances of the later rows, as a posting writes them): every row
// of every summary adds up, the stock before plus what came in less what
// went out being the stock at the end, and each summary is the ledger as it
// was before the posting.
TEST_F(QmvSummaryTest, EveryRowAddsUpWhileAnotherPcPostsBackDated)
{
    kav::Session other(set.dir());
    other.dm().connectDb(db().isServer() ? db().path() : set.accountSetName());
    int posted = 0;
    const auto post = [&] {
        ++posted;
        const QString at = QString("2025-03-%1 10:00").arg(10 + posted);
        kav::Transaction tx(other.db());
        const QString kc = other.db().value("select gl_kc from qmv_goodslist where g_sn='G1' and ck_sn='100001' and "
                                            "gl_kdrq<=? order by gl_kdrq desc,id desc limit 1",
            { at });
        other.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zcb,gl_kc,"
                        "gl_kczje,a_name) values ('cj',?,?,'G1','100001',2,12,0,?,0,'admin')",
            { QString("CJ250310%1").arg(posted), at, kc.toDouble() + 2 });
        other.db().exec(
            "update qmv_goodslist set gl_kc=gl_kc+2 where g_sn='G1' and ck_sn='100001' and gl_kdrq>?", { at });
        tx.commit();
    };
    struct Mode {
        bool periodOnly, cost;
    } const modes[] = { { false, false }, { false, true }, { true, false }, { true, true } };
    kav::QmvSummary summary(s());
    for (const Mode& m : modes) {
        SCOPED_TRACE(QString("period only %1, cost %2").arg(m.periodOnly).arg(m.cost).toStdString());
        const double closingBefore
            = db().value("select gl_kc from qmv_goodslist where g_sn='G1' and ck_sn='100001' and "
                         "gl_kdrq<='2025-03-31 23:59:59' order by gl_kdrq desc,id desc limit 1")
                  .toDouble();
        kav::SqlQuery q;
        whileSummaryRuns(
            set.dir(), s(), other, [&] { q = summary.run(march(), m.periodOnly, m.cost); }, post);
        const kav::Rows r = db().rows(q.sql, q.params);
        ASSERT_GT(r.size(), 0);
        for (int i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(r.text(i, "g_sn").toStdString());
            EXPECT_EQ(kav::roundTo(r.number(i, "gl_kc") + r.number(i, "rksl") - r.number(i, "cksl"), 4),
                kav::roundTo(r.number(i, "glkc"), 4));
        }
        const auto g1 = row(q, "G1");
        // W1 before the posting, and W2 (and W3 unless only the period counts).
        EXPECT_EQ(g1["glkc"].toDouble(), closingBefore + 3 + (m.periodOnly ? 0 : 6));
    }
    EXPECT_EQ(posted, 4);
}

TEST_F(QmvSummaryTest, FiltersAndScratchRowsOfOtherOperators)
{
    insert("qmv_qmvhz", { { "g_sn", "G1" }, { "ck_sn", "100001" }, { "hz_kc", 999 }, { "a_name", "other" } });
    kav::QmvSummary summary(s());
    kav::QmvFilter f = march();
    f.warehouse = "100002";
    auto g1 = row(summary.run(f, false, true), "G1");
    EXPECT_EQ(g1["gl_kc"], "0");
    EXPECT_EQ(g1["rksl"], "3");
    EXPECT_EQ(g1["glkczje"], "16.8");
    // Another operator's rows are neither read nor removed.
    EXPECT_EQ(db().value("select hz_kc from qmv_qmvhz where a_name='other'"), "999");

    f = march();
    f.key = "G";
    f.exact = true; // "G" equals no code, name or model
    EXPECT_TRUE(row(summary.run(f, false, true), "G1").isEmpty());
    f.exact = false;
    EXPECT_FALSE(row(summary.run(f, false, true), "G1").isEmpty());
    f.key = "G2";
    f.exact = true;
    const kav::SqlQuery q = summary.run(f, false, true);
    EXPECT_TRUE(row(q, "G1").isEmpty());
    EXPECT_FALSE(row(q, "G2").isEmpty());

    // Under binding an operator sees only the warehouses that list him.
    s().settings.values.insert("cs_cgyh", "1");
    s().login.r_sn = "100002";
    s().login.a_sn = "100009";
    db().exec("update qmv_ckxx set ck_asn='100009,' where ck_sn='100002'");
    g1 = row(summary.run(march(), false, true), "G1");
    EXPECT_EQ(g1["rksl"], "3");
    EXPECT_EQ(g1["glkc"], "3");
}

TEST_F(QmvSummaryTest, TheLastRowOfADateTextIsTheOneWithTheHighestId)
{
    goods("G3", "商品三");
    ledger("cj", "CJ1", "2025-02-27 10:00", "G3", "100001", 1, 5, 0, 1, 5);
    ledger("cj", "CJ2", "2025-02-27 10:00", "G3", "100001", 1, 5, 0, 2, 10);
    ledger("xs", "XS1", "2025-03-31 23:59", "G3", "100001", 1, 7, 5, 1, 5);
    kav::QmvSummary summary(s());
    const auto g3 = row(summary.run(march(), false, true), "G3");
    EXPECT_EQ(g3["gl_kc"], "2");
    EXPECT_EQ(g3["gl_kczje"], "10");
    // A row on the last day at 23:59 lies inside the period.
    EXPECT_EQ(g3["cksl"], "1");
    EXPECT_EQ(g3["glkc"], "1");
}

TEST_F(QmvSummaryTest, CodesDifferingOnlyInLetterCaseAreOneGoodsItemAndWarehouse)
{
    // The codes compare without letter case everywhere: a row stored with
    // "g1" belongs to G1's card and its sums.
    goods("G4", "商品四");
    ledger("cj", "CJ4", "2025-03-02 10:00", "G4", "100001", 4, 20, 0, 4, 20);
    ledger("xs", "XS4", "2025-03-03 10:00", "g4", "100001", 1, 7, 5, 3, 15);
    kav::QmvSummary summary(s());
    const kav::SqlQuery q = summary.run(march(), false, false);
    const kav::Rows r = db().rows(q.sql, q.params);
    int listed = 0;
    for (int i = 0; i < r.size(); ++i) {
        if (r.text(i, "g_sn").toUpper() != "G4")
            continue;
        ++listed;
        EXPECT_EQ(r.number(i, "rksl"), 4);
        EXPECT_EQ(r.number(i, "cksl"), 1);
        EXPECT_EQ(r.number(i, "ckzje"), 7);
        EXPECT_EQ(r.number(i, "glkc"), 3);
        EXPECT_EQ(r.number(i, "glkczje"), 15);
    }
    EXPECT_EQ(listed, 1);
    // One movement row holds both sides.
    EXPECT_EQ(db().value("select count(*) from qmvhz_rows where upper(g_sn)='G4' and hz_rksl<>0 and hz_cksl<>0"), "1");
}

TEST_F(QmvSummaryTest, TheDifferenceShowsOnlyInCostModeWithItsSetting)
{
    EXPECT_FALSE(kav::QmvSummary::showsDifference(s(), true));
    s().settings.values.insert("cs_cs023", "True");
    EXPECT_TRUE(kav::QmvSummary::showsDifference(s(), true));
    EXPECT_FALSE(kav::QmvSummary::showsDifference(s(), false));
}

TEST_F(QmvSummaryTest, TheDetailLabelsEachRowAndPutsItOnItsSide)
{
    kav::QmvDetail detail(s());
    kav::QmvFilter f = march();
    f.key = "G1";
    f.exact = true;
    const kav::SqlQuery q = detail.ledgerView(f);
    const kav::Rows r = db().rows(q.sql, q.params);
    QStringList lines;
    for (int i = 0; i < r.size(); ++i)
        lines << QString("%1|%2|%3|%4|%5|%6|%7")
                     .arg(r.text(i, "ck_sn"), r.text(i, "dnote"), r.text(i, "rksl"), r.text(i, "rkje"),
                         r.text(i, "cksl"), r.text(i, "ckje"), r.text(i, "gl_kc"));
    EXPECT_EQ(lines,
        QStringList({
            "100001|期初数|2|10|0|0|17",
            "100001|采购入库单|13|78|0|0|30",
            "100001|商品销售单|0|0|5|28|25",
            "100001|销售退货单|1|5.6|0|0|26",
            "100001|销售退货单|2|11.2|0|0|28",
            "100001|库存调拨出库|0|0|3|16.8|25",
            "100001|库存盘点单|-1|-5.6|0|0|24",
            "100002|库存调拨入库|3|16.8|0|0|3",
        }));
    // The opening entries of any date; zero quantities hidden on request.
    ledger("qc", "", "2024-12-01 08:00", "G1", "100002", 0, 0, 0, 0, 0);
    const kav::SqlQuery o = detail.openingView(f, false);
    EXPECT_EQ(db().rows(o.sql, o.params).size(), 4);
    const kav::SqlQuery o2 = detail.openingView(f, true);
    EXPECT_EQ(db().rows(o2.sql, o2.params).size(), 3);

    EXPECT_EQ(kav::QmvDetail::kindLabel("XS", -1), QString("销售退货单"));
    EXPECT_EQ(kav::QmvDetail::kindLabel("bh", 1), QString());
    kav::ReportDocument doc;
    EXPECT_TRUE(detail.documentPrint("ST25010110001", doc));
    EXPECT_EQ(doc.headerKind, "SC");
    EXPECT_EQ(doc.templateFile, "sctkd.fr3");
    EXPECT_FALSE(detail.documentPrint("QC25010110001", doc));
}

TEST_F(QmvSummaryTest, SalesGrossProfitRateComesFromTheSums)
{
    insert("qmv_khxx", { { "kh_sn", "K1" }, { "kh_name", "客户一" } });
    const kav::LedgerStatsKind* kind = kav::findLedgerStatsKind("TF_Xsmltj");
    ASSERT_NE(kind, nullptr);
    kav::LedgerStats stats(s(), *kind);
    kav::StatsFilter f;
    f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
    const kav::SqlQuery q = stats.summary(f);
    const kav::Rows r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "zsl"), "2");
    EXPECT_EQ(r.text(0, "zje"), "16");
    EXPECT_DOUBLE_EQ(r.number(0, "zlr"), 4.8);
    // 4.8 of 16 is 30 %; the rates of the three rows average 47.1 %.
    EXPECT_DOUBLE_EQ(kav::roundTo(r.number(0, "lrl"), 4), 30);
    // The document table lists the sale stored as "XS" too.
    const kav::SqlQuery d = stats.documents(f);
    EXPECT_EQ(db().rows(d.sql, d.params).size(), 3);

    // A sale returned in full nets to nothing: the group's rate is 0, not the
    // profit over the residue the sums of 0.1, 0.2 and -0.3 leave.
    ledger("xs", "XS25051010001", "2025-05-10 10:00", "G2", "100001", 1, 0.1, 0, 3, 6, { { "ghs_sn", "K1" } });
    ledger("xs", "XS25051010002", "2025-05-10 11:00", "G2", "100001", 2, 0.2, 0, 1, 2, { { "ghs_sn", "K1" } });
    ledger("xt", "XT25051110001", "2025-05-11 10:00", "G2", "100001", -3, -0.3, -0.6, 4, 8, { { "ghs_sn", "K1" } });
    f.period = { QDate(2025, 5, 1), QDate(2025, 5, 31) };
    const kav::SqlQuery m = stats.summary(f);
    const kav::Rows returned = db().rows(m.sql, m.params);
    ASSERT_EQ(returned.size(), 1);
    EXPECT_DOUBLE_EQ(kav::roundTo(returned.number(0, "zlr"), 4), 0.6);
    EXPECT_EQ(returned.number(0, "lrl"), 0);
}

TEST_F(QmvSummaryTest, StockOutStatisticsGiveACustomersDataToItsSalesAlone)
{
    // Customer and department share the code 100001, as in a fresh account set.
    db().exec("update qmv_khxx set kh_address='中山路1号',z_name='华东' where kh_sn='100001'");
    ledger("xs", "XS25031110001", "2025-03-11 10:00", "G2", "100001", 1, 10, 2, 3, 6,
        { { "ghs_sn", "100001" }, { "u_name", "默认员工" } });
    ledger("ly", "LY25031210001", "2025-03-12 10:00", "G2", "100001", 1, 2, 2, 2, 4,
        { { "ghs_sn", "100001" }, { "ghs_name", "默认部门" }, { "u_name", "默认员工" } });
    kav::LedgerStats stats(s(), *kav::findLedgerStatsKind("TF_Cktj"));
    kav::StatsFilter f;
    f.period = { QDate(2025, 3, 11), QDate(2025, 3, 12) };
    const kav::SqlQuery q = stats.documents(f);
    const kav::Rows r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "gl_flag") + "/" + r.text(0, "kh_address") + "/" + r.text(0, "z_name"), "ly//");
    EXPECT_EQ(r.text(1, "gl_flag") + "/" + r.text(1, "kh_address") + "/" + r.text(1, "z_name"), "xs/中山路1号/华东");
}

} // namespace

namespace {

// The statements and the stock-in/out statistics: which kinds a party (a
// customer or supplier, a department as "d" + its code, or none) brings, and
// the net totals of forward and return rows.
TEST_F(QmvSummaryTest, StatementsAndStockStatisticsTakeTheKindsOfTheirParty)
{
    db().exec("insert into qmv_goodsclass (gc_name,gc_sn,gc_jm) select '其它','1000','QT' "
              "where not exists (select 1 from qmv_goodsclass where gc_sn='1000')");
    const QString w1 = "100001";
    ledger("ly", "LY25031210001", "2025-03-12 10:00", "G1", w1, 4, 20, 20, 0, 0, { { "ghs_sn", "100001" } });
    ledger("lt", "LT25031310001", "2025-03-13 10:00", "G1", w1, -1, -5, -5, 0, 0, { { "ghs_sn", "100001" } });
    ledger("ct", "CT25031410001", "2025-03-14 10:00", "G1", w1, -3, -18, -18, 0, 0, { { "ghs_sn", "S1" } });
    ledger("sc", "SC25031510001", "2025-03-15 10:00", "G1", w1, 7, 35, 35, 0, 0, { { "ghs_sn", "100001" } });
    ledger("st", "ST25031610001", "2025-03-16 10:00", "G1", w1, -2, -10, -10, 0, 0, { { "ghs_sn", "100001" } });
    db().exec("update qmv_goodslist set ghs_sn='S1' where gl_flag='cj'");
    const struct {
        const char* form;
        const char* party;
        const char* kinds; // newest first
        double quantity;
    } cases[] = {
        { "TF_Fhdzd", "", "lt,ly,xt,xs,XS", 5 + -1 + -2 + 4 + -1 },
        { "TF_Fhdzd", "K1", "xt,xs,XS", 2 },
        { "TF_Fhdzd", "d100001", "lt,ly", 3 },
        { "TF_Shdzd", "", "st,sc,ct,cj", 13 - 3 + 7 - 2 },
        { "TF_Shdzd", "S1", "ct,cj", 10 },
        { "TF_Shdzd", "d100001", "st,sc", 5 },
        { "TF_Rktj", "", "sc,cj", 20 },
        { "TF_Rkthtj", "", "st,ct", -5 },
        { "TF_Rkthtj", "S1", "ct", -3 },
        { "TF_Cktktj", "", "lt,xt", -3 },
        { "TF_Cktktj", "d100001", "lt", -1 },
        // Only a lower-case "d" marks a department.
        { "TF_Fhdzd", "D100001", "", 0 },
        { "TF_Shdzd", "D100001", "", 0 },
    };
    for (const auto& c : cases) {
        kav::LedgerStats stats(s(), *kav::findLedgerStatsKind(c.form));
        kav::StatsFilter f;
        f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
        f.partyCode = c.party;
        const kav::SqlQuery q = stats.documents(f);
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList kinds;
        double sum = 0;
        for (int i = 0; i < r.size(); ++i) {
            if (r.text(i, "g_sn") == "00000000")
                continue;
            kinds << r.text(i, "gl_flag");
            sum += r.number(i, "gl_sl");
        }
        EXPECT_EQ(kinds.join(','), QString::fromUtf8(c.kinds)) << c.form << " " << c.party;
        EXPECT_DOUBLE_EQ(sum, c.quantity) << c.form << " " << c.party;
    }
}

} // namespace

namespace {

// The statements print the party as picked: all parties, a department by the
// box's name with no contacts, a customer or supplier as its record reads,
// and one deleted since the pick with an empty name.
TEST_F(QmvSummaryTest, StatementPrintsNameThePartyAsItsRecordReads)
{
    insert("qmv_khxx", { { "kh_sn", "K1" }, { "kh_name", "客户一" }, { "kh_lxr", "张" }, { "kh_tele", "123" } });
    insert("qmv_ghsxx", { { "ghs_sn", "S1" }, { "ghs_name", "供货一" }, { "ghs_address", "路1号" } });
    const struct {
        const char* form;
        const char* party;
        const char* box;
        const char* printed; // title/name/lxr/tele/address
    } cases[] = {
        { "TF_Fhdzd", "", "", "/所有客户///" },
        { "TF_Fhdzd", "K1", "kh one ", "kh one/客户一/张/123/" },
        { "TF_Fhdzd", "d100001", "dept", "dept/dept///" },
        { "TF_Fhdzd", "K9", "gone", "gone////" },
        { "TF_Shdzd", "", "", "-/所有供货商///" },
        { "TF_Shdzd", "S1", "s one", "-/供货一///路1号" },
        { "TF_Shdzd", "S9", "gone", "-////" },
    };
    for (const auto& c : cases) {
        kav::LedgerStats stats(s(), *kav::findLedgerStatsKind(c.form));
        kav::StatsFilter f;
        f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
        f.partyCode = c.party;
        const kav::ReportVariables v = stats.printVariables(f, c.box, false);
        const QString p = QString(c.form) == "TF_Fhdzd" ? "kh" : "ghs";
        const QString printed = (v.contains("title") ? v.value("title") : QString("-")) + "/" + v.value(p + "Name")
            + "/" + v.value(p + "Lxr") + "/" + v.value(p + "Tele") + "/" + v.value(p + "Address");
        EXPECT_EQ(printed, QString::fromUtf8(c.printed)) << c.form << " " << c.party;
    }
}

} // namespace
