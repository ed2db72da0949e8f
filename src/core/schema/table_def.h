#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kav {

// What a declared column type stores; decides the SQLite declaration and how
// a default value written as text is bound.
enum class ColumnKind { Counter, Real, Integer, Bit, Text };

struct ColumnDef {
    QString name;
    QString type; // exactly as declared: "varchar (32)", "numeric(28,8)", "bit", ...
    bool notNull = false;
    ColumnKind kind = ColumnKind::Text;
};

// A default value as written: nullopt for NULL, else the text (placeholders
// such as {TODAY} still unexpanded).
using DefaultValue = std::optional<QString>;

// One insert statement's column list and the rows inserted with it.
struct RowBlock {
    QStringList columns;
    std::vector<std::vector<DefaultValue>> rows;
};

struct IndexDef {
    QStringList columns;
    QString source; // "file:line" or "automatic", for error texts
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<RowBlock> blocks;
    std::vector<IndexDef> indexes; // attached by the catalog
    QString source; // "file:line" of the table line

    const ColumnDef* column(const QString& name) const;
    int defaultRowCount() const;
};

// Maps a declared type to its kind; nullopt for a type the schema does not use.
std::optional<ColumnKind> columnKindOf(const QString& type);

// The characters a declared text type holds ("nvarchar (64)": 64); 0 for a
// type without a width (text, numbers).
int declaredWidth(const QString& type);

// The parse result of one definition file.
struct TableFile {
    std::vector<TableDef> tables;
    // Indexes named by top-level "index TABLE COLUMNS" lines, by table name.
    std::vector<std::pair<QString, IndexDef>> indexes;
};

// Parses one definition text; throws DbError naming source and line on a
// malformed line, an unknown type, a row of the wrong width or a value that
// its column cannot hold.
TableFile parseTableFile(const QString& text, const QString& source);

} // namespace kav
