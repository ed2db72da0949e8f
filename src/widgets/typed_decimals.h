#pragma once

#include <QStringList>

#include <functional>

class QString;

namespace kav {

class DataGrid;

// The decimals a number typed into an edited cell of `grid` may have, by the
// cell's field (below 0: any): a key that would give it more is refused, as
// in a number box. Asked each time a cell is edited, so that it follows the
// settings of the moment.
void setTypedDecimals(DataGrid* grid, std::function<int(const QString& field)> decimals);

// The columns ("table.column") the text typed into an edited cell of
// `grid` is stored in, by the cell's field (none: any length): the cell
// takes no more characters than they hold, as a box described by
// holdColumn does.
void holdCellColumns(DataGrid* grid, std::function<QStringList(const QString& field)> columns);

} // namespace kav
