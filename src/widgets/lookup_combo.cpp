/*
 * Keeps each item's code as the combo's item data, so that choosing and reading go by code while
 * the operator sees text. LookupCombo switches between a fixed list and free text with phrases on
 * offer.
 */
#include "widgets/lookup_combo.h"

#include <QLineEdit>

namespace kav {

void fillCombo(QComboBox* combo, const LookupList& items)
{
    combo->clear();
    for (const LookupItem& i : items)
        combo->addItem(i.text, i.code);
}

QString comboCode(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    if (i < 0)
        return QString();
    // An editable combo whose text no longer matches its item has no code.
    if (combo->isEditable() && combo->currentText() != combo->itemText(i))
        return QString();
    return combo->itemData(i).toString();
}

// An unknown code returns false and leaves the current choice as it was.
bool selectComboCode(QComboBox* combo, const QString& code)
{
    const int i = combo->findData(code);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

LookupCombo::LookupCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
}

void LookupCombo::setItems(const LookupList& items)
{
    setEditable(false);
    fillCombo(this, items);
}

void LookupCombo::setPhrases(const QStringList& phrases)
{
    // Must come first: lineEdit() is null while a combo is not editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    clear();
    addItems(phrases);
    setCurrentIndex(-1);
    lineEdit()->clear();
}

} // namespace kav
