/*
 * Answers what a goods item costs in a warehouse by trying an ordered list of queries and taking
 * the first that yields a value. The public functions differ only in the list they build, from the
 * most specific source to the most general; the shared helper runs it and rounds the result.
 * Nothing is written, so a result reflects the ledger and stock rows as they stand at the call.
 */
#include "posting/ledger/cost_price.h"

#include "core/db/db.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/kinds/posting_settings.h"

#include <initializer_list>

namespace kav {

namespace {

// A query not yet run: those after the first hit never reach the database. The params bind by
// position to the question marks.
struct Lookup {
    QString sql;
    Params params;
};

// The first non-empty value of the lookups, as a number rounded to the amount
// decimals; 0 when every lookup is empty.
double firstCost(Session& session, const QString& goods, std::initializer_list<Lookup> lookups)
{
    Db& db = session.db();
    const int decimals = PostingSettings::from(session).amountDecimals;
    const Rows g
        = db.rows(QStringLiteral("select g_gdcbj,g_jj from qmv_goods where g_sn=? order by id limit 1"), { goods });
    // A fixed cost ends the search here, so neither the ledger nor the stock row can override it.
    if (!g.empty() && isTrueValue(g.text(0, QStringLiteral("g_gdcbj"))))
        return roundTo(g.text(0, QStringLiteral("g_jj")).toDouble(), decimals);
    for (const Lookup& l : lookups) {
        const QString v = db.value(l.sql, l.params);
        // Only empty text moves on to the next source; a stored 0 is a value and is returned as
        // the cost.
        if (!v.isEmpty())
            return roundTo(v.toDouble(), decimals);
    }
    return roundTo(0.0, decimals);
}

Lookup stockRowCost(const QString& goods, const QString& warehouse)
{
    // The warehouse binds first, the reverse of the argument order.
    return { QStringLiteral("select kc_cbj from qmv_kcsp where ck_sn=? and g_sn=?"), { warehouse, goods } };
}

Lookup goodsAverage(const QString& goods)
{
    return { QStringLiteral("select g_pjjj from qmv_goods where g_sn=? order by id limit 1"), { goods } };
}

} // namespace

double getCbj(Session& session, const QString& goods, const QString& warehouse)
{
    return firstCost(session, goods, { stockRowCost(goods, warehouse), goodsAverage(goods) });
}

double getCbjAt(Session& session, const QString& goods, const QString& warehouse, const QString& date, const QTime& now)
{
    QString at = date;
    // Ten characters are a bare date: 2024-05-01 becomes 2024-05-01 14:30:00, so that movements
    // earlier that day count.
    if (at.size() <= 10)
        at += QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm:ss"));
    // With this setting the date has no effect on the result.
    if (PostingSettings::from(session).costFromStockRow)
        return firstCost(session, goods, { stockRowCost(goods, warehouse), goodsAverage(goods) });
    return firstCost(session, goods,
        { { QStringLiteral("select gl_pjjj from qmv_goodslist where ck_sn=? and g_sn=? and gl_kdrq<=? "
                           "order by gl_kdrq desc,id desc limit 1"),
              { warehouse, goods, at } },
            stockRowCost(goods, warehouse), goodsAverage(goods) });
}

double getCbjBeforeId(
    Session& session, const QString& goods, const QString& warehouse, const QString& date, qint64 ledgerId)
{
    const QString head = QStringLiteral("select gl_pjjj from qmv_goodslist where ");
    const QString tail = QStringLiteral(" order by gl_kdrq desc,id desc limit 1");
    // Order matters: rows of the same gl_kdrq with a smaller id come first, then earlier ones.
    // Rows flagged 'qc' count only when neither finds a value, and the last ledger query drops the
    // id limit.
    return firstCost(session, goods,
        { { head + QStringLiteral("gl_flag<>'qc' and ck_sn=? and g_sn=? and gl_kdrq=? and id<?") + tail,
              { warehouse, goods, date, ledgerId } },
            { head + QStringLiteral("gl_flag<>'qc' and ck_sn=? and g_sn=? and gl_kdrq<?") + tail,
                { warehouse, goods, date } },
            { head + QStringLiteral("ck_sn=? and g_sn=? and gl_kdrq<?") + tail, { warehouse, goods, date } },
            { head + QStringLiteral("ck_sn=? and g_sn=? and gl_kdrq<=?") + tail, { warehouse, goods, date } },
            stockRowCost(goods, warehouse), goodsAverage(goods) });
}

} // namespace kav
