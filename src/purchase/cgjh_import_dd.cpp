#include "purchase/cgjh_import_dd.h"

#include "core/db/db.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/doc_service.h"
#include "purchase/cgd.h"
#include "purchase/cgd_modi.h"
#include "purchase/cgjh.h"

#include <algorithm>

namespace kav {

namespace {

QString like(const QString& t)
{
    return QLatin1Char('%') + t + QLatin1Char('%');
}

const QString kOrderJoins = QStringLiteral(" join qmv_ghsxx b on a.ghs_sn=b.ghs_sn join qmv_ckxx c on "
                                           "a.ck_sn=c.ck_sn join qmv_user d on a.u_sn=d.u_sn");

// Approved orders of the period and warehouse (alias a).
QString orderConditions(const CgjhImportDD::Filter& f, Params& p)
{
    QString sql = QStringLiteral(" where a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?");
    p.insert(p.end(), { f.from, f.to + QStringLiteral(" 23:59:00") });
    if (!f.warehouse.isEmpty() && f.warehouse != kExtraItemCode) {
        sql += QStringLiteral(" and a.ck_sn=?");
        p.push_back(f.warehouse);
    }
    return sql;
}

// What unapproved receipts (drafts and pending ones) hold of order line `e`.
const QString kOnReceipts = QStringLiteral(
    "ifnull((select sum(r.jh_sl) from qmv_jhsp r where r.id3=e.id2 and r.g_sn=e.g_sn and r.gl_djh<>? and "
    "r.gl_djh not in (select gl_djh from qmv_jhd where j_status=1)),0)");

} // namespace

CgjhImportDD::CgjhImportDD(Session& session)
    : s_(session)
{ }

ComboList CgjhImportDD::warehouses() const
{
    return orderWarehouses(s_, true);
}

SqlQuery CgjhImportDD::orderQuery(const Filter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.ghs_name,c.ck_name,d.u_name from qmv_cgd a") + kOrderJoins
        + orderConditions(f, q.params);
    if (!f.showDone)
        q.sql += QStringLiteral(" and a.j_qk=0 and exists (select 1 from qmv_cgsp e where e.gl_djh=a.gl_djh and "
                                "e.jh_sl>e.jh_rksl)");
    const QString key = toSafeText(f.key.trimmed());
    q.sql += QStringLiteral(" and (a.gl_djh like ? or b.ghs_name like ? or b.ghs_jm like ? or b.ghs_sn like ?)");
    for (int i = 0; i < 4; ++i)
        q.params.push_back(like(key));
    q.sql += QStringLiteral(" order by a.gl_djh desc,a.id desc");
    return q;
}

SqlQuery CgjhImportDD::lineQuery(const Filter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select e.*,e.jh_sl-e.jh_rksl as dsl,e.jh_dj*e.jh_dzl as dj,a.j_jhrq,b.ghs_name,"
                           "c.ck_name,d.u_name,g.g_name,g.gg_name,g.color_name from qmv_cgsp e join qmv_cgd a on "
                           "e.gl_djh=a.gl_djh")
        + kOrderJoins + QStringLiteral(" join qmv_goods g on e.g_sn=g.g_sn") + orderConditions(f, q.params);
    if (!f.showDone)
        q.sql += QStringLiteral(" and e.jh_sl>e.jh_rksl");
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? or b.ghs_name like ? or b.ghs_jm like ? or b.ghs_sn like ? "
                                "or e.g_sn like ? or g.g_name like ? or g.g_jm like ?)");
        for (int i = 0; i < 7; ++i)
            q.params.push_back(like(key));
    }
    q.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
    return q;
}

double CgjhImportDD::openQuantity(qint64 lineId, const QString& except) const
{
    return s_.db()
        .value(QStringLiteral("select e.jh_sl-e.jh_rksl-") + kOnReceipts
                + QStringLiteral(" from qmv_cgsp e where e.id=?"),
            { except, lineId })
        .toDouble();
}

CgjhImportDD::OrderHeader CgjhImportDD::orderHeader(const QString& orderNo) const
{
    OrderHeader h;
    const Rows r = cgd::orderHeaderRow(s_, orderNo, 1);
    if (r.empty())
        return h;
    h.orderNo = orderNo;
    h.note = r.text(0, "j_note");
    h.supplierCode = r.text(0, "ghs_sn");
    h.supplierName = r.text(0, "ghs_name");
    h.warehouseName = r.text(0, "ck_name");
    h.handlerName = r.text(0, "u_name");
    h.account = r.text(0, "j_kmmc");
    h.jsfs = int(r.integer(0, "j_jsfs"));
    return h;
}

void CgjhImportDD::copyLine(const QString& djh, qint64 lineId, double q, bool serials)
{
    const double moved = s_.settings.cs_sprk() ? 0.0 : q;
    const QString xlh = serials ? QStringLiteral("g_xlh,g_xlh2") : QStringLiteral("'',''");
    s_.db().exec(
        QStringLiteral("insert into qmv_jhsp (gl_djh,a_name,g_sn,dw_name,g_sptm,jh_dzl,jh_bz,jh_dj,jh_tax,"
                       "jh_taxdj,jh_sl,jh_je,jh_zje,jh_taxje,jh_zsl,jh_rksl,jh_qxsl,gl_djh2,id3,g_tmbz,g_xlh,"
                       "g_xlh2) select ?,?,g_sn,dw_name,g_sptm,jh_dzl,jh_bz,jh_dj,jh_tax,jh_taxdj,?,"
                       "numeric8(jh_dj*?*jh_dzl),numeric8(jh_taxdj*?*jh_dzl),numeric8((jh_taxdj-jh_dj)*?*jh_dzl),"
                       "case when jh_sl=0 then ? else numeric8(jh_zsl/jh_sl*?) end,?,0,gl_djh,id2,'',%1 "
                       "from qmv_cgsp where id=?")
            .arg(xlh),
        { djh, s_.login.a_name, q, q, q, q, q, q, moved, lineId });
}

bool CgjhImportDD::take(const QString& djh, qint64 lineId, bool original, bool serials, QStringList& held)
{
    // A void order gives nothing: voiding it was confirmed as the end of its imports.
    const Rows r = s_.db().rows(
        QStringLiteral("select e.gl_djh,e.g_sn,e.jh_sl,e.jh_sl-e.jh_rksl as dsl,case when exists (select 1 from "
                       "qmv_cgd h where h.gl_djh=e.gl_djh and h.j_status=1 and h.j_qk=0) then e.jh_sl-e.jh_rksl-")
            + kOnReceipts + QStringLiteral(" else 0 end as free from qmv_cgsp e where e.id=?"),
        { QString(), lineId });
    if (r.empty())
        return false;
    const double asked = original ? r.number(0, "jh_sl") : r.number(0, "dsl");
    const double q = std::min(asked, r.number(0, "free"));
    if (q < asked - 1e-9)
        held << r.text(0, "gl_djh") + QLatin1Char(' ') + r.text(0, "g_sn");
    if (q <= 1e-9)
        return false;
    copyLine(djh, lineId, q, serials);
    return true;
}

CgjhImportDD::Result CgjhImportDD::importOrder(const Target& t, const QString& orderNo, bool original)
{
    Result res;
    res.djh = t.djh;
    res.header = orderHeader(orderNo);
    if (res.header.orderNo.isEmpty())
        return res;
    Db& db = s_.db();
    Transaction tx(db);
    DocumentService receipt(s_, purchaseReceiptKind());
    res.djh = receipt.takeOwnNumber(t.djh, t.date);
    // The order replaces what the receipt held.
    db.exec(QStringLiteral("delete from qmv_jhsp where gl_djh=? and a_name=?"), { res.djh, s_.login.a_name });
    const Rows lines = db.rows(
        QStringLiteral("select id from qmv_cgsp where gl_djh=?%1 order by id")
            .arg(original ? QString() : QStringLiteral(" and jh_sl>jh_rksl")),
        { orderNo });
    for (int i = 0; i < lines.size(); ++i)
        if (take(res.djh, lines.integer(i, "id"), original, true, res.held))
            ++res.lines;
    tx.commit();
    res.done = true;
    return res;
}

CgjhImportDD::Result CgjhImportDD::importLines(const Target& t, const QList<qint64>& lineIds, bool original)
{
    Result res;
    res.djh = t.djh;
    if (lineIds.isEmpty())
        return res;
    Db& db = s_.db();
    res.header = orderHeader(
        db.value(QStringLiteral("select gl_djh from qmv_cgsp where id=?"), { lineIds.first() }));
    Transaction tx(db);
    DocumentService receipt(s_, purchaseReceiptKind());
    res.djh = receipt.takeOwnNumber(t.djh, t.date);
    for (qint64 id : lineIds)
        if (take(res.djh, id, original, false, res.held))
            ++res.lines;
    tx.commit();
    res.done = true;
    return res;
}

QString CgjhImportDD::heldText(const QStringList& held)
{
    return QStringLiteral("以下订单商品的剩余数量不足（已入库、已导入到其他进货单或订单已作废），"
                          "只导入了剩余的数量：\r\n\r\n")
        + held.join(QStringLiteral("\r\n"));
}

} // namespace kav
