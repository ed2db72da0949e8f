#include "core/number_format.h"
#include "core/pinyin.h"

#include <benchmark/benchmark.h>

// One grid cell: an amount column renders every visible row on each repaint.
static void BM_FormatAmountCell(benchmark::State& state)
{
    const QString pattern = QStringLiteral("￥,0.00;-￥,0.00");
    double v = -123456.789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kav::formatNumber(v, pattern));
        v += 1.37;
    }
}
BENCHMARK(BM_FormatAmountCell);

// Short code of a typical goods name, made on every save of a name.
static void BM_ShortCode(benchmark::State& state)
{
    const QString name = QStringLiteral("金士顿 DDR4 3200 台式机内存条 16G");
    for (auto _ : state)
        benchmark::DoNotOptimize(kav::getJm(name));
}
BENCHMARK(BM_ShortCode);
