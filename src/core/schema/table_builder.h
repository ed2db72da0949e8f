#pragma once

#include "core/schema/table_def.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace kav {

class Db;

// Values filled into default rows when they are written: {TODAY} (yyyy-MM-dd)
// and the product identity texts ({productCompany}, {productPhone}, ...).
using Placeholders = QHash<QString, QString>;
Placeholders currentPlaceholders();
QString expandPlaceholders(const QString& text, const Placeholders& values);

// The SQLite declaration of one column: numbers as REAL so that they divide
// as decimals, yes/no columns never NULL, texts compared without case as the
// former engine did, the key numbered by the engine.
QString columnDeclaration(const ColumnDef& c);
QString createTableStatement(const TableDef& t);

// The value bound for one default value of a column.
QVariant boundValue(const ColumnDef& c, const DefaultValue& v, const Placeholders& values);

// The name of a lookup index: "ix_", the table and the columns, by "_".
QString indexName(const TableDef& t, const IndexDef& ix);
// The statement that adds the index unless a file already has it.
QString createIndexStatement(const TableDef& t, const IndexDef& ix);

// Drops the table when it exists, creates it, inserts its default rows in
// their order and adds its lookup indexes. Runs inside the caller's
// transaction; makes none of its own.
void buildTable(Db& db, const TableDef& t, const Placeholders& values);

} // namespace kav
