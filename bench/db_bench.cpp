#include "app/register_kinds.h"
#include "core/db/db.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

// A keyed lookup through the statement cache: the cost every posting step pays.
static void BM_CachedValueLookup(benchmark::State& state)
{
    QTemporaryDir dir;
    kav::Db db;
    db.open(dir.filePath("b.db"), false);
    db.exec("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, k varchar(16) COLLATE NOCASE, v REAL)");
    {
        kav::Transaction tr(db);
        for (int i = 0; i < 100000; ++i)
            db.exec("insert into t (k, v) values (?, ?)", { QStringLiteral("K%1").arg(i), double(i) / 3 });
        tr.commit();
    }
    db.exec("create index t_k on t (k)");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.value("select v from t where k=?", { QStringLiteral("K%1").arg(i++ % 100000) }));
    }
}
BENCHMARK(BM_CachedValueLookup);

int main(int argc, char** argv)
{
    // The approval benchmarks post through the registered document kinds.
    kav::registerDocumentKinds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
