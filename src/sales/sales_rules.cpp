/*
 * Works out the prices, costs and totals of sales lines, checks a document header and gathers the
 * customer's data for printing. The functions keep no state: each takes what it needs from its
 * arguments, the session's settings and the database. The price functions share one convention: an
 * empty unit means the goods' base unit, priced from the goods row, while another unit has a row
 * of its own. Amounts due pass through the same rounding setting as other totals.
 */
#include "sales/sales_rules.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/running_balances.h"
#include "posting/print/print_binding.h"

namespace kav::sales {

namespace {

QString baseUnit(Db& db, const QString& goods)
{
    return db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
}

} // namespace

double partyPrice(Session& s, const QString& customer, const QString& goods, const QString& unit)
{
    if (unit.isEmpty() || unit == baseUnit(s.db(), goods))
        return getKhXsj(s, customer, goods).toDouble();
    return getKhDwXsj(s, customer, goods, unit).toDouble();
}

double presetPrice(Session& s, const QString& customer, const QString& goods, const QString& unit)
{
    Db& db = s.db();
    const QString prices = QStringLiteral("g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5");
    const Rows r = (unit.isEmpty() || unit == baseUnit(db, goods))
        ? db.rows(QStringLiteral("select %1 from qmv_goods where g_sn=? limit 1").arg(prices), { goods })
        : db.rows(
            QStringLiteral("select %1 from qmv_goodsdw where g_sn=? and dw_name=? order by id limit 1").arg(prices),
            { goods, unit });
    // Unknown goods, or a unit the goods do not have, give 0; there is no fallback to the base
    // unit's price here.
    if (r.empty())
        return 0;
    double price = r.number(0, "g_sj");
    // The fourth character of a grade code names its price column.
    const QString grade = getKhType(s, customer);
    // Grade "1003" gives level 3 and so g_sj3. A code shorter than four characters, or one with no
    // digit there, converts to 0 and keeps g_sj, as do levels above 5.
    const int level = grade == QLatin1String("1000") ? 0 : grade.mid(3, 1).toInt();
    if (level >= 1 && level <= 5) {
        const double graded = r.number(0, QStringLiteral("g_sj%1").arg(level));
        // A graded price of 0 counts as not set, so the line keeps g_sj instead of being offered
        // at nothing.
        if (graded != 0)
            price = graded;
    }
    return price;
}

double retailPrice(Session& s, const QString& goods, const QString& unit)
{
    Db& db = s.db();
    if (!unit.isEmpty() && unit != baseUnit(db, goods)) {
        const Rows u = db.rows(
            QStringLiteral("select g_lsj from qmv_goodsdw where g_sn=? and dw_name=? limit 1"), { goods, unit });
        // A unit row's price is returned even when it is 0; only a missing row falls through to
        // the goods' own price.
        if (!u.empty())
            return u.number(0, "g_lsj");
    }
    return db.value(QStringLiteral("select g_lsj from qmv_goods where g_sn=?"), { goods }).toDouble();
}

double editorRetailPrice(
    Session& s, const LineEditorTarget& t, const QString& lineTable, const QString& retailCol, const QString& unit)
{
    // A line that already exists shows the retail price stored with it, so a later change to the
    // goods does not alter it. Other modes look the price up afresh.
    switch (t.mode) {
    case LineEditMode::Draft:
    case LineEditMode::PendingModi:
        return s.db()
            .value(QStringLiteral("select %1 from %2 where id=?").arg(retailCol, lineTable), { t.rowId })
            .toDouble();
    case LineEditMode::StageModi:
        return s.db()
            .value(
                QStringLiteral("select ts_lsj from qmv_tempspxf2 where id=? and a_name=?"), { t.rowId, s.login.a_name })
            .toDouble();
    default:
        return retailPrice(s, t.goods, unit);
    }
}

double lineUnitCost(Session& s, const LinePlace& place)
{
    // A unit without a factor (0, left by an import or an older data set)
    // is costed as one piece: a factor 0 would give the line a cost of 0,
    // and the goods would be booked out or back at no cost.
    const double factor = place.factor > 0 ? place.factor : 1.0;
    // A base cost handed in wins over the lookup, even when it is 0. With a base cost of 2.5 and a
    // factor of 12 the line's unit costs 30.
    const double base = place.baseCost ? *place.baseCost : getCbjAt(s, place.goods, place.warehouse, place.date);
    return numeric8(base * factor);
}

// Returns the message of the first check that fails; an empty string means the header passed.
QString headerCheck(Session&, const DocHeaderInput& in)
{
    if (in.partyName.trimmed().isEmpty())
        return kNoCustomer;
    if (in.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (in.warehouse.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

double dueAmount(Session& s, const QString& lineTable, const QString& totalCol, const QString& djh)
{
    // Lines whose goods code is kYhspSn stay out of the sum. A document without other lines sums
    // to null, which reads as 0.
    const double p
        = s.db()
              .value(QStringLiteral("select sum(%1) from %2 where gl_djh=? and g_sn<>?").arg(totalCol, lineTable),
                  { djh, kYhspSn })
              .toDouble();
    return roundedTotal(s, p);
}

bool paidFollowsDue(const Session& s)
{
    return s.settings.text(QStringLiteral("cs_xsje")) == QLatin1String("0");
}

bool scannedUnit(Session& s, const QString& goods, const QString& code, BarcodeHit& hit)
{
    Db& db = s.db();
    // The base unit is set first, so hit.unit is filled even when the function returns false;
    // hit.factor is then left as the caller had it.
    hit.unit = baseUnit(db, goods);
    // A code listed in qmv_goodstm for these goods stands for the base unit, even if a unit row
    // carries the same code.
    if (!s.settings.cs_fzdw()
        || !db.value(QStringLiteral("select id from qmv_goodstm where g_sn=? and g_sptm=? limit 1"), { goods, code })
                .isEmpty())
        return false;
    const Rows u = db.rows(
        QStringLiteral("select dw_name,g_zhxs from qmv_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
        { goods, code });
    if (u.empty())
        return false;
    hit.unit = u.text(0, "dw_name");
    hit.factor = u.number(0, "g_zhxs");
    return true;
}

ReportVariables customerDraftVariables(Session& s, const DocHeaderInput& in, bool withNote)
{
    ReportVariables v = companyVariables(s.settings.company);
    const Rows k = s.db().rows(
        QStringLiteral("select kh_lxr,kh_tele,kh_address,kh_note from qmv_khxx where kh_sn=?"), { in.party });
    auto kt = [&](const char* c) { return k.empty() ? QString() : k.text(0, QString::fromUtf8(c)); };
    // The name comes from the header and the contact data from the customer's row, so a customer
    // without a row still prints by name, with the rest blank.
    v.set(QStringLiteral("khName"), in.partyName.trimmed());
    v.set(QStringLiteral("khLxr"), kt("kh_lxr"));
    v.set(QStringLiteral("khTele"), kt("kh_tele"));
    v.set(QStringLiteral("khAddress"), kt("kh_address"));
    if (withNote)
        v.set(QStringLiteral("khNote"), kt("kh_note"));
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("khqk"), getYsyfkLjje(s, in.party, kCustomerAccount));
    return v;
}

std::array<double, 6> priceLevels(Session& s, const QString& goods)
{
    std::array<double, 6> out {};
    const Rows r = s.db().rows(
        QStringLiteral("select g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5 from qmv_goods where g_sn=?"), { goods });
    // The index is the price level, 0 for g_sj up to 5 for g_sj5, so the select's column order
    // matters. Unknown goods leave six zeros.
    for (int i = 0; !r.empty() && i < 6; ++i)
        out[size_t(i)] = r.text(0, i).toDouble();
    return out;
}

double roundedTotal(const Session& s, double v)
{
    // With the setting on and two decimals, 12.346 becomes 12.35; with it off the value passes
    // unrounded.
    return s.settings.cs_zjews() ? roundTo(v, s.settings.totalDecimals()) : v;
}

} // namespace kav::sales
