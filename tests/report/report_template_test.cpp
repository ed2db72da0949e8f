/*
 * Checks that a report template comes back equal after being written as XML, as a string or
 * through a file, that absent attributes read as defaults, and that bad files and file names end
 * in ReportError. One hand-built template and then the shipped .fr3 files go through the cycle.
 * Equality is the template's own operator, so a value that it compares and the XML drops makes
 * these tests fail.
 */
#include "report/report_template.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using kav::Band;
using kav::BandType;
using kav::ObjectKind;
using kav::ReportError;
using kav::ReportObject;
using kav::ReportTemplate;

namespace {

// A template that sets every attribute away from its default.
ReportTemplate everything()
{
    ReportTemplate t;
    t.title = QStringLiteral("测试 \"报表\" <一>");
    // Filled by position, so a field inserted into PageSettings moves the values after it.
    t.page = { 148, 210, 5, 6, 7, 8, QStringLiteral("Noto Sans"), 10.5, false };
    // The first value holds characters that XML must escape. The second is null, and since QString
    // compares null and empty as equal, it may come back as either.
    t.variables = { { QStringLiteral("comName"), QStringLiteral("A&B \"公司\" 'x' <y>") },
        { QStringLiteral("空"), QString() } };
    Band title;
    title.type = BandType::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 22.5;
    ReportObject text;
    text.name = QStringLiteral("Memo1");
    text.x = 1.25;
    text.y = 2;
    text.width = 80;
    text.height = 7.5;
    // Line break, quotes, ampersand and angle brackets together: the text returns intact only if
    // markup is escaped and the break is not folded into a space.
    text.text = QStringLiteral("第一行 [comName]\n第二行 [frxDBDataset1.\"g_name\"] <&> '引号'");
    text.fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    text.fontSize = 12;
    text.bold = text.italic = text.underline = true;
    text.color = QColor(10, 20, 30);
    // Alpha 128 rather than the opaque 255, so a colour saved without its alpha would not compare
    // equal.
    text.fill = QColor(255, 255, 0, 128);
    text.align = kav::HAlign::Right;
    text.valign = kav::VAlign::Bottom;
    text.wordWrap = false;
    text.frame = kav::FrameLeft | kav::FrameBottom;
    text.lineWidth = 0.5;
    text.format = QStringLiteral("date:yyyy年MM月dd日");
    text.hideZeros = true;
    title.objects.push_back(text);
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.x = 0;
    line.y = 20;
    line.width = 190;
    title.objects.push_back(line);
    ReportObject rect;
    rect.kind = ObjectKind::Rect;
    rect.width = 10;
    rect.height = 10;
    rect.fill = QColor(Qt::gray);
    title.objects.push_back(rect);
    t.bands.push_back(title);

    // A band without objects has to survive as well.
    Band group;
    group.type = BandType::GroupHeader;
    group.condition = QStringLiteral("frxDBDataset1.\"gc_name\"");
    group.startNewPage = true;
    t.bands.push_back(group);

    Band master;
    master.type = BandType::MasterData;
    master.dataSet = QStringLiteral("frxDBDataset1");
    master.columns = 3;
    master.columnWidth = 45;
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.barcode = kav::BarcodeType::Ean13;
    code.showText = false;
    code.width = 40;
    code.height = 20;
    code.text = QStringLiteral("[frxDBDataset1.\"g_sptm\"]");
    master.objects.push_back(code);
    t.bands.push_back(master);

    Band footer;
    footer.type = BandType::PageFooter;
    footer.printOnFirstPage = false;
    footer.printOnLastPage = false;
    t.bands.push_back(footer);
    return t;
}

QString shippedReportDir()
{
    return QDir(QStringLiteral(KAV_SOURCE_DIR)).filePath(QStringLiteral("resources/program/report"));
}

TEST(ReportTemplate, EveryAttributeSurvivesSaveAndLoad)
{
    const ReportTemplate t = everything();
    EXPECT_EQ(ReportTemplate::fromXml(t.toXml()), t);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.fr3"));
    t.save(path);
    const ReportTemplate back = ReportTemplate::load(path);
    EXPECT_EQ(back, t);
    // Compared once more by value, which does not depend on what the template's equality covers.
    EXPECT_EQ(back.bands[0].objects[0].text, t.bands[0].objects[0].text);
    EXPECT_EQ(back.variables[0].second, QStringLiteral("A&B \"公司\" 'x' <y>"));
}

TEST(ReportTemplate, DefaultsNeedNoAttributes)
{
    const ReportTemplate t = ReportTemplate::fromXml(
        "<kavreport><band type=\"masterData\"><text>[x]</text><line/><barcode>1</barcode></band></kavreport>");
    EXPECT_EQ(t.page, kav::PageSettings());
    // Stops here on a wrong count, because the lines below index the first band.
    ASSERT_EQ(t.bands.size(), 1u);
    EXPECT_EQ(t.bands[0].objects.size(), 3u);
    // Every field but the text keeps its initial value, so the reader's defaults must agree with
    // those of ReportObject.
    ReportObject plain;
    plain.text = QStringLiteral("[x]");
    EXPECT_EQ(t.bands[0].objects[0], plain);
    EXPECT_EQ(t.bands[0].objects[2].barcode, kav::BarcodeType::Code128);
}

TEST(ReportTemplate, ShippedTemplatesLoadAndRoundTrip)
{
    const QStringList files = QDir(shippedReportDir()).entryList({ QStringLiteral("*.fr3") }, QDir::Files);
    // An empty folder would let the loop pass without checking anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        const ReportTemplate t = ReportTemplate::load(QDir(shippedReportDir()).filePath(f));
        EXPECT_FALSE(t.bands.empty()) << f.toStdString();
        // Compares parsed templates, not bytes, so the file's layout may differ from what toXml
        // writes.
        EXPECT_EQ(ReportTemplate::fromXml(t.toXml()), t) << f.toStdString();
    }
}

TEST(ReportTemplate, UnreadableFilesAreReported)
{
    QTemporaryDir dir;
    // The file closes as the lambda returns, so its content is written out before load opens it.
    auto write = [&](const char* name, const QByteArray& content) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    };
    struct Case {
        QString path;
        const char* message;
    };
    const Case cases[] = {
        { dir.filePath(QStringLiteral("missing.fr3")), "报表文件不存在" },
        { write("foreign.fr3", "<?xml version=\"1.0\"?><TfrxReport Version=\"4\"/>"), "不是本系统的报表模板" },
        { write("band.fr3", "<kavreport><band type=\"detail\"/></kavreport>"), "未知的报表区域：detail" },
        { write("broken.fr3", "<kavreport><band type=\"summary\"></kavreport>"), "报表文件格式错误" },
        { write("code.fr3", "<kavreport><band type=\"summary\"><barcode type=\"qr\"/></band></kavreport>"),
            "未知的条码类型：qr" },
    };
    for (const Case& c : cases) {
        try {
            ReportTemplate::load(c.path);
            // Reached only when load returns without throwing.
            ADD_FAILURE() << c.message;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    // A missing folder must be reported, not created.
    EXPECT_THROW(everything().save(dir.filePath(QStringLiteral("no/such/dir/x.fr3"))), ReportError);
}

TEST(ReportTemplate, TemplatePathsStayInTheReportFolder)
{
    EXPECT_EQ(kav::reportTemplatePath(QStringLiteral("/prog"), QStringLiteral("cgjh.fr3")),
        QStringLiteral("/prog/report/cgjh.fr3"));
    EXPECT_EQ(kav::reportTemplatePath(QStringLiteral("/prog"), QStringLiteral(" 销售单.fr3 ")),
        QStringLiteral("/prog/report/销售单.fr3"));
    // Separators of both kinds, a drive prefix, dot names and blank names must throw, even on a
    // platform where a backslash or colon is legal in a file name.
    for (const char* bad : { "", " ", "..", ".", "../data/qmv.mdb", "a/b.fr3", "..\\x.fr3", "C:x.fr3", "/etc/passwd" })
        EXPECT_THROW(kav::reportTemplatePath(QStringLiteral("/prog"), QString::fromUtf8(bad)), ReportError) << bad;
}

} // namespace
