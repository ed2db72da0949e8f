#pragma once

#include "core/db/db.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kav {

class Prompt;

// Several PCs share an account set. A window decides its write on what it
// read when it opened; by the time the operator confirms, another PC may have
// deleted the row, put a newer row under the same number, or changed what the
// window shows. So every write to an existing row keeps what the window read
// (a ShownRow), and inside the write's transaction reads the row again by its
// identity: the write goes on only while the row is the same and still as
// read. No extra column marks a version: the row itself is compared.

inline const QString kRowGone = QStringLiteral("该记录已被其他操作员删除，本次操作没有保存！");
inline const QString kRowChanged = QStringLiteral("该记录已被其他操作员修改，本次操作没有保存，请重新打开后再操作！");

// What a window read of one existing row.
struct ShownRow {
    QString table;
    // The row's identity: its `id` (a counter no later row takes again) or,
    // for a table without one, the key column.
    QString keyCol = QStringLiteral("id");
    QVariant key;
    // The columns the window showed, or that its write depends on, and their
    // values as read (as text, the program's one rendering of stored values).
    QStringList cols;
    QStringList values;

    bool isNull() const { return table.isEmpty() || !key.isValid() || key.isNull(); }
    // The value read of `col` ("" when it was not read).
    QString value(const QString& col) const;
};

// The same row with only `cols` of what was read: for a write that depends
// on those alone (a deletion on the row's code, whatever else changed).
ShownRow onlyColumns(const ShownRow& shown, const QStringList& cols);

// Reads `cols` of the row of `table` whose `keyCol` is `key`. A ShownRow
// without a key (isNull) when there is no such row.
ShownRow readShown(Db& db, const QString& table, const QVariant& key, const QStringList& cols,
    const QString& keyCol = QStringLiteral("id"));

// The first row (by `keyCol`) whose `column` holds `value`, read as above:
// what a window that looks a record up by its number or code shows of it.
ShownRow readShownWhere(Db& db, const QString& table, const QString& column, const QVariant& value,
    const QStringList& cols, const QString& keyCol = QStringLiteral("id"));

// The same from a row the window already read (a list's row): `r` must hold
// `keyCol` and every column of `cols`.
ShownRow shownOf(const Rows& r, int row, const QString& table, const QStringList& cols,
    const QString& keyCol = QStringLiteral("id"));

enum class RowState {
    AsShown, // the same row, every column as read
    Gone, // no row has the identity any more
    Changed, // the row is there, some column differs from what was read
};

// Reads the row again by identity, inside the caller's transaction so the
// answer holds for its writes, and compares the columns read: writeState
// of a write that depends on every column read.
RowState rowState(Db& db, const ShownRow& shown);

// The columns of `shown` whose stored value now differs from the one read
// (empty when the row is gone or unchanged).
QStringList changedColumns(Db& db, const ShownRow& shown);

// rowState, telling `prompt` (when given) why the write cannot go on
// (mayWrite of a write that depends on every column read).
bool rowStillShown(Db& db, const ShownRow& shown, Prompt* prompt, const QString& goneText = kRowGone,
    const QString& changedText = kRowChanged);

// The text for `state` (empty while AsShown).
QString rowRefusal(RowState state, const QString& goneText = kRowGone, const QString& changedText = kRowChanged);

using ColumnValues = QList<QPair<QString, QVariant>>;

// Writes into the row of `shown` only the columns of `values` whose value
// differs from what the window read (a column the window did not read is
// always written), so a column another PC changed and this operator did not
// touch keeps the other PC's value. Returns the number of columns written.
int updateChanged(Db& db, const ShownRow& shown, const ColumnValues& values);

// What a window read of the rows that belong to one record (a template's
// lines, say): every row under `parentCol` = `parent`, each by its identity
// with the columns read, in identity order.
struct ShownRows {
    QString table;
    QString parentCol;
    QVariant parent;
    QStringList cols;
    QString keyCol = QStringLiteral("id");
    QList<ShownRow> rows;
};

ShownRows readShownRows(Db& db, const QString& table, const QString& parentCol, const QVariant& parent,
    const QStringList& cols, const QString& keyCol = QStringLiteral("id"));

// AsShown while the record still has exactly the rows read, each as read;
// Changed when one went, one came or one differs (a set that changed as a
// whole, replaced by rows of new identities, is Changed too).
RowState rowsState(Db& db, const ShownRows& shown);

// The columns of `values` whose value differs from what the window read of
// them: what the operator changed (a column the window did not read is not
// among them; updateChanged writes it anyway).
QStringList columnsChangedBy(const ShownRow& shown, const ColumnValues& values);

// A column whose change says more than "changed": a document's approval mark
// moved meanwhile is told as approved, or as taken back.
struct ColumnRefusal {
    QString col;
    QString text;
};

// May the write of `values` over `shown` go on? Read inside the write's
// transaction: Gone when the row is gone; Changed when another PC changed,
// since the window read it, a column this operator changes too, or one of
// `dependsOn` (what the write decides on; a write that decides on the whole
// row as read passes `shown.cols`); AsShown otherwise, another PC's change
// to a column this operator left alone being kept by updateChanged.
RowState writeState(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn = {});

// The same as the operator reads it: empty while the write may go on;
// otherwise `goneText` when the row is gone, the text of the first column
// of `own` whose value moved (a column with a text of its own is one the
// write depends on), else `changedText`.
QString writeRefusal(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn = {},
    const QList<ColumnRefusal>& own = {}, const QString& goneText = kRowGone, const QString& changedText = kRowChanged);

// writeRefusal, telling `prompt` (when given) why the write cannot go on.
bool mayWrite(Db& db, const ShownRow& shown, const ColumnValues& values, Prompt* prompt,
    const QStringList& dependsOn = {}, const QString& goneText = kRowGone, const QString& changedText = kRowChanged,
    const QList<ColumnRefusal>& own = {});

// Would `value` be stored as the text `shown` holds? (Numbers compare as
// numbers, so 12.5 typed equals "12.5" read; texts exactly.)
bool sameAsShown(const QVariant& value, const QString& shown);

} // namespace kav
