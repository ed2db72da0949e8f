#pragma once

#include <QDoubleSpinBox>

namespace kav {

struct DisplayFormat;

// A number box for prices, amounts and quantities with the decimals of a
// display format (setJeEditFormat, setSlEditFormat) and no arrows.
QDoubleSpinBox* makeNumberEdit(int decimals, QWidget* parent = nullptr);

}  // namespace kav
