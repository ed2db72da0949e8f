#pragma once

#include <QString>

namespace kav {

// Whether a numeric(28,8) column can hold `value`: finite, with at most 20
// digits before the point (the largest such value is the double 1e20).
bool fitsColumn(double value);

// What the operator is told of a number no numeric(28,8) column holds.
inline const QString kNumberOutOfRange = QStringLiteral("数值超出范围（整数部分最多20位），不能保存！");

// The value a numeric(28,8) column keeps of `value` (numeric8). Every number
// bound to a statement passes here, on both engines: infinity, NaN and values
// beyond 20 digits before the point throw DbError(kNumberOutOfRange) instead
// of reaching a table.
double storedNumber(double value);

} // namespace kav
