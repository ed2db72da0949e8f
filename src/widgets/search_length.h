#pragma once

#include <QStringList>

class QLineEdit;
class QWidget;

namespace kav {

// A search box holds `length` characters, as its window states it; a paste
// beyond it is cut as typing stops (a longer text could match no row, and
// the embedded engine refuses a LIKE pattern over 50,000 bytes).
void holdSearch(QLineEdit* box, int length);
// ...where the window states no length: what the widest of the columns its
// text is matched against holds, each "table.column" of the table
// definitions.
void holdSearch(QLineEdit* box, const QStringList& columns);

// Was `box` made a search box by holdSearch?
bool holdsSearch(const QWidget* box);

// What a list's filter-row box over the result column `field` holds: the
// widest of the defined columns of that name in any table; for a column the
// definitions do not name (a computed one), the widest defined text column.
int filterRowLength(const QString& field);

} // namespace kav
