#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kav {

// The most characters any of `columns` ("table.column" of the table
// definitions) holds, or the fewest with `narrowest`; 0 when none has a
// width (a memo column). Throws naming a column no definition holds.
int columnLength(const QStringList& columns, bool narrowest = false);

// A box whose text is stored in a column takes no more characters than the
// column holds (neither engine holds a text to its declared width): typing
// stops at the width and a paste keeps what fits, so what the operator sees
// is what is stored, never cut afterwards nor refused by the database. A
// text stored into several columns takes what the narrowest holds. The box
// keeps the names of its columns: the description the sweep of the boxes
// compares it with. A memo column (no width) leaves the box's length alone.
void holdColumn(QLineEdit* box, const QStringList& columns);
void holdColumn(QComboBox* box, const QStringList& columns);
void holdColumn(QPlainTextEdit* box, const QStringList& columns);
// ...where the window states a shorter length of its own: that length.
void holdColumn(QLineEdit* box, const QStringList& columns, int stated);
void holdColumn(QComboBox* box, const QStringList& columns, int stated);

// A box already described keeps its columns and takes the window's shorter
// length `stated`.
void holdStated(QLineEdit* box, int stated);

// {"table.column"} when the table definitions hold that column, else empty
// (a kind whose table has no such column).
QStringList definedColumn(const QString& table, const QString& column);

// The columns `box` was described with (empty when none).
QStringList heldColumns(const QWidget* box);

} // namespace kav
