// Stock-card replay on a generated account set.
//
// KAV_BENCH_ROWS sets the number of ledger rows spread over 5,000 goods
// in 3 warehouses (default 1,000,000; fewer for a quick run); one extra card
// holds a tenth as many rows again (100,000 by default) for the back-dated
// replay. The running figures start as the placeholders a posting writes.
// Each benchmark also times the engine alone on the same work (a plain loop
// over the SQLite interface: the read statement, one UPDATE of the rows) and
// prints that floor (`floor_*`) and the program's share of it (`of_floor`).
#include "core/db/db.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "posting/ledger/stock_ledger.h"

#include "engine_floor.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kGoods = 5000;
constexpr int kWarehouses = 3;
const QString kBigGoods = QStringLiteral("BIG");

qint64 ledgerRowsWanted()
{
    const char* env = std::getenv("KAV_BENCH_ROWS");
    if (!env)
        env = std::getenv("KAV_BENCH_LEDGER_ROWS");
    const qint64 n = env ? std::atoll(env) : 0;
    return n > 0 ? n : 1000000;
}

QString goodsCode(int g)
{
    return QStringLiteral("%1").arg(10000001 + g);
}

QString warehouseCode(int w)
{
    return QString::number(100001 + w);
}

struct AccountSet {
    QTemporaryDir dir;
    std::unique_ptr<kav::Session> session;
    qint64 regularRows = 0;
    qint64 bigRows = 0;
    std::vector<qint64> firstRowOfCard; // one per card, for the full replay
    qint64 bigFirst = 0; // the first row of the big card
    qint64 bigBackDated = 0; // a row dated before every row of the big card

    AccountSet()
    {
        QDir(dir.path()).mkpath("data");
        session = std::make_unique<kav::Session>(dir.path());
        kav::makeAccountSetFile(session->dm().dataFile("bench.mdb"), kav::MissingDefinitions::SkipMissing);
        session->dm().connectDb("bench.mdb");
        for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
            session->settings.values.insert(QString::fromUtf8(c), "2");
        kav::Db& db = session->db();
        regularRows = ledgerRowsWanted();
        bigRows = regularRows / 10;
        generate(db);
    }

    void generate(kav::Db& db)
    {
        std::mt19937 rnd(20260301);
        kav::Transaction tx(db);
        for (int g = 0; g < kGoods; ++g)
            db.exec("insert into qmv_goods (g_sn,g_pjjj) values (?,0)", { goodsCode(g) });
        db.exec("insert into qmv_goods (g_sn,g_pjjj) values (?,0)", { kBigGoods });
        for (int w = 0; w < kWarehouses; ++w) {
            for (int g = 0; g < kGoods; ++g)
                db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,0,0,0,0,0)",
                    { goodsCode(g), warehouseCode(w) });
        }
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,0,0,0,0,0)",
            { kBigGoods, warehouseCode(0) });

        const QDate start(2024, 1, 1);
        const int days = 730;
        firstRowOfCard.assign(size_t(kGoods * kWarehouses), 0);
        auto insert = [&](const QString& goods, const QString& wh, qint64 i, qint64 total) {
            const QString date = start.addDays(int(i * days / total)).toString("yyyy-MM-dd")
                + QStringLiteral(" %1:%2").arg(8 + int(i % 10)).arg(int(i % 60), 2, 10, QLatin1Char('0'));
            const int r = int(rnd() % 100);
            const double qty = 1 + rnd() % 20;
            const double price = 5 + (rnd() % 1000) / 100.0;
            QString flag = QStringLiteral("cj");
            double sl = qty, je = qty * price, zcb = 0;
            if (r < 50) {
                flag = QStringLiteral("xs");
                je = qty * price * 1.3;
                zcb = qty * price;
            } else if (r < 55) {
                flag = QStringLiteral("xt");
                sl = -qty;
                je = -qty * price * 1.3;
                zcb = -qty * price;
            } else if (r < 58) {
                flag = QStringLiteral("ct");
                sl = -qty;
                je = -qty * price;
            } else if (r < 61) {
                flag = QStringLiteral("pd");
                sl = (r % 2) ? qty : -qty;
                je = sl * price;
            }
            db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                    "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,?,?,?,?,?,?,?,?,?,0,0,0,0,0)",
                { flag, QStringLiteral("D%1").arg(i), date, goods, wh, sl, price, je, je, zcb });
            return db.insertId();
        };
        for (qint64 i = 0; i < regularRows; ++i) {
            const int card = int(rnd() % (kGoods * kWarehouses));
            const qint64 id = insert(goodsCode(card % kGoods), warehouseCode(card / kGoods), i, regularRows);
            if (firstRowOfCard[size_t(card)] == 0)
                firstRowOfCard[size_t(card)] = id;
        }
        for (qint64 i = 0; i < bigRows; ++i) {
            const qint64 id = insert(kBigGoods, warehouseCode(0), i, bigRows);
            if (i == 0)
                bigFirst = id;
        }
        db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb) "
                "values ('cj','CJ0','2023-12-31 09:00',?,?,10,8,80,80,0)",
            { kBigGoods, warehouseCode(0) });
        bigBackDated = db.insertId();
        tx.commit();
        db.exec("analyze");
    }
};

AccountSet& accountSet()
{
    static AccountSet set;
    return set;
}

void reportRowRate(benchmark::State& state, qint64 rows)
{
    state.counters["rows_per_second"]
        = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Running figures back to the placeholders a posting writes, so that a full
// replay has every row to rewrite.
void resetRunningFigures(benchmark::State& state, AccountSet& a)
{
    state.PauseTiming();
    a.session->db().exec("update qmv_goodslist set gl_sqsl=0,gl_sqje=0,gl_kc=0,gl_pjjj=0,gl_kczje=0");
    state.ResumeTiming();
}

// A full recomputation of every card, one recalcGoodsList per card.
void BM_FullLedgerReplay(benchmark::State& state)
{
    AccountSet& a = accountSet();
    for (auto _ : state) {
        resetRunningFigures(state, a);
        kav::Transaction tx(a.session->db());
        for (qint64 id : a.firstRowOfCard) {
            if (id)
                kav::recalcGoodsList(*a.session, id);
        }
        tx.commit();
    }
    reportRowRate(state, a.regularRows);
}
BENCHMARK(BM_FullLedgerReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The recomputation as the stock tool runs it: every card from a date early
// enough to cover the whole ledger, reading the ledger once. With `rewrite`
// every row's figures are wrong beforehand; without, the cards are already
// consistent (as they usually are) and nothing needs writing.
void BM_FullLedgerOnePass(benchmark::State& state)
{
    AccountSet& a = accountSet();
    const bool rewrite = state.range(0) != 0;
    double program = 0, floor = 0;
    for (auto _ : state) {
        if (rewrite) {
            resetRunningFigures(state, a);
        } else {
            state.PauseTiming();
            kav::replayStockCardsFrom(*a.session, "2000-01-01");
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        kav::Transaction tx(a.session->db());
        kav::replayStockCardsFrom(*a.session, "2000-01-01");
        tx.commit();
        program += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The engine alone: the same read statement, and with `rewrite` one
        // UPDATE that rewrites the five figures of every row.
        state.PauseTiming();
        floor += kavbench::inTransaction(a.session->db().handle(), [&](sqlite3* h) {
            double t = kavbench::readFloorSeconds(h, kav::stockReplayReadSql(), { "2000-01-01" });
            if (rewrite)
                t += kavbench::execSeconds(h,
                    "update qmv_goodslist set gl_sqsl=gl_sqsl+1,gl_sqje=gl_sqje+1,gl_pjjj=gl_pjjj+1,gl_kc=gl_kc+1,"
                    "gl_kczje=gl_kczje+1",
                    {});
            return t;
        });
        state.ResumeTiming();
    }
    const double rows = double(a.regularRows + a.bigRows + 1) * double(state.iterations());
    state.counters["rows_per_second"] = rows / program;
    state.counters[rewrite ? "floor_read_update_rows_per_second" : "floor_read_rows_per_second"] = rows / floor;
    state.counters["of_floor"] = floor / program;
}
BENCHMARK(BM_FullLedgerOnePass)
    ->ArgName("rewrite")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// An approval back-dated before every row of a long card replays all of it.
void BM_BackDatedCardReplay(benchmark::State& state)
{
    AccountSet& a = accountSet();
    int n = 0;
    double program = 0, floor = 0;
    for (auto _ : state) {
        // A different back-dated quantity each time (never the one before),
        // so that every later row changes.
        state.PauseTiming();
        const double qty = 11 + n % 2;
        a.session->db().exec("update qmv_goodslist set gl_sl=?,gl_je=? where id=?", { qty, 8 * qty, a.bigBackDated });
        ++n;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        kav::Transaction tx(a.session->db());
        kav::recalcGoodsList(*a.session, a.bigBackDated);
        tx.commit();
        program += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The engine alone: the card's read statement and one UPDATE of its
        // rows by their id range.
        state.PauseTiming();
        floor += kavbench::inTransaction(a.session->db().handle(), [&](sqlite3* h) {
            return kavbench::readFloorSeconds(h, kav::stockCardReadSql(),
                       { kBigGoods.toUtf8(), warehouseCode(0).toUtf8(), QByteArray("2023-12-31 09:00") })
                + kavbench::execSeconds(h,
                    "update qmv_goodslist set gl_sqsl=gl_sqsl+1,gl_sqje=gl_sqje+1,gl_pjjj=gl_pjjj+1,gl_kc=gl_kc+1,"
                    "gl_kczje=gl_kczje+1 where id between ? and ?",
                    { QByteArray::number(a.bigFirst), QByteArray::number(a.bigBackDated) });
        });
        state.ResumeTiming();
    }
    state.counters["later_rows"] = double(a.bigRows);
    state.counters["wall_ms"] = program * 1000 / double(state.iterations());
    state.counters["floor_ms"] = floor * 1000 / double(state.iterations());
    state.counters["time_of_floor"] = program / floor;
}
BENCHMARK(BM_BackDatedCardReplay)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace
