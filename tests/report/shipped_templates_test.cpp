/*
 * Checks the shipped templates as a set: their names against the program's list, their rendering,
 * the room they leave for a long company name, their variants without prices, and their agreement
 * with the generator script. The fixture's account set supplies both the list of names and the
 * database in which sample tables are built. For rendering and measuring, a template's needs are
 * collected first, then its variables and data sets are filled, and only then is it laid out.
 */
#include "account_set.h"
#include "qt_print.h"
#include "report/report.h"
#include "shipped_samples.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

using kav::Report;
using kav::ReportTemplate;
using kavtest::bindSamples;
using kavtest::shippedDir;
using kavtest::shippedFiles;
using kavtest::Needs;
using kavtest::needsOf;
using kavtest::sampleRows;

namespace {

// Returns the PDF's text as pdftotext writes it to standard output, or an empty string when the
// program cannot start or takes over 30 seconds. The rendering test then misses its expected text
// and fails, so it needs pdftotext installed.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

class ShippedTemplatesTest : public ::testing::Test {
protected:
    kav::Db& db() { return prog.db(); }

    kavtest::AccountSet prog;
};

TEST_F(ShippedTemplatesTest, EveryTemplateTheProgramNamesIsShipped)
{
    QStringList names;
    const kav::Rows r = db().rows("select b_file from qmv_bbgl order by id");
    for (int i = 0; i < r.size(); ++i)
        names << r.text(i, 0);
    // Pins the length of the table's list; adding or removing a report there means changing this
    // number.
    ASSERT_EQ(names.size(), 123);
    // Further templates the forms print with (kcdbd3: the transfer slip
    // without prices, for a role without the cost right).
    names << QStringList { "bmbfd.fr3", "bmbfd2.fr3", "cfd.fr3", "cfd2.fr3", "jthcxdjb.fr3", "jthcxhzb.fr3",
        "jthmxb.fr3", "kbd.fr3", "kbd2.fr3", "kcdbd3.fr3", "khjh.fr3", "pzmb.fr3", "sjtxkc.fr3", "txm.fr3", "xshh.fr3",
        "xsdjcxdjb.fr3", "xsdjcxhzb.fr3" };
    const QStringList shipped = shippedFiles();
    for (const QString& n : names)
        EXPECT_TRUE(shipped.contains(n)) << n.toStdString();
    // Works in both directions: it also catches a shipped file that nothing names. Sets drop
    // repeats, so two table rows may name one file.
    EXPECT_EQ(QSet<QString>(shipped.begin(), shipped.end()), QSet<QString>(names.begin(), names.end()));
}

TEST_F(ShippedTemplatesTest, EveryShippedTemplateRendersWithSampleData)
{
    QTemporaryDir dir;
    for (const QString& f : shippedFiles()) {
        // A new report for each template, so no variable or data set is left from the one before.
        Report rep;
        const bool rows = bindSamples(rep, db(), f);
        // KAV_REPORT_PNG_DIR keeps the PDFs for a look.
        const QString keep = qEnvironmentVariable("KAV_REPORT_PNG_DIR");
        const QString out = QDir(keep.isEmpty() ? dir.path() : keep).filePath(f + QStringLiteral(".pdf"));
        ASSERT_NO_THROW(rep.exportPdf(out)) << f.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 1000) << f.toStdString();
        const QString text = pdfText(out);
        // A template that reads fields must show a sample text from its rows; one that reads none
        // is recognised by the text of a variable.
        EXPECT_TRUE(text.contains(rows ? QStringLiteral("样例1") : QStringLiteral("变量"))) << f.toStdString();
    }
}

// A company's name and address of 40 Chinese characters each (the longest a
// shop types in practice) and its telephone number show whole in every shipped template: no text
// object that shows them is cut at its box's edge, on the screen's preview
// nor in the PDF, measured by the engine that draws them.
TEST_F(ShippedTemplatesTest, ACompanyNameAndAddressOfFortyCharactersShowWhole)
{
    const QString name = QStringLiteral("深圳市福田区华强北鹏城电脑科技与数码产品销售及售后维修服务连锁经营有限责任总公司");
    const QString address = QStringLiteral("广东省深圳市福田区华强北街道华强北路赛格广场电子市场三层东区三十八号至四十号铺位");
    // size() counts UTF-16 units, one for each of these characters.
    ASSERT_EQ(name.size(), 40);
    ASSERT_EQ(address.size(), 40);
    const QString tele = QStringLiteral("0755-83661234");
    const QMap<QString, QString> company { { QStringLiteral("comName"), name },
        { QStringLiteral("comAddress"), address }, { QStringLiteral("comTele"), tele },
        { QStringLiteral("comLxr"), QStringLiteral("欧阳明") } };
    int shown = 0;
    QStringList cut;
    for (const QString& f : shippedFiles()) {
        Report rep;
        rep.loadFromFile(QDir(shippedDir()).filePath(f));
        const Needs n = needsOf(rep.reportTemplate());
        for (const QString& v : n.variables)
            rep.setVariable(v, company.value(v, QStringLiteral("变量") + v));
        for (auto it = n.fields.begin(); it != n.fields.end(); ++it) {
            kav::Rows rows = sampleRows(db(), it.key(), it.value(), rep.reportTemplate());
            // The price labels print the company from their rows.
            if (it.value().contains(QStringLiteral("company"))) {
                db().exec(QStringLiteral("update sample_%1 set company=?").arg(it.key()), { name });
                // The rows were read before the update, so they have to be read again.
                rows = db().rows(QStringLiteral("select * from sample_") + it.key());
            }
            rep.setDataSet(it.key(), std::move(rows));
        }
        // KAV_REPORT_PNG_DIR keeps the PDFs for a look.
        if (const QString keep = qEnvironmentVariable("KAV_REPORT_PNG_DIR"); !keep.isEmpty())
            rep.exportPdf(QDir(keep).filePath(f + QStringLiteral(".company40.pdf")));
        // Declared before the writer, which needs it until its own destruction.
        QBuffer pdfBytes;
        pdfBytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&pdfBytes);
        pdf.setResolution(300);
        // The image's 3780 dots per metre are 96 / 25.4 = 3.78 per millimetre, the scale passed to
        // cutTexts below; the PDF's 300 dpi pairs with 300 / 25.4 in the same way. Change each
        // pair together.
        QImage screen(8, 8, QImage::Format_RGB32);
        screen.setDotsPerMeterX(3780); // 96 dpi, the preview at 100 %
        screen.setDotsPerMeterY(3780);
        for (int page = 0; page < rep.pageCount(); ++page) {
            const QStringList texts = rep.pageTexts(page);
            // A text with both name and address counts once.
            for (const QString& t : texts)
                shown += t.contains(name) || t.contains(address);
            const QStringList inPdf = rep.cutTexts(page, pdf, 300 / 25.4);
            const QStringList onScreen = rep.cutTexts(page, screen, 96 / 25.4);
            // The company's telephone number beside them is no less whole.
            for (const QString& t : inPdf + onScreen)
                if (t.contains(name) || t.contains(address) || t.contains(tele))
                    cut << f + QStringLiteral(": ") + t;
        }
    }
    // Without this, templates that no longer show the company would pass unmeasured.
    EXPECT_GT(shown, 130);
    // The same text can be cut on several pages and on both devices.
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut:\n" << cut.join(QLatin1Char('\n')).toStdString();
}

// In the pattern a closing quote ends the field name, so "gl_dj" matches through _dj" while
// "gl_djh" does not. Bracketed variables match only whole: [yf] counts, [yfje] does not.
TEST_F(ShippedTemplatesTest, VariantsForOperatorsWithoutPriceRightsPrintNoPrices)
{
    // Prices, amounts, the amounts of the header and their capitals.
    static const QRegularExpression price(QStringLiteral(
        R"(_dj"|_zje"|_je"|"sj"|"dj"|"zje"|_lsj"|_sj"|\[(xxyf|xxsf|xxyh|yf|sf|yf2|khqk|ljqkje|cfCbj|cfZje|fpje|yunfei|baozfei)\]|JEDX)"));
    const char* const variants[] = { "cgjh2", "cgth2", "cgd2", "spxs4", "xsth4", "xsd2", "scrkd2", "sctkd2", "bmlyd2",
        "bmthd2", "bmbfd2", "bsby2", "cfd2", "kbd2" };
    for (const char* v : variants) {
        const QString file = QDir(shippedDir()).filePath(QLatin1String(v) + QStringLiteral(".fr3"));
        const ReportTemplate t = ReportTemplate::load(file);
        for (const kav::Band& b : t.bands) {
            for (const kav::ReportObject& o : b.objects)
                EXPECT_FALSE(price.match(o.text).hasMatch()) << v << ": " << o.text.toStdString();
        }
        // The full variant does print them.
        const QString full = QString::fromLatin1(v).chopped(1) + QStringLiteral(".fr3");
        // Dropping the last character names the full template, cgjh2 giving cgjh.fr3, so a
        // variant's suffix must be a single character. A match here shows that the pattern can
        // find prices at all.
        EXPECT_TRUE(
            price.match(QString::fromUtf8(ReportTemplate::load(QDir(shippedDir()).filePath(full)).toXml())).hasMatch())
            << full.toStdString();
    }
}

TEST_F(ShippedTemplatesTest, GeneratedTemplatesMatchTheirDescription)
{
    // Python is optional: without it the test is skipped, not failed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess p;
    p.start(python,
        { QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("tools/report_templates/make_templates.py")),
            QStringLiteral("--check") });
    ASSERT_TRUE(p.waitForFinished(60000));
    // The script's error output becomes the failure message.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace
