#pragma once

#include "core/schema/table_def.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace kav {

// Every table definition of one resource folder, by table name. The account
// set's catalog reads every *.tables file under :/schema/, so a new file joins
// without a change of code.
class SchemaCatalog {
public:
    // The account-set tables (:/schema/) and the registry (:/registry/), each read once.
    static const SchemaCatalog& accountSet();
    static const SchemaCatalog& registry();

    // Reads every *.tables file of a folder (a resource path or a real one).
    static SchemaCatalog fromFolder(const QString& folder);

    // Adds one definition text; throws DbError on a malformed definition or a
    // table defined twice.
    void add(const QString& text, const QString& source);

    // nullptr when no definition file holds the table.
    const TableDef* find(const QString& table) const;
    // Throws DbError naming the table when no definition holds it.
    const TableDef& table(const QString& table) const;
    QStringList tableNames() const; // sorted
    // The most characters any of the columns holds, each named "table.column"
    // (declaredWidth); 0 when none has a width. Throws DbError naming a
    // column no definition holds.
    int widestColumn(const QStringList& columns) const;
    const QStringList& sources() const { return sources_; }
    // Indexes named for tables that have no definition here.
    QStringList unattachedIndexes() const;

private:
    void attach(const QString& table, const IndexDef& ix);

    QHash<QString, TableDef> tables_; // key: lower-case name
    QHash<QString, std::vector<IndexDef>> pending_;
    QStringList sources_;
};

} // namespace kav
