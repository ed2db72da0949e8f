/*
 * Writes a SheetData as a one-sheet workbook through libxlsxwriter. writeXlsx checks the size,
 * chooses between in-memory and streamed output, and drives a Writer through write() and then
 * close(). The explicit close() matters because the library assembles and saves the file only in
 * workbook_close, so errors such as a full disk first show there.
 */
#include "platform/excel/xlsx_writer.h"

#include "platform/excel/excel_error.h"

#include <xlsxwriter.h>

#include <QRegularExpression>

namespace kav {

namespace {

// Excel's own limits for one worksheet.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
// Above this many rows the workbook is streamed row by row (inline strings),
// so exporting a long list does not hold it all in memory twice.
constexpr int kStreamRows = 20000;

class Writer {
public:
    Writer(const QString& path, bool stream)
    {
        lxw_workbook_options opt {};
        opt.constant_memory = stream ? LXW_TRUE : LXW_FALSE;
        wb_ = workbook_new_opt(path.toLocal8Bit().constData(), &opt);
        if (!wb_)
            throw ExcelError(QStringLiteral("cannot create %1").arg(path));
    }
    ~Writer()
    {
        // Finds an open workbook only when an exception kept close() from running. workbook_close
        // is also the call that frees the library's structures, formats and worksheet included;
        // its result is not reported from here.
        if (wb_)
            workbook_close(wb_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void write(const SheetData& s)
    {
        ws_ = workbook_add_worksheet(wb_, xlsxSheetName(s.name).toUtf8().constData());
        if (!ws_)
            throw ExcelError(QStringLiteral("cannot add worksheet"));
        bold_ = workbook_add_format(wb_);
        format_set_bold(bold_);
        // The index in widths is the column number. A width of 0 or less leaves the column at
        // Excel's default.
        for (size_t c = 0; c < s.widths.size(); ++c)
            if (s.widths[c] > 0)
                worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), s.widths[c], nullptr);
        if (s.headerRows() > 1) {
            lxw_format* group = workbook_add_format(wb_);
            format_set_bold(group);
            format_set_align(group, LXW_ALIGN_CENTER);
            // Captions go in before the other cells because streaming flushes a row once a later
            // one is started, after which row 0 can no longer be written. The library refuses to
            // merge a single cell, so a band with first equal to last is written as a plain
            // string; first 2 and last 4 merge C1:E1.
            for (const SheetData::Band& b : s.bandSpans()) {
                const QByteArray caption = b.caption.left(32767).toUtf8();
                const lxw_error err = b.first == b.last
                    ? worksheet_write_string(ws_, 0, lxw_col_t(b.first), caption.constData(), group)
                    : worksheet_merge_range(
                        ws_, 0, lxw_col_t(b.first), 0, lxw_col_t(b.last), caption.constData(), group);
                if (err != LXW_NO_ERROR)
                    throw ExcelError(QStringLiteral("cannot write cell: %1").arg(QString::fromUtf8(lxw_strerror(err))));
            }
        }
        s.forEachCell([this](int r, int c, const QVariant& v, bool bold) { put(r, c, v, bold ? bold_ : nullptr); });
    }

    void close()
    {
        const lxw_error err = workbook_close(wb_);
        // Cleared before the error check, since workbook_close frees the workbook even when it
        // fails and the destructor would otherwise close it a second time.
        wb_ = nullptr;
        if (err != LXW_NO_ERROR)
            throw ExcelError(QStringLiteral("cannot write workbook: %1").arg(QString::fromUtf8(lxw_strerror(err))));
    }

private:
    void put(int r, int c, const QVariant& v, lxw_format* fmt)
    {
        lxw_error err = LXW_NO_ERROR;
        switch (cellKind(v)) {
        case CellKind::Empty:
            // An empty cell is written only to carry its format; without one there is nothing to
            // store.
            if (fmt)
                err = worksheet_write_blank(ws_, lxw_row_t(r), lxw_col_t(c), fmt);
            break;
        case CellKind::Number:
            err = worksheet_write_number(ws_, lxw_row_t(r), lxw_col_t(c), v.toDouble(), fmt);
            break;
        case CellKind::Boolean:
            err = worksheet_write_boolean(ws_, lxw_row_t(r), lxw_col_t(c), v.toBool() ? 1 : 0, fmt);
            break;
        case CellKind::Text:
            // A cell holds at most 32767 characters.
            err = worksheet_write_string(
                ws_, lxw_row_t(r), lxw_col_t(c), v.toString().left(32767).toUtf8().constData(), fmt);
            break;
        }
        if (err != LXW_NO_ERROR)
            throw ExcelError(QStringLiteral("cannot write cell: %1").arg(QString::fromUtf8(lxw_strerror(err))));
    }

    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* bold_ = nullptr;
};

} // namespace

QString xlsxSheetName(const QString& name)
{
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString n = name;
    n.remove(bad);
    // Cut after the removal, so dropped characters do not use up the 31: "a/b" becomes "ab", and
    // ":?" ends as "Sheet1".
    n = n.left(31);
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

void writeXlsx(const QString& path, const SheetData& sheet)
{
    const int rows = sheet.sheetRows();
    if (rows > kMaxRows || sheet.header.size() > kMaxCols)
        throw ExcelError(QStringLiteral("too many rows or columns for .xlsx"));
    Writer w(path, sheet.rowCount() > kStreamRows);
    w.write(sheet);
    w.close();
}

} // namespace kav
