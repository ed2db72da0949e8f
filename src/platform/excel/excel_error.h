#pragma once

#include <QString>

#include <stdexcept>

namespace kav {

// A workbook that cannot be read or written. The detail is for logs and
// tests; the operator is shown the program's own message.
class ExcelError : public std::runtime_error {
public:
    explicit ExcelError(const QString& detail)
        : std::runtime_error(detail.toStdString())
        , detail_(detail)
    { }
    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

// A workbook holding more than any import takes (a runaway or crafted file):
// refused while reading, before it can exhaust memory.
class ExcelTooLarge : public ExcelError {
public:
    using ExcelError::ExcelError;
};

// What the readers accept from one workbook. A goods list of tens of
// thousands of rows stays well inside; a sheet beyond is refused whole. Read
// without limit, a small file can stand for millions of rows or cells (one
// stray cell far down makes every row above it a row to stage): holding them
// and their staged rows in memory would exhaust it, and the system ends a
// process that does so without a message, losing the operator's work.
struct WorkbookLimits {
    static constexpr int kMaxRows = 100000; // data rows of the first sheet
    static constexpr int kMaxCells = 1000000; // non-empty cells (and shared texts)
    static constexpr qint64 kMaxPartBytes = 64ll * 1024 * 1024; // one inflated part of an .xlsx
};

} // namespace kav
