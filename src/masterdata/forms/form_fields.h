#pragma once

#include "widgets/grid_column.h"

#include <QDoubleSpinBox>

namespace kav {

// A number box for prices, amounts and quantities with the decimals of a
// display format (setJeEditFormat, setSlEditFormat) and no arrows.
QDoubleSpinBox* makeNumberEdit(int decimals, QWidget* parent = nullptr);

// A yes/no column shows a tick for yes and nothing for no.
CellFormat flagCellFormat();

} // namespace kav
