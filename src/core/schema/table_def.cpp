/*
 * Turns the tab-separated text of a schema definition into TableDef records and a list of indexes,
 * and sorts declared column types into kinds. parseTableFile makes a Parser for one call, which
 * reads the text line by line; a table line opens a table, and the col, rows and row lines after
 * it go to the last table in out_. Checks of rows against columns wait until the table ends, at
 * the next table line or the end of the text. The first fault throws DbError, so a caller gets a
 * complete result or none.
 */
#include "core/schema/table_def.h"

#include "core/db/data_module.h"
#include "core/db/db.h"

#include <QRegularExpression>
#include <QSet>

namespace kav {

// The result points into columns, so it holds only until that vector changes. Names match without
// regard to case, as SQLite treats them, and addColumn relies on this to refuse "Name" after
// "name".
const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int TableDef::defaultRowCount() const
{
    int n = 0;
    for (const RowBlock& b : blocks)
        n += int(b.rows.size());
    return n;
}

// The whole trimmed text must match, in any case. A varchar needs its width and a numeric both its
// numbers: "nvarchar (64)" is Text and "numeric(28,8)" is Real, but a bare "varchar" or
// "numeric(28)" gives nullopt, which addColumn reports as an unknown type.
std::optional<ColumnKind> columnKindOf(const QString& type)
{
    static const QRegularExpression text(
        QStringLiteral("^(n?varchar\\s*\\(\\s*\\d+\\s*\\)|text)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(
        QStringLiteral("^numeric\\s*\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\)$"), QRegularExpression::CaseInsensitiveOption);
    const QString t = type.trimmed();
    if (t.compare(QLatin1String("Counter"), Qt::CaseInsensitive) == 0)
        return ColumnKind::Counter;
    if (t.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
        return ColumnKind::Integer;
    if (t.compare(QLatin1String("bit"), Qt::CaseInsensitive) == 0)
        return ColumnKind::Bit;
    if (numeric.match(t).hasMatch())
        return ColumnKind::Real;
    if (text.match(t).hasMatch())
        return ColumnKind::Text;
    return std::nullopt;
}

// Group 1 of the pattern holds the digits in the brackets. A width too large for an int also gives
// 0, because toInt then fails.
int declaredWidth(const QString& type)
{
    static const QRegularExpression width(
        QStringLiteral("^n?varchar\\s*\\(\\s*(\\d+)\\s*\\)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = width.match(type.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

namespace {

// Serves one run only, since run moves out_ away. While inTable_ is set, out_.tables is not empty
// and its last entry is the table being filled.
class Parser {
public:
    Parser(const QString& source)
        : source_(source)
    { }

    TableFile run(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            QString l = lines[i];
            // Only the carriage return of a CRLF ending is cut. Trailing tabs must stay, because
            // they stand for empty values at the end of a row.
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            // A comment needs its # in the very first column; after a space the line would fail as
            // an unknown kind.
            if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
                continue;
            parseLine(l);
        }
        // The last table has no table line after it to trigger its checks.
        finishTable();
        return std::move(out_);
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw DbError(QStringLiteral("schema definition %1:%2: %3").arg(source_).arg(line_).arg(what));
    }

    QString where() const { return QStringLiteral("%1:%2").arg(source_).arg(line_); }

    // The reference points into out_.tables and must not be kept across startTable, whose
    // push_back may move the tables.
    TableDef& current()
    {
        if (!inTable_)
            fail(QStringLiteral("line outside a table"));
        return out_.tables.back();
    }

    void parseLine(const QString& l)
    {
        const QStringList f = l.split(QLatin1Char('\t'));
        const QString key = f[0];
        if (key.startsWith(QLatin1String("table ")) || key == QLatin1String("table")) {
            // The name may follow a space or a tab: "table goods" yields it from the first field,
            // while a tab after "table" leaves that part empty and the second field is taken.
            QString name = key.mid(5).trimmed();
            if (name.isEmpty() && f.size() > 1)
                name = f[1].trimmed();
            startTable(name);
        } else if (key == QLatin1String("col")) {
            addColumn(f);
        } else if (key == QLatin1String("rows")) {
            TableDef& t = current();
            if (f.size() < 2)
                fail(QStringLiteral("rows names no column"));
            RowBlock b;
            // The names are stored unchecked; finishTable looks them up, so col lines may also
            // follow the rows that use them.
            b.columns = f.mid(1);
            t.blocks.push_back(b);
        } else if (key == QLatin1String("row")) {
            TableDef& t = current();
            if (t.blocks.empty())
                fail(QStringLiteral("row before its rows line"));
            RowBlock& b = t.blocks.back();
            // The first field is the keyword, hence the minus one. With two columns, "row", a tab,
            // 5 and a final tab split into three fields, so two values, the second empty.
            // finishTable relies on this equal width when it pairs values with columns by
            // position.
            if (f.size() - 1 != b.columns.size())
                fail(QStringLiteral("row has %1 values for %2 columns").arg(f.size() - 1).arg(b.columns.size()));
            std::vector<DefaultValue> row;
            for (int k = 1; k < f.size(); ++k)
                row.push_back(decode(f[k]));
            b.rows.push_back(std::move(row));
        } else if (key == QLatin1String("index")) {
            // An index line names its own table, so it may stand anywhere, even before the first
            // table line.
            if (f.size() != 3)
                fail(QStringLiteral("index needs a table and a column list"));
            IndexDef ix;
            for (const QString& c : f[2].split(QLatin1Char(',')))
                ix.columns << c.trimmed();
            ix.source = where();
            // In Qt a null string equals an empty one, so this catches "a,,b" and a trailing
            // comma.
            if (ix.columns.contains(QString()))
                fail(QStringLiteral("empty column in index"));
            out_.indexes.emplace_back(f[1].trimmed(), ix);
        } else {
            fail(QStringLiteral("unknown line kind \"%1\"").arg(key));
        }
    }

    void startTable(const QString& name)
    {
        // The previous table must be checked before the new one is appended, because finishTable
        // looks at the last table.
        finishTable();
        if (!isSafeIdentifier(name))
            fail(QStringLiteral("bad table name \"%1\"").arg(name));
        TableDef t;
        t.name = name;
        t.source = where();
        out_.tables.push_back(t);
        inTable_ = true;
    }

    void addColumn(const QStringList& f)
    {
        TableDef& t = current();
        if (f.size() < 3 || f.size() > 4)
            fail(QStringLiteral("col needs a name and a type"));
        ColumnDef c;
        c.name = f[1];
        c.type = f[2];
        if (!isSafeIdentifier(c.name))
            fail(QStringLiteral("bad column name \"%1\"").arg(c.name));
        if (t.column(c.name))
            fail(QStringLiteral("column %1 twice").arg(c.name));
        if (f.size() == 4) {
            if (f[3].compare(QLatin1String("not null"), Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("unknown column flag \"%1\"").arg(f[3]));
            c.notNull = true;
        }
        const auto kind = columnKindOf(c.type);
        if (!kind)
            fail(QStringLiteral("unknown type \"%1\"").arg(c.type));
        c.kind = *kind;
        const bool isId = t.columns.empty();
        // The first half fails when a first column is no Counter or a later one is: "col id int"
        // as first column gives true against false. The second half wants the first name spelled
        // exactly "id", in lower case.
        if (isId != (c.kind == ColumnKind::Counter) || (isId && c.name != QLatin1String("id")))
            fail(QStringLiteral("the first column, and only it, is id Counter"));
        t.columns.push_back(c);
    }

    DefaultValue decode(const QString& field)
    {
        // Only a whole field of backslash and N means NULL; an empty field is an empty text. To
        // store those two characters as text the backslash is doubled, and the loop below then
        // yields them.
        if (field == QLatin1String("\\N"))
            return std::nullopt;
        QString v;
        v.reserve(field.size());
        for (int i = 0; i < field.size(); ++i) {
            const QChar ch = field[i];
            if (ch != QLatin1Char('\\')) {
                v += ch;
                continue;
            }
            // Steps on to the escaped character, so the loop's own increment passes it afterwards.
            if (++i >= field.size())
                fail(QStringLiteral("backslash at the end of a value"));
            switch (field[i].unicode()) {
            case 't':
                v += QLatin1Char('\t');
                break;
            case 'n':
                v += QLatin1Char('\n');
                break;
            case 'r':
                v += QLatin1Char('\r');
                break;
            case '\\':
                v += QLatin1Char('\\');
                break;
            default:
                fail(QStringLiteral("unknown escape \\%1").arg(field[i]));
            }
        }
        return v;
    }

    // Checks a finished table: every row names known columns, and numbers
    // stand where the column holds numbers.
    void finishTable()
    {
        if (!inTable_)
            return;
        inTable_ = false;
        const TableDef& t = out_.tables.back();
        // Errors here name the line of the table itself; line_ has already moved on to the next
        // table line or the end of the text.
        if (t.columns.empty())
            throw DbError(QStringLiteral("schema definition %1: table %2 has no columns").arg(t.source, t.name));
        for (const RowBlock& b : t.blocks) {
            // Runs parallel to b.columns, so cols[k] is the column of row[k].
            std::vector<const ColumnDef*> cols;
            QSet<QString> seen;
            for (const QString& name : b.columns) {
                const ColumnDef* c = t.column(name);
                if (!c || c->kind == ColumnKind::Counter || seen.contains(name.toLower()))
                    throw DbError(QStringLiteral("schema definition %1: table %2: rows name unknown, repeated or id "
                                                 "column \"%3\"")
                                      .arg(t.source, t.name, name));
                seen.insert(name.toLower());
                cols.push_back(c);
            }
            for (const auto& row : b.rows) {
                for (size_t k = 0; k < row.size(); ++k) {
                    // NULL and empty values pass for any kind. A placeholder such as {TODAY}
                    // passes only in a Text column, since it is no number.
                    if (!row[k] || row[k]->isEmpty() || cols[k]->kind == ColumnKind::Text)
                        continue;
                    bool ok = false;
                    // Real accepts "1.5"; Integer and Bit values must be whole numbers, so "1.5"
                    // is refused there.
                    if (cols[k]->kind == ColumnKind::Real)
                        row[k]->toDouble(&ok);
                    else
                        row[k]->toLongLong(&ok);
                    if (!ok)
                        throw DbError(QStringLiteral("schema definition %1: table %2: \"%3\" is no number for %4")
                                          .arg(t.source, t.name, *row[k], cols[k]->name));
                }
            }
        }
    }

    QString source_;
    int line_ = 0;
    bool inTable_ = false;
    TableFile out_;
};

} // namespace

TableFile parseTableFile(const QString& text, const QString& source)
{
    return Parser(source).run(text);
}

} // namespace kav
