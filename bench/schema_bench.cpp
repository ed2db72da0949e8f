#include "core/db/db.h"
#include "core/schema/schema_ops.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

// A new account set: what every test fixture's template and every new
// account set or clearing of all data costs.
static void BM_MakeAccountSetFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qmv.mdb"));
    for (auto _ : state)
        kav::makeAccountSetFile(path, kav::MissingDefinitions::SkipMissing);
}
BENCHMARK(BM_MakeAccountSetFile)->Unit(benchmark::kMillisecond);
