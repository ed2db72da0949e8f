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

OrderModi::Header loadHeader(Session& s, const OrderTables& o, const QString& number, qint64 docId, ShownRow& shown)
{
    const DocKind& k = *o.order;
    OrderModi::Header h;
    h.number = number;
    const Rows r = orders::headerRow(s, o, number, 0);
    // The row the opener's list showed, or none: a newer order under the
    // number is not the one the operator chose.
    if (r.empty() || (docId > 0 && r.integer(0, "id") != docId))
        return h;
    shown = shownOf(r, 0, k.headerTable,
        { QStringLiteral("gl_djh"), k.statusCol, partyTable(k.party).code, QStringLiteral("ck_sn"), k.handlerCol,
            k.dateCol, k.noteCol, o.dueCol, o.paidCol, o.settlementCol, o.accountCol, QStringLiteral("gl_djh2") });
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

OrderModi::OrderModi(Session& session, Prompt& prompt, const OrderTables& tables, const QString& number, qint64 docId)
    : s_(session)
    , prompt_(prompt)
    , tables_(tables)
    , head_(loadHeader(session, tables, number, docId, shown_))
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
    gone_ = !DocumentService::stillShown(
        s_, k, DocRef(head_.number, shown_.key.toLongLong()), DocumentService::Shown::Pending, &prompt_);
    if (gone_)
        return {};
    QString n = step_.number();
    const QString day = step_.day();
    const bool moved = step_.dayChanged();
    if (moved && isDjhUsedByOther(s_, k.lineTable, QStringLiteral("gl_djh"), n))
        n = getNewDjhByDate(s_, k.lineTable, QStringLiteral("gl_djh"), k.code, day);
    const QString dateTime
        = moved ? day + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm")) : head_.dateTime;
    // Not the amount due: it is the lines' figure, which another PC's change
    // of a line updates while the dialog shows the one it read.
    const ColumnValues values { { QStringLiteral("gl_djh"), n }, { partyTable(k.party).code, in.party },
        { QStringLiteral("ck_sn"), in.warehouse }, { k.handlerCol, in.handler }, { k.dateCol, dateTime },
        { k.noteCol, toSafeName(in.note.trimmed()).left(kNoteLength) }, { tables_.paidCol, in.sfje },
        { tables_.settlementCol, in.jsfs }, { tables_.accountCol, in.account },
        { QStringLiteral("gl_djh2"), in.sourceNo.trimmed().left(kSourceLength) } };
    gone_ = !headerEditHolds(s_, &prompt_, shown_, values, { tables_.dueCol, tables_.paidCol, tables_.settlementCol });
    if (gone_)
        return {};
    updateChanged(db, shown_, values);
    if (n != head_.number)
        db.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(k.lineTable), { n, head_.number });
    tx.commit();
    return n;
}

} // namespace kav
