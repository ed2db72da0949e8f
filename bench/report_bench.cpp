/*
 * Times the layout and text extraction of a list report. The rows are generated once in an
 * in-memory database and the template is parsed once, both before the timed loop; each pass then
 * builds a fresh report, prepares it and fetches the texts page by page. It runs with 1000 and
 * 10000 lines, so growth with the row count shows.
 */
#include "core/db/db.h"
#include "report/report.h"

#include <benchmark/benchmark.h>

namespace {

// A list report over n lines in two groups: layout and the texts of every page,
// which is the work of a preview or an export apart from drawing.
kav::Rows benchLines(int n)
{
    kav::Db db;
    db.open(QStringLiteral(":memory:"), false);
    db.exec("create table lines (g_sn text, g_name text, gc_name text, sl REAL, je REAL)");
    // One transaction for the whole fill, as a commit per row would slow the setup at 10000 lines.
    kav::Transaction tx(db);
    for (int i = 0; i < n; ++i)
        db.exec("insert into lines values (?, ?, ?, ?, ?)",
            { QString::number(i), QStringLiteral("商品%1").arg(i), i < n / 2 ? "A" : "B", double(i), 1.5 * i });
    tx.commit();
    return db.rows("select * from lines");
}

// The je sum stands in the group footer and in the page footer, so totals of both scopes belong to
// the measured work.
const char* const kBands = R"(<kavreport><page/>
  <band type="pageHeader" height="10"><text width="190" height="10">第[Page#]页 共[TotalPages#]页</text></band>
  <band type="groupHeader" height="6" condition="frxDBDataset1.&quot;gc_name&quot;"><text width="50" height="6">[frxDBDataset1."gc_name"]</text></band>
  <band type="masterData" height="6" dataset="frxDBDataset1">
    <text width="30" height="6">[frxDBDataset1."g_sn"]</text>
    <text x="30" width="60" height="6">[frxDBDataset1."g_name"]</text>
    <text x="90" width="30" height="6" format="fixed:2">[frxDBDataset1."je"]</text>
  </band>
  <band type="groupFooter" height="6"><text width="50" height="6">[SUM(&lt;frxDBDataset1."je"&gt;)]</text></band>
  <band type="pageFooter" height="6"><text width="50" height="6">[SUM(&lt;frxDBDataset1."je"&gt;)]</text></band>
</kavreport>)";

void BM_ReportPagesOfList(benchmark::State& state)
{
    const kav::Rows rows = benchLines(int(state.range(0)));
    const kav::ReportTemplate tpl = kav::ReportTemplate::fromXml(kBands);
    for (auto _ : state) {
        kav::Report rep;
        rep.setTemplate(tpl);
        rep.setDataSet(kav::Report::kLineDataSet, rows);
        const int pages = rep.prepare();
        for (int p = 0; p < pages; ++p)
            benchmark::DoNotOptimize(rep.pageTexts(p));
    }
}
BENCHMARK(BM_ReportPagesOfList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
