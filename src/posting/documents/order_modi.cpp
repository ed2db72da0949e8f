#include "posting/documents/order_modi.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "posting/approval/date_change.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"

#include <QTime>

namespace kav {

namespace {

OrderModi::Header loadHeader(Session& s, const OrderTables& o, const QString& number)
{
    const DocKind& k = *o.order;
    OrderModi::Header h;
    h.number = number;
    const Rows r = orders::headerRow(s, o, number, 0);
    if (r.empty())
        return h;
    h.dateTime = r.text(0, k.dateCol);
    h.day = h.dateTime.left(10);
    h.note = r.text(0, k.noteCol);
    h.sourceNo = r.text(0, "gl_djh2");
    h.ckName = r.text(0, "ck_name");
    h.partyName = r.text(0, partyTable(k.party).name);
    h.uName = r.text(0, "u_name");
    h.account = r.text(0, o.accountCol);
    h.jsfs = r.integer(0, o.settlementCol);
    h.yfje = r.number(0, o.dueCol);
    h.sfje = r.number(0, o.paidCol);
    return h;
}

} // namespace

OrderModi::OrderModi(Session& session, Prompt& prompt, const OrderTables& tables, const QString& number)
    : s_(session)
    , prompt_(prompt)
    , tables_(tables)
    , head_(loadHeader(session, tables, number))
    , found_(!head_.dateTime.isEmpty())
    , step_(session, prompt, number, head_.day, tables.order->lineTable)
{ }

ComboList OrderModi::warehouses() const
{
    return orders::warehouses(s_, false);
}

ComboList OrderModi::parties() const
{
    const PartyTable p = partyTable(tables_.order->party);
    const QString forbid
        = tables_.order->party == PartyKind::Supplier ? QStringLiteral("ghs_forbid") : QStringLiteral("kh_forbid");
    return setComListWhere(s_, p.table, p.name, p.code, QStringLiteral("id"), QStringLiteral("where %1=0").arg(forbid));
}

ComboList OrderModi::handlers() const
{
    return setUserList(s_, tables_.order->handlerFlag);
}

ComboList OrderModi::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

QString OrderModi::noStockRowText(const QString& goods)
{
    return QStringLiteral("当前仓库中不存在商品：“%1”，不能更换仓库！").arg(goods);
}

QString OrderModi::save(const Input& in)
{
    if (!found_)
        return {};
    const DocKind& k = *tables_.order;
    // An order saved without a handler would drop out of the pending list and
    // the queries, which join the order to its handler: it could no longer
    // be found, approved or deleted.
    if (in.handler.isEmpty()) {
        prompt_.warn(QStringLiteral("请选择经办人！"));
        return {};
    }
    Db& db = s_.db();
    if (tables_.warehouseHoldsGoods) {
        const QString missing = db.value(
            QStringLiteral("select g_sn from %1 where g_sn<>? and gl_djh=? and g_sn not in (select g_sn from qmv_kcsp "
                           "where ck_sn=?) order by id limit 1")
                .arg(k.lineTable),
            { kYhspSn, head_.number, in.warehouse });
        if (!missing.isEmpty()) {
            prompt_.warn(noStockRowText(missing));
            return {};
        }
    }
    Transaction tx(db);
    // Approved meanwhile (by another operator): its lines are counted for
    // delivery under this number, which must not change under them. Deleted
    // meanwhile: there is nothing left to change.
    gone_ = !DocumentService::stillShown(s_, k, head_.number, DocumentService::Shown::Pending, &prompt_);
    if (gone_)
        return {};
    QString n = step_.number();
    const QString day = step_.day();
    const bool moved = step_.dayChanged();
    if (moved && isDjhUsedByOther(s_, k.lineTable, QStringLiteral("gl_djh"), n))
        n = getNewDjhByDate(s_, k.lineTable, QStringLiteral("gl_djh"), k.code, day);
    const QString dateTime
        = moved ? day + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm")) : head_.dateTime;
    db.exec(QStringLiteral("update %1 set gl_djh=?,%2=?,ck_sn=?,%3=?,%4=?,%5=?,%6=?,%7=?,%8=?,%9=?,gl_djh2=? where "
                           "gl_djh=? and ")
                .arg(k.headerTable, partyTable(k.party).code, k.handlerCol, k.dateCol, k.noteCol, tables_.dueCol,
                    tables_.paidCol, tables_.settlementCol, tables_.accountCol)
            + k.statusCol + QStringLiteral("=0"),
        { n, in.party, in.warehouse, in.handler, dateTime, toSafeName(in.note.trimmed()).left(kNoteLength), in.yfje,
            in.sfje, in.jsfs, in.account, in.sourceNo.trimmed().left(kSourceLength), head_.number });
    if (db.changes() == 0)
        return {};
    db.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(k.lineTable), { n, head_.number });
    tx.commit();
    return n;
}

} // namespace kav
