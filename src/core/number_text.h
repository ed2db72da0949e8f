#pragma once

#include <QString>

namespace kav {

// Shortest plain decimal form of a double: 1, 12.5, 1000000, -0.125; never an
// exponent. Workbook cells and stored values are shown the same way.
QString plainNumberText(double v);

} // namespace kav
