#pragma once

#include "core/db/shown_row.h"
#include "widgets/data_grid.h"

namespace kav {

// What a list shows of its row `row`, kept for a write on that row: the row's
// identity and the columns of `cols` as the list read them (the list must
// read `keyCol` and every column of `cols`). A ShownRow without a key when
// there is no such row.
inline ShownRow rowShown(const DataGrid& grid, int row, const QString& table, const QStringList& cols,
    const QString& keyCol = QStringLiteral("id"))
{
    ShownRow s;
    s.table = table;
    s.keyCol = keyCol;
    s.cols = cols;
    if (row < 0 || row >= grid.rowCount())
        return s;
    s.key = grid.value(row, keyCol);
    for (const QString& c : cols)
        s.values << grid.text(row, c);
    return s;
}

// The same of the row the list stands on.
inline ShownRow currentShown(
    const DataGrid& grid, const QString& table, const QStringList& cols, const QString& keyCol = QStringLiteral("id"))
{
    return rowShown(grid, grid.currentRow(), table, cols, keyCol);
}

} // namespace kav
