#include "frontdesk/forms/wxgl_fields.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace kav::wxgl_fields {

QLineEdit* amountEdit(QWidget* parent, int decimals)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(kNumberLength);
    auto* v = new QDoubleValidator(-1e20, 1e20, decimals, e);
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
