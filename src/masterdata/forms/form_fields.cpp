#include "masterdata/forms/form_fields.h"

#include "widgets/pattern_spin_box.h"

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

QDoubleSpinBox* makeAmountEdit(const NumberFormatSettings& s, QWidget* parent)
{
    const DisplayFormat f = setJeEditFormat(s);
    return new PatternSpinBox(f.displayFormat.value_or(QString()), f.decimalPlaces.value_or(s.amountDecimals), parent);
}

QDoubleSpinBox* makeQtyEdit(const NumberFormatSettings& s, QWidget* parent)
{
    const DisplayFormat f = setSlEditFormat(s);
    return new PatternSpinBox(f.displayFormat.value_or(QString()), f.decimalPlaces.value_or(s.qtyDecimals), parent);
}

} // namespace kav

namespace kav {

CellFormat flagCellFormat()
{
    return [](const QVariant& v) { return yesNoText(v.toString()); };
}

} // namespace kav
