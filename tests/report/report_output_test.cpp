/*
 * Checks what the report engine writes out: PDF exports, printing through QPrinter, and templates
 * saved and loaded again. The receipt tests load a template from the source tree and bind
 * variables and generated lines to it. Tests that inspect a PDF write it to a temporary directory
 * and read it back with the external programs pdftotext and pdfinfo, so both must be installed
 * where QProcess can find them.
 */
#include "report_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using kav::Report;

namespace {

QString shippedReportDir()
{
    // KAV_SOURCE_DIR has to expand to a string literal for QStringLiteral to accept it.
    return QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report"));
}

QString pdfText(const QString& path)
{
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps pieces printed on one
    // line together, so phrases can be searched for.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // A program that cannot start or runs past 30 seconds gives an empty string, which then counts
    // as 0 pages and fails the caller's checks.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& text)
{
    // pdftotext ends each page with a form feed, so their number is the page count.
    return int(text.count(QLatin1Char('\f')));
}

class ReportOutputTest : public kavtest::ReportFixture {
protected:
    // Lines shaped like the purchase receipt's print query.
    kav::Rows receiptLines(int n)
    {
        // The table is created unconditionally, so this can run only once per test's account set.
        db().exec("create table jhsp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh varchar(16), g_sn varchar(32), "
                  "g_name varchar(60), gg_name varchar(30), dw_name varchar(10), jh_sl REAL, jh_dj REAL, jh_je REAL, "
                  "jh_zje REAL, jh_bz varchar(30))");
        kav::Transaction tx(db());
        for (int i = 1; i <= n; ++i) {
            db().exec("insert into jhsp (gl_djh, g_sn, g_name, gg_name, dw_name, jh_sl, jh_dj, jh_je, jh_zje, jh_bz) "
                      "values ('CJ20240506001', ?, ?, '标准', '个', ?, 12.5, ?, ?, '')",
                { QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("螺丝刀%1号").arg(i), double(i),
                    12.5 * i, 12.5 * i });
        }
        tx.commit();
        return db().rows("select * from jhsp order by id");
    }

    void bindReceipt(Report& rep, int lines)
    {
        // Loading comes first because it resets the report's variables; values applied before it
        // would be lost.
        rep.loadFromFile(QDir(shippedReportDir()).filePath(QStringLiteral("cgjh.fr3")));
        kav::ReportVariables v;
        // Drops the variables that came with the template, so the report sees only those set here.
        v.replaceAll = true;
        v.set(QStringLiteral("comName"), QStringLiteral("杭州示例商贸有限公司"));
        v.set(QStringLiteral("comTele"), QStringLiteral("0571-12345678"));
        // The quotes and square brackets are deliberate: brackets mark expressions in a template,
        // but inside a variable's value they must print as they are.
        v.set(QStringLiteral("ghsName"), QStringLiteral("O'Neil \"华东\" 供应[总部]"));
        v.set(QStringLiteral("jhDate"), QStringLiteral("2024-05-06"));
        v.set(QStringLiteral("ckName"), QStringLiteral("总仓"));
        // This amount matches 25 lines, 12.5 * (1 + ... + 25) = 12.5 * 325 = 4062.5. It stays the
        // same for other line counts, so only the 25-line test can compare it with the computed
        // total.
        v.set(QStringLiteral("xxyf"), QStringLiteral("4062.5"));
        v.set(QStringLiteral("yf"), QStringLiteral("肆仟零陆拾贰元伍角"));
        rep.applyVariables(v);
        rep.setDataSet(Report::kLineDataSet, receiptLines(lines));
    }
};

TEST_F(ReportOutputTest, PdfOfAReceiptCarriesChineseTextFiguresAndPages)
{
    Report rep;
    bindReceipt(rep, 25);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("采购进货单.pdf"));
    rep.exportPdf(path);
    const QString text = pdfText(path);
    EXPECT_EQ(pdfPages(text), rep.pageCount());
    // 4062.50 is the formatted total of the lines and 325 the total quantity, next to the texts
    // passed in as variables.
    for (const char* expected : { "杭州示例商贸有限公司", "采购进货单", "O'Neil \"华东\" 供应[总部]", "CJ20240506001",
             "螺丝刀1号", "螺丝刀25号", "4062.5", "肆仟零陆拾贰元伍角", "4062.50", "325", "0571-12345678" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(text.contains(QStringLiteral("第1页 共%1页").arg(rep.pageCount())));
}

TEST_F(ReportOutputTest, ReceiptOfFortyLinesTakesTwoPages)
{
    Report rep;
    bindReceipt(rep, 40);
    ASSERT_EQ(rep.pageCount(), 2);
    const QStringList last = rep.pageTexts(1);
    // Page indexes start at 0, so 1 is the last page. The total printed there has to include the
    // lines on the first page too.
    EXPECT_TRUE(last.contains(QStringLiteral("螺丝刀40号")));
    EXPECT_TRUE(last.contains(QStringLiteral("10250.00"))); // 12.5 * (1 + ... + 40)
    EXPECT_TRUE(last.contains(QStringLiteral("第2页 共2页")));
}

TEST_F(ReportOutputTest, PrintingToAPdfPrinterDrawsTheSamePages)
{
    Report rep;
    bindReceipt(rep, 3);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    rep.print(printer);
    // The file is read while the printer object still exists, so print() must have finished the
    // document before returning.
    const QString text = pdfText(printer.outputFileName());
    EXPECT_EQ(pdfPages(text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("螺丝刀3号")));
}

TEST_F(ReportOutputTest, PdfPagesTakeTheTemplatesPaper)
{
    struct Case {
        const char* page;
        const char* size; // as pdfinfo gives it, in points
    };
    // Sizes are millimetres / 25.4 * 72, rounded to whole points: 297 gives 842, 210 gives 595, 60
    // gives 170 and 40 gives 113.
    const Case cases[] = {
        { R"(<page width="297" height="210"/>)", "842 x 595 pts" },
        { R"(<page width="60" height="40" left="2" top="2" right="2" bottom="2"/>)", "170 x 113 pts" },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Report rep;
        rep.setTemplate(
            tpl(QStringLiteral(R"(<band type="summary" height="5"><text width="20" height="5">纸张</text></band>)"),
                QString::fromUtf8(c.page)));
        const QString path = dir.filePath(QStringLiteral("paper.pdf"));
        rep.exportPdf(path);
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), { path });
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        // A substring match, since pdfinfo prints other fields around the size and may add a paper
        // name after it.
        EXPECT_TRUE(info.contains(QString::fromLatin1(c.size))) << c.page << info.toStdString();
    }
}

TEST_F(ReportOutputTest, ExportToAnUnwritablePlaceFails)
{
    Report rep;
    bindReceipt(rep, 1);
    EXPECT_THROW(rep.exportPdf(QStringLiteral("/nonexistent-dir/x.pdf")), kav::ReportError);
}

TEST_F(ReportOutputTest, LoadingResetsVariablesAndBindingMayKeepThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.fr3"));
    // No bands are needed, as only the variables travel through the file.
    kav::ReportTemplate t = tpl(QString());
    t.variables = { { QStringLiteral("title"), QStringLiteral("模板标题") } };
    t.save(path);

    Report rep;
    rep.setVariable(QStringLiteral("old"), QStringLiteral("x"));
    rep.loadFromFile(path);
    EXPECT_FALSE(rep.hasVariable(QStringLiteral("old")));
    EXPECT_EQ(rep.variable(QStringLiteral("title")), QStringLiteral("模板标题"));

    kav::ReportVariables keep;
    keep.set(QStringLiteral("ckOut"), QStringLiteral("一号仓"));
    // Without replaceAll the new values are merged in, so the template's title survives. The
    // lookup as TITLE shows that names ignore case.
    rep.applyVariables(keep);
    EXPECT_EQ(rep.variable(QStringLiteral("TITLE")), QStringLiteral("模板标题"));
    EXPECT_EQ(rep.variable(QStringLiteral("ckOut")), QStringLiteral("一号仓"));

    kav::ReportVariables replace;
    replace.replaceAll = true;
    replace.set(QStringLiteral("comName"), QStringLiteral("甲"));
    // With replaceAll the earlier variables go first, leaving comName as the only one.
    rep.applyVariables(replace);
    EXPECT_FALSE(rep.hasVariable(QStringLiteral("title")));
    EXPECT_EQ(rep.variables().size(), 1);
}

} // namespace
