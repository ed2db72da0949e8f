#pragma once

#include "platform/excel/sheet_table.h"

namespace kav {

// Reads the first worksheet (in tab order) of an Excel 97-2003 workbook
// through FreeXL. Throws ExcelError when the file is no such workbook.
SheetTable readXls(const QString& path);

} // namespace kav
