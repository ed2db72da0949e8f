#pragma once

class QLineEdit;
class QWidget;

namespace kav::wxgl_fields {

// The longest text of a numeric(28,8) value: a sign, 20 digits, the point
// and 8 decimals. A number box holds every value its column holds, so that a
// value the program fills in is never cut.
inline constexpr int kNumberLength = 30;

// An amount box of the repair windows: amounts are typed with at most
// `decimals` decimals; the box holds any value of its column.
QLineEdit* amountEdit(QWidget* parent, int decimals = 2);
// The box's value; 0 when empty.
double amount(const QLineEdit* edit);

} // namespace kav::wxgl_fields
