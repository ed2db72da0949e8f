#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace kav {

// A cell whose value no import may take: an error value (#DIV/0!, #N/A) or a
// formula the file keeps no result of.
struct CellFault {
    enum Kind { ErrorValue, NoCachedValue };
    Kind kind = ErrorValue;
    QString value; // the error's text
};

// A faulty cell an import read: its data row and column.
struct CellFaultRead {
    int row = 0;
    int col = 0;
    CellFault fault;
};

// The first worksheet of a workbook as the imports see it: the first row that
// holds anything gives the column captions, every later row is one data row,
// every cell is text ("" when empty). Interior blank rows stay as rows of
// empty cells; blank rows after the last filled one are dropped. Only the
// filled cells are kept, so two cells far apart cost two cells.
class SheetTable {
public:
    // Cells by (0-based) row and column as found in the file.
    using SparseCells = std::map<int, std::map<int, QString>>;
    using CellFaults = std::map<int, std::map<int, CellFault>>;

    // Throws ExcelTooLarge when the data rows exceed WorkbookLimits::kMaxRows.
    // An error cell keeps its text in `cells` as well.
    static SheetTable fromCells(const QString& sheetName, const SparseCells& cells, const CellFaults& faults = {});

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

    // The row number a spreadsheet shows for a data row (1-based, counting
    // the rows above the captions).
    int sheetRowNumber(int row) const { return firstRow_ + row + 2; }
    bool hasFaults() const { return !faults_.empty(); }
    // Whether the cell holds an error value or a formula without its result.
    bool isFaulty(int row, int col) const;
    // While set, every faulty cell that cell() reads is added to `sink`: an
    // import refuses a row for a faulty cell it read, not for one in a
    // column it does not take.
    void watchFaults(std::vector<CellFaultRead>* sink) const { faultSink_ = sink; }

private:
    QString sheetName_;
    QStringList header_;
    QHash<QString, int> columns_; // first column of each caption, trimmed and case-folded
    int rowCount_ = 0;
    SparseCells rows_; // data rows by index, filled cells only
    CellFaults faults_; // by data row
    int firstRow_ = 0; // 0-based sheet row of the captions
    mutable std::vector<CellFaultRead>* faultSink_ = nullptr;
};

} // namespace kav
