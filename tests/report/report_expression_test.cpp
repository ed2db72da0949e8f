/*
 * Checks how bracketed expressions in report text expand against a print context, and how single
 * values are formatted. The fixture fills four rows, a few variables and a capitals routine, then
 * gives the context pointers to them, so a test can replace the variables or drop the routine
 * after setup and the next expansion sees it. The formatting test calls formatValue directly and
 * needs no context.
 */
#include "report/report_context.h"
#include "report/report_expression.h"
#include "report_fixture.h"

using kav::PrintContext;

namespace {

class ReportExpressionTest : public kavtest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The key is lower case while the texts write frxDBDataset1, so the lookup has to ignore
        // case.
        data.insert(QStringLiteral("frxdbdataset1"), lines(4));
        vars = { { QStringLiteral("khName"), QStringLiteral("O'Brien \"大\" [商行]") },
            { QStringLiteral("xxyf"), QStringLiteral("1234.5") }, { QStringLiteral("empty"), QString() } };
        // Wraps the amount it receives, so an expected text such as 大写(15) shows exactly which
        // string JEDX passed on.
        capitals = [](const QString& amount) { return QStringLiteral("大写(%1)").arg(amount); };
        ctx.variables = &vars;
        ctx.dataSets = &data;
        // The row index counts from zero: 2 selects the third row, so je gives 3 * 1.5 = 4.5 and
        // Line# prints 3. Aggregates run over all four rows instead: 1.5 + 3 + 4.5 + 6 = 15.
        ctx.rows.insert(QStringLiteral("frxdbdataset1"), 2);
        ctx.bandDataSet = QStringLiteral("frxdbdataset1");
        ctx.page = 3;
        ctx.pages = 7;
        ctx.at = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
        ctx.capitalsFn = &capitals;
    }
    kav::DataSetMap data;
    kav::VariableList vars;
    kav::CapitalsFunction capitals;
    PrintContext ctx;
};

TEST_F(ReportExpressionTest, ExpandsTextsFieldsFunctionsAndFormats)
{
    struct Case {
        const char* text;
        const char* format;
        const char* expected;
    };
    // Bad input has several outcomes: an unknown variable, field or data set expands to nothing,
    // an unclosed bracket or the malformed [SUM(] stays as typed, and 1/0 prints 0. An empty value
    // under fixed:2 stays empty rather than becoming 0.00, and fixed:0 takes 4.5 to 5, not to the
    // even 4.
    const Case cases[] = {
        { "客户：[khName]", "", "客户：O'Brien \"大\" [商行]" },
        { "[<khName>]", "", "O'Brien \"大\" [商行]" },
        { "[KHNAME]", "", "O'Brien \"大\" [商行]" },
        { "[frxDBDataset1.\"g_name\"]", "", "商品3" },
        { "[<frxDBDataset1.\"je\">]", "", "4.5" },
        { "[frxDBDataset1.\"je\"]", "fixed:2", "4.50" },
        { "[frxDBDataset1.\"sl\"]", "number:4", "3" },
        { "[SUM(<frxDBDataset1.\"je\">)]", "", "15" },
        { "[SUM(frxDBDataset1.\"je\")]", "thousands:2", "15.00" },
        { "[COUNT(frxDBDataset1)]", "", "4" },
        { "[MAX(<frxDBDataset1.\"sl\">)]/[MIN(<frxDBDataset1.\"sl\">)]/[AVG(<frxDBDataset1.\"sl\">)]", "", "4/1/2.5" },
        { "第[Page#]页 共[TotalPages#]页", "", "第3页 共7页" },
        { "[Line#]", "", "3" },
        { "[Date] [Time]", "", "2024-05-06 07:08:09" },
        { "[Date]", "date:yyyy年MM月dd日", "2024年05月06日" },
        { "[JEDX(SUM(<frxDBDataset1.\"je\">))]", "", "大写(15)" },
        { "[JEDX(<xxyf>)]", "", "大写(1234.5)" },
        { "[xxyf]", "thousands:2", "1,234.50" },
        { "[frxDBDataset1.\"sl\"]*[frxDBDataset1.\"dj\"]=[<frxDBDataset1.\"sl\">*<frxDBDataset1.\"dj\">]", "",
            "3*1.5=4.5" },
        { "[SUM(<frxDBDataset1.\"je\">) - 5]", "fixed:1", "10.0" },
        { "[frxDBDataset1.\"g_name\" + '/' + khName]", "", "商品3/O'Brien \"大\" [商行]" },
        { "[[x]] [unknownVar]|", "", "[x]] |" },
        { "[frxDBDataset1.\"no_such\"][noSuchSet.\"x\"]", "", "" },
        { "[empty]", "fixed:2", "" },
        { "open [bracket", "", "open [bracket" },
        { "[SUM(]", "", "[SUM(]" },
        { "[1/0]", "", "0" },
        { "[frxDBDataset1.\"je\"]", "fixed:0", "5" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            kav::expandText(QString::fromUtf8(c.text), ctx, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST_F(ReportExpressionTest, VariableValuesAreNeverEvaluated)
{
    // Values that look like expressions print as typed.
    vars = { { QStringLiteral("a"), QStringLiteral("[b]") }, { QStringLiteral("b"), QStringLiteral("secret") },
        { QStringLiteral("c"), QStringLiteral("'+SUM(<frxDBDataset1.\"je\">)+'") } };
    // Expansion is a single pass: [a] gives the text [b], not the value of b, and the SUM inside c
    // is not computed.
    EXPECT_EQ(kav::expandText(QStringLiteral("[a]|[c]"), ctx), QStringLiteral("[b]|'+SUM(<frxDBDataset1.\"je\">)+'"));
}

TEST_F(ReportExpressionTest, CapitalsComeFromTheProgramsRoutineByDefault)
{
    // A null routine selects the built-in capitals instead of the fixture's wrapper.
    ctx.capitalsFn = nullptr;
    EXPECT_EQ(kav::expandText(QStringLiteral("[JEDX(xxyf)]"), ctx), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
    EXPECT_EQ(
        kav::expandText(QStringLiteral("[JEDX(SUM(<frxDBDataset1.\"je\">))]"), ctx), QStringLiteral("壹拾伍元整"));
}

TEST(ReportFormat, EmptyAndUnreadableValuesAndHiddenZeros)
{
    using kav::formatValue;
    using kav::ReportValue;
    EXPECT_EQ(formatValue(ReportValue::ofText(""), "fixed:2"), "");
    EXPECT_EQ(formatValue(ReportValue::ofText("abc"), "fixed:2"), "abc");
    EXPECT_EQ(formatValue(ReportValue::ofText("0"), "fixed:2", true), "");
    EXPECT_EQ(formatValue(ReportValue::ofText("0"), "fixed:2"), "0.00");
    // The nearest double to 2.005 lies slightly below it, so rounding the binary value directly
    // would give 2.00; the expected 2.01 needs rounding by the decimal digits.
    EXPECT_EQ(formatValue(ReportValue::ofText("2.005"), "fixed:2"), "2.01");
    EXPECT_EQ(formatValue(ReportValue::ofText("-1234567.891"), "thousands:2"), "-1,234,567.89");
    EXPECT_EQ(formatValue(ReportValue::ofText("2024-01-02 13:14"), "date:MM/dd HH:mm"), "01/02 13:14");
    EXPECT_EQ(formatValue(ReportValue::ofText("not a date"), "date:yyyy"), "not a date");
    // The double sum is 0.30000000000000004; without a format that noise must not reach the page.
    EXPECT_EQ(formatValue(ReportValue::ofNumber(0.1 + 0.2), ""), "0.3");
}

} // namespace
