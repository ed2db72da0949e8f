#pragma once

#include "platform/excel/sheet_data.h"

#include <QByteArray>

namespace kav {

// Writes one worksheet as an Excel 97-2003 (.xls, BIFF8) workbook: numbers as
// NUMBER cells, texts through the shared string table, booleans, column
// widths and a bold header and footer. Throws ExcelError when the sheet does
// not fit the format (65536 rows, 256 columns) or the file cannot be written.
void writeXls(const QString& path, const SheetData& sheet);

// The workbook stream alone (without its compound-file container).
QByteArray biff8Workbook(const SheetData& sheet);

} // namespace kav
