#include "widgets/number_box.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace kav {

namespace {

const char* const kDecimalsProperty = "kavNumberDecimals";

} // namespace

int numberBoxLength(int decimals)
{
    decimals = std::clamp(decimals, 0, 8);
    const int separators = (kNumberIntegerDigits - 1) / 3;
    return 1 + kNumberIntegerDigits + separators + (decimals > 0 ? 1 + decimals : 0);
}

void makeNumberBox(QLineEdit* box, int decimals)
{
    decimals = std::clamp(decimals, 0, 8);
    if (!qobject_cast<const QDoubleValidator*>(box->validator()))
        box->setValidator(new QDoubleValidator(box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(numberBoxLength(decimals));
    box->setProperty(kDecimalsProperty, decimals);
}

QLineEdit* newNumberBox(int decimals, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    makeNumberBox(box, decimals);
    return box;
}

int numberBoxDecimals(const QLineEdit* box)
{
    const QVariant v = box->property(kDecimalsProperty);
    return v.isValid() ? v.toInt() : -1;
}

} // namespace kav
