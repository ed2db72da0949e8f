#pragma once

#include <QString>

class QWidget;

namespace kav {

class DataGrid;
class Prompt;
struct SheetData;

// Which workbook kinds a save dialog offers.
enum class WorkbookKinds { Both, XlsOnly };

// What a list's export does with an empty grid: nothing (most lists), or
// write the empty list like any other (lists whose export has no such check).
enum class EmptyGrid { Nothing, Exported };

// Asks where to save a workbook: filters "(*.xlsx)" and "(*.xls)" (or only
// "(*.xls)"), an empty file name in the folder of the last export
// (export_folder.h); the kind follows the chosen filter. Returns "" when
// cancelled.
QString chooseWorkbookToSave(QWidget* parent, WorkbookKinds kinds = WorkbookKinds::Both);
// Asks for a workbook to import, with the same two filters.
QString chooseWorkbookToOpen(QWidget* parent);

// Writes the grid (shown columns, all rows, footer) to the path, as .xls when
// it ends in ".xls", else .xlsx. Throws ExcelError on failure.
void exportGrid(const DataGrid& grid, const QString& path);
// Writes any sheet and tells the operator when it could not be written.
bool exportSheet(const SheetData& sheet, const QString& path, Prompt& prompt);
// The export command of a list: the save dialog and the export; nothing while
// the grid is empty unless `empty` says so. True when a workbook was written.
bool exportGridDialog(const DataGrid& grid, Prompt& prompt, QWidget* parent, WorkbookKinds kinds = WorkbookKinds::Both,
    EmptyGrid empty = EmptyGrid::Nothing);

} // namespace kav
