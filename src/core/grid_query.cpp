/*
 * Wraps a base statement as a subquery and has the database filter, sort, sum and page its rows.
 * The setters only store state; each reading call builds its SQL afresh from it, so a changed
 * filter or sort takes effect at the next call. Text and bound values are built side by side, and
 * placeholders are matched by position: the base statement's values come first, then those of
 * where(), then the call's own.
 */
#include "core/grid_query.h"

#include "core/like_pattern.h"

namespace kav {

namespace {

// Appends exactly one value to `params` for the one placeholder in the text it returns; the two
// must stay in step.
QString condition(const FilterItem& item, Params& params)
{
    const QString f = GridQuery::quoted(item.field);
    switch (item.op) {
    case FilterItem::Op::Contains:
        params.emplace_back(likeContaining(item.value));
        return f + QLatin1String(" like ? escape '\\'");
    case FilterItem::Op::StartsWith:
        params.emplace_back(likeLiteral(item.value) + QLatin1Char('%'));
        return f + QLatin1String(" like ? escape '\\'");
    case FilterItem::Op::Equals:
        params.emplace_back(item.value);
        return f + QLatin1String(" = ?");
    case FilterItem::Op::Like:
        params.emplace_back(item.value);
        return f + QLatin1String(" like ?");
    }
    return QString();
}

} // namespace

FilterGroup FilterGroup::search(const QStringList& fields, const QString& key)
{
    FilterGroup g;
    g.any = true;
    // An empty key leaves the group without items, so the search filters nothing.
    if (key.isEmpty())
        return g;
    for (const QString& f : fields)
        g.items.push_back({ f, FilterItem::Op::Contains, key });
    return g;
}

QString GridQuery::quoted(const QString& field)
{
    // A closing bracket would end the quoted name early and let the rest be read as SQL.
    if (field.isEmpty() || field.contains(QLatin1Char(']')))
        throw DbError(QStringLiteral("invalid column name: %1").arg(field));
    return QLatin1Char('[') + field + QLatin1Char(']');
}

void GridQuery::setSql(const QString& sql, const Params& params)
{
    QString s = sql.trimmed();
    // A semicolon left at the end would cut the statement off inside the parentheses put around
    // it.
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    sql_ = s;
    params_ = params;
}

void GridQuery::setColumnFilter(const QString& field, const QString& text)
{
    if (text.isEmpty())
        columnFilters_.remove(field);
    else
        columnFilters_.insert(field, text);
}

void GridQuery::setSort(const QString& field, bool descending)
{
    // Called only for its exception: a bad name is refused before the stored sort changes.
    quoted(field);
    sortField_ = field;
    sortDesc_ = descending;
}

QString GridQuery::where(Params& params) const
{
    QStringList parts;
    if (!filter_.empty()) {
        QStringList items;
        for (const FilterItem& item : filter_.items)
            items << condition(item, params);
        // The parentheses keep an "or" search whole, since "and" binds tighter: ([a] .. or [b] ..)
        // and [c] ..
        parts << QLatin1Char('(') + items.join(filter_.any ? QLatin1String(" or ") : QLatin1String(" and "))
                + QLatin1Char(')');
    }
    QStringList fields = columnFilters_.keys();
    fields.sort(); // a stable statement text, so the prepared statement is reused
    for (const QString& f : fields)
        parts << condition({ f, FilterItem::Op::Contains, columnFilters_.value(f) }, params);
    return parts.isEmpty() ? QString() : QLatin1String(" where ") + parts.join(QLatin1String(" and "));
}

QString GridQuery::statement() const
{
    Params p;
    QString s = QLatin1String("select * from (") + sql_ + QLatin1String(") where_q") + where(p);
    if (!sortField_.isEmpty())
        s += QLatin1String(" order by ") + quoted(sortField_) + (sortDesc_ ? QLatin1String(" desc") : QString());
    return s;
}

Params GridQuery::statementParams() const
{
    // Runs where() again for its values alone; its sorted fields give the same order as in
    // statement().
    Params p = params_;
    where(p);
    return p;
}

GridQuery::Totals GridQuery::totals(const QStringList& sumFields) const
{
    Params p = params_;
    QString s = QLatin1String("select count(*)");
    // SQLite's total() gives 0.0 over no rows, where sum() would give null.
    for (const QString& f : sumFields)
        s += QLatin1String(", total(") + quoted(f) + QLatin1Char(')');
    s += QLatin1String(" from (") + sql_ + QLatin1String(") where_q") + where(p);
    const Rows r = db_.rows(s, p);
    Totals t;
    if (r.empty())
        return t;
    t.count = r.raw(0, 0).toLongLong();
    for (int i = 0; i < sumFields.size(); ++i)
        t.sums.insert(sumFields[i], r.raw(0, i + 1).toDouble());
    return t;
}

Rows GridQuery::page(qint64 offset, int limit) const
{
    Params p = statementParams();
    p.emplace_back(limit);
    p.emplace_back(offset);
    return db_.rows(statement() + QLatin1String(" limit ? offset ?"), p);
}

qint64 GridQuery::rowsBefore(const QVariant& v) const
{
    if (sortField_.isEmpty() || !v.isValid() || v.isNull())
        return 0;
    Params p = params_;
    const QString w = where(p);
    // Pushed last because its placeholder ends the text. With sort values 3, 5, 5, 8 and `v` 5,
    // the count is 1 in either direction.
    p.push_back(v);
    const QString s = QLatin1String("select count(*) from (") + sql_ + QLatin1String(") where_q") + w
        + (w.isEmpty() ? QLatin1String(" where ") : QLatin1String(" and ")) + quoted(sortField_)
        + (sortDesc_ ? QLatin1String(" > ?") : QLatin1String(" < ?"));
    const Rows r = db_.rows(s, p);
    return r.empty() ? 0 : r.raw(0, 0).toLongLong();
}

Rows GridQuery::all() const
{
    return db_.rows(statement(), statementParams());
}

QStringList GridQuery::columns() const
{
    // The condition is false for every row, so only the column names come back; filters are left
    // out, hence `params_` alone.
    return db_.rows(QLatin1String("select * from (") + sql_ + QLatin1String(") where_q where 1>2"), params_).columns();
}

} // namespace kav
