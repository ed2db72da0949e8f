#pragma once

#include "core/db/db.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

// One condition of a list filter on a result column.
struct FilterItem {
    enum class Op {
        Contains, // the text occurs anywhere (wildcards in it count as plain characters)
        StartsWith, // the text is a prefix (category codes and their sub-categories)
        Equals,
        Like, // a LIKE pattern given as is ("%" and "_" are wildcards)
    };
    QString field;
    Op op = Op::Contains;
    QString value;
};

// Conditions joined by AND, or by OR when `any` is set (a search over several
// columns). An empty group filters nothing.
struct FilterGroup {
    bool any = false;
    std::vector<FilterItem> items;

    bool empty() const { return items.empty(); }
    // The search of the list forms: the key contained in any of the fields.
    static FilterGroup search(const QStringList& fields, const QString& key);
};

// A list over a statement, filtered, sorted, counted, summed and read in pages
// by the database: the base statement is wrapped, never cut or re-parsed, so
// its own ORDER BY only decides the order while no column sort is chosen.
// Values from the operator are bound parameters; column names are quoted.
class GridQuery {
public:
    explicit GridQuery(Db& db)
        : db_(db)
    { }

    void setSql(const QString& sql, const Params& params = {});
    const QString& sql() const { return sql_; }
    const Params& sqlParams() const { return params_; }

    // The form's own filter (search box, category), and the filter row: one
    // "contains" per column, all of which must hold. Both apply together.
    void setFilter(const FilterGroup& filter) { filter_ = filter; }
    const FilterGroup& filter() const { return filter_; }
    void setColumnFilter(const QString& field, const QString& text);
    QString columnFilter(const QString& field) const { return columnFilters_.value(field); }
    void clearColumnFilters() { columnFilters_.clear(); }

    void setSort(const QString& field, bool descending = false);
    void clearSort() { sortField_.clear(); }
    const QString& sortField() const { return sortField_; }
    bool sortDescending() const { return sortDesc_; }

    // The filtered, sorted statement and its parameters (for printing or export).
    QString statement() const;
    Params statementParams() const;

    struct Totals {
        qint64 count = 0;
        QHash<QString, double> sums;
    };
    // Row count and column sums over the filtered rows, in one pass.
    Totals totals(const QStringList& sumFields) const;
    Rows page(qint64 offset, int limit) const;
    // Of the filtered rows, how many come before every row whose sort field
    // holds `v` in the chosen sort (the rows that compare below it ascending,
    // above it descending; an empty value counts none): where a row of that
    // value can be looked for first.
    qint64 rowsBefore(const QVariant& v) const;
    Rows all() const;
    // The result columns of the base statement.
    QStringList columns() const;

    // [name], refusing names that cannot be quoted.
    static QString quoted(const QString& field);

private:
    QString where(Params& params) const;

    Db& db_;
    QString sql_;
    Params params_;
    FilterGroup filter_;
    QHash<QString, QString> columnFilters_;
    QString sortField_;
    bool sortDesc_ = false;
};

} // namespace kav
