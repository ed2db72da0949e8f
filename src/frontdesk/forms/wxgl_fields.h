#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace kav {
class Session;
}

namespace kav::wxgl_fields {

// An amount, price or quantity box of the repair and front-desk windows: it
// holds every value its column holds, so that a value the program fills in
// is never cut; the operator types at most `chars` characters and, when
// `decimals` >= 0, that many decimals.
QLineEdit* amountEdit(QWidget* parent, int chars, int decimals = -1);
// An amount box that shows its value as "￥,0.00;-￥,0.00" while it has no
// focus and the value itself while the operator types (at most `chars`
// characters and two decimals); a value the program fills in stays whole.
QLineEdit* currencyEdit(QWidget* parent, int chars);
// The box's value, with or without thousands separators; 0 when empty.
double amount(const QLineEdit* edit);
// An amount as these boxes show it: at the set's decimals of totals, but with
// every decimal the value has beyond them (a discounted line's amount may
// have more), so that what the box shows is the whole value a save writes
// back.
QString amountText(const Session& session, double v);

} // namespace kav::wxgl_fields
