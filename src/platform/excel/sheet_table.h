#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace kav {

// The first worksheet of a workbook as the imports see it: the first row that
// holds anything gives the column captions, every later row is one data row,
// every cell is text ("" when empty). Interior blank rows stay as rows of
// empty cells; blank rows after the last filled one are dropped. Only the
// filled cells are kept, so two cells far apart cost two cells.
class SheetTable {
public:
    // Cells by (0-based) row and column as found in the file.
    using SparseCells = std::map<int, std::map<int, QString>>;

    // Throws ExcelTooLarge when the data rows exceed WorkbookLimits::kMaxRows.
    static SheetTable fromCells(const QString& sheetName, const SparseCells& cells);

    const QString& sheetName() const { return sheetName_; }
    const QStringList& header() const { return header_; }
    int rowCount() const { return rowCount_; }
    int columnCount() const { return int(header_.size()); }

    // Column of a caption, compared trimmed and without regard to Latin case;
    // -1 when the sheet has no such column.
    int column(const QString& caption) const;
    bool hasColumn(const QString& caption) const { return column(caption) >= 0; }

    // "" outside the sheet, so a missing column reads as empty.
    QString cell(int row, int col) const;
    QString cell(int row, const QString& caption) const { return cell(row, column(caption)); }
    // Every cell of a data row, "" where empty.
    QStringList row(int row) const;

private:
    QString sheetName_;
    QStringList header_;
    QHash<QString, int> columns_; // first column of each caption, trimmed and case-folded
    int rowCount_ = 0;
    SparseCells rows_; // data rows by index, filled cells only
};

} // namespace kav
