/*
 * Writes a report as HTML, where each page is a fixed-size div with its contents at absolute
 * millimetre positions. exportHtml() calls pageHtml() page by page, which stacks the printed
 * objects in three layers: text fills, an SVG from graphics(), then texts and barcode pictures.
 * The pages go into one document between head() and kTail, or into a file each with an index at
 * the given path. All output passes through one ExportFiles object, and commit() has to come last.
 */
#include "report/report_export.h"

#include "report/report_painter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>

#include <algorithm>

namespace kav {

using namespace exportdetail;

namespace {

// Pictures of barcodes are embedded at this resolution.
constexpr int kPictureDpi = 300;

// Two decimals keep positions to a hundredth of a millimetre. QString::number() writes a decimal
// point in every locale, which CSS needs: 12.5 becomes "12.50mm".
QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString num(double v)
{
    return QString::number(v, 'f', 2);
}

// Text as HTML text: markup characters escaped, line breaks as <br/>.
QString htmlText(const QString& text)
{
    // Escaping has to come first, or it would turn the inserted line breaks into visible markup.
    QString t = text.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return t;
}

// Opens a document that kTail has to close. The .t boxes are flex containers, so align-items from
// textStyle() sets the vertical place, while the growing span takes the full width and lets
// text-align work. Their side padding equals kTextPadding in the painter. All values go into one
// arg() call, so a title holding "%2" is not taken for a place marker.
QString head(const QString& title, const PageSettings& pg)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n<style>\n"
                          "body{background:#808080;margin:0;padding:8px}\n"
                          ".page{position:relative;width:%2;height:%3;background:#fff;margin:0 auto 8px auto;"
                          "overflow:hidden}\n"
                          ".page svg{position:absolute;left:0;top:0;width:%2;height:%3}\n"
                          ".t{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;padding:0 0.5mm;"
                          "line-height:1.15}\n"
                          ".t span{flex:1 1 auto}\n"
                          ".b{position:absolute}\n"
                          "@media print{body{background:none;padding:0}.page{margin:0;page-break-after:always}}\n"
                          "</style>\n</head>\n<body>\n")
        .arg(title.toHtmlEscaped(), mm(pg.width), mm(pg.height));
}

const QString kTail = QStringLiteral("</body>\n</html>\n");

// An empty font family or a size of 0 or less falls back to the page's. The result is plain CSS,
// so pageHtml() still has to escape it for the style attribute.
QString textStyle(const PrintedObject& po, const PageSettings& pg)
{
    const ReportObject& o = *po.object;
    const QString family = o.fontFamily.isEmpty() ? pg.fontFamily : o.fontFamily;
    const double size = o.fontSize > 0 ? o.fontSize : pg.fontSize;
    // The family stands between single quotes, so a quote inside the name is dropped; it would end
    // the CSS string early.
    QString s = QStringLiteral("left:%1;top:%2;width:%3;height:%4;font-family:'%5';font-size:%6pt;color:%7;")
                    .arg(mm(po.box.left()), mm(po.box.top()), mm(po.box.width()), mm(po.box.height()),
                        QString(family).remove(QLatin1Char('\'')), num(size), o.color.name());
    if (o.bold)
        s += QStringLiteral("font-weight:bold;");
    if (o.italic)
        s += QStringLiteral("font-style:italic;");
    if (o.underline)
        s += QStringLiteral("text-decoration:underline;");
    s += QStringLiteral("text-align:%1;")
             .arg(o.align == HAlign::Center     ? QStringLiteral("center")
                     : o.align == HAlign::Right ? QStringLiteral("right")
                                                : QStringLiteral("left"));
    s += QStringLiteral("align-items:%1;")
             .arg(o.valign == VAlign::Top         ? QStringLiteral("flex-start")
                     : o.valign == VAlign::Bottom ? QStringLiteral("flex-end")
                                                  : QStringLiteral("center"));
    // Both modes keep runs of spaces. Without word wrap a long line runs on and is cut at the box
    // by the overflow rule in head().
    s += o.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
    return s;
}

// Widths below 0.1 mm are raised to 0.1, so a line of width 0 still shows. The square cap reaches
// half a width past each end, which fills the corners where two frame sides meet.
QString line(double x1, double y1, double x2, double y2, const QColor& color, double width)
{
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                          "stroke-linecap=\"square\"/>\n")
        .arg(num(x1), num(y1), num(x2), num(y2), color.name(), num(std::max(width, 0.1)));
}

// Lines, rectangles and the frames of texts, drawn in millimetres.
QString graphics(const std::vector<PrintedObject>& objects, const PageSettings& pg)
{
    QString g;
    for (const PrintedObject& po : objects) {
        const ReportObject& o = *po.object;
        const QRectF b = po.box;
        if (o.kind == ObjectKind::Line) {
            g += line(b.left(), b.top(), b.left() + o.width, b.top() + o.height, o.color, o.lineWidth);
        } else if (o.kind == ObjectKind::Rect) {
            // An invalid fill has to be written as "none", since SVG fills a shape black when no
            // fill is given.
            g += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                                "fill=\"%7\"/>\n")
                     .arg(num(b.left()), num(b.top()), num(b.width()), num(b.height()), o.color.name(),
                         num(std::max(o.lineWidth, 0.1)), o.fill.isValid() ? o.fill.name() : QStringLiteral("none"));
        } else if (o.kind == ObjectKind::Text && o.frame) {
            // The sides are bits tested one by one. They are black whatever the text's colour, as
            // in ReportPainter::paint().
            if (o.frame & FrameLeft)
                g += line(b.left(), b.top(), b.left(), b.bottom(), Qt::black, o.lineWidth);
            if (o.frame & FrameTop)
                g += line(b.left(), b.top(), b.right(), b.top(), Qt::black, o.lineWidth);
            if (o.frame & FrameRight)
                g += line(b.right(), b.top(), b.right(), b.bottom(), Qt::black, o.lineWidth);
            if (o.frame & FrameBottom)
                g += line(b.left(), b.bottom(), b.right(), b.bottom(), Qt::black, o.lineWidth);
        }
    }
    if (g.isEmpty())
        return g;
    // The viewBox has the page's size in millimetres and the CSS gives the element the same size,
    // so one SVG unit is one millimetre.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">\n%3</svg>\n")
        .arg(num(pg.width), num(pg.height), g);
}

QString pageHtml(Report& report, int page)
{
    const PageSettings& pg = report.reportTemplate().page;
    const std::vector<PrintedObject> objects = report.pageObjects(page);
    QString h = QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(page + 1);
    // Fills first, then lines and frames over them, then the texts and
    // pictures on top, as the page paints them.
    for (const PrintedObject& po : objects) {
        if (po.object->kind == ObjectKind::Text && po.object->fill.isValid())
            h += QStringLiteral("<div class=\"f\" style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;"
                                "background:%5\"></div>\n")
                     .arg(mm(po.box.left()), mm(po.box.top()), mm(po.box.width()), mm(po.box.height()),
                         po.object->fill.name());
    }
    h += graphics(objects, pg);
    for (const PrintedObject& po : objects) {
        // A text that came out empty adds nothing here, though its fill and frame are already
        // drawn.
        if (po.object->kind == ObjectKind::Text && !po.text.isEmpty()) {
            h += QStringLiteral("<div class=\"t\" style=\"%1\"><span>%2</span></div>\n")
                     .arg(textStyle(po, pg).toHtmlEscaped(), htmlText(po.text));
        } else if (po.object->kind == ObjectKind::Barcode && !po.text.isEmpty()) {
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            // The resolution affects sharpness alone, as the img style sets the size in
            // millimetres. The bytes go in as base64, so the document needs no picture files
            // beside it.
            objectImage(po, pg, kPictureDpi).save(&buf, "PNG");
            h += QStringLiteral("<img class=\"b\" alt=\"%1\" style=\"left:%2;top:%3;width:%4;height:%5\" "
                                "src=\"data:image/png;base64,%6\"/>\n")
                     .arg(po.text.toHtmlEscaped(), mm(po.box.left()), mm(po.box.top()), mm(po.box.width()),
                         mm(po.box.height()), QString::fromUtf8(png.toBase64()));
        }
    }
    h += QStringLiteral("</div>\n");
    return h;
}

} // namespace

// Entry 0 is the name for page 1. The suffix is taken from path: "a.htm" gives ".htm", while a
// path without one gives a bare "." and falls back to ".html".
QStringList htmlPageFileNames(const QString& path, int pages)
{
    QStringList out;
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (int i = 1; i <= pages; ++i)
        out << pageFileName(path, i, suffix == QLatin1String(".") ? QStringLiteral(".html") : suffix);
    return out;
}

// Returns false when progress asks to stop; place() and commit() have then not been called. With
// filePerPage a report of 3 pages makes 4 files, the fourth being the index at path.
bool exportHtml(Report& report, const QString& path, bool filePerPage, const ExportProgress& progress)
{
    const int n = report.pageCount();
    const PageSettings& pg = report.reportTemplate().page;
    const QString title = report.reportTemplate().title;
    ExportFiles files;
    QString all = head(title, pg);
    const QStringList pageFiles = htmlPageFileNames(path, n);
    for (int i = 0; i < n; ++i) {
        const QString page = pageHtml(report, i);
        if (filePerPage) {
            const QString pageTitle = QStringLiteral("%1 - 第%2页").arg(title).arg(i + 1);
            files.write(pageFiles[i], (head(pageTitle, pg) + page + kTail).toUtf8(), ExportFiles::Name::Beside);
        } else {
            all += page;
        }
        if (progress && !progress(i + 1, n))
            return false;
    }
    if (filePerPage) {
        // The pages take their names first: the index links the names taken.
        const QStringList taken = files.place();
        all += QStringLiteral("<h1>%1</h1>\n<ul class=\"index\">\n").arg(title.toHtmlEscaped());
        // taken[i] is read as page i, which relies on the pages having been written in page order.
        // The link holds the bare file name, so the index and its pages have to stay in one
        // folder.
        for (int i = 0; i < n; ++i) {
            all += QStringLiteral("<li><a href=\"%1\">第%2页</a></li>\n")
                       .arg(QFileInfo(taken[i]).fileName().toHtmlEscaped())
                       .arg(i + 1);
        }
        all += QStringLiteral("</ul>\n");
    }
    files.write(path, (all + kTail).toUtf8());
    files.commit();
    return true;
}

} // namespace kav
