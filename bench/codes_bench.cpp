#include "bench_history.h"
#include "core/codes.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"

#include <benchmark/benchmark.h>

#include <QDate>

namespace {

constexpr int kDays = 200;
constexpr int kPerDay = 5000; // 1,000,000 sales lines

// An account set whose sales line table holds a million lines over 200 days,
// made once for all benchmarks of this file.
struct LargeAccountSet : kavbench::BenchSet {
    LargeAccountSet()
    {
        kav::Db& db = session->db();
        kav::Transaction tr(db);
        const QDate first(2023, 1, 1);
        for (int d = 0; d < kDays; ++d) {
            const QString p = QStringLiteral("XS") + first.addDays(d).toString(QStringLiteral("yyMMdd"));
            for (int k = 0; k < kPerDay; ++k)
                db.exec(QStringLiteral("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,a_name) values (?,?,?,?,?)"),
                    { p + QString::number(10001 + k), QStringLiteral("G1"), 12.5, 1.0, QStringLiteral("admin") });
        }
        tr.commit();
    }
    static LargeAccountSet& get()
    {
        static LargeAccountSet set;
        return set;
    }
};

QString dayText(int i)
{
    return QDate(2023, 1, 1).addDays(i % kDays).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The next sales number of a day: a range on the indexed number column of a
// line table of a million rows, plus the four other tables of the XS series.
static void BM_GetNewDjhByDate(benchmark::State& state)
{
    kav::Session& s = *LargeAccountSet::get().session;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kav::getNewDjhByDate(
            s, QStringLiteral("qmv_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"), dayText(i++)));
    state.counters["rows"] = double(kDays) * kPerDay;
}
BENCHMARK(BM_GetNewDjhByDate)->Unit(benchmark::kMicrosecond);

// For comparison: the same largest number found by a test on the text that
// no index serves, which reads every row of the table.
static void BM_LargestNumberByScan(benchmark::State& state)
{
    kav::Session& s = *LargeAccountSet::get().session;
    int i = 0;
    for (auto _ : state) {
        const QString p = QStringLiteral("XS")
            + QDate::fromString(dayText(i++), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("yyMMdd"));
        benchmark::DoNotOptimize(
            s.db().value(QStringLiteral("select max(gl_djh) from qmv_lsxssp where substr(gl_djh,1,8)=?"), { p }));
    }
}
BENCHMARK(BM_LargestNumberByScan)->Unit(benchmark::kMillisecond)->Iterations(5);
