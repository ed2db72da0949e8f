#include "stock/reminders.h"

#include "core/session.h"
#include "stock/stock_scope.h"

namespace kav {

Reminders::Reminders(Session& session, bool atLogin)
    : session_(session)
    , atLogin_(atLogin)
{ }

ComboList Reminders::warehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::UnlessBound);
}

SqlQuery Reminders::customers() const
{
    // The start-up reminder picks from the operator's customers; the stock
    // alarm window from every enabled customer with its type.
    if (atLogin_)
        return khListQuery(session_, QStringLiteral("asc"));
    return { QStringLiteral("select a.*,b.kt_name as ktname from qmv_khxx a,qmv_khtype b where a.kt_sn=b.kt_sn and "
                            "a.kh_forbid=0 order by a.id"),
        {} };
}

SqlQuery Reminders::stockAlarm(const QString& warehouse, const QString& key) const
{
    SqlQuery q;
    if (warehouse.isEmpty() || warehouse == kExtraItemCode) {
        q.sql = QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_zdkc,g_kc as kc from qmv_goods "
                               "where g_kc<g_zdkc and g_sn<>'00000000' and g_jy=0 ");
        q.sql += likeAny({ QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm") }, key, q.params);
        q.sql += QStringLiteral(" order by g_kc");
        return q;
    }
    q.sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,b.kc_sl as kc "
                           "from qmv_goods a,qmv_kcsp b where a.g_sn=b.g_sn and b.kc_sl<a.g_zdkc and "
                           "a.g_sn<>'00000000' and a.g_jy=0 and b.ck_sn=? ");
    q.params = { warehouse };
    q.sql += likeAny({ QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm") }, key, q.params);
    q.sql += QStringLiteral(" order by b.kc_sl");
    return q;
}

SqlQuery Reminders::receivables(const std::optional<QString>& customer) const
{
    SqlQuery q;
    q.sql = atLogin_ ? QStringLiteral("select a.*,b.kh_name,b.kh_tele,b.kh_address,c.u_name from qmv_ysyfk a,"
                                      "qmv_khxx b,qmv_user c where a.k_ghskh=b.kh_sn and a.u_sn=c.u_sn and ")
                     : QStringLiteral("select a.*,b.kh_name,b.kh_tele,b.kh_address from qmv_ysyfk a,qmv_khxx b "
                                      "where a.k_ghskh=b.kh_sn and ");
    // Each customer's last row: its latest date, then the highest id.
    q.sql += QStringLiteral(
        "a.k_type='kh' and b.kh_forbid=0 and a.k_ljje<>0 and a.id in (select max(y.id) from qmv_ysyfk y,"
        "(select k_ghskh,max(k_rq) as rq from qmv_ysyfk where k_type='kh' group by k_ghskh) z "
        "where y.k_type='kh' and y.k_ghskh=z.k_ghskh and y.k_rq=z.rq group by y.k_ghskh) ");
    // Only the start-up reminder keeps to the operator's customers: those of
    // his warehouses, and those of every warehouse ('-1') once he has a
    // warehouse at all. Each customer is listed once: joined to the
    // operator's warehouses, a customer of every warehouse would come once per
    // warehouse of the operator, his debt counted that many times.
    if (atLogin_ && session_.settings.cs_shtc() && !session_.isAdminRole()) {
        const QString mine = QLatin1Char('%') + session_.login.a_sn + QLatin1Char('%');
        q.sql += QStringLiteral(" and (b.ck_sn in (select ck_sn from qmv_ckxx where ck_asn like ?) or (b.ck_sn='-1' "
                                "and exists (select 1 from qmv_ckxx where ck_asn like ?))) ");
        q.params.push_back(mine);
        q.params.push_back(mine);
    }
    if (customer) {
        q.sql += QStringLiteral(" and a.k_ghskh=? ");
        q.params.push_back(*customer);
    }
    q.sql += QStringLiteral(" order by a.k_ghskh,a.k_rq,a.id");
    return q;
}

QString Reminders::stockCountText(int rows)
{
    return QStringLiteral("库存提醒：") + QString::number(rows) + QStringLiteral(" 条");
}

QString Reminders::receivableCountText(int rows)
{
    return QStringLiteral("欠款提醒：") + QString::number(rows) + QStringLiteral(" 条");
}

} // namespace kav
