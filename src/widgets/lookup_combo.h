#pragma once

#include <QComboBox>

#include <vector>

namespace kav {

// One entry of a lookup list: the text shown and the code it stands for.
struct LookupItem {
    QString text;
    QString code;
};
using LookupList = std::vector<LookupItem>;

// Fills any combo with (text, code) items, the code kept with each item.
void fillCombo(QComboBox* combo, const LookupList& items);
// The code of the chosen item ("" when none), and choosing by code.
QString comboCode(const QComboBox* combo);
bool selectComboCode(QComboBox* combo, const QString& code);

// A fixed list of (text, code) items (warehouses, staff, accounts), or an
// editable combo offering a phrase list (units, remarks) whose text is free.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void setItems(const LookupList& items);
    void setPhrases(const QStringList& phrases);

    QString currentCode() const { return comboCode(this); }
    bool setCurrentCode(const QString& code) { return selectComboCode(this, code); }
};

} // namespace kav
