/*
 * Checks how bands and rows spread over pages, mainly through the texts each page yields in print
 * order. A test builds a template from band markup, binds lines from the fixture or a query of its
 * own, then calls prepare() or asks for a page's texts directly. One test runs the layout class
 * itself to see band positions and row indexes, which the texts do not show. Since line i has the
 * amount 1.5 * i, an expected sum is 1.5 times the sum of the line numbers it covers.
 */
#include "report_fixture.h"

using kav::Report;

namespace {

// A4 with 10 mm margins: title 20, page header 10, column header 8, rows 6,
// summary 12, page footer 10. The first page holds (277 - 48) / 6 = 38 rows,
// the next ones (277 - 28) / 6 = 41.
const char* const kListBands = R"(
  <band type="reportTitle" height="20"><text x="0" y="0" width="190" height="20">[title]</text></band>
  <band type="pageHeader" height="10"><text x="0" y="0" width="190" height="10">页眉[Page#]</text></band>
  <band type="columnHeader" height="8"><text x="0" y="0" width="190" height="8">商品名称</text></band>
  <band type="masterData" height="6" dataset="frxDBDataset1">
    <text x="0" y="0" width="20" height="6">[Line#]</text>
    <text x="20" y="0" width="60" height="6">[frxDBDataset1."g_name"]</text>
  </band>
  <band type="summary" height="12"><text x="0" y="0" width="190" height="12">合计[SUM(&lt;frxDBDataset1."je"&gt;)]</text></band>
  <band type="pageFooter" height="10">
    <text x="0" y="0" width="190" height="10">第[Page#]页 共[TotalPages#]页 本页合计[SUM(&lt;frxDBDataset1."je"&gt;)]</text>
  </band>
)";

class ReportLayoutTest : public kavtest::ReportFixture { };

TEST_F(ReportLayoutTest, HundredLinesPaginateWithPageSumsAndPageNumbers)
{
    Report rep;
    rep.setTemplate(tpl(QString::fromUtf8(kListBands)));
    rep.setVariable(QStringLiteral("title"), QStringLiteral("采购进货明细表"));
    rep.setDataSet(Report::kLineDataSet, lines(100));
    // A fatal check, because the texts of pages 0 to 2 are read right after it.
    ASSERT_EQ(rep.prepare(), 3);

    const QStringList p1 = rep.pageTexts(0);
    const QStringList p2 = rep.pageTexts(1);
    const QStringList p3 = rep.pageTexts(2);
    // Title, header, column header, 38 rows of two texts, footer.
    ASSERT_EQ(p1.size(), 3 + 38 * 2 + 1);
    EXPECT_EQ(p1.first(), QStringLiteral("采购进货明细表"));
    EXPECT_EQ(p1[1], QStringLiteral("页眉1"));
    EXPECT_EQ(p1[3], QStringLiteral("1"));
    EXPECT_EQ(p1[4], QStringLiteral("商品1"));
    EXPECT_EQ(p1[p1.size() - 2], QStringLiteral("商品38"));
    // The same SUM depends on the band that holds it: the page footer adds only its own page's
    // rows, here 1.5 * (1 + ... + 38) = 1111.5, while the summary adds all of them. Page 1 already
    // names the total of 3 pages, so the footer text cannot be final until pagination is done.
    EXPECT_EQ(p1.last(), QStringLiteral("第1页 共3页 本页合计1111.5"));

    // The title is not repeated but the page and column headers are, hence two texts before the
    // first row. Line# runs on across pages, so this page starts at 39.
    ASSERT_EQ(p2.size(), 2 + 41 * 2 + 1);
    EXPECT_EQ(p2.first(), QStringLiteral("页眉2"));
    EXPECT_EQ(p2[2], QStringLiteral("39"));
    EXPECT_EQ(p2[p2.size() - 2], QStringLiteral("商品79"));
    EXPECT_EQ(p2.last(), QStringLiteral("第2页 共3页 本页合计3628.5"));

    // 100 - 38 - 41 leaves 21 rows here, followed by the summary, with the page footer still last.
    // The page sum is 1.5 * (5050 - 3160) = 2835.
    ASSERT_EQ(p3.size(), 2 + 21 * 2 + 1 + 1);
    EXPECT_EQ(p3[p3.size() - 3], QStringLiteral("商品100"));
    EXPECT_EQ(p3[p3.size() - 2], QStringLiteral("合计7575"));
    EXPECT_EQ(p3.last(), QStringLiteral("第3页 共3页 本页合计2835"));
}

TEST_F(ReportLayoutTest, SummaryThatDoesNotFitGoesToANewPage)
{
    // 79 rows fill the first two pages exactly; the summary needs a third.
    Report rep;
    rep.setTemplate(tpl(QString::fromUtf8(kListBands)));
    rep.setDataSet(Report::kLineDataSet, lines(79));
    // After 41 rows the second page has 249 - 246 = 3 mm left, less than the 12 mm the summary
    // needs.
    ASSERT_EQ(rep.prepare(), 3);
    const QStringList p3 = rep.pageTexts(2);
    ASSERT_EQ(p3.size(), 2 + 1 + 1);
    EXPECT_EQ(p3[2], QStringLiteral("合计4740"));
    // The last page repeats its headers but holds no rows, so its page sum is 0, while the summary
    // above still covers all 79 rows: 1.5 * 3160 = 4740.
    EXPECT_EQ(p3[3], QStringLiteral("第3页 共3页 本页合计0"));
}

TEST_F(ReportLayoutTest, EmptyOrMissingDataSetGivesOnePage)
{
    Report rep;
    rep.setTemplate(tpl(QString::fromUtf8(kListBands)));
    ASSERT_EQ(rep.prepare(), 1);
    // With no data bound the master band prints nothing, but the title, both headers, the summary
    // and the footer still appear.
    EXPECT_EQ(rep.pageTexts(0).size(), 3 + 1 + 1);
    // An empty set bound to the already prepared report must also give one page, and a SUM over no
    // rows prints 0 rather than an empty text.
    rep.setDataSet(Report::kLineDataSet, lines(0));
    ASSERT_EQ(rep.prepare(), 1);
    EXPECT_TRUE(rep.pageTexts(0).contains(QStringLiteral("合计0")));
}

TEST_F(ReportLayoutTest, GroupsPrintHeadersFootersAndGroupSums)
{
    // The %1 takes true or false, so the same bands run with and without a page break per group.
    // Quotes inside the condition are escaped because the attribute value is itself quoted.
    const QString bands = QStringLiteral(R"(
      <band type="groupHeader" height="6" condition="frxDBDataset1.&quot;gc_name&quot;" startNewPage="%1">
        <text x="0" y="0" width="50" height="6">[frxDBDataset1."gc_name"]类 共[SUM(&lt;frxDBDataset1."je"&gt;)]</text>
      </band>
      <band type="masterData" height="6" dataset="frxDBDataset1">
        <text x="0" y="0" width="50" height="6">[frxDBDataset1."g_name"]</text>
      </band>
      <band type="groupFooter" height="6">
        <text x="0" y="0" width="50" height="6">小计[SUM(&lt;frxDBDataset1."je"&gt;)] [COUNT(frxDBDataset1)]行</text>
      </band>
      <band type="summary" height="6"><text x="0" y="0" width="50" height="6">合计[SUM(&lt;frxDBDataset1."je"&gt;)]</text></band>
    )");
    // Rows 1 to 5 are class A and 6 to 10 class B, so each group's rows are adjacent. Their sums
    // are 1.5 * 15 = 22.5 and 1.5 * 40 = 60.
    const kav::Rows rows = lines(10);
    {
        Report rep;
        rep.setTemplate(tpl(bands.arg(QStringLiteral("false"))));
        rep.setDataSet(Report::kLineDataSet, rows);
        ASSERT_EQ(rep.prepare(), 1);
        const QStringList t = rep.pageTexts(0);
        ASSERT_EQ(t.size(), 1 + 5 + 1 + 1 + 5 + 1 + 1);
        // The group header shows its group's total ahead of the rows, so that sum must cover rows
        // not yet printed. Footer sums and counts start again with each group, while the summary
        // spans both.
        EXPECT_EQ(t[0], QStringLiteral("A类 共22.5"));
        EXPECT_EQ(t[6], QStringLiteral("小计22.5 5行"));
        EXPECT_EQ(t[7], QStringLiteral("B类 共60"));
        EXPECT_EQ(t[8], QStringLiteral("商品6"));
        EXPECT_EQ(t[13], QStringLiteral("小计60 5行"));
        EXPECT_EQ(t[14], QStringLiteral("合计82.5"));
    }
    {
        Report rep;
        rep.setTemplate(tpl(bands.arg(QStringLiteral("true"))));
        rep.setDataSet(Report::kLineDataSet, rows);
        // Two pages and not three: the break separates the second group from the first, without
        // leaving an empty page before the first group.
        ASSERT_EQ(rep.prepare(), 2);
        EXPECT_EQ(rep.pageTexts(1).first(), QStringLiteral("B类 共60"));
    }
}

TEST_F(ReportLayoutTest, BlankRowsPrintEmptyAndDoNotCount)
{
    // Page padding joins lines to blank rows, which come back as NULLs.
    lines(3);
    db().exec("create table pad (id INTEGER PRIMARY KEY AUTOINCREMENT, rid int)");
    db().exec("insert into pad (rid) values (1), (2), (3), (0), (0)");
    // The rid values 1 to 3 match the ids of the lines just inserted and 0 matches none, giving
    // three filled rows and then two of NULLs. Ordering by the pad table's id keeps the blanks
    // last.
    const kav::Rows rows = db().rows("select y.* from pad x left join lines y on x.rid=y.id order by x.id");
    Report rep;
    rep.setTemplate(tpl(QStringLiteral(R"(
      <band type="masterData" height="6" dataset="frxDBDataset1">
        <text x="0" y="0" width="50" height="6" format="fixed:2">[frxDBDataset1."je"]</text>
      </band>
      <band type="summary" height="6">
        <text x="0" y="0" width="50" height="6">[SUM(&lt;frxDBDataset1."je"&gt;)] [AVG(&lt;frxDBDataset1."je"&gt;)] [COUNT(&lt;frxDBDataset1."g_sn"&gt;)]</text>
      </band>)")));
    rep.setDataSet(Report::kLineDataSet, rows);
    // A blank row keeps its place but prints an empty text, not 0.00, despite the fixed:2 format.
    // The aggregates leave NULLs out: the average is 9 / 3 = 3, where dividing by all five rows
    // would give 1.8.
    EXPECT_EQ(rep.pageTexts(0), (QStringList { "1.50", "3.00", "4.50", "", "", "9 3 3" }));
}

TEST_F(ReportLayoutTest, LabelsRunAcrossColumnsThenDown)
{
    const kav::ReportTemplate t = tpl(QStringLiteral(R"(
      <band type="masterData" height="30" dataset="frxDBDataset1" columns="3">
        <barcode type="code128" x="2" y="2" width="50" height="20">[frxDBDataset1."g_sn"]</barcode>
      </band>)"),
        QStringLiteral(R"(<page width="180" height="90" left="0" top="5" right="0" bottom="5"/>)"));
    kav::DataSetMap data;
    // Data handed straight to the layout is keyed by the lower-case name, although the template
    // spells it frxDBDataset1. The row indexes in the result use the lower-case key too.
    data.insert(QStringLiteral("frxdbdataset1"), lines(7));
    const kav::VariableList vars;
    const auto pages = kav::ReportLayout(t, data, vars).run();
    // Labels of 30 mm in 80 mm of body: rows 1-3 and 4-6 on page 1, row 7 on page 2.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].bands.size(), 6u);
    // A width of 180 mm in three columns gives steps of 60 mm. Positions are measured from the
    // paper's edge, so y includes the top margin of 5: the fourth label (i = 3) sits at x 0, y 35,
    // and carries the zero-based row index 3.
    const double xs[] = { 0, 60, 120 };
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(pages[0].bands[size_t(i)].x, xs[i % 3]);
        EXPECT_DOUBLE_EQ(pages[0].bands[size_t(i)].y, 5 + 30 * (i / 3));
        EXPECT_EQ(pages[0].bands[size_t(i)].rows.value("frxdbdataset1"), i);
    }
    ASSERT_EQ(pages[1].bands.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[1].bands[0].y, 5);
}

TEST_F(ReportLayoutTest, PageHeaderAndFooterCanSkipFirstAndLastPage)
{
    Report rep;
    rep.setTemplate(tpl(QStringLiteral(R"(
      <band type="pageHeader" height="10" printOnFirstPage="false"><text x="0" y="0" width="50" height="6">H</text></band>
      <band type="masterData" height="100" dataset="frxDBDataset1"><text x="0" y="0" width="50" height="6">[frxDBDataset1."g_sn"]</text></band>
      <band type="pageFooter" height="10" printOnLastPage="false"><text x="0" y="0" width="50" height="6">F</text></band>)")));
    rep.setDataSet(Report::kLineDataSet, lines(5));
    // 257 mm of body: two rows on the first page, two under the header on the next ones.
    ASSERT_EQ(rep.prepare(), 3);
    // Without its header the first page has 267 mm of body instead of 257, still too little for a
    // third row of 100 mm. The last page drops only the footer.
    EXPECT_EQ(rep.pageTexts(0), (QStringList { "0001", "0002", "F" }));
    EXPECT_EQ(rep.pageTexts(1), (QStringList { "H", "0003", "0004", "F" }));
    EXPECT_EQ(rep.pageTexts(2), (QStringList { "H", "0005" }));
}

TEST_F(ReportLayoutTest, BandTallerThanThePageStillEnds)
{
    Report rep;
    rep.setTemplate(tpl(QStringLiteral(R"(
      <band type="masterData" height="400" dataset="frxDBDataset1"><text x="0" y="0" width="50" height="6">[frxDBDataset1."g_sn"]</text></band>)")));
    rep.setDataSet(Report::kLineDataSet, lines(3));
    // A 400 mm row can never fit in 277 mm, so moving it to a new page does not help. The layout
    // has to place it on an empty page regardless, or it would break pages forever. Each row takes
    // one page, with no blank page in front.
    EXPECT_EQ(rep.prepare(), 3);
}

TEST_F(ReportLayoutTest, MasterBandWithoutDataSetPrintsOnce)
{
    Report rep;
    rep.setTemplate(tpl(QStringLiteral(R"(
      <band type="masterData" height="10"><text x="0" y="0" width="50" height="6">[comName]</text></band>)")));
    rep.setVariable(QStringLiteral("comName"), QStringLiteral("本公司"));
    // With no dataset to repeat over, the band acts as fixed content. No prepare() comes first, so
    // pageTexts() has to lay the report out itself.
    EXPECT_EQ(rep.pageTexts(0), QStringList { QStringLiteral("本公司") });
}

} // namespace
