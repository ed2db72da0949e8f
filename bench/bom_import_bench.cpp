#include "bench_history.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/kits/bom_import.h"
#include "platform/excel/excel_writer.h"
#include "platform/excel/sheet_data.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <map>

namespace {

constexpr int kComponents = 500;

// An account set with 500 goods that bills of materials may name, and
// many-product workbooks of the number of rows asked: 100 components a
// product, each row a component of its own, in one warehouse.
struct BomSet : kavbench::BenchSet {
    std::map<int, QString> books;

    BomSet()
    {
        kav::Db& db = session->db();
        kav::Transaction tr(db);
        for (int g = 0; g < kComponents; ++g)
            db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,dw_name,gc_sn) values (?,?,'个','1000')"),
                { kavbench::goodsCode(g), QStringLiteral("配料%1").arg(g) });
        tr.commit();
    }
    const QString& book(int rows)
    {
        QString& path = books[rows];
        if (path.isEmpty()) {
            kav::SheetData sheet;
            sheet.header = { QStringLiteral("产品编号"), QStringLiteral("产品名称"), QStringLiteral("配料编号"),
                QStringLiteral("配料名称"), QStringLiteral("数量"), QStringLiteral("仓库"), QStringLiteral("备注") };
            for (int r = 0; r < rows; ++r)
                sheet.rows.push_back({ kavbench::goodsCode(r / 100), QString(), kavbench::goodsCode(r % 100 + 100),
                    QString(), 2, QStringLiteral("主仓库"), QString() });
            path = QDir(dir.path()).filePath(QStringLiteral("bom%1.xlsx").arg(rows));
            kav::writeWorkbook(path, sheet);
        }
        return path;
    }
    static BomSet& get()
    {
        static BomSet set;
        return set;
    }
};

} // namespace

// "打开文件" of the many-product bill-of-materials import: the workbook read,
// every row checked (the goods, the warehouse, a component repeated for its
// product) and the operator's check list written.
static void BM_BomImportRead(benchmark::State& state)
{
    BomSet& set = BomSet::get();
    const QString& book = set.book(int(state.range(0)));
    kav::ScriptedPrompt prompt;
    kav::BomImport imp(*set.session, prompt, kav::BomImport::Mode::ManyProducts);
    for (auto _ : state) {
        if (!imp.read(book))
            state.SkipWithError("the workbook was not read");
        benchmark::DoNotOptimize(imp.staging().rows().size());
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["rows_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BomImportRead)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
