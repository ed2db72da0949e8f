#pragma once

#include "core/combo_lists.h"

class QComboBox;

namespace kav {

// Replaces the items of `box` by `items`, each item's code kept as its data,
// and selects `current` (none when -1 or out of range).
void fillCombo(QComboBox* box, const ComboList& items, int current = -1);

// The same, selecting the item that shows `text` (else item `fallback`).
void fillComboText(QComboBox* box, const ComboList& items, const QString& text, int fallback = -1);

// The code of item `index` of a combo filled by fillCombo ("" when none).
QString getComSn(const QComboBox* box, int index);
// The code of the current item.
QString currentComSn(const QComboBox* box);
// The code of the current item of a filter combo: "" for its "all" item (code "-1").
QString filterComSn(const QComboBox* box);

} // namespace kav
