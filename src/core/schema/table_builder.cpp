/*
 * Turns table definitions into SQL and runs it to make one table afresh. The text helpers only
 * compose declarations, statements and names; buildTable alone touches the database, calling them
 * in the order drop, create, default rows, indexes. Default values pass through boundValue, which
 * fills placeholders into texts and converts the rest by column kind. The upgrade code reuses the
 * column and index helpers, so a change to their output also affects existing sets.
 */
#include "core/schema/table_builder.h"

#include "core/db/db.h"
#include "core/db/server_functions.h"
#include "core/product_info.h"

#include <QDate>

namespace kav {

// The keys carry no braces; expandPlaceholders adds them. buildTables takes this map once per run,
// so its tables all get the same date even when the run passes midnight.
Placeholders currentPlaceholders()
{
    const ProductInfo& p = productInfo();
    return {
        { QStringLiteral("TODAY"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) },
        { QStringLiteral("productSite"), p.productSite },
        { QStringLiteral("productPhone"), p.productPhone },
        { QStringLiteral("productCompany"), p.productCompany },
        { QStringLiteral("productCompanyBrand"), p.productCompanyBrand },
        { QStringLiteral("productBrand"), p.productBrand },
        { QStringLiteral("productVersion"), p.productVersion },
    };
}

// Replacement is case-sensitive, and a token without a key stays in the text as it is. QHash has
// no fixed order, so a value must not itself contain another token.
QString expandPlaceholders(const QString& text, const Placeholders& values)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out = text;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return out;
}

QString columnDeclaration(const ColumnDef& c)
{
    const QString name = QLatin1Char('[') + c.name + QLatin1String("] ");
    const QString nullity = c.notNull ? QStringLiteral(" not null") : QStringLiteral(" null");
    switch (c.kind) {
    case ColumnKind::Counter:
        // The named key of every table; AUTOINCREMENT never reuses a number.
        return name + QStringLiteral("INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT");
    case ColumnKind::Real:
        return name + QStringLiteral("REAL") + nullity;
    // Ignores c.notNull. The default is needed when the upgrade adds such a column to a table with
    // rows: SQLite refuses a NOT NULL column there without one.
    case ColumnKind::Bit:
        return name + QStringLiteral("bit NOT NULL DEFAULT 0");
    case ColumnKind::Integer:
        return name + c.type + nullity;
    case ColumnKind::Text:
        break;
    }
    return name + c.type + QStringLiteral(" COLLATE NOCASE") + nullity;
}

QString createTableStatement(const TableDef& t)
{
    QStringList items;
    for (const ColumnDef& c : t.columns)
        items << columnDeclaration(c);
    return QStringLiteral("create table [%1] (%2)").arg(t.name, items.join(QStringLiteral(", ")));
}

// A text keeps null and "" apart, while for numbers both give a null value. A bit is never null:
// null or "" gives 0, and any nonzero integer such as "-1" gives 1.
QVariant boundValue(const ColumnDef& c, const DefaultValue& v, const Placeholders& values)
{
    const bool empty = !v || v->isEmpty();
    switch (c.kind) {
    case ColumnKind::Text:
        return v ? QVariant(expandPlaceholders(*v, values)) : QVariant();
    case ColumnKind::Real:
        return empty ? QVariant() : QVariant(v->toDouble());
    case ColumnKind::Integer:
        return empty ? QVariant() : QVariant(v->toLongLong());
    case ColumnKind::Bit:
        return QVariant(empty ? 0LL : (v->toLongLong() != 0 ? 1LL : 0LL));
    case ColumnKind::Counter:
        break;
    }
    return QVariant();
}

// Columns T_a and T_b of table qmv_x give ix_qmv_x_t_a_t_b. indexChanges recognises its own
// indexes by the "ix_" prefix and compares whole names, so another naming scheme would make it
// drop and rebuild them.
QString indexName(const TableDef& t, const IndexDef& ix)
{
    QStringList parts { QStringLiteral("ix"), t.name };
    for (const QString& c : ix.columns)
        parts << c.toLower();
    return parts.join(QLatin1Char('_'));
}

QString createIndexStatement(const TableDef& t, const IndexDef& ix)
{
    QStringList cols;
    for (const QString& c : ix.columns)
        cols << QLatin1Char('[') + c + QLatin1Char(']');
    return QStringLiteral("create index if not exists [%1] on [%2] (%3)")
        .arg(indexName(t, ix), t.name, cols.join(QLatin1Char(',')));
}

void buildTable(Db& db, const TableDef& t, const Placeholders& values)
{
    try {
        db.exec(QStringLiteral("drop table if exists [%1]").arg(t.name));
    } catch (const DbError&) {
        // A table that cannot be dropped makes the create below fail with the reason.
    }
    db.exec(createTableStatement(t));
    // A back-dated posting rewrites the running figures of every later row of
    // these tables. On a server each rewrite is a new row version; with room
    // left on the page it stays there and the indexes are not touched.
    if (db.isServer() && rewrittenLedgerTables().contains(t.name, Qt::CaseInsensitive))
        db.exec(QStringLiteral("alter table [%1] set (fillfactor=80)").arg(t.name));
    for (const RowBlock& b : t.blocks) {
        std::vector<const ColumnDef*> cols;
        QStringList names, marks;
        for (const QString& n : b.columns) {
            // Each block column must be in the definition, as the result is dereferenced at once.
            // Row values pair with these columns by position.
            cols.push_back(t.column(n));
            names << QLatin1Char('[') + cols.back()->name + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("insert into [%1] (%2) values (%3)")
                                .arg(t.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (const auto& row : b.rows) {
            Params params;
            params.reserve(row.size());
            for (size_t k = 0; k < row.size(); ++k)
                params.push_back(boundValue(*cols[k], row[k], values));
            db.exec(sql, params);
        }
    }
    // The drop took the old indexes along, so they are made again here, once the rows are in.
    for (const IndexDef& ix : t.indexes)
        db.exec(createIndexStatement(t, ix));
}

} // namespace kav
