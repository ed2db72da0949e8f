/*
 * Fills combo boxes with texts and their codes and reads the codes back; fillComboText only picks
 * the index and leaves the filling to fillCombo.
 */
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kav {

void fillCombo(QComboBox* box, const ComboList& items, int current)
{
    // Filling is not a choice of the operator: no change signals meanwhile.
    const QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& item : items)
        box->addItem(item.text, item.code);
    // Set even for -1, because adding to an empty combo makes its first item current.
    box->setCurrentIndex(current >= 0 && current < box->count() ? current : -1);
}

void fillComboText(QComboBox* box, const ComboList& items, const QString& text, int fallback)
{
    int current = fallback;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text) {
            current = int(i);
            break;
        }
    }
    fillCombo(box, items, current);
}

QString getComSn(const QComboBox* box, int index)
{
    // Also covers a combo with nothing selected, whose current index is -1.
    if (index < 0 || index >= box->count())
        return {};
    return box->itemData(index).toString();
}

QString currentComSn(const QComboBox* box)
{
    return getComSn(box, box->currentIndex());
}

QString filterComSn(const QComboBox* box)
{
    const QString c = currentComSn(box);
    return c == kExtraItemCode ? QString() : c;
}

} // namespace kav
