/*
 * Turns a report's printed pages into an Excel workbook through libxlsxwriter. exportXlsx collects
 * the texts, barcodes and framed boxes page by page, for one worksheet per page or for a single
 * worksheet with all pages below one another. buildGrid maps their millimetre boxes to rows,
 * columns and merged ranges, and Workbook writes such a grid out as a sheet. The library writes
 * under the name ExportFiles gave out, and commit() is reached only after the workbook closed
 * without an error.
 */
#include "report/report_export.h"

#include "platform/excel/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QHash>

#include <algorithm>
#include <optional>

namespace kav {

using namespace exportdetail;

namespace {

// Edges and tops closer than this are one column or one row.
constexpr double kTolerance = 0.3; // mm

struct GridCell {
    PrintedObject po;
    int row = 0;
    int col = 0;
    int lastCol = 0;
};

// The cells of one worksheet.
struct Grid {
    // n columns need n + 1 values: column c reaches from edges[c] to edges[c + 1]. Empty when
    // there is nothing to show.
    std::vector<double> edges; // column left edges in mm, then the right edge of the last column
    std::vector<double> rowHeights; // mm
    std::vector<GridCell> cells;
};

// What a worksheet shows of a page: its texts and barcodes, and the empty
// framed boxes that draw a table's grid.
bool takesCell(const PrintedObject& po)
{
    const ObjectKind k = po.object->kind;
    if (k == ObjectKind::Barcode)
        return !po.text.isEmpty();
    return k == ObjectKind::Text && (!po.text.isEmpty() || po.object->frame != 0);
}

// Pages in order, each a list of the objects its rows hold.
Grid buildGrid(const std::vector<std::vector<PrintedObject>>& pages)
{
    Grid g;
    std::vector<double> lefts;
    double right = 0;
    for (const auto& page : pages) {
        for (const PrintedObject& po : page) {
            lefts.push_back(po.box.left());
            right = std::max(right, po.box.right());
        }
    }
    if (lefts.empty())
        return g;
    // Each left edge is compared with the edge that opened the column, not with its neighbour, so
    // small steps do not add up: 10.0, 10.2 and 10.4 give the edges 10.0 and 10.4.
    std::sort(lefts.begin(), lefts.end());
    for (double x : lefts) {
        if (g.edges.empty() || x > g.edges.back() + kTolerance)
            g.edges.push_back(x);
    }
    g.edges.push_back(std::max(right, g.edges.back() + 1));
    // The last column whose left edge is at or before x.
    auto columnAt = [&g](double x) {
        // The search stops before the closing edge, which starts no column. With the edges 10, 30
        // and 50, x = 29.8 is looked up as 30.1 and lands in column 1; max() puts an x left of all
        // edges into column 0.
        const auto it = std::upper_bound(g.edges.begin(), g.edges.end() - 1, x + kTolerance);
        return std::max(0, int(it - g.edges.begin()) - 1);
    };

    for (const auto& page : pages) {
        std::vector<const PrintedObject*> order;
        for (const PrintedObject& po : page)
            order.push_back(&po);
        std::stable_sort(order.begin(), order.end(),
            [](const PrintedObject* a, const PrintedObject* b) { return a->box.top() < b->box.top(); });
        double rowTop = 0;
        bool first = true;
        for (const PrintedObject* po : order) {
            // A row belongs to the top that opened it: 20.0 and 20.2 share a row, 20.5 opens the
            // next. The flag makes each page begin a new row, since tops start over on every page.
            if (first || po->box.top() > rowTop + kTolerance) {
                rowTop = po->box.top();
                g.rowHeights.push_back(po->box.height());
                first = false;
            } else {
                g.rowHeights.back() = std::max(g.rowHeights.back(), po->box.height());
            }
            GridCell c;
            c.po = *po;
            c.row = int(g.rowHeights.size()) - 1;
            c.col = columnAt(po->box.left());
            // The right end is pulled in by 0.6 mm, of which columnAt adds 0.3 back. A box ending
            // at 30.0, where the next column starts, is thus looked up at 29.7 and stays out of
            // that column. max() keeps a very narrow box in its own column.
            c.lastCol = std::max(c.col, columnAt(po->box.right() - 2 * kTolerance));
            g.cells.push_back(std::move(c));
        }
    }
    // Left to right within a row; an object reaching over its right
    // neighbour's cell ends before it, two objects in one cell share it.
    std::stable_sort(g.cells.begin(), g.cells.end(),
        [](const GridCell& a, const GridCell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::vector<GridCell> merged;
    for (GridCell& c : g.cells) {
        if (!merged.empty() && merged.back().row == c.row) {
            GridCell& prev = merged.back();
            // The first object of a shared cell gives the format, the later ones only add text:
            // "A" and "B" become "A B". An empty framed box followed by a text keeps its own frame
            // and font and takes the text.
            if (prev.col == c.col) {
                if (!c.po.text.isEmpty())
                    prev.po.text = prev.po.text.isEmpty() ? c.po.text : prev.po.text + QLatin1Char(' ') + c.po.text;
                prev.lastCol = std::max(prev.lastCol, c.lastCol);
                continue;
            }
            // Excel does not accept overlapping merged ranges. After the sort prev.col is below
            // c.col here, so the shortened range still holds at least one column.
            if (prev.lastCol >= c.col)
                prev.lastCol = c.col - 1;
        }
        merged.push_back(std::move(c));
    }
    g.cells = std::move(merged);
    return g;
}

// The number a figure shows when its object prints numbers (fixed:N,
// number:N, thousands:N), with the Excel format that shows it alike.
std::optional<double> figureOf(const ReportObject& o, const QString& text, QByteArray* numFormat)
{
    // "fixed:2" gives the pattern 0.00, "thousands:0" gives #,##0. Without a colon, or with
    // something unreadable after it, there are no decimals; more than 8 are cut to 8. The kind
    // "number" ignores them and uses General.
    const int colon = o.format.indexOf(QLatin1Char(':'));
    const QString kind = (colon < 0 ? o.format : o.format.left(colon)).trimmed().toLower();
    const int decimals = std::clamp(colon < 0 ? 0 : o.format.mid(colon + 1).trimmed().toInt(), 0, 8);
    const QByteArray zeros = decimals > 0 ? "." + QByteArray(decimals, '0') : QByteArray();
    if (kind == QLatin1String("fixed"))
        *numFormat = "0" + zeros;
    else if (kind == QLatin1String("thousands"))
        *numFormat = "#,##0" + zeros;
    else if (kind == QLatin1String("number"))
        *numFormat = "General";
    else
        return std::nullopt;
    QString t = text.trimmed();
    if (kind == QLatin1String("thousands"))
        t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty())
        return std::nullopt;
    return v;
}

lxw_color_t rgbOf(const QColor& c)
{
    return lxw_color_t(c.rgb() & 0xFFFFFF);
}

// Owns the library's workbook from the constructor to close(). Add the sheets first, then call
// close() once: wb_ is null afterwards. The page settings are held by reference and must outlive
// the object.
class Workbook {
public:
    Workbook(const QString& temp, const QString& path, const PageSettings& page)
        : path_(path)
        , page_(page)
    {
        wb_ = workbook_new(temp.toLocal8Bit().constData());
        if (!wb_)
            throw ReportError(cannotWrite(path));
    }
    ~Workbook()
    {
        if (wb_)
            workbook_close(wb_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void addSheet(const QString& name, const Grid& g)
    {
        lxw_worksheet* ws = workbook_add_worksheet(wb_, xlsxSheetName(name).toUtf8().constData());
        if (!ws)
            throw ReportError(cannotWrite(path_));
        for (size_t c = 0; c + 1 < g.edges.size(); ++c) {
            // About 1.9 mm to a character of the standard font.
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), (g.edges[c + 1] - g.edges[c]) / 1.9, nullptr);
        }
        // Excel measures row heights in points, 72 to an inch of 25.4 mm: 10 mm is about 28.3. At
        // least 1 point is kept, because a row of height 0 is hidden.
        for (size_t r = 0; r < g.rowHeights.size(); ++r)
            worksheet_set_row(ws, lxw_row_t(r), std::max(1.0, g.rowHeights[r] * 72.0 / 25.4), nullptr);
        for (const GridCell& c : g.cells)
            put(ws, c);
    }

    void close()
    {
        // The library writes the file only here, so a full disk shows up now and not in
        // addSheet(). wb_ is cleared before the throw, since the workbook is freed even on an
        // error and the destructor must not close it again.
        const lxw_error err = workbook_close(wb_);
        wb_ = nullptr;
        if (err != LXW_NO_ERROR)
            throw ReportError(cannotWrite(path_));
    }

private:
    void put(lxw_worksheet* ws, const GridCell& c)
    {
        const ReportObject& o = *c.po.object;
        QByteArray numFormat;
        const std::optional<double> number = figureOf(o, c.po.text, &numFormat);
        lxw_format* fmt = formatFor(o, number ? numFormat : QByteArray());
        const lxw_row_t r = lxw_row_t(c.row);
        lxw_error err = LXW_NO_ERROR;
        // The merge gives every cell of the range the format and leaves the first one empty; the
        // writes below then put the value into that first cell. An empty merged cell therefore
        // needs no blank of its own.
        if (c.lastCol > c.col)
            err = worksheet_merge_range(ws, r, lxw_col_t(c.col), r, lxw_col_t(c.lastCol), "", fmt);
        if (err == LXW_NO_ERROR) {
            // Text is cut at 32767 characters, the most an Excel cell holds. A single empty cell
            // is written blank so that its frame and fill appear.
            if (number)
                err = worksheet_write_number(ws, r, lxw_col_t(c.col), *number, fmt);
            else if (!c.po.text.isEmpty())
                err = worksheet_write_string(ws, r, lxw_col_t(c.col), c.po.text.left(32767).toUtf8().constData(), fmt);
            else if (c.lastCol == c.col)
                err = worksheet_write_blank(ws, r, lxw_col_t(c.col), fmt);
        }
        if (err != LXW_NO_ERROR)
            throw ReportError(cannotWrite(path_));
    }

    // Cells that look alike share one format, owned by the workbook. A property set below must
    // also be part of the key, or a cell would get the look of another one that differs in just
    // that property.
    lxw_format* formatFor(const ReportObject& o, const QByteArray& numFormat)
    {
        const QString family = o.fontFamily.isEmpty() ? page_.fontFamily : o.fontFamily;
        const double size = o.fontSize > 0 ? o.fontSize : page_.fontSize;
        const QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9|%10|%11|%12")
                                .arg(family)
                                .arg(size)
                                .arg(o.bold)
                                .arg(o.italic)
                                .arg(o.underline)
                                .arg(o.color.name(), o.fill.isValid() ? o.fill.name() : QString())
                                .arg(int(o.align))
                                .arg(int(o.valign))
                                .arg(o.wordWrap)
                                .arg(o.frame)
                                .arg(QString::fromUtf8(numFormat));
        if (lxw_format* f = formats_.value(key))
            return f;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, family.toUtf8().constData());
        format_set_font_size(f, size);
        if (o.bold)
            format_set_bold(f);
        if (o.italic)
            format_set_italic(f);
        if (o.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (o.color.isValid() && o.color != QColor(Qt::black))
            format_set_font_color(f, rgbOf(o.color));
        if (o.fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgbOf(o.fill));
        }
        format_set_align(f,
            o.align == HAlign::Center      ? LXW_ALIGN_CENTER
                : o.align == HAlign::Right ? LXW_ALIGN_RIGHT
                                           : LXW_ALIGN_LEFT);
        format_set_align(f,
            o.valign == VAlign::Top          ? LXW_ALIGN_VERTICAL_TOP
                : o.valign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                             : LXW_ALIGN_VERTICAL_CENTER);
        if (o.wordWrap)
            format_set_text_wrap(f);
        if (o.frame & FrameLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (o.frame & FrameTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (o.frame & FrameRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (o.frame & FrameBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.constData());
        formats_.insert(key, f);
        return f;
    }

    lxw_workbook* wb_ = nullptr;
    QString path_;
    const PageSettings& page_;
    QHash<QString, lxw_format*> formats_;
};

} // namespace

// Returns false when progress asks to stop, true after the commit. Progress counts n pages and one
// step for the writing: three pages report 1 of 4 to 4 of 4.
bool exportXlsx(Report& report, const QString& path, bool sheetPerPage, const ExportProgress& progress)
{
    const int n = report.pageCount();
    // On one worksheet the bands every page repeats come once: the first
    // page header and column header, the last page footer.
    int firstHeader = -1;
    int firstColumnHeader = -1;
    int lastFooter = -1;
    std::vector<std::vector<PrintedObject>> pages;
    for (int i = 0; i < n; ++i) {
        std::vector<PrintedObject> kept;
        for (PrintedObject& po : report.pageObjects(i)) {
            if (!takesCell(po))
                continue;
            // Only objects that passed takesCell() count, so a header band without any cell does
            // not use up the one header.
            if (po.band == BandType::PageHeader && firstHeader < 0)
                firstHeader = i;
            if (po.band == BandType::ColumnHeader && firstColumnHeader < 0)
                firstColumnHeader = i;
            if (po.band == BandType::PageFooter)
                lastFooter = i;
            kept.push_back(std::move(po));
        }
        pages.push_back(std::move(kept));
        if (progress && !progress(i + 1, n + 1))
            return false;
    }
    // files is declared before book and so destroyed after it: on an exception the workbook is
    // closed before files goes.
    ExportFiles files;
    const QString temp = files.tempFor(path);
    Workbook book(temp, path, report.reportTemplate().page);
    const QString title
        = report.reportTemplate().title.isEmpty() ? QStringLiteral("报表") : report.reportTemplate().title;
    if (sheetPerPage) {
        for (int i = 0; i < n; ++i)
            book.addSheet(QStringLiteral("第%1页").arg(i + 1), buildGrid({ pages[size_t(i)] }));
    } else {
        std::vector<std::vector<PrintedObject>> once;
        for (int i = 0; i < n; ++i) {
            std::vector<PrintedObject> kept;
            for (PrintedObject& po : pages[size_t(i)]) {
                if ((po.band == BandType::PageHeader && i != firstHeader)
                    || (po.band == BandType::ColumnHeader && i != firstColumnHeader)
                    || (po.band == BandType::PageFooter && i != lastFooter))
                    continue;
                kept.push_back(std::move(po));
            }
            once.push_back(std::move(kept));
        }
        book.addSheet(title, buildGrid(once));
    }
    book.close();
    if (progress && !progress(n + 1, n + 1))
        return false;
    files.commit();
    return true;
}

} // namespace kav
