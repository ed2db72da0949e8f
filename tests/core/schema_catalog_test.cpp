/*
 * Checks the reader of the tab-separated table definitions and what is made from them. The first
 * tests look at the compiled-in catalogs, the next feed small texts to a catalog of their own and
 * compare the parsed tables or the error message. The last two turn column types into SQLite
 * declarations and default values into bound values, where null and empty text must stay apart.
 */
#include "core/db/db.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"
#include "core/schema/table_builder.h"

#include <gtest/gtest.h>

using kav::ColumnDef;
using kav::ColumnKind;
using kav::DbError;
using kav::SchemaCatalog;

namespace {

// Gives the message of the DbError that the text raises, or an empty string when it is accepted,
// which then fails the caller's search for the expected words. The catalog is new on each call, so
// the same table name can be used in case after case.
QString errorOf(const QString& text)
{
    try {
        SchemaCatalog c;
        c.add(text, "t.tables");
    } catch (const DbError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(SchemaCatalog, ReadsEveryCompiledInDefinitionFile)
{
    const SchemaCatalog& c = SchemaCatalog::accountSet();
    for (const char* f : { "goods.tables", "partners.tables", "trade_docs.tables", "stock_docs.tables" })
        EXPECT_TRUE(c.sources().contains(f)) << f;
    // An index without its table is tolerated only while some table definitions are still missing.
    EXPECT_TRUE(c.unattachedIndexes().isEmpty() || !kav::missingTableDefinitions().isEmpty())
        << c.unattachedIndexes().join("\n").toStdString();
    const kav::TableDef* xtzt = SchemaCatalog::registry().find("qmv_xtzt");
    ASSERT_NE(xtzt, nullptr);
    EXPECT_EQ(xtzt->defaultRowCount(), 1);
}

TEST(SchemaCatalog, EveryDefinitionBelongsToTheAccountSet)
{
    const QStringList all = kav::accountSetTables();
    EXPECT_EQ(all.size(), 177);
    // The set drops duplicates, so a name listed twice would pass the count above but fail here.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 177);
    for (const QString& t : SchemaCatalog::accountSet().tableNames())
        EXPECT_TRUE(all.contains(t)) << t.toStdString() << " is defined but createAllTables does not make it";
    for (const QString& t : kav::basicDataTables())
        EXPECT_TRUE(all.contains(t)) << t.toStdString();
    EXPECT_EQ(kav::basicDataTables().size(), 26);
}

TEST(SchemaCatalog, ParsesValuesAsWritten)
{
    SchemaCatalog c;
    c.add("# comment\n\ntable qmv_t\r\ncol\tid\tCounter\ncol\ta\tvarchar (8)\tnot null\ncol\tn\tnumeric(28,8)\n"
          "col\tb\tbit\ncol\tgl_djh\tvarchar (16)\n"
          "rows\ta\tn\tb\nrow\tx \t1.5\t1\nrow\t\\N\t\t\nrow\ta\\tb\\nc\\\\d\\r\t-2\t0\n"
          "index\tqmv_t\tn, b\n",
        "t.tables");
    // Asked for in capitals, the table is found all the same.
    const kav::TableDef& t = c.table("QMV_T");
    ASSERT_EQ(t.columns.size(), 5u);
    EXPECT_TRUE(t.columns[1].notNull);
    EXPECT_EQ(t.columns[2].kind, ColumnKind::Real);
    ASSERT_EQ(t.blocks.size(), 1u);
    const auto& rows = t.blocks[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0][0], "x "); // a trailing blank stays
    EXPECT_FALSE(rows[1][0].has_value());
    EXPECT_EQ(*rows[1][1], "");
    EXPECT_EQ(*rows[2][0], "a\tb\nc\\d\r");
    ASSERT_EQ(t.indexes.size(), 2u); // gl_djh by itself, then the named one
    EXPECT_EQ(t.indexes[0].columns, QStringList { "gl_djh" });
    EXPECT_EQ(t.indexes[1].columns, (QStringList { "n", "b" }));
}

TEST(SchemaCatalog, IndexMayPrecedeItsTableInAnotherFile)
{
    SchemaCatalog c;
    // The index waits as unattached until its table is added, then moves to it, so the order in
    // which definition files are added does not matter.
    c.add("index\tqmv_t\ta\n", "ix.tables");
    EXPECT_EQ(c.unattachedIndexes().size(), 1);
    c.add("table qmv_t\ncol\tid\tCounter\ncol\ta\tint\n", "t.tables");
    EXPECT_TRUE(c.unattachedIndexes().isEmpty());
    EXPECT_EQ(c.table("qmv_t").indexes.size(), 1u);
}

TEST(SchemaCatalog, RefusesMalformedDefinitionsNamingTheLine)
{
    const QString head = "table qmv_t\ncol\tid\tCounter\ncol\ta\tvarchar (8)\ncol\tn\tint\n";
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        { "col\tid\tCounter\n", "t.tables:1: line outside a table" },
        { "table qmv_t\ncol\ta\tint\n", "t.tables:2: the first column, and only it, is id Counter" },
        { head + "col\tb\tmoney\n", "t.tables:5: unknown type \"money\"" },
        { head + "col\tA\tint\n", "t.tables:5: column A twice" },
        { head + "col\tb\tint\tprimary\n", "t.tables:5: unknown column flag" },
        { head + "row\t1\t2\n", "t.tables:5: row before its rows line" },
        { head + "rows\ta\tn\nrow\t1\n", "t.tables:6: row has 1 values for 2 columns" },
        { head + "rows\ta\tn\nrow\tx\ty\n", "\"y\" is no number for n" },
        { head + "rows\tzz\nrow\t1\n", "rows name unknown, repeated or id column \"zz\"" },
        { head + "rows\tid\nrow\t1\n", "rows name unknown, repeated or id column \"id\"" },
        { head + "rows\ta\nrow\tx\\q\n", "t.tables:6: unknown escape \\q" },
        { head + "index\tqmv_t\tzz\n", "index names unknown column zz of qmv_t" },
        { head + "indx\tqmv_t\ta\n", "t.tables:5: unknown line kind \"indx\"" },
        { head + head, "table qmv_t already defined at t.tables:1" },
        { "table qmv t\n", "bad table name" },
    };
    for (const auto& c : cases) {
        const QString err = errorOf(c.text);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.expected))) << err.toStdString() << " / " << c.expected;
    }
}

TEST(SchemaTypeMapping, DeclaresEachTypeForSqlite)
{
    // The type goes into the declaration as it is spelled, with or without the blank before the
    // bracket. Text kinds get COLLATE NOCASE, so they compare without regard to ASCII case. A bit
    // is NOT NULL DEFAULT 0 even though notNull is false.
    const struct {
        const char* type;
        bool notNull;
        const char* declaration;
    } cases[] = {
        { "Counter", false, "[c] INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT" },
        { "numeric(28,8)", false, "[c] REAL null" },
        { "bit", false, "[c] bit NOT NULL DEFAULT 0" },
        { "varchar (8)", false, "[c] varchar (8) COLLATE NOCASE null" },
        { "varchar (8)", true, "[c] varchar (8) COLLATE NOCASE not null" },
        { "varchar(32)", false, "[c] varchar(32) COLLATE NOCASE null" },
        { "nvarchar (200)", false, "[c] nvarchar (200) COLLATE NOCASE null" },
        { "text", false, "[c] text COLLATE NOCASE null" },
        { "int", false, "[c] int null" },
        { "integer", false, "[c] integer null" },
    };
    for (const auto& c : cases) {
        // The value() call throws for an unknown type, so each type listed here must be one
        // columnKindOf knows.
        ColumnDef col { "c", c.type, c.notNull, kav::columnKindOf(c.type).value() };
        EXPECT_EQ(kav::columnDeclaration(col), c.declaration) << c.type;
    }
    EXPECT_FALSE(kav::columnKindOf("money").has_value());
}

TEST(SchemaTypeMapping, BindsDefaultValuesByColumnKind)
{
    const kav::Placeholders values { { "TODAY", "2024-01-31" }, { "productBrand", "B" } };
    const ColumnDef text { "t", "nvarchar (64)", false, ColumnKind::Text };
    const ColumnDef real { "r", "numeric(28,8)", false, ColumnKind::Real };
    const ColumnDef bit { "b", "bit", false, ColumnKind::Bit };
    const ColumnDef integer { "i", "int", false, ColumnKind::Integer };
    // A name in braces that has no value, like {other}, stays in the text as written.
    EXPECT_EQ(
        kav::boundValue(text, QString("{productBrand} {TODAY} {other}"), values).toString(), "B 2024-01-31 {other}");
    EXPECT_TRUE(kav::boundValue(text, std::nullopt, values).isNull());
    // Empty text is bound as an empty string and is not null, whereas an empty value for a Real
    // column, further down, is bound as null because it holds no number.
    EXPECT_EQ(kav::boundValue(text, QString(""), values).toString(), "");
    EXPECT_FALSE(kav::boundValue(text, QString(""), values).isNull());
    EXPECT_EQ(kav::boundValue(real, QString("12.5"), values).toDouble(), 12.5);
    EXPECT_TRUE(kav::boundValue(real, QString(""), values).isNull());
    EXPECT_EQ(kav::boundValue(integer, QString("-1"), values).toLongLong(), -1);
    // A bit has no null: a missing value becomes 0, in keeping with its NOT NULL DEFAULT 0
    // declaration.
    EXPECT_EQ(kav::boundValue(bit, std::nullopt, values).toLongLong(), 0);
    EXPECT_EQ(kav::boundValue(bit, QString("1"), values).toLongLong(), 1);
}
