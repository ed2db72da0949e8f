#include "frontdesk/forms/wxgl_fields.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace kav::wxgl_fields {

QLineEdit* amountEdit(int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    auto* v = new QDoubleValidator(-99999999.0, 999999999.0, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}

double amount(const QLineEdit* edit)
{
    return edit->text().trimmed().toDouble();
}

} // namespace kav::wxgl_fields
