/*
 * Measures a DataGrid from construction to the text of its first rows and a footer sum, over a
 * table of 200,000 goods. The temporary database is filled before the timed loop, and each
 * iteration builds a new grid on the same connection, so no grid object is carried over to the
 * next round.
 */
#include "core/db/db.h"
#include "widgets/data_grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

// Opening a list of 200,000 goods rows: the count and footer sums come from
// SQL and only the first screen of rows is read.
static void BM_OpenGridOver200kRows(benchmark::State& state)
{
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication refers to argc and argv for its whole life, hence the statics; the platform
        // variable is set beforehand because construction reads it.
        static int argc = 1;
        static char name[] = "kavrend_bench";
        static char* argv[] = { name, nullptr };
        new QApplication(argc, argv);
    }
    QTemporaryDir dir;
    kav::Db db;
    db.open(dir.filePath("grid.db"), false);
    db.exec("create table qmv_goods (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32) COLLATE NOCASE, "
            "g_name varchar(128) COLLATE NOCASE, dw_name varchar(32), g_kc REAL, g_jj REAL, g_sj REAL)");
    {
        kav::Transaction tr(db);
        for (int i = 0; i < 200000; ++i)
            db.exec("insert into qmv_goods (g_sn, g_name, dw_name, g_kc, g_jj, g_sj) values (?, ?, ?, ?, ?, ?)",
                { QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                    QStringLiteral("个"), double(i % 97), double(i % 500) / 4, double(i % 700) / 3 });
        tr.commit();
    }
    for (auto _ : state) {
        kav::DataGrid grid(db);
        grid.resize(900, 600);
        grid.setColumns({ kav::GridColumn("g_sn", "商品编码").count(), kav::GridColumn("g_name", "商品名称"),
            kav::GridColumn("dw_name", "单位"), kav::GridColumn("g_kc", "当前库存").sum(),
            kav::GridColumn("g_jj", "预设进价").sum(), kav::GridColumn("g_sj", "预设售价") });
        grid.setQuery("select * from qmv_goods order by id");
        // Asks for the cell text of rows 0 to 39, so that fetching them counts in the timing.
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < grid.model()->columnCount(); ++c)
                benchmark::DoNotOptimize(grid.model()->displayText(r, c));
        benchmark::DoNotOptimize(grid.footerText("g_kc"));
    }
}
BENCHMARK(BM_OpenGridOver200kRows)->Unit(benchmark::kMillisecond)->Iterations(5);
