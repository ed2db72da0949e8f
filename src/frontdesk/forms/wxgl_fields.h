#pragma once

class QLineEdit;
class QWidget;

namespace kav::wxgl_fields {

// An amount box of the repair windows: at most `maxLength` characters, two decimals.
QLineEdit* amountEdit(int maxLength, QWidget* parent);
// The box's value; 0 when empty.
double amount(const QLineEdit* edit);

} // namespace kav::wxgl_fields
