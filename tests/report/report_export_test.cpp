// The preview's exports beside PDF, on every shipped template with sample
// data: the workbook read back by the program's own reader cell by cell, the
// HTML parsed for every text, the JPEG decoded at its size, the RTF's text
// read back; LibreOffice reads the workbook and prints the RTF to PDF, whose
// text pdftotext reads, where it is installed (under CI=true it must be).
#include "account_set.h"
#include "core/free_name.h"
#include "platform/excel/excel_reader.h"
#include "report/report.h"
#include "report/report_export.h"
#include "shipped_samples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <cctype>
#include <cmath>
#include <functional>

using kav::PrintedObject;
using kav::Report;
using kavtest::bindSamples;
using kavtest::shippedFiles;

namespace {

bool printsText(const PrintedObject& po)
{
    return (po.object->kind == kav::ObjectKind::Text || po.object->kind == kav::ObjectKind::Barcode)
        && !po.text.isEmpty();
}

// The rows of text a worksheet should hold: each page's texts grouped by
// their top, left to right; the page header and column header of the first
// page that has them and the page footer of the last.
std::vector<QStringList> expectedRows(Report& rep)
{
    const int n = rep.pageCount();
    int firstHeader = -1;
    int firstColumns = -1;
    int lastFooter = -1;
    for (int i = 0; i < n; ++i) {
        for (const PrintedObject& po : rep.pageObjects(i)) {
            if (!printsText(po))
                continue;
            if (po.band == kav::BandType::PageHeader && firstHeader < 0)
                firstHeader = i;
            if (po.band == kav::BandType::ColumnHeader && firstColumns < 0)
                firstColumns = i;
            if (po.band == kav::BandType::PageFooter)
                lastFooter = i;
        }
    }
    std::vector<QStringList> rows;
    for (int i = 0; i < n; ++i) {
        std::vector<PrintedObject> kept;
        for (const PrintedObject& po : rep.pageObjects(i)) {
            if (!printsText(po) || (po.band == kav::BandType::PageHeader && i != firstHeader)
                || (po.band == kav::BandType::ColumnHeader && i != firstColumns)
                || (po.band == kav::BandType::PageFooter && i != lastFooter))
                continue;
            kept.push_back(po);
        }
        std::stable_sort(kept.begin(), kept.end(),
            [](const PrintedObject& a, const PrintedObject& b) { return a.box.top() < b.box.top(); });
        double top = -1000;
        std::vector<std::vector<const PrintedObject*>> pageRows;
        for (const PrintedObject& po : kept) {
            if (po.box.top() > top + 0.3) {
                top = po.box.top();
                pageRows.emplace_back();
            }
            pageRows.back().push_back(&po);
        }
        for (auto& r : pageRows) {
            std::stable_sort(r.begin(), r.end(),
                [](const PrintedObject* a, const PrintedObject* b) { return a->box.left() < b->box.left() - 0.3; });
            QStringList texts;
            for (const PrintedObject* po : r)
                texts << po->text;
            rows.push_back(texts);
        }
    }
    return rows;
}

// A cell read back against the text the page prints: a figure as its number.
bool sameFigure(const QString& printed, const QString& cell)
{
    if (printed == cell)
        return true;
    bool a = false;
    bool b = false;
    const double x = QString(printed).remove(QLatin1Char(',')).toDouble(&a);
    const double y = cell.toDouble(&b);
    return a && b && std::abs(x - y) < 1e-9;
}

// Every filled row of the first worksheet, its cells left to right.
std::vector<QStringList> sheetRows(const QString& path)
{
    const kav::SheetTable t = kav::readWorkbook(path);
    std::vector<QStringList> rows;
    auto add = [&rows](QStringList cells) {
        cells.removeAll(QString());
        if (!cells.isEmpty())
            rows.push_back(cells);
    };
    // The reader names a column without a caption F1, F2, ...
    QStringList captions = t.header();
    for (int c = 0; c < captions.size(); ++c) {
        if (captions[c] == QStringLiteral("F%1").arg(c + 1))
            captions[c].clear();
    }
    add(captions);
    for (int r = 0; r < t.rowCount(); ++r)
        add(t.row(r));
    return rows;
}

// Texts of an RTF document by page: what its paragraphs print, without
// the font table, colours, pictures and shapes.
std::vector<QStringList> rtfPages(const QByteArray& rtf)
{
    std::vector<QStringList> pages(1);
    QString para;
    std::vector<bool> skip { false };
    int i = 0;
    auto endPara = [&] {
        if (!para.isEmpty())
            pages.back() << para;
        para.clear();
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            skip.push_back(skip.back());
            ++i;
        } else if (c == '}') {
            skip.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i < rtf.size() && !std::isalpha(uchar(rtf[i]))) {
                if (rtf[i] == '*')
                    skip.back() = true;
                else if (!skip.back())
                    para += QLatin1Char(rtf[i]);
                ++i;
                continue;
            }
            int s = i;
            while (i < rtf.size() && std::isalpha(uchar(rtf[i])))
                ++i;
            const QByteArray word = rtf.mid(s, i - s);
            s = i;
            while (i < rtf.size() && (rtf[i] == '-' || std::isdigit(uchar(rtf[i]))))
                ++i;
            const int arg = rtf.mid(s, i - s).toInt();
            if (i < rtf.size() && rtf[i] == ' ')
                ++i;
            if (word == "fonttbl" || word == "colortbl" || word == "pict" || word == "shp")
                skip.back() = true;
            if (skip.back())
                continue;
            if (word == "u") {
                para += QChar(ushort(short(arg)));
                if (i < rtf.size() && rtf[i] == '?')
                    ++i;
            } else if (word == "par") {
                endPara();
            } else if (word == "line") {
                para += QLatin1Char('\n');
            } else if (word == "tab") {
                para += QLatin1Char('\t');
            } else if (word == "page") {
                endPara();
                pages.emplace_back();
            }
        } else {
            if (!skip.back() && c != '\n' && c != '\r')
                para += QLatin1Char(c);
            ++i;
        }
    }
    endPara();
    return pages;
}

// The texts of one page of an exported HTML file, by page: every text box
// and the alternative text of every picture.
std::vector<QStringList> htmlPages(const QString& path, QString* error)
{
    QFile f(path);
    std::vector<QStringList> pages;
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open");
        return pages;
    }
    QXmlStreamReader x(&f);
    int depth = 0;
    int textDepth = -1;
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            const QString cls = x.attributes().value(QLatin1String("class")).toString();
            if (x.name() == QLatin1String("div") && cls == QLatin1String("page"))
                pages.emplace_back();
            else if (x.name() == QLatin1String("div") && cls == QLatin1String("t")) {
                textDepth = depth;
                text.clear();
            } else if (x.name() == QLatin1String("br") && textDepth >= 0)
                text += QLatin1Char('\n');
            else if (x.name() == QLatin1String("img") && cls == QLatin1String("b") && !pages.empty())
                pages.back() << x.attributes().value(QLatin1String("alt")).toString();
        } else if (x.isEndElement()) {
            if (depth == textDepth && !pages.empty()) {
                pages.back() << text;
                textDepth = -1;
            }
            --depth;
        } else if (x.isCharacters() && textDepth >= 0) {
            text += x.text();
        }
    }
    if (x.hasError())
        *error = x.errorString();
    return pages;
}

QStringList printedTexts(Report& rep, int page, bool withBarcodes)
{
    QStringList out;
    for (const PrintedObject& po : rep.pageObjects(page)) {
        if (printsText(po) && (withBarcodes || po.object->kind == kav::ObjectKind::Text))
            out << po.text;
    }
    return out;
}

// Converts a file with LibreOffice (headless, with a profile of its own in
// `outDir`, so that no other copy of it running on the machine takes the
// job); the path of the file it wrote, empty when it wrote none.
QString libreOfficeConvert(const QString& path, const QString& to, const QString& outDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString profile = QUrl::fromLocalFile(QDir(outDir).filePath(QStringLiteral("profile"))).toString();
    QProcess p;
    p.start(soffice,
        { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), outDir, path });
    if (!p.waitForFinished(180000))
        return QString();
    const QString out = QDir(outDir).filePath(
        QFileInfo(path).completeBaseName() + QLatin1Char('.') + to.section(QLatin1Char(':'), 0, 0));
    return QFileInfo::exists(out) ? out : QString();
}

// The text a file converted by LibreOffice holds.
QString libreOfficeText(const QString& path, const QString& to, const QString& outDir)
{
    QFile f(libreOfficeConvert(path, to, outDir));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text of a file LibreOffice prints to PDF, as pdftotext reads it: every
// text on the page, the positioned frames of an RTF included (its text filter
// leaves those out).
QString libreOfficePdfText(const QString& path, const QString& outDir)
{
    const QString pdf = libreOfficeConvert(path, QStringLiteral("pdf"), outDir);
    if (pdf.isEmpty())
        return QString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How often `text` stands in `read` as a text of its own (between blanks or
// line ends), with any blanks between its characters: pdftotext sets a blank
// where a Chinese character meets a figure ("样例 1") and breaks long texts.
int occurrences(const QString& read, const QString& text)
{
    QStringList parts;
    for (const QChar c : text)
        if (!c.isSpace())
            parts << QRegularExpression::escape(QString(c));
    const QRegularExpression re(QStringLiteral("(?<!\\S)") + parts.join(QStringLiteral("\\s*")) + QStringLiteral("(?!\\S)"));
    int n = 0;
    for (auto m = re.globalMatch(read); m.hasNext(); m.next())
        ++n;
    return n;
}

class ReportExportTest : public ::testing::Test {
protected:
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    QTemporaryDir dir;
    // KAV_REPORT_EXPORT_DIR keeps the exported files for a look.
    QString path(const QString& name) const
    {
        const QString keep = qEnvironmentVariable("KAV_REPORT_EXPORT_DIR");
        return QDir(keep.isEmpty() ? dir.path() : keep).filePath(name);
    }
};

TEST_F(ReportExportTest, TheWorkbookHoldsEveryTextOfEveryShippedTemplateInItsRow)
{
    for (const QString& f : shippedFiles()) {
        Report rep;
        bindSamples(rep, db(), f);
        const QString out = path(f + QStringLiteral(".xlsx"));
        ASSERT_TRUE(kav::exportXlsx(rep, out)) << f.toStdString();
        const std::vector<QStringList> want = expectedRows(rep);
        const std::vector<QStringList> got = sheetRows(out);
        ASSERT_EQ(got.size(), want.size()) << f.toStdString();
        for (size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(got[r].size(), want[r].size()) << f.toStdString() << " row " << r;
            for (int c = 0; c < want[r].size(); ++c)
                EXPECT_TRUE(sameFigure(want[r][c], got[r][c]))
                    << f.toStdString() << " row " << r << ": " << want[r][c].toStdString() << " read back as "
                    << got[r][c].toStdString();
        }
    }
}

TEST_F(ReportExportTest, AListOverSeveralPagesSumsInTheWorkbookAsOnPaper)
{
    Report rep;
    bindSamples(rep, db(), QStringLiteral("spxshzb.fr3"), 70);
    ASSERT_GT(rep.pageCount(), 1);
    const QString out = path(QStringLiteral("list.xlsx"));
    ASSERT_TRUE(kav::exportXlsx(rep, out));
    const kav::SheetTable t = kav::readWorkbook(out);
    int captions = -1;
    int amount = -1;
    for (int r = 0; r < t.rowCount() && captions < 0; ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            if (t.cell(r, c) == QStringLiteral("金额")) {
                captions = r;
                amount = c;
            }
        }
    }
    ASSERT_GE(amount, 0);
    double sum = 0;
    int lines = 0;
    int captionRows = 0;
    QString total;
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.cell(r, 0).startsWith(QStringLiteral("样例"))) {
            // Each figure a number: 1.25 reads back as 1.25, not as the printed text "1.25" padded.
            bool ok = false;
            sum += t.cell(r, amount).toDouble(&ok);
            EXPECT_TRUE(ok) << t.cell(r, amount).toStdString();
            ++lines;
        } else if (t.cell(r, 0).startsWith(QStringLiteral("共"))) {
            total = t.cell(r, amount);
        }
        captionRows += t.cell(r, amount) == QStringLiteral("金额") ? 1 : 0;
    }
    EXPECT_EQ(lines, 70);
    EXPECT_EQ(captionRows, 1); // the column captions once, not once per page
    // 1.25 + 2.5 + ... + 87.5
    EXPECT_DOUBLE_EQ(sum, 1.25 * 70 * 71 / 2);
    EXPECT_EQ(total, QString::number(sum, 'g', 15));
    // A figure printed as 5.00 is the number 5 in a cell showing two decimals.
    EXPECT_EQ(t.cell(captions + 4, amount), QStringLiteral("5"));

    // One worksheet per page when asked: the reader sees the first page.
    const QString perPage = path(QStringLiteral("pages.xlsx"));
    ASSERT_TRUE(kav::exportXlsx(rep, perPage, true));
    const kav::SheetTable first = kav::readWorkbook(perPage);
    EXPECT_EQ(first.sheetName(), QStringLiteral("第1页"));
    int firstLines = 0;
    for (int r = 0; r < first.rowCount(); ++r)
        firstLines += first.cell(r, 0).startsWith(QStringLiteral("样例")) ? 1 : 0;
    QSet<QString> onFirstPage;
    for (const QString& text : printedTexts(rep, 0, false)) {
        if (text.startsWith(QStringLiteral("样例")))
            onFirstPage.insert(text);
    }
    EXPECT_EQ(firstLines, onFirstPage.size());
    EXPECT_LT(firstLines, 70);
}

TEST_F(ReportExportTest, TheHtmlHoldsEveryTextObjectOfEveryShippedTemplateOnItsPage)
{
    for (const QString& f : shippedFiles()) {
        Report rep;
        bindSamples(rep, db(), f);
        const QString out = path(f + QStringLiteral(".html"));
        ASSERT_TRUE(kav::exportHtml(rep, out)) << f.toStdString();
        QString error;
        const std::vector<QStringList> pages = htmlPages(out, &error);
        ASSERT_TRUE(error.isEmpty()) << f.toStdString() << ": " << error.toStdString();
        ASSERT_EQ(int(pages.size()), rep.pageCount()) << f.toStdString();
        for (int i = 0; i < rep.pageCount(); ++i)
            EXPECT_EQ(pages[size_t(i)], printedTexts(rep, i, true)) << f.toStdString() << " page " << i + 1;
    }
}

TEST_F(ReportExportTest, TheHtmlOfOneFilePerPageHasAnIndexLinkingThem)
{
    Report rep;
    bindSamples(rep, db(), QStringLiteral("spxshzb.fr3"), 70);
    const int n = rep.pageCount();
    ASSERT_GT(n, 1);
    const QString out = path(QStringLiteral("汇总.html"));
    ASSERT_TRUE(kav::exportHtml(rep, out, true));
    const QStringList files = kav::htmlPageFileNames(out, n);
    QFile index(out);
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"汇总_%1.html\"").arg(i + 1))) << i;
        QString error;
        const std::vector<QStringList> pages = htmlPages(files[i], &error);
        ASSERT_EQ(pages.size(), 1u) << error.toStdString();
        EXPECT_EQ(pages[0], printedTexts(rep, i, true));
    }
}

TEST_F(ReportExportTest, JpegPagesDecodeAtTheChosenResolution)
{
    struct Case {
        const char* file;
        int rows;
        int dpi;
    };
    const Case cases[] = { { "spxshzb.fr3", 70, 96 }, { "xsd.fr3", 12, 200 }, { "txm.fr3", 12, 600 } };
    // A page of A4 at 600 dpi is a picture of 140 MB.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(512);
    for (const Case& c : cases) {
        Report rep;
        bindSamples(rep, db(), QString::fromLatin1(c.file), c.rows);
        const QString out = path(QStringLiteral("%1.jpg").arg(QString::fromLatin1(c.file).chopped(4)));
        ASSERT_TRUE(kav::exportJpeg(rep, out, c.dpi)) << c.file;
        const QStringList files = kav::jpegFileNames(out, rep.pageCount());
        ASSERT_EQ(files.size(), rep.pageCount());
        EXPECT_FALSE(QFileInfo::exists(out));
        const QSizeF mm = rep.pageSizeMm();
        const QSize want(int(std::lround(mm.width() * c.dpi / 25.4)), int(std::lround(mm.height() * c.dpi / 25.4)));
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_EQ(QFileInfo(files[i]).fileName(),
                QStringLiteral("%1_%2.jpg").arg(QString::fromLatin1(c.file).chopped(4)).arg(i + 1));
            QImage img;
            ASSERT_TRUE(img.load(files[i], "JPG")) << files[i].toStdString();
            EXPECT_EQ(img.size(), want) << c.file;
            // Printed: some dark pixels on the white paper.
            int dark = 0;
            for (int y = 0; y < img.height(); y += 2) {
                for (int x = 0; x < img.width(); x += 2)
                    dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
            }
            EXPECT_GT(dark, 20) << c.file << " page " << i + 1;
        }
    }
    QImageReader::setAllocationLimit(limit);
}

TEST_F(ReportExportTest, TheRtfHoldsEveryTextOfEveryShippedTemplateOnItsPage)
{
    for (const QString& f : shippedFiles()) {
        Report rep;
        bindSamples(rep, db(), f);
        const QString out = path(f + QStringLiteral(".rtf"));
        ASSERT_TRUE(kav::exportRtf(rep, out)) << f.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        ASSERT_TRUE(rtf.startsWith("{\\rtf1")) << f.toStdString();
        // The font, Chinese included, named in the font table.
        EXPECT_TRUE(rtf.contains("\\fcharset134 WenQuanYi Micro Hei;")) << f.toStdString();
        const std::vector<QStringList> pages = rtfPages(rtf);
        ASSERT_EQ(int(pages.size()), rep.pageCount()) << f.toStdString();
        for (int i = 0; i < rep.pageCount(); ++i)
            EXPECT_EQ(pages[size_t(i)], printedTexts(rep, i, false)) << f.toStdString() << " page " << i + 1;
    }
}

TEST_F(ReportExportTest, LibreOfficeOpensEveryExport)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        // CI installs LibreOffice: there a missing one is a fault of the
        // machine, not a reason to pass without reading the exports.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "LibreOffice (soffice) is not installed, and CI=true";
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext (poppler-utils) is not installed";
    Report rep;
    bindSamples(rep, db(), QStringLiteral("spxshzb.fr3"), 40);
    const QString xlsx = path(QStringLiteral("list.xlsx"));
    const QString rtf = path(QStringLiteral("list.rtf"));
    const QString html = path(QStringLiteral("list.html"));
    ASSERT_TRUE(kav::exportXlsx(rep, xlsx));
    ASSERT_TRUE(kav::exportRtf(rep, rtf));
    ASSERT_TRUE(kav::exportHtml(rep, html));
    QDir().mkpath(path(QStringLiteral("lo")));
    const QString lo = path(QStringLiteral("lo"));
    const QString csv = libreOfficeText(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), lo);
    const QString rtfText = libreOfficePdfText(rtf, lo);
    ASSERT_FALSE(csv.isEmpty()) << "LibreOffice read nothing of " << xlsx.toStdString();
    ASSERT_FALSE(rtfText.isEmpty()) << "LibreOffice read nothing of " << rtf.toStdString();
    QHash<QString, int> printed;
    for (int i = 0; i < rep.pageCount(); ++i) {
        for (const QString& t : printedTexts(rep, i, false)) {
            ++printed[t];
            if (t.startsWith(QStringLiteral("样例"))) {
                EXPECT_TRUE(csv.contains(t)) << t.toStdString();
            }
        }
    }
    // The RTF as LibreOffice prints it holds every text of every page, each
    // as often as the pages print it.
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        EXPECT_GE(occurrences(rtfText, it.key()), it.value()) << it.key().toStdString();
    // The amounts' total, 1.25 * 40 * 41 / 2, shown in the cell's format.
    EXPECT_TRUE(csv.contains(QStringLiteral("1025.00"))) << csv.toStdString();
}

// Each export with its options, for the cases every export shares.
struct Exporter {
    const char* name;
    const char* suffix;
    std::function<bool(Report&, const QString&, const kav::ExportProgress&)> run;
    // The files an export to path writes.
    std::function<QStringList(const QString&, int pages)> files;
};

std::vector<Exporter> exporters()
{
    auto one = [](const QString& p, int) { return QStringList { p }; };
    return {
        { "pdf", ".pdf", [](Report& r, const QString& p, const kav::ExportProgress& s) { return r.exportPdf(p, s); },
            one },
        { "xlsx", ".xlsx",
            [](Report& r, const QString& p, const kav::ExportProgress& s) { return kav::exportXlsx(r, p, false, s); },
            one },
        { "html", ".html",
            [](Report& r, const QString& p, const kav::ExportProgress& s) { return kav::exportHtml(r, p, true, s); },
            [](const QString& p, int n) { return QStringList { p } + kav::htmlPageFileNames(p, n); } },
        { "jpeg", ".jpg",
            [](Report& r, const QString& p, const kav::ExportProgress& s) { return kav::exportJpeg(r, p, 96, s); },
            [](const QString& p, int n) { return kav::jpegFileNames(p, n); } },
        { "rtf", ".rtf",
            [](Report& r, const QString& p, const kav::ExportProgress& s) { return kav::exportRtf(r, p, s); }, one },
    };
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsNamedInTheMessage)
{
    Report rep;
    bindSamples(rep, db(), QStringLiteral("xsd.fr3"));
    for (const Exporter& e : exporters()) {
        const QString bad = QStringLiteral("/nonexistent-dir/x") + QLatin1String(e.suffix);
        try {
            e.run(rep, bad, {});
            ADD_FAILURE() << e.name << " wrote into a missing folder";
        } catch (const kav::ReportError& err) {
            EXPECT_TRUE(err.message().startsWith(QStringLiteral("无法写入文件："))) << e.name;
            EXPECT_TRUE(err.message().contains(QStringLiteral("nonexistent-dir"))) << e.name;
        }
    }
}

TEST_F(ReportExportTest, AStoppedExportLeavesNothingUnderTheChosenNames)
{
    Report rep;
    bindSamples(rep, db(), QStringLiteral("spxshzb.fr3"), 70);
    const int n = rep.pageCount();
    ASSERT_GT(n, 1);
    for (const Exporter& e : exporters()) {
        QTemporaryDir d;
        const QString out = d.filePath(QStringLiteral("a") + QLatin1String(e.suffix));
        const QStringList files = e.files(out, n);
        // A file of that name already there keeps its content.
        QFile old(files.first());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        int calls = 0;
        EXPECT_FALSE(e.run(rep, out, [&calls](int, int) { return ++calls < 2; })) << e.name;
        QFile kept(files.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old")) << e.name;
        EXPECT_EQ(
            QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QFileInfo(files.first()).fileName() })
            << e.name;
        // Not stopped, every file is there and nothing beside them. The
        // chosen file replaces the old one of its name; a page file beside it
        // takes the next free name instead.
        ASSERT_TRUE(e.run(rep, out, {})) << e.name;
        QStringList names;
        for (const QString& f : files)
            names << QFileInfo(f).fileName();
        if (files.first() != out) {
            names << QFileInfo(kav::nthFreeName(files.first(), 2)).fileName();
            QFile still(files.first());
            ASSERT_TRUE(still.open(QIODevice::ReadOnly));
            EXPECT_EQ(still.readAll(), QByteArray("old")) << e.name;
        }
        names.sort();
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names) << e.name;
    }
}

} // namespace
