// The purchase-sales-stock summary over a year and the detail of one goods
// item over a year, on the generated account set of bench_history.h.
#include "bench_history.h"
#include "core/db/db.h"
#include "reports/qmv_detail.h"
#include "reports/qmv_summary.h"

#include <benchmark/benchmark.h>

namespace {

// The bounds are the first and last day of the year, and the count in ledgerRowsIn() includes
// both.
kav::QmvFilter year2025()
{
    kav::QmvFilter f;
    f.period = { QDate(2025, 1, 1), QDate(2025, 12, 31) };
    return f;
}

qint64 ledgerRowsIn(kav::Db& db, const kav::QmvFilter& f)
{
    return db
        .value(QStringLiteral("select count(*) from qmv_goodslist where gl_kdrq>=? and gl_kdrq<=?"),
            { f.period.fromText(), f.period.toText() })
        .toLongLong();
}

// Scratch rows written and the grouped final read, as the window runs it.
void BM_SummaryOfAYear(benchmark::State& state)
{
    kav::Session& s = kavbench::history().session();
    // The filter and the summary object are made once; only run() and the reading of its query are
    // timed. The argument 0 or 1 becomes the cost switch.
    const kav::QmvFilter f = year2025();
    const bool cost = state.range(0) != 0;
    kav::QmvSummary summary(s);
    qint64 goods = 0;
    for (auto _ : state) {
        const kav::SqlQuery q = summary.run(f, false, cost);
        goods = s.db().rows(q.sql, q.params).size();
    }
    state.counters["goods"] = double(goods);
    // An iteration-invariant rate multiplies the value by the number of passes and divides by the
    // elapsed time: 30000 ledger rows in 3 passes of 2 s each give 90000 / 6 = 15000 rows per
    // second. The count query itself runs after the loop, outside the timing.
    state.counters["ledger_rows_per_s"]
        = benchmark::Counter(double(ledgerRowsIn(s.db(), f)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SummaryOfAYear)->ArgName("cost")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DetailOfOneGoodsOverAYear(benchmark::State& state)
{
    kav::Session& s = kavbench::history().session();
    kav::QmvFilter f = year2025();
    f.key = kavbench::goodsCode(1234);
    f.exact = true;
    kav::QmvDetail detail(s);
    qint64 rows = 0;
    for (auto _ : state) {
        const kav::SqlQuery q = detail.ledgerView(f);
        rows = s.db().rows(q.sql, q.params).size();
    }
    // rows holds the size of the last pass; the rate counts it once per pass.
    state.counters["rows"] = double(rows);
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DetailOfOneGoodsOverAYear)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
