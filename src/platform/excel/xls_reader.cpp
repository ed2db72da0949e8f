/*
 * Reads the first worksheet of an .xls file through FreeXL, gathers its non-empty cells as text
 * and leaves building the table to SheetTable::fromCells. XlsHandle keeps the workbook open until
 * readXls returns or throws; check turns a failed FreeXL call into an ExcelError, which ends the
 * read at that point.
 */
#include "platform/excel/xls_reader.h"

#include "core/number_text.h"
#include "platform/excel/excel_error.h"

#include <freexl.h>

namespace kav {

namespace {

class XlsHandle {
public:
    explicit XlsHandle(const QString& path)
    {
        const int rc = freexl_open(path.toLocal8Bit().constData(), &h_);
        if (rc != FREEXL_OK || !h_)
            throw ExcelError(QStringLiteral("not an .xls workbook (%1): %2").arg(rc).arg(path));
    }
    ~XlsHandle()
    {
        if (h_)
            freexl_close(h_);
    }
    // A copy would close the same FreeXL handle twice.
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

void check(int rc, const char* what)
{
    if (rc != FREEXL_OK)
        throw ExcelError(QStringLiteral("%1 failed (%2)").arg(QString::fromUtf8(what)).arg(rc));
}

} // namespace

SheetTable readXls(const QString& path)
{
    XlsHandle xls(path);
    unsigned int sheets = 0;
    check(freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets), "sheet count");
    if (sheets == 0)
        throw ExcelError(QStringLiteral("workbook has no worksheet"));
    const char* name = nullptr;
    check(freexl_get_worksheet_name(xls.get(), 0, &name), "sheet name");
    // Dimensions and cell values come from the active worksheet, so the selection has to precede
    // both.
    check(freexl_select_active_worksheet(xls.get(), 0), "select sheet");
    unsigned int rows = 0;
    unsigned short cols = 0;
    check(freexl_worksheet_dimensions(xls.get(), &rows, &cols), "dimensions");

    SheetTable::SparseCells cells;
    int filled = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            check(freexl_get_cell_value(xls.get(), r, c, &v), "cell");
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT: // also a boolean cell, as 1 or 0
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = sheetNumberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // fromUtf8 copies the text, which belongs to FreeXL, so the cells can outlive the
                // handle.
                text = QString::fromUtf8(v.value.text_value);
                break;
            // Empty cells and types not listed leave the text empty, so they are neither stored
            // nor counted.
            default:
                break;
            }
            if (!text.isEmpty()) {
                // Checked while reading, so the stored cells stay bounded: cell 1000000 is still
                // taken, the next one throws before it is stored.
                if (++filled > WorkbookLimits::kMaxCells)
                    throw ExcelTooLarge(QStringLiteral("more than %1 cells").arg(WorkbookLimits::kMaxCells));
                cells[int(r)][int(c)] = text;
            }
        }
    }
    return SheetTable::fromCells(name ? QString::fromUtf8(name) : QString(), cells);
}

} // namespace kav
