/*
 * Maintains the part and service lines of a repair order. Picked parts first collect in
 * qmv_tempspxf under the operator's name, where they can be repriced or removed; confirming copies
 * them to qmv_wxsp under the order's present number and empties the collection, while service
 * lines go straight to qmv_wxsp. A write to an order's lines first checks, inside its transaction,
 * that the order is open and an existing line is unchanged, and calls updateFees before the
 * commit. When such a check fails, stale_ is set; every method that writes order lines clears it
 * on entry.
 */
#include "frontdesk/wxgl_lines.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "frontdesk/wxgl_orders.h"
#include "posting/approval/approval_frame.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/ledger_number.h"

#include <QDate>

namespace kav {

namespace {

using approval::num;
namespace t = wxgl_texts;

// Stored with a staged part and copied to wx_pjtxt on confirmation, beside the flag wx_pj = 0;
// service lines carry the other text and the flag 1. The order editor sums the two fees by that
// flag, not by the text.
const QString kPartText = QStringLiteral("维修配件");
const QString kServiceText = QStringLiteral("维修服务");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The discount is a factor, not a percentage: price 100, discount 0.8 and quantity 3 give 240.
double RepairPart::amount() const
{
    return generalNumber(price * discount * qty);
}

RepairLines::RepairLines(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
{ }

// Goods show up only if they have a stock row for this warehouse, since the join drops those
// without one. With cs_kc() off, goods whose stock is zero or negative are left out too.
SqlQuery RepairLines::goodsQuery(const QString& warehouse, const QString& category) const
{
    SqlQuery q;
    if (category.isEmpty()) {
        q.sql = QStringLiteral("select a.*,b.kc_sl from qmv_goods a,qmv_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 "
                               "and b.ck_sn=? ");
        q.params = { warehouse };
        if (!s_.settings.cs_kc())
            q.sql += QStringLiteral(" and b.kc_sl>0 ");
    } else {
        q.sql = QStringLiteral("select a.*,c.kc_sl from qmv_goods a,qmv_goodsclass b,qmv_kcsp c where a.gc_sn=b.gc_sn "
                               "and a.g_sn=c.g_sn and a.g_jy=0 and b.gc_sn=? and c.ck_sn=? ");
        // The order follows the placeholders, category before warehouse; swapped, the query would
        // still run but match the wrong rows.
        q.params = { category, warehouse };
        if (!s_.settings.cs_kc())
            q.sql += QStringLiteral(" and c.kc_sl>0 ");
    }
    q.sql += QStringLiteral(" order by a.g_xspl desc");
    return q;
}

FilterGroup RepairLines::search(const QString& key)
{
    return FilterGroup::search(
        { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm"),
            QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_tym") },
        key.trimmed().toUpper());
}

// Here g_sj is the discounted unit price, not the goods' own g_sj: a price of 100 at 0.8 is listed
// as 80.
SqlQuery RepairLines::stagingQuery() const
{
    return { QStringLiteral("select b.g_name,b.dw_name,a.*,a.ts_dj*a.ts_dzl as g_sj from qmv_tempspxf a,qmv_goods b "
                            "where a.a_name=? and a.ts_dzl>0 and a.g_sn=b.g_sn order by a.id desc"),
        { s_.login.a_name } };
}

int RepairLines::stagedCount() const
{
    return s_.db()
        .value(QStringLiteral("select count(*) from qmv_tempspxf where a_name=?"), { s_.login.a_name })
        .toInt();
}

void RepairLines::clearStaging()
{
    Transaction tx(s_.db());
    clearTempSpxf(s_);
    tx.commit();
}

bool RepairLines::mayPick(double listedStock)
{
    // Only a stored "0" or "False" forbids selling without stock here.
    const QString negative = s_.settings.text(QStringLiteral("cs_kc"));
    // The cast drops the fraction, so a listed stock of 0.5 counts as none and 1.2 as one.
    if (qint64(listedStock) > 0 || (negative != QLatin1String("0") && negative != QLatin1String("False")))
        return true;
    p_.info(QStringLiteral("库存为零不能销售！"));
    return false;
}

// An unknown goods number returns with found still false and the other fields at their defaults.
// The stock is that of the given warehouse alone.
RepairPartInfo RepairLines::partInfo(const QString& goods, const QString& warehouse) const
{
    RepairPartInfo info;
    Db& db = s_.db();
    const Rows g = db.rows(QStringLiteral("select * from qmv_goods where g_sn=?"), { goods });
    if (g.empty())
        return info;
    info.found = true;
    info.goods = g.text(0, "g_sn");
    info.name = g.text(0, "g_name");
    info.model = g.text(0, "gg_name");
    info.unit = g.text(0, "dw_name");
    info.maker = g.text(0, "g_sccs");
    info.colour = g.text(0, "color_name");
    info.note = g.text(0, "g_bz");
    info.presetPrice = g.number(0, "g_sj");
    info.stock
        = num(db.value(QStringLiteral("select kc_sl from qmv_kcsp where ck_sn=? and g_sn=?"), { warehouse, goods }));
    return info;
}

QString RepairLines::customerPrice(const QString& customer, const QString& goods) const
{
    return getKhXsj(s_, customer, goods);
}

// Runs the checks in a fixed order and stops at the first refusal or declined question; nothing is
// written. The stock compared is the figure the caller passes, not one read again here.
bool RepairLines::checkPart(const RepairPart& part, const QString& warehouse, double shownStock)
{
    if (part.discount <= 0) {
        p_.info(QStringLiteral("打折率错误，重新输入！"));
        return false;
    }
    Db& db = s_.db();
    const double sale = part.price * part.discount;
    const double purchase = num(db.value(QStringLiteral("select g_jj from qmv_goods where g_sn=?"), { part.goods }));
    // Equality asks here but not in the cost check below. Price 100 at 0.8 sells for 80: a
    // purchase price of 80 raises this question, while a cost of 80 does not raise the next one.
    if (sale <= purchase && !p_.ask(QStringLiteral("打折后售价小于进价，继续销售吗?")))
        return false;
    const QString cost
        = db.value(QStringLiteral("select kc_cbj from qmv_kcsp where ck_sn=? and g_sn=?"), { warehouse, part.goods });
    // Without a cost for this warehouse the purchase price stands in, so a sale below it raises
    // both questions.
    const double k = cost.isEmpty() ? purchase : num(cost);
    if (sale < k && !p_.ask(QStringLiteral("该商品销售价格低于其成本价格，是否继续操作?")))
        return false;
    if (part.qty > shownStock) {
        if (!s_.settings.cs_kc()) {
            p_.info(QStringLiteral("库存数量小于销售数量，不能出库！"));
            return false;
        }
        if (!p_.ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return false;
    }
    return true;
}

void RepairLines::stage(const RepairPart& part, const QString& warehouse)
{
    // The unit cost is taken as of today for this warehouse and kept with the row; confirming
    // carries it into wx_zhje.
    const double cost = getCbjAt(s_, part.goods, warehouse, today());
    Transaction tx(s_.db());
    // The literal 0 for id3 becomes wx_pj when the row is confirmed, which makes the line count
    // towards the parts fee.
    s_.db().exec(QStringLiteral("insert into qmv_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,ts_cbj,ts_zcb,ts_note,"
                                "id3,t_zp,gl_djh2,idck) values (?,?,?,?,?,?,?,?,?,0,?,'',0)"),
        { part.goods, part.price, part.qty, part.amount(), part.discount, s_.login.a_name, cost, cost * part.qty,
            part.note.trimmed(), kPartText });
    tx.commit();
}

// The row keeps its goods: part.goods serves only to look up the cost, so it must be the goods
// already staged under this id. The a_name condition keeps the change to the operator's own rows.
void RepairLines::updateStaged(qint64 id, const RepairPart& part, const QString& warehouse)
{
    const double cost = getCbjAt(s_, part.goods, warehouse, today());
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("update qmv_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=?,ts_cbj=?,ts_zcb=?,ts_note=?,"
                                "gl_djh2='',idck=0 where id=? and a_name=?"),
        { part.price, part.qty, part.amount(), part.discount, cost, cost * part.qty, part.note.trimmed(), id,
            s_.login.a_name });
    tx.commit();
}

// Lines change only on an open order. One picked up or cancelled on another
// PC meanwhile has posted its fees and parts sale: a line written now would
// change fees the posting no longer follows, and the withdrawal would take
// back a sale other than the one its lines show.
bool RepairLines::orderOpen(const QString& number)
{
    // An order that no longer exists gives no "0" either and is refused like a closed one. If
    // several orders share the number, the one with the lowest id decides.
    if (s_.db().value(QStringLiteral("select wx_status from qmv_wxd where gl_djh=? order by id limit 1"), { number })
        == QLatin1String("0"))
        return true;
    stale_ = true;
    p_.info(t::notOpen);
    return false;
}

bool RepairLines::lineStillShown(const ShownRow& line)
{
    if (rowStillShown(s_.db(), line, &p_))
        return true;
    stale_ = true;
    return false;
}

// The fields a line is compared on before it is changed. gl_djh has to stay among them, because
// updateLine and saveService take the order's number from this snapshot.
const QStringList RepairLines::kLineColumns = { QStringLiteral("gl_djh"), QStringLiteral("g_sn"),
    QStringLiteral("wx_xmmc"), QStringLiteral("wx_pj"), QStringLiteral("wx_dj"), QStringLiteral("wx_dzl"),
    QStringLiteral("wx_sl"), QStringLiteral("wx_zje"), QStringLiteral("wx_bz") };

ShownRow RepairLines::shownLine(qint64 lineId) const
{
    return readShown(s_.db(), QStringLiteral("qmv_wxsp"), lineId, kLineColumns);
}

// An empty result means refused, with stale_ already set; callers must return without committing.
// Call it inside the transaction that writes the lines, so that the check and the write belong
// together.
QString RepairLines::openNumber(const ShownRow& order)
{
    // By the order's id: another order that took its number is another
    // order, and one renumbered by a date change meanwhile takes the lines
    // under its number now.
    if (!RepairOrders(s_, p_).stillShown(order, true, false, &p_)) {
        stale_ = true;
        return {};
    }
    return readShown(s_.db(), QStringLiteral("qmv_wxd"), order.key, { QStringLiteral("gl_djh") })
        .value(QStringLiteral("gl_djh"));
}

bool RepairLines::updateLine(const ShownRow& line, const RepairPart& part)
{
    stale_ = false;
    Db& db = s_.db();
    Transaction tx(db);
    // The line as the workbench showed it: a change made on another PC
    // meanwhile is not written over, a line deleted there not written again.
    if (!lineStillShown(line))
        return false;
    // The number may come from the snapshot because the check above has just found the line
    // unchanged.
    const QString number = line.value(QStringLiteral("gl_djh"));
    if (!orderOpen(number))
        return false;
    db.exec(
        QStringLiteral("update qmv_wxsp set wx_dj=?,wx_sl=?,wx_zje=?,wx_dzl=?,wx_bz=?,gl_djh2='',idck=0 where id=?"),
        { part.price, part.qty, part.amount(), part.discount, part.note.trimmed(), line.key });
    // Must follow the update and precede the commit, or the order's fees would not match its
    // lines.
    RepairOrders(s_, p_).updateFees(number);
    tx.commit();
    return true;
}

// The question comes before the transaction, so none is opened here while the operator decides.
// True means the deletion was carried out, even if no row matched the id and operator.
bool RepairLines::deleteStaged(qint64 id)
{
    if (!p_.ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return false;
    Transaction tx(s_.db());
    s_.db().exec(QStringLiteral("delete from qmv_tempspxf where id=? and a_name=?"), { id, s_.login.a_name });
    tx.commit();
    return true;
}

// Takes the order's snapshot at the moment of the call, so a change made before it is not noticed
// as one.
bool RepairLines::confirm(const QString& number)
{
    return confirm(RepairOrders(s_, p_).shown(number));
}

bool RepairLines::confirm(const ShownRow& order)
{
    stale_ = false;
    Db& db = s_.db();
    // One transaction: a failure part way would leave the order with lines
    // its fees do not count, or the collected lines both copied and kept.
    Transaction tx(db);
    const QString number = openNumber(order);
    if (number.isEmpty())
        return false;
    // Rows are copied in the order they were staged, with the goods name cut to 32 characters.
    // With nothing staged no line is added, and the call still succeeds.
    db.exec(QStringLiteral("insert into qmv_wxsp (gl_djh,wx_dj,wx_sl,wx_zje,g_sn,a_name,wx_dzl,wx_zhje,wx_pj,wx_pjtxt,"
                           "wx_bz,wx_xmmc,idck,gl_djh2) select ?,ts_dj,ts_sl,ts_zje,a.g_sn,a_name,ts_dzl,ts_cbj,id3,"
                           "t_zp,ts_note,substr(b.g_name,1,32),idck,gl_djh2 from qmv_tempspxf a,qmv_goods b "
                           "where a.g_sn=b.g_sn and a_name=? order by a.id"),
        { number, s_.login.a_name });
    // Only after the copy, which reads these same rows.
    clearTempSpxf(s_);
    RepairOrders(s_, p_).updateFees(number);
    tx.commit();
    return true;
}

// A lineId of 0 passes an empty snapshot, which means a new line. Any other id is a change, and is
// refused rather than added if the line is gone.
bool RepairLines::saveService(
    const QString& number, qint64 lineId, const QString& item, double fee, const QString& note)
{
    return saveService(RepairOrders(s_, p_).shown(number), lineId == 0 ? ShownRow {} : shownLine(lineId), item, fee,
        note);
}

// The order matters only for a new line; a change finds its order through the line. A fee of zero
// is accepted.
bool RepairLines::saveService(
    const ShownRow& order, const ShownRow& line, const QString& item, double fee, const QString& note)
{
    stale_ = false;
    const QString name = item.trimmed();
    if (name.isEmpty()) {
        p_.info(QStringLiteral("维修项目必须输入！"));
        return false;
    }
    if (fee < 0) {
        p_.info(QStringLiteral("工时费不能未负数！"));
        return false;
    }
    Db& db = s_.db();
    Transaction tx(db);
    // A line read (even one no longer found) is a change; none is a new line.
    const bool added = line.table.isEmpty();
    QString number;
    if (added) {
        number = openNumber(order);
        if (number.isEmpty())
            return false;
        // The fee is written as both price and amount because the discount is stored as 0: a fee
        // of 50 gives wx_zje 50, where price times discount times quantity would give 0. wx_pj = 1
        // makes it count as labour.
        db.exec(QStringLiteral("insert into qmv_wxsp (gl_djh,g_sn,wx_sl,wx_dzl,wx_pj,wx_pjtxt,wx_dj,wx_zje,wx_xmmc,"
                               "wx_bz,a_name) values (?,'',1,0,1,?,?,?,?,?,?)"),
            { number, kServiceText, fee, fee, name, note.trimmed(), s_.login.a_name });
    } else {
        // The line as the workbench showed it, of an order still open.
        if (!lineStillShown(line))
            return false;
        number = line.value(QStringLiteral("gl_djh"));
        if (!orderOpen(number))
            return false;
        db.exec(QStringLiteral("update qmv_wxsp set wx_dj=?,wx_zje=?,wx_xmmc=?,wx_bz=? where id=?"),
            { fee, fee, name, note.trimmed(), line.key });
    }
    RepairOrders(s_, p_).updateFees(number);
    tx.commit();
    return true;
}

} // namespace kav
