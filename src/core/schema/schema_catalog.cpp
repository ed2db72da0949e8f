/*
 * Collects table definitions from the *.tables files of a folder and answers lookups by table
 * name, ignoring case. Each file's text goes through add, which stores its tables and joins
 * indexes to them by way of attach. An index whose table is not yet known waits in pending_ until
 * a later add brings that table, so files may come in either order. The two shared catalogs are
 * filled on first use and handed out as constants.
 */
#include "core/schema/schema_catalog.h"

#include "core/db/db.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kav {

const SchemaCatalog& SchemaCatalog::accountSet()
{
    static const SchemaCatalog c = fromFolder(QStringLiteral(":/schema"));
    return c;
}

const SchemaCatalog& SchemaCatalog::registry()
{
    static const SchemaCatalog c = fromFolder(QStringLiteral(":/registry"));
    return c;
}

SchemaCatalog SchemaCatalog::fromFolder(const QString& folder)
{
    SchemaCatalog c;
    QDir dir(folder);
    // Sorting by name fixes the order of loading, and with it the order of sources_ and which of
    // two duplicate definitions is reported as the second.
    const QStringList files = dir.entryList({ QStringLiteral("*.tables") }, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("schema definition %1: cannot be read").arg(f.fileName()));
        c.add(QString::fromUtf8(f.readAll()), name);
    }
    return c;
}

void SchemaCatalog::add(const QString& text, const QString& source)
{
    TableFile file = parseTableFile(text, source);
    sources_ << source;
    for (TableDef& t : file.tables) {
        const QString key = t.name.toLower();
        if (const TableDef* other = find(t.name))
            throw DbError(QStringLiteral("schema definition %1: table %2 already defined at %3")
                              .arg(t.source, t.name, other->source));
        // Every row of a document or ledger is looked up by its document number.
        if (t.column(QStringLiteral("gl_djh")))
            t.indexes.push_back(IndexDef { { QStringLiteral("gl_djh") }, QStringLiteral("automatic") });
        tables_.insert(key, std::move(t));
        // take also removes the waiting entries, so what is left in pending_ belongs to tables
        // still undefined.
        for (const IndexDef& ix : pending_.take(key))
            attach(key, ix);
    }
    // Runs after all tables of this text are stored, so an index may stand above its table in the
    // same file.
    for (const auto& [table, ix] : file.indexes) {
        if (tables_.contains(table.toLower()))
            attach(table.toLower(), ix);
        else
            pending_[table.toLower()].push_back(ix);
    }
}

void SchemaCatalog::attach(const QString& key, const IndexDef& ix)
{
    TableDef& t = tables_[key];
    for (const QString& c : ix.columns)
        if (!t.column(c))
            throw DbError(
                QStringLiteral("schema definition %1: index names unknown column %2 of %3").arg(ix.source, c, t.name));
    // Column order counts but case does not: (a,b) repeats (A,B) and is dropped, while (b,a) is
    // kept. An explicit index on gl_djh alone thus folds into the automatic one.
    for (const IndexDef& have : t.indexes)
        if (have.columns.join(',').compare(ix.columns.join(','), Qt::CaseInsensitive) == 0)
            return;
    t.indexes.push_back(ix);
}

const TableDef* SchemaCatalog::find(const QString& table) const
{
    // The result points into tables_, so it should not be held across a later add.
    auto it = tables_.constFind(table.toLower());
    return it == tables_.constEnd() ? nullptr : &it.value();
}

const TableDef& SchemaCatalog::table(const QString& table) const
{
    if (const TableDef* t = find(table))
        return *t;
    throw DbError(QStringLiteral("Table definition missing: %1").arg(table));
}

QStringList SchemaCatalog::tableNames() const
{
    QStringList out;
    for (const TableDef& t : tables_)
        out << t.name;
    // The hash yields its tables in no fixed order; this sort is case-sensitive, on the names as
    // the definitions spell them.
    std::sort(out.begin(), out.end());
    return out;
}

QStringList SchemaCatalog::unattachedIndexes() const
{
    QStringList out;
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
        for (const IndexDef& ix : it.value())
            out << QStringLiteral("%1 (%2) at %3").arg(it.key(), ix.columns.join(QStringLiteral(", ")), ix.source);
    return out;
}

int SchemaCatalog::widestColumn(const QStringList& columns) const
{
    int widest = 0;
    for (const QString& c : columns) {
        // "t.c" splits into table "t" and column "c"; an unknown table already throws inside
        // table().
        const ColumnDef* col = table(c.section(QLatin1Char('.'), 0, 0)).column(c.section(QLatin1Char('.'), 1));
        if (!col)
            throw DbError(QStringLiteral("no column %1 in the table definitions").arg(c));
        widest = std::max(widest, declaredWidth(col->type));
    }
    return widest;
}

} // namespace kav
