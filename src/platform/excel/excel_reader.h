#pragma once

#include "platform/excel/sheet_table.h"

namespace kav {

// The one reader the imports use: the first worksheet of an .xlsx or .xls
// workbook, row 1 as captions, every cell as text. The format is recognised
// from the file's content, so a workbook saved under the other extension
// still reads. Throws ExcelError when the file is not a readable workbook.
SheetTable readWorkbook(const QString& path);

} // namespace kav
