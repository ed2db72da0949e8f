#include "frontdesk/forms/wxgl_fields.h"

#include "widgets/number_box.h"

#include <QLineEdit>

namespace kav::wxgl_fields {

QLineEdit* amountEdit(QWidget* parent)
{
    return newNumberBox(kNumberBoxDecimals, parent);
}

double amount(const QLineEdit* edit)
{
    return edit->text().trimmed().remove(QLatin1Char(',')).toDouble();
}

} // namespace kav::wxgl_fields
