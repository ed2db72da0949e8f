/*
 * Answers what an expression in a printed band asks for: variables, fields of the current row,
 * aggregates over a chosen set of rows, and amounts in capitals. The context only points at the
 * variables, data sets and page rows, so these must outlive it, and the current rows and the scope
 * have to be set before an expression is evaluated. A field that cannot be found gives an empty
 * value and an aggregate of one gives 0, not an error.
 */
#include "report/report_context.h"

#include "core/capitals.h"
#include "core/text_helpers.h"

namespace kav {

const Rows* PrintContext::dataSet(const QString& name) const
{
    if (!dataSets)
        return nullptr;
    // The key is lowered because the map holds lower-case names. The pointer returned leads into
    // the map, so it lasts only until the map changes.
    const auto it = dataSets->constFind(name.toLower());
    return it == dataSets->constEnd() ? nullptr : &it.value();
}

bool PrintContext::variable(const QString& name, QString* value) const
{
    if (!variables)
        return false;
    // The first match in list order wins, whatever its case; *value is left alone when none
    // matches.
    for (const auto& [n, v] : *variables) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

ReportValue PrintContext::field(const QString& dsName, const QString& fieldName) const
{
    const Rows* ds = dataSet(dsName);
    if (!ds)
        return {};
    const int col = ds->columnIndex(fieldName);
    // A data set without a current row is read at its row 0.
    const int row = rows.value(dsName.toLower(), 0);
    if (col < 0 || row < 0 || row >= ds->size())
        return {};
    const QVariant raw = ds->raw(row, col);
    // A yes/no column prints as its list shows it, the mark or nothing: its
    // stored "True"/"False" printed as it stands.
    if (size_t(col) < ds->bitColumn_.size() && ds->bitColumn_[size_t(col)])
        return ReportValue::ofText(yesNoText(ds->text(row, col)));
    ReportValue v = ReportValue::ofText(ds->text(row, col));
    const int type = raw.typeId();
    // These column types keep their number beside the text, so arithmetic need not parse it back;
    // other values are text only.
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        v.number = raw.toDouble();
    return v;
}

ReportValue PrintContext::aggregate(Aggregate kind, const QString& dsName, const QString& fieldName) const
{
    const Rows* ds = dataSet(dsName);
    if (!ds)
        return ReportValue::ofNumber(0);
    const QString key = dsName.toLower();
    std::vector<int> picked;
    // PageRows gives 0 for a data set with no rows listed on the page. A RowRange includes both
    // ends, so 2 to 4 is three rows, and its data set must be named in lower case to match; an
    // aggregate of another data set takes all its rows.
    if (scope.kind == AggregateScope::PageRows) {
        if (pageRows)
            picked = pageRows->value(key);
    } else if (scope.kind == AggregateScope::RowRange && scope.dataSet == key) {
        for (int r = scope.from; r <= scope.to; ++r)
            picked.push_back(r);
    } else {
        for (int r = 0; r < ds->size(); ++r)
            picked.push_back(r);
    }
    const int col = fieldName.isEmpty() ? -1 : ds->columnIndex(fieldName);
    if (!fieldName.isEmpty() && col < 0)
        return ReportValue::ofNumber(0);
    // Only Count may come without a field, since the loop further down reads column col.
    if (kind == Aggregate::Count) {
        if (col < 0)
            return ReportValue::ofNumber(double(picked.size()));
        int n = 0;
        for (int r : picked)
            n += ds->text(r, col).isEmpty() ? 0 : 1;
        return ReportValue::ofNumber(n);
    }
    // Blank rows (page padding) have empty values and take no part.
    double sum = 0, lo = 0, hi = 0;
    int n = 0;
    for (int r : picked) {
        const QVariant raw = ds->raw(r, col);
        if (raw.isNull())
            continue;
        const double v = ds->number(r, fieldName);
        sum += v;
        // The first value seeds both bounds: starting from 0, the minimum of 5 and 8 would come
        // out as 0.
        lo = n ? std::min(lo, v) : v;
        hi = n ? std::max(hi, v) : v;
        ++n;
    }
    switch (kind) {
    case Aggregate::Sum:
        return ReportValue::ofNumber(sum);
    case Aggregate::Min:
        return ReportValue::ofNumber(lo);
    case Aggregate::Max:
        return ReportValue::ofNumber(hi);
    case Aggregate::Avg:
        return ReportValue::ofNumber(n ? sum / n : 0.0);
    case Aggregate::Count:
        break;
    }
    return ReportValue::ofNumber(0);
}

QString PrintContext::capitals(const QString& amount) const
{
    // Both a null pointer and an empty function fall back to getJeDx.
    if (capitalsFn && *capitalsFn)
        return (*capitalsFn)(amount);
    return getJeDx(amount);
}

} // namespace kav
