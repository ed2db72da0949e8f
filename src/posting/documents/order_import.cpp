/*
 * Lists approved orders and their lines for an operator to pick from, and copies what is picked
 * into the bill being entered. The queries are built from the table and column names in
 * OrderTables, so the same code serves each order kind. Both imports move the bill to its own
 * number, pass each candidate line through take(), which settles the quantity and calls the kind's
 * copyLine, and then run afterCopy if something was copied. They do this in one transaction, and
 * the Result carries the bill's number to go on with, since it may differ from the one passed in.
 */
#include "posting/documents/order_import.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"

#include <algorithm>

namespace kav {

namespace { } // namespace

// Both arguments are kept as references, so the session and the tables must outlive this object.
OrderImport::OrderImport(Session& session, const OrderTables& tables)
    : s_(session)
    , o_(tables)
{ }

ComboList OrderImport::warehouses() const
{
    return orders::warehouses(s_, true);
}

namespace {

// The joins of the order header (alias a) with its party (b), warehouse (c) and handler (d).
QString orderJoins(const DocKind& k)
{
    // These are inner joins: an order whose party, warehouse or handler has no matching row drops
    // out of both lists.
    const PartyTable p = partyTable(k.party);
    return QStringLiteral(" join %1 b on a.%2=b.%2 join qmv_ckxx c on a.ck_sn=c.ck_sn join qmv_user d on a.%3=d.u_sn")
        .arg(p.table, p.code, k.handlerCol);
}

// Approved orders of the period and warehouse (alias a).
QString orderConditions(const DocKind& k, const OrderImport::Filter& f, Params& p)
{
    // The placeholders are appended to `p` in the order they stand in the text. A caller must
    // therefore add this piece before its own conditions with parameters, or the values bind to
    // the wrong marks.
    QString sql = QStringLiteral(" where a.%1=1 and a.%2>=? and a.%2<=?").arg(k.statusCol, k.dateCol);
    // The upper bound carries a time so that orders stamped during the last day still fall within
    // the period.
    p.insert(p.end(), { f.from, f.to + QStringLiteral(" 23:59:00") });
    // An empty code (an operator bound to warehouses who has none to choose)
    // is no warehouse's: no order.
    if (f.warehouse != kExtraItemCode) {
        sql += QStringLiteral(" and a.ck_sn=?");
        p.push_back(f.warehouse);
    }
    return sql;
}

} // namespace

QString OrderImport::onBills() const
{
    // A correlated subquery for a statement that names the order line `e`; its one placeholder is
    // the bill number to leave out. Bill lines are matched by id3 to the order line's id2, which
    // the order's approval fills, and by goods, so a bill line holding other goods does not count.
    // Bills are excluded by their approved numbers, not picked by a pending status, so lines with
    // no header row yet count as well.
    const DocKind& b = *o_.bill;
    return QStringLiteral("ifnull((select sum(r.%1) from %2 r where r.id3=e.id2 and r.g_sn=e.g_sn and r.gl_djh<>? and "
                          "r.gl_djh not in (select gl_djh from %3 where %4=1)),0)")
        .arg(b.line.qty, b.lineTable, b.headerTable, b.statusCol);
}

SqlQuery OrderImport::orderQuery(const Filter& f) const
{
    const DocKind& k = *o_.order;
    const PartyTable p = partyTable(k.party);
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.%1,c.ck_name,d.u_name from %2 a").arg(p.name, k.headerTable) + orderJoins(k)
        + orderConditions(k, f, q.params);
    // Without showDone an order needs to be valid and have at least one line not fully taken by
    // approved bills. What pending bills hold is not looked at, so a listed order may still give
    // nothing.
    if (!f.showDone)
        q.sql += QStringLiteral(" and a.%1=0 and exists (select 1 from %2 e where e.gl_djh=a.gl_djh and e.%3>e.%4)")
                     .arg(o_.voidCol, k.lineTable, k.line.qty, o_.doneCol);
    const QString key = toSafeText(f.key.trimmed());
    q.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or b.%1 like ? escape '\\' or b.%2 like ? escape '\\' "
                            "or b.%3 like ? escape '\\')")
                 .arg(p.name, p.shortCode, p.code);
    // One value for each of the four marks above; a further searched column needs a further value.
    for (int i = 0; i < 4; ++i)
        q.params.push_back(likeContaining(key));
    q.sql += o_.orderListOrder;
    return q;
}

SqlQuery OrderImport::lineQuery(const Filter& f) const
{
    const DocKind& k = *o_.order;
    const PartyTable p = partyTable(k.party);
    SqlQuery q;
    // `dsl` subtracts approved bills alone, so without takesOpenAsListed the import may give less
    // than the list shows.
    q.sql
        = QStringLiteral("select e.*,e.%1-e.%2 as dsl,e.%3*e.%4 as dj,a.%5,b.%6,c.ck_name,d.u_name,g.g_name,"
                         "g.gg_name,g.color_name from %7 e join %8 a on e.gl_djh=a.gl_djh")
              .arg(k.line.qty, o_.doneCol, k.line.price, k.line.discount, k.dateCol, p.name, k.lineTable, k.headerTable)
        + orderJoins(k) + QStringLiteral(" join qmv_goods g on e.g_sn=g.g_sn") + orderConditions(k, f, q.params);
    // Lines of void orders give nothing, so they are not offered either.
    if (!o_.takesOpenAsListed)
        q.sql += QStringLiteral(" and a.%1=0").arg(o_.voidCol);
    if (!f.showDone)
        q.sql += QStringLiteral(" and e.%1>e.%2").arg(k.line.qty, o_.doneCol);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(
            " and (a.gl_djh like ? escape '\\' or b.%1 like ? escape '\\' or b.%2 like ? escape '\\' or b.%3 like ? "
            "escape '\\' "
            "or e.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\')")
                     .arg(p.name, p.shortCode, p.code);
        for (int i = 0; i < 7; ++i)
            q.params.push_back(likeContaining(key));
    }
    q.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
    return q;
}

SqlQuery OrderImport::orderLines(const QString& orderNo) const
{
    return orders::linesQuery(o_, orderNo);
}

double OrderImport::openQuantity(qint64 lineId, const QString& except) const
{
    // The subquery's mark stands in the select list, ahead of the line id, hence the order of the
    // parameters. The result can fall below 0 when bills took more than was ordered, and the
    // order's void flag is not consulted.
    const DocKind& k = *o_.order;
    return s_.db()
        .value(QStringLiteral("select e.%1-e.%2-%3 from %4 e where e.id=?")
                   .arg(k.line.qty, o_.doneCol, onBills(), k.lineTable),
            { except, lineId })
        .toDouble();
}

OrderImport::OrderHeader OrderImport::orderHeader(const QString& orderNo) const
{
    const DocKind& k = *o_.order;
    const PartyTable p = partyTable(k.party);
    OrderHeader h;
    // Status 1 restricts this to approved orders. For others the header stays blank, and
    // importOrder reads the empty orderNo as nothing to import.
    const Rows r = orders::headerRow(s_, o_, orderNo, 1);
    if (r.empty())
        return h;
    h.orderNo = orderNo;
    h.note = r.text(0, k.noteCol);
    h.partyCode = r.text(0, p.code);
    h.partyName = r.text(0, p.name);
    h.warehouseName = r.text(0, "ck_name");
    h.handlerName = r.text(0, "u_name");
    h.account = r.text(0, o_.accountCol);
    h.jsfs = int(r.integer(0, o_.settlementCol));
    return h;
}

bool OrderImport::take(const QString& djh, qint64 lineId, bool original, bool serials, QStringList& held)
{
    const DocKind& k = *o_.order;
    // A void order gives nothing: voiding it was confirmed as the end of its imports.
    const Rows r = s_.db().rows(
        QStringLiteral("select e.gl_djh,e.g_sn,e.%1 as asked,e.%1-e.%2 as dsl,case when exists (select 1 from %3 h "
                       "where h.gl_djh=e.gl_djh and h.%4=1 and h.%5=0) then 1 else 0 end as live,e.%1-e.%2-%6 as free "
                       "from %7 e where e.id=?")
            .arg(k.line.qty, o_.doneCol, k.headerTable, k.statusCol, o_.voidCol, onBills(), k.lineTable),
        { QString(), lineId });
    if (r.empty())
        return false;
    // In this mode neither the void flag nor pending bills reduce the quantity, and nothing is
    // added to `held`.
    if (o_.takesOpenAsListed) {
        // The line's open quantity as listed, or its ordered quantity.
        const double q = original ? r.number(0, "asked") : r.number(0, "dsl");
        if (q <= 1e-9)
            return false;
        o_.copyLine(s_, djh, lineId, q, serials);
        return true;
    }
    const bool live = r.integer(0, "live") != 0;
    // "导入单据的原始数量": the ordered quantity again, whatever was received
    // (a delivery repeated in full); it all comes into stock and counts on
    // the order line beyond its ordered quantity. Otherwise what is still open.
    const double asked = original ? r.number(0, "asked") : r.number(0, "dsl");
    // Example: 10 ordered, 4 on approved bills and 5 on pending ones give asked 6 and free 1, so
    // the line gives 1 and is named in `held`. With `original` it gives 10. A line with nothing
    // left to ask for is skipped without being named.
    const double q = !live ? 0.0 : original ? asked : std::min(asked, r.number(0, "free"));
    if (q < asked - 1e-9)
        held << r.text(0, "gl_djh") + QLatin1Char(' ') + r.text(0, "g_sn");
    if (q <= 1e-9)
        return false;
    o_.copyLine(s_, djh, lineId, q, serials);
    return true;
}

QStringList OrderImport::partiesOf(const QString& djh, const QList<qint64>& lineIds) const
{
    const DocKind& k = *o_.order;
    const QString party = partyTable(k.party).code;
    Db& db = s_.db();
    QStringList out;
    auto add = [&](const QString& p) {
        if (!p.isEmpty() && !out.contains(p))
            out << p;
    };
    // An order that is not approved contributes no party here.
    for (qint64 id : lineIds)
        add(db.value(QStringLiteral("select h.%1 from %2 h join %3 e on e.gl_djh=h.gl_djh where e.id=? and h.%4=1 "
                                    "order by h.id limit 1")
                         .arg(party, k.headerTable, k.lineTable, k.statusCol),
            { id }));
    // Lines already in the operator's bill count too, so a second import cannot bring in another
    // party's order.
    const Rows held = db.rows(QStringLiteral("select distinct h.%1 from %2 h join %3 l on l.gl_djh2=h.gl_djh where "
                                             "l.gl_djh=? and l.a_name=? and l.id3>0")
                                  .arg(party, k.headerTable, o_.bill->lineTable),
        { djh, s_.login.a_name });
    for (int i = 0; i < held.size(); ++i)
        add(held.text(i, party));
    return out;
}

OrderImport::Result OrderImport::importOrder(const Target& t, const QString& orderNo, bool original)
{
    const DocKind& k = *o_.order;
    Result res;
    res.djh = t.djh;
    res.header = orderHeader(orderNo);
    // Leaves before anything is written, so the bill keeps its lines.
    if (res.header.orderNo.isEmpty())
        return res;
    Db& db = s_.db();
    Transaction tx(db);
    DocumentService bill(s_, *o_.bill);
    res.djh = bill.takeOwnNumber(t.djh, t.date);
    // The order replaces what the bill held.
    db.exec(QStringLiteral("delete from %1 where gl_djh=? and a_name=?").arg(o_.bill->lineTable),
        { res.djh, s_.login.a_name });
    // Lines wholly held by pending bills still pass this filter, so that take() can name them in
    // `held`.
    const Rows lines = db.rows(
        QStringLiteral("select id from %1 where gl_djh=?%2 order by id")
            .arg(k.lineTable, original ? QString() : QStringLiteral(" and %1>%2").arg(k.line.qty, o_.doneCol)),
        { orderNo });
    for (int i = 0; i < lines.size(); ++i)
        if (take(res.djh, lines.integer(i, "id"), original, true, res.held))
            ++res.lines;
    // The costs follow the order's warehouse, not one chosen on the bill.
    if (res.lines > 0 && o_.afterCopy)
        o_.afterCopy(s_, res.djh,
            db.value(QStringLiteral("select ck_sn from %1 where gl_djh=? order by id limit 1").arg(k.headerTable),
                { orderNo }),
            t.date);
    tx.commit();
    res.done = true;
    return res;
}

OrderImport::Result OrderImport::importLines(const Target& t, const QList<qint64>& lineIds, bool original)
{
    const DocKind& k = *o_.order;
    Result res;
    res.djh = t.djh;
    // Also protects lineIds.first() below, which needs a non-empty list.
    if (lineIds.isEmpty())
        return res;
    Db& db = s_.db();
    // Checked under the provisional number, before takeOwnNumber changes it and before anything is
    // written.
    if (!o_.mixedParties.isEmpty() && partiesOf(t.djh, lineIds).size() > 1) {
        res.refusal = o_.mixedParties;
        return res;
    }
    auto orderOf = [&](qint64 id) {
        return db.value(QStringLiteral("select gl_djh from %1 where id=?").arg(k.lineTable), { id });
    };
    QString first = orderOf(lineIds.first());
    res.header = orderHeader(first);
    Transaction tx(db);
    DocumentService bill(s_, *o_.bill);
    res.djh = bill.takeOwnNumber(t.djh, t.date);
    // The lines are added to what the bill holds. The increment has to stay first in the inner
    // condition, as it counts each line taken. Example: if the first chosen line, from order A,
    // gives nothing and the next, from B, does, headerFromFirstTaken switches header and warehouse
    // to B; without it both stay with A.
    for (qint64 id : lineIds)
        if (take(res.djh, id, original, false, res.held)) {
            // The first line taken names the order whose warehouse prices
            // the costs and whose header the bill takes.
            if (++res.lines == 1 && o_.headerFromFirstTaken && orderOf(id) != first) {
                first = orderOf(id);
                res.header = orderHeader(first);
            }
        }
    if (res.lines > 0 && o_.afterCopy)
        o_.afterCopy(s_, res.djh,
            db.value(QStringLiteral("select ck_sn from %1 where gl_djh=? order by id limit 1").arg(k.headerTable),
                { first }),
            t.date);
    tx.commit();
    // Done even when no line gave anything; the caller tells that case by `lines` being 0.
    res.done = true;
    // With nothing taken the bill keeps its own header.
    if (res.lines == 0 && o_.headerFromFirstTaken)
        res.header = OrderHeader();
    return res;
}

QString OrderImport::heldText(const QStringList& held) const
{
    // Each entry is an order number and a goods code, shown on a line of its own.
    return o_.heldText + QStringLiteral("\r\n\r\n") + held.join(QStringLiteral("\r\n"));
}

} // namespace kav
