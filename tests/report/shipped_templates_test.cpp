#include "account_set.h"
#include "qt_print.h"
#include "report/report.h"
#include "shipped_samples.h"

#include <gtest/gtest.h>

#include <QDir>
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

namespace {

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
    ASSERT_EQ(names.size(), 123);
    // Further templates the forms print with.
    names << QStringList { "bmbfd.fr3", "bmbfd2.fr3", "cfd.fr3", "cfd2.fr3", "jthcxdjb.fr3", "jthcxhzb.fr3",
        "jthmxb.fr3", "kbd.fr3", "kbd2.fr3", "khjh.fr3", "pzmb.fr3", "sjtxkc.fr3", "txm.fr3", "xshh.fr3",
        "xsdjcxdjb.fr3", "xsdjcxhzb.fr3" };
    const QStringList shipped = shippedFiles();
    for (const QString& n : names)
        EXPECT_TRUE(shipped.contains(n)) << n.toStdString();
    EXPECT_EQ(QSet<QString>(shipped.begin(), shipped.end()), QSet<QString>(names.begin(), names.end()));
}

TEST_F(ShippedTemplatesTest, EveryShippedTemplateRendersWithSampleData)
{
    QTemporaryDir dir;
    for (const QString& f : shippedFiles()) {
        Report rep;
        const bool rows = bindSamples(rep, db(), f);
        // KAV_REPORT_PNG_DIR keeps the PDFs for a look.
        const QString keep = qEnvironmentVariable("KAV_REPORT_PNG_DIR");
        const QString out = QDir(keep.isEmpty() ? dir.path() : keep).filePath(f + QStringLiteral(".pdf"));
        ASSERT_NO_THROW(rep.exportPdf(out)) << f.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 1000) << f.toStdString();
        const QString text = pdfText(out);
        EXPECT_TRUE(text.contains(rows ? QStringLiteral("样例1") : QStringLiteral("变量"))) << f.toStdString();
    }
}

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
        EXPECT_TRUE(
            price.match(QString::fromUtf8(ReportTemplate::load(QDir(shippedDir()).filePath(full)).toXml())).hasMatch())
            << full.toStdString();
    }
}

TEST_F(ShippedTemplatesTest, GeneratedTemplatesMatchTheirDescription)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess p;
    p.start(python,
        { QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("tools/report_templates/make_templates.py")),
            QStringLiteral("--check") });
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace
