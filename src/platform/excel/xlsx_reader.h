#pragma once

#include "platform/excel/sheet_table.h"

namespace kav {

// Reads the first worksheet (in tab order) of an Office Open XML workbook:
// shared and inline strings, numbers, booleans, cached formula values, dates,
// empty cells and sparse rows. Throws ExcelError when the file is no such
// workbook.
SheetTable readXlsx(const QString& path);

} // namespace kav
