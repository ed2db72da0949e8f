// What the revaluing replay writes back of a kind's documents: the rows it
// rewrites are the ledger's, so the statements live beside the replay.
#include "posting/kinds/ledger_row_kind.h"

#include "core/db/db.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/ledger_number.h"

#include <cmath>

namespace kav {

std::function<void(Db&, const PostingSettings&, const RevaluedLine&)> LedgerRowKind::lineCostAt(
    const QString& lineTable, const QString& priceCol, const QString& amountCol, const QString& goodsCol)
{
    const QString sql = QStringLiteral("update %1 set %2=?,%3=? where %4=? and gl_djh=?")
                            .arg(lineTable, priceCol, amountCol, goodsCol);
    return [sql](Db& db, const PostingSettings&, const RevaluedLine& l) {
        db.exec(sql, { l.average, l.cost, l.goods, l.djh });
    };
}

// Per line unit and per line: writing the base-unit average and the row's
// cost into every line of the goods as they stand would put a price per piece
// on a line in boxes, give two lines of one goods the cost of one row each,
// and store a return's cost negative on lines that hold it positive.
std::function<void(Db&, const PostingSettings&, const RevaluedLine&)> LedgerRowKind::salesLineCost(
    const QString& lineTable, const QString& prefix, const QString& baseCostCol)
{
    const QString sql
        = QStringLiteral("update %1 set %2cbj=roundcomputed(?*coalesce(nullif(g_zhxs,0),1),?)%3,"
                         "%2zcb=roundcomputed(?*coalesce(%2zsl,?),?) where g_sn=? and gl_djh=?")
              .arg(lineTable, prefix, baseCostCol.isEmpty() ? QString() : QStringLiteral(",%1=?").arg(baseCostCol));
    const bool baseCost = !baseCostCol.isEmpty();
    return [sql, baseCost](Db& db, const PostingSettings& ps, const RevaluedLine& l) {
        Params params { l.average, ps.amountDecimals };
        if (baseCost)
            params.push_back(l.average);
        params.insert(params.end(), { l.average, generalNumber(std::fabs(l.qty)), ps.totalDecimals, l.goods, l.djh });
        db.exec(sql, params);
    };
}

std::function<void(Db&, const QString&)> LedgerRowKind::headerSum(
    const QString& lineTable, const QString& sumExpr, const QString& headerTable, const QString& headerCol)
{
    const QString sum = QStringLiteral("select sum(%1) as total from %2 where gl_djh=?").arg(sumExpr, lineTable);
    const QString update = QStringLiteral("update %1 set %2=? where gl_djh=?").arg(headerTable, headerCol);
    return [sum, update](Db& db, const QString& djh) {
        const Rows rows = db.rows(sum, { djh });
        const double total = rows.empty() ? 0.0 : rows.number(0, QStringLiteral("total"));
        db.exec(update, { generalNumber(total), djh });
    };
}

} // namespace kav
