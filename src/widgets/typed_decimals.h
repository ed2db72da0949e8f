#pragma once

#include <functional>

class QString;

namespace kav {

class DataGrid;

// The decimals a number typed into an edited cell of `grid` may have, by the
// cell's field (below 0: any): a key that would give it more is refused, as
// in a number box. Asked each time a cell is edited, so that it follows the
// settings of the moment.
void setTypedDecimals(DataGrid* grid, std::function<int(const QString& field)> decimals);

} // namespace kav
