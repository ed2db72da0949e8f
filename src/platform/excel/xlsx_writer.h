#pragma once

#include "platform/excel/sheet_data.h"

namespace kav {

// Writes one worksheet as an .xlsx workbook (libxlsxwriter). Throws
// ExcelError when the file cannot be written or the sheet is too large.
void writeXlsx(const QString& path, const SheetData& sheet);
// A worksheet name Excel takes: without []:*?/\ and at most 31 characters.
QString xlsxSheetName(const QString& name);

} // namespace kav
