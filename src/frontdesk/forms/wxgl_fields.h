#pragma once

class QLineEdit;
class QWidget;

namespace kav::wxgl_fields {

// An amount, price or quantity box of the repair and front-desk windows: it
// holds every value its column holds, so that a value the program fills in
// is never cut.
QLineEdit* amountEdit(QWidget* parent);
// The box's value, with or without thousands separators; 0 when empty.
double amount(const QLineEdit* edit);

} // namespace kav::wxgl_fields
