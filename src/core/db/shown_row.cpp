/*
 * Keeps a write from overriding what someone else stored in a row after it was read. Reading fills
 * a ShownRow with table, key, columns and their values as text; before a write the row is read
 * again by its key and the two texts of each column are compared. Single-row checks all reach one
 * decision, verdictOf, which lets changes to unrelated columns pass; child rows are compared as a
 * whole set instead. updateChanged then writes the columns that differ from the text shown, but
 * does not look at the row again itself, so the check has to come first.
 */
#include "core/db/shown_row.h"

#include "core/prompt.h"

namespace kav {

namespace {

// Identifiers are the code's own (table and column names it chooses), never
// typed text; everything else is bound.
QString selectOf(const QString& table, const QStringList& cols, const QString& keyCol)
{
    // The key goes first, so column i of `cols` is result column i + 1: key id with a and b gives
    // "select [id],[a],[b]". readShown and movedFor count on that offset.
    QStringList quoted;
    quoted.reserve(cols.size() + 1);
    quoted << QStringLiteral("[%1]").arg(keyCol);
    for (const QString& c : cols)
        quoted << QStringLiteral("[%1]").arg(c);
    return QStringLiteral("select %1 from [%2] where [%3]=?").arg(quoted.join(QLatin1Char(',')), table, keyCol);
}

bool isBitText(const QString& t)
{
    return t == QLatin1String("True") || t == QLatin1String("False");
}

} // namespace

QString ShownRow::value(const QString& col) const
{
    // The first match wins, whatever its case. An unknown column gives the same empty text as an
    // empty value, and so does a row that was not found, whose `values` is shorter than `cols`.
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).compare(col, Qt::CaseInsensitive) == 0)
            return values.value(i);
    return QString();
}

ShownRow onlyColumns(const ShownRow& shown, const QStringList& cols)
{
    // The copy keeps table, key column and key, so the narrowed row can still be read again. A
    // column that `shown` lacks gets an empty text.
    ShownRow s = shown;
    s.cols = cols;
    s.values.clear();
    for (const QString& c : cols)
        s.values << shown.value(c);
    return s;
}

ShownRow readShown(Db& db, const QString& table, const QVariant& key, const QStringList& cols, const QString& keyCol)
{
    const Rows r = db.rows(selectOf(table, cols, keyCol), { key });
    ShownRow s;
    s.table = table;
    s.keyCol = keyCol;
    s.cols = cols;
    // A row not found keeps its columns but has no key and no values.
    if (r.empty())
        return s;
    s.key = r.raw(0, 0);
    for (int i = 0; i < cols.size(); ++i)
        s.values << r.text(0, i + 1);
    return s;
}

ShownRow readShownWhere(Db& db, const QString& table, const QString& column, const QVariant& value,
    const QStringList& cols, const QString& keyCol)
{
    // Fetches the key alone; when several rows match, the lowest key is taken and readShown then
    // reads that row.
    const Rows r = db.rows(QStringLiteral("select [%1] from [%2] where [%3]=? order by [%1] limit 1")
                               .arg(keyCol, table, column),
        { value });
    if (r.empty())
        return ShownRow { table, keyCol, {}, cols, {} };
    return readShown(db, table, r.raw(0, 0), cols, keyCol);
}

ShownRow shownOf(const Rows& r, int row, const QString& table, const QStringList& cols, const QString& keyCol)
{
    ShownRow s;
    s.table = table;
    s.keyCol = keyCol;
    s.cols = cols;
    // An index outside the result, such as -1, gives a row without key or values instead of a
    // failed read.
    if (row < 0 || row >= r.size())
        return s;
    s.key = r.raw(row, keyCol);
    for (const QString& c : cols)
        s.values << r.text(row, c);
    return s;
}

QString rowRefusal(RowState state, const QString& goneText, const QString& changedText)
{
    switch (state) {
    case RowState::AsShown:
        return QString();
    case RowState::Gone:
        return goneText;
    case RowState::Changed:
        break;
    }
    return changedText;
}

ShownRows readShownRows(Db& db, const QString& table, const QString& parentCol, const QVariant& parent,
    const QStringList& cols, const QString& keyCol)
{
    ShownRows out { table, parentCol, parent, cols, keyCol, {} };
    QStringList quoted;
    quoted << QStringLiteral("[%1]").arg(keyCol);
    for (const QString& c : cols)
        quoted << QStringLiteral("[%1]").arg(c);
    // The order by key lets rowsState compare two readings position by position.
    const Rows r = db.rows(QStringLiteral("select %1 from [%2] where [%3]=? order by [%4]")
                               .arg(quoted.join(QLatin1Char(',')), table, parentCol, keyCol),
        { parent });
    for (int i = 0; i < r.size(); ++i)
        out.rows << shownOf(r, i, table, cols, keyCol);
    return out;
}

RowState rowsState(Db& db, const ShownRows& shown)
{
    const ShownRows now = readShownRows(db, shown.table, shown.parentCol, shown.parent, shown.cols, shown.keyCol);
    // Equal counts also make the indexing below valid for both lists. A row deleted and another
    // added keeps the count, but the keys then differ: 1,2,3 against 1,2,4. Gone is not answered
    // here, even when no row is left.
    if (now.rows.size() != shown.rows.size())
        return RowState::Changed;
    for (qsizetype i = 0; i < now.rows.size(); ++i)
        if (valueText(now.rows.at(i).key) != valueText(shown.rows.at(i).key)
            || now.rows.at(i).values != shown.rows.at(i).values)
            return RowState::Changed;
    return RowState::AsShown;
}

bool sameAsShown(const QVariant& value, const QString& shown)
{
    // Null matches only an empty shown text, so updateChanged does not write a null over a column
    // shown empty.
    if (!value.isValid() || value.isNull())
        return shown.isEmpty();
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A bool matches either spelling: true equals "True" and "1". An empty text equals neither
        // value.
        return isBitText(shown) ? (shown == QLatin1String("True")) == value.toBool()
                                : shown == (value.toBool() ? QLatin1String("1") : QLatin1String("0"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // Against a bit text any nonzero number counts as true, so 1 matches "True" and 0 matches
        // "False".
        if (isBitText(shown))
            return (shown == QLatin1String("True")) == (value.toDouble() != 0);
        bool ok = false;
        const double read = shown.toDouble(&ok);
        // Compared as numbers, so 2.5 matches "2.50". Without `ok`, 0 would match an empty text,
        // because a failed conversion also gives 0.
        return ok && read == value.toDouble();
    }
    default:
        break;
    }
    return value.toString() == shown;
}

namespace {

int columnAt(const ShownRow& shown, const QString& col)
{
    for (int i = 0; i < shown.cols.size(); ++i)
        if (shown.cols.at(i).compare(col, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QStringList columnsChangedBy(const ShownRow& shown, const ColumnValues& values)
{
    QStringList out;
    for (const auto& [col, v] : values) {
        const int at = columnAt(shown, col);
        // A column that was not shown has no text to compare with and is left out; the name
        // returned is spelled as in `shown`.
        if (at >= 0 && !sameAsShown(v, shown.values.value(at)))
            out << shown.cols.at(at);
    }
    return out;
}

namespace {

// The row of `shown` read again by identity: whether it is gone, and the
// columns another PC changed since the window read it that the write of
// `values` changes too or depends on (`dependsOn`).
struct Moved {
    bool gone = false;
    QStringList cols;
};

Moved movedFor(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn)
{
    Moved out;
    // A row that was not there when read counts as gone, without a query.
    if (shown.isNull()) {
        out.gone = true;
        return out;
    }
    const Rows r = db.rows(selectOf(shown.table, shown.cols, shown.keyCol), { shown.key });
    if (r.empty()) {
        out.gone = true;
        return out;
    }
    const QStringList mine = columnsChangedBy(shown, values);
    for (int i = 0; i < shown.cols.size(); ++i) {
        const QString& c = shown.cols.at(i);
        if (r.text(0, i + 1) == shown.values.value(i))
            continue;
        // If the price went from "5" to "6" meanwhile, that counts only when this write changes
        // the price or depends on it.
        if (mine.contains(c, Qt::CaseInsensitive) || dependsOn.contains(c, Qt::CaseInsensitive))
            out.cols << c;
    }
    return out;
}

} // namespace

QStringList changedColumns(Db& db, const ShownRow& shown)
{
    // Naming every shown column as depended on makes each difference count. The list is empty for
    // a row that is gone too; rowState tells the two apart.
    return movedFor(db, shown, {}, shown.cols).cols;
}

namespace {

// The one decision of every write over a row read: its state and, when the
// write cannot go on, the refusal the operator reads.
struct WriteVerdict {
    RowState state = RowState::AsShown;
    QString refusal;
};

WriteVerdict verdictOf(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn,
    const QList<ColumnRefusal>& own, const QString& goneText, const QString& changedText)
{
    // A column with its own refusal text counts as depended on, even if `dependsOn` does not name
    // it.
    QStringList decides = dependsOn;
    for (const ColumnRefusal& c : own)
        decides << c.col;
    const Moved m = movedFor(db, shown, values, decides);
    if (m.gone)
        return { RowState::Gone, goneText };
    if (m.cols.isEmpty())
        return {};
    // When several such columns moved, the first in the order of `own` gives the text.
    for (const ColumnRefusal& c : own)
        if (m.cols.contains(c.col, Qt::CaseInsensitive))
            return { RowState::Changed, c.text };
    return { RowState::Changed, changedText };
}

} // namespace

RowState writeState(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn)
{
    return verdictOf(db, shown, values, dependsOn, {}, kRowGone, kRowChanged).state;
}

RowState rowState(Db& db, const ShownRow& shown)
{
    return writeState(db, shown, {}, shown.cols);
}

QString writeRefusal(Db& db, const ShownRow& shown, const ColumnValues& values, const QStringList& dependsOn,
    const QList<ColumnRefusal>& own, const QString& goneText, const QString& changedText)
{
    return verdictOf(db, shown, values, dependsOn, own, goneText, changedText).refusal;
}

bool mayWrite(Db& db, const ShownRow& shown, const ColumnValues& values, Prompt* prompt, const QStringList& dependsOn,
    const QString& goneText, const QString& changedText, const QList<ColumnRefusal>& own)
{
    // Decided by the state, not by the text: a caller may pass an empty text.
    const WriteVerdict v = verdictOf(db, shown, values, dependsOn, own, goneText, changedText);
    // Without a prompt the refusal is silent, but the answer is still false.
    if (v.state != RowState::AsShown && prompt)
        prompt->info(v.refusal);
    return v.state == RowState::AsShown;
}

bool rowStillShown(Db& db, const ShownRow& shown, Prompt* prompt, const QString& goneText, const QString& changedText)
{
    return mayWrite(db, shown, {}, prompt, shown.cols, goneText, changedText);
}

int updateChanged(Db& db, const ShownRow& shown, const ColumnValues& values)
{
    QStringList sets;
    Params params;
    for (const auto& [col, v] : values) {
        const int at = columnAt(shown, col);
        // Only a shown column with an equal value is skipped; one that was not shown is always
        // written.
        if (at >= 0 && sameAsShown(v, shown.values.value(at)))
            continue;
        sets << QStringLiteral("[%1]=?").arg(col);
        params.push_back(v);
    }
    // An update with an empty set list would not be valid SQL.
    if (sets.isEmpty())
        return 0;
    // The key is bound last because its placeholder follows those of the set list.
    params.push_back(shown.key);
    db.exec(QStringLiteral("update [%1] set %2 where [%3]=?").arg(shown.table, sets.join(QLatin1Char(',')), shown.keyCol),
        params);
    // This counts the columns set, not the rows the statement reached.
    return int(sets.size());
}

} // namespace kav
