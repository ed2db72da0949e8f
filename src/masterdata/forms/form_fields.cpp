#include "masterdata/forms/form_fields.h"

#include "widgets/number_box.h"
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

namespace {

// A box of an edit format takes as many typed characters as the format's
// length (decimals + 13), whatever value they make; its range only keeps the
// value within what an amount or quantity column holds.
QDoubleSpinBox* formatEdit(const DisplayFormat& f, int decimals, QWidget* parent)
{
    auto* box = new PatternSpinBox(f.displayFormat.value_or(QString()), f.decimalPlaces.value_or(decimals), parent);
    box->setRange(-1e20, 1e20);
    if (f.maxLength)
        limitTyping(box, *f.maxLength);
    return box;
}

} // namespace

QDoubleSpinBox* makeAmountEdit(const NumberFormatSettings& s, QWidget* parent)
{
    return formatEdit(setJeEditFormat(s), s.amountDecimals, parent);
}

QDoubleSpinBox* makeQtyEdit(const NumberFormatSettings& s, QWidget* parent)
{
    return formatEdit(setSlEditFormat(s), s.qtyDecimals, parent);
}

} // namespace kav

namespace kav {

CellFormat flagCellFormat()
{
    return [](const QVariant& v) { return yesNoText(v.toString()); };
}

} // namespace kav
