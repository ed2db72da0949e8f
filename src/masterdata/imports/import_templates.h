#pragma once

#include "platform/excel/sheet_data.h"

#include <QString>

#include <vector>

namespace kav {

// The workbooks offered by the link "软件提供的Excel模板" of the imports,
// shipped as <program>/模板文件/<name>.xlsx: the captions of the columns each
// import reads, in the order it reads them.
struct ImportTemplate {
    QString name; // file name without ".xlsx"
    SheetData sheet;
};

std::vector<ImportTemplate> importTemplates();

// Writes every template into `dir` (made when missing); returns how many.
// Throws ExcelError when one cannot be written.
int writeImportTemplates(const QString& dir);

} // namespace kav
