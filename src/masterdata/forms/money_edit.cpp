/*
 * Builds a right-aligned number box without arrows, holding -1e12 to 1e12; a given parent owns and
 * deletes it.
 */
#include "masterdata/forms/money_edit.h"

namespace kav {

QDoubleSpinBox* makeNumberEdit(int decimals, QWidget* parent)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setDecimals(decimals);
    e->setRange(-1e12, 1e12);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    e->setGroupSeparatorShown(false);
    return e;
}

}  // namespace kav
