#pragma once

#include "core/number_format.h"
#include "widgets/grid_column.h"

#include <QDoubleSpinBox>

namespace kav {

// A number box for prices, amounts and quantities with the decimals of a
// display format (setJeEditFormat, setSlEditFormat) and no arrows.
QDoubleSpinBox* makeNumberEdit(int decimals, QWidget* parent = nullptr);
// An amount box in the set's amount format (setJeEditFormat: currency
// symbol, thousands separators, amount decimals) and a quantity box in its
// quantity format (setSlEditFormat), shown so while the operator is not typing.
QDoubleSpinBox* makeAmountEdit(const NumberFormatSettings& s, QWidget* parent = nullptr);
QDoubleSpinBox* makeQtyEdit(const NumberFormatSettings& s, QWidget* parent = nullptr);

// A yes/no column shows a tick for yes and nothing for no.
CellFormat flagCellFormat();

} // namespace kav
