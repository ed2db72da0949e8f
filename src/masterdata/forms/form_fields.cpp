#include "masterdata/forms/form_fields.h"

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

} // namespace kav

namespace kav {

CellFormat flagCellFormat()
{
    return [](const QVariant& v) { return yesNoText(v.toString()); };
}

} // namespace kav
