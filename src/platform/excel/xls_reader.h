#pragma once

#include "platform/excel/sheet_table.h"

namespace kav {

// Reads the first worksheet (in tab order) of an Excel 5.0 to 2003 workbook
// (BIFF5 and BIFF8 in a compound file). Error cells and formulas without a
// result are marked as faults. Throws ExcelError when the file is no such
// workbook, ExcelTooLarge beyond the readers' limits.
SheetTable readXls(const QString& path);

} // namespace kav
