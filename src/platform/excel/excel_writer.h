#pragma once

#include "platform/excel/sheet_data.h"

namespace kav {

// Writes an .xls workbook when the path ends in ".xls" (any case), else .xlsx.
void writeWorkbook(const QString& path, const SheetData& sheet);

} // namespace kav
