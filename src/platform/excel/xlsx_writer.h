#pragma once

#include "platform/excel/sheet_data.h"

namespace kav {

// Writes one worksheet as an .xlsx workbook (libxlsxwriter). Throws
// ExcelError when the file cannot be written or the sheet is too large.
void writeXlsx(const QString& path, const SheetData& sheet);

} // namespace kav
