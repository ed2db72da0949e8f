// What the check of an account set before the first write adds to a login,
// on the generated account set of bench_history.h: the opening of the set as
// the login does it (check within its time budget, the rest started in the
// background), the same opening without the check, and the whole check that
// the background runs.
#include "bench_history.h"
#include "core/db/db.h"
#include "core/db/set_check.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace {

QString benchFile()
{
    return QFileInfo(kavbench::history().session().db().path()).fileName();
}

void BM_OpenSetAtLogin(benchmark::State& state)
{
    kav::Session& s = kavbench::history().session();
    if (s.db().isServer()) {
        state.SkipWithError("a server account set has no file to check");
        return;
    }
    const QString file = benchFile();
    const bool checked = state.range(0) != 0;
    kav::setSetCheckBudget(checked ? kav::kLoginSetCheckMs : 0);
    const QString path = s.db().path();
    for (auto _ : state) {
        // The background check of what the last login left unread runs beside
        // the session, not before it; the next login does not compete with
        // it. Closed, the set is opened and checked anew by the next login (a
        // set already open is not).
        state.PauseTiming();
        kav::waitForSetCheck(path);
        s.db().close();
        state.ResumeTiming();
        s.dm().connectDb(file);
    }
    kav::waitForSetCheck(path);
    kav::setSetCheckBudget(kav::kLoginSetCheckMs);
    state.counters["file_mb"] = double(QFileInfo(s.db().path()).size()) / 1e6;
}
BENCHMARK(BM_OpenSetAtLogin)->ArgName("checked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeSetCheck(benchmark::State& state)
{
    kav::Session& s = kavbench::history().session();
    if (s.db().isServer()) {
        state.SkipWithError("a server account set has no file to check");
        return;
    }
    const QString path = s.db().path();
    for (auto _ : state) {
        kav::checkSetInBackground(path);
        if (!kav::waitForSetCheck(path))
            state.SkipWithError("the generated set failed its check");
    }
}
BENCHMARK(BM_WholeSetCheck)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
