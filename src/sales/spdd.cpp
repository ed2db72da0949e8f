#include "sales/spdd.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/cost_price.h"
#include "posting/doc_service.h"
#include "posting/order_docs.h"
#include "posting/print_binding.h"
#include "posting/running_balances.h"
#include "sales/sales_rules.h"
#include "sales/spxs.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_xssp");
const QString kHeader = QStringLiteral("qmv_xsd");

using Cols = QList<QPair<QString, QVariant>>;

void ownColumns(Session& s, const LinePlace& place, Cols& cols)
{
    if (place.fresh)
        cols << qMakePair(QStringLiteral("t_zp"), QVariant(QString()));
    if (!place.placed)
        return;
    spxs::lineCostColumns(s, place, cols);
    if (place.fresh && !place.staging)
        cols << qMakePair(QStringLiteral("ls_zhje"), QVariant(place.price));
}

// The order line editor's checks after the discount and the quantity: the
// lowest discount, and the price against the purchase price and the cost
// (compared at 2 decimals). An order moves no stock: no stock or serial check.
bool lineCheck(Session& s, Prompt& p, LineCheck& line)
{
    if (belowLowestDiscount(s, line.discount)) {
        p.warn(lowestDiscountText(s));
        return false;
    }
    return spxs::linePriceChecks(s, p, line, 2);
}

// The order lines of the goods (the customer's own when the history setting
// asks), whatever the orders' status.
SqlQuery history(Session& s, const QString& goods, const QString& customer)
{
    QString sql = QStringLiteral("select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje from qmv_xssp a join qmv_xsd b on "
                                 "a.gl_djh=b.gl_djh where a.g_sn=?");
    Params p { goods };
    if (s.settings.cs_activate()) {
        sql += QStringLiteral(" and b.kh_sn=?");
        p.push_back(customer);
    }
    return { sql + QStringLiteral(" order by a.id desc limit 10"), p };
}

// A scanned barcode: the customer's price for the goods' own barcode, the
// preset (or grade) price of the unit for an auxiliary unit's barcode. An
// order moves no stock: no stock question.
std::optional<BarcodeHit> scannedLine(Session& s, const DocContext& doc, const QString& code)
{
    std::optional<BarcodeHit> hit = spxs::scannedGoods(s, doc, code);
    if (!hit)
        return hit;
    const QString base = s.db().value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { hit->goods });
    hit->price = hit->unit == base ? sales::partyPrice(s, doc.party, hit->goods, QString())
                                   : sales::presetPrice(s, doc.party, hit->goods, hit->unit);
    return hit;
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    using namespace spxs_keys;
    const double due = sales::dueAmount(s, kLines, QStringLiteral("ls_zje"), in.djh);
    const double got = sales::roundedTotal(s, in.number(received));
    const int jsfs = in.extra.value(spxs_keys::jsfs).toInt();
    // Settled by the amount received and spread over the lines: worth what is received.
    const double yfje = (jsfs == 0 && s.settings.cs_xsjgts() == 0) ? got : due;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                               "ls_qk,ls_status,ls_th,ls_dhbz,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,"
                               "ls_hkje) values (?,?,?,?,?,?,?,?,?,0,0,0,0,'','',?,?,?,0,0)"),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, yfje, got, in.handler,
            in.note.trimmed(), s.login.a_name, jsfs, in.text(account), in.sourceNo.trimmed().left(16) });
}

// An order line into a sales bill line with quantity q: the order's price,
// discount, tax, unit, factor, barcode and note, linked to the order line.
void copyLine(Session& s, const QString& djh, qint64 lineId, double q, bool)
{
    const bool round = s.settings.cs_zjews();
    const int t = s.settings.totalDecimals();
    auto r = [&](const QString& e) {
        return round ? QStringLiteral("roundto(%1,%2)").arg(e).arg(t) : QStringLiteral("numeric8(%1)").arg(e);
    };
    const double moved = s.settings.cs_spck() ? 0.0 : q;
    s.db().exec(
        QStringLiteral("insert into qmv_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,"
                       "ls_tax,ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,"
                       "g_zhxs,ls_bz,gl_djh2,id3,g_tmbz,gl_djh3,idck,ids) select ?,ls_dj,?,%1,g_sn,?,ls_dzl,"
                       "ls_zhje,'',%2,ls_tax,ls_taxdj,%3,ls_lsj,?,numeric8(g_zhxs*?),dw_name,g_sptm,ls_cbj,"
                       "ls_zcb,ls_cbj2,g_zhxs,ls_bz,gl_djh,id2,'','',0,'0' from qmv_xssp where id=?")
            .arg(r(QStringLiteral("ls_taxdj*?*ls_dzl")), r(QStringLiteral("ls_dj*?*ls_dzl")),
                r(QStringLiteral("(ls_taxdj-ls_dj)*?*ls_dzl"))),
        { djh, q, q, s.login.a_name, q, q, moved, q, lineId });
}

// The bill's lines from an order take the cost of their goods in the
// order's warehouse at the bill's date: per base unit and per line unit.
void setCbj(Session& s, const QString& djh, const QString& warehouse, const QString& date)
{
    Db& db = s.db();
    const Rows goods
        = db.rows(QStringLiteral("select distinct g_sn from qmv_lsxssp where gl_djh=? and a_name=? order by g_sn"),
            { djh, s.login.a_name });
    const QString total = s.settings.cs_zjews()
        ? QStringLiteral("roundto(ls_sl*g_zhxs*?,%1)").arg(s.settings.totalDecimals())
        : QStringLiteral("numeric8(ls_sl*g_zhxs*?)");
    for (int i = 0; i < goods.size(); ++i) {
        const QString g = goods.text(i, "g_sn");
        const double c = roundTo(getCbjAt(s, g, warehouse, date), s.settings.amountDecimals);
        db.exec(QStringLiteral("update qmv_lsxssp set ls_cbj2=?,ls_cbj=numeric8(g_zhxs*?),ls_zcb=%1,gl_djh3='',idck=0 "
                               "where gl_djh=? and a_name=? and g_sn=? and id3>0")
                    .arg(total),
            { c, c, c, djh, s.login.a_name, g });
    }
}

DocKind makeKind()
{
    DocKind k;
    k.code = QStringLiteral("XD");
    k.picker.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    k.context = QStringLiteral("spxs");
    k.headerTable = kHeader;
    k.lineTable = kLines;
    k.dateCol = QStringLiteral("ls_xsrq");
    k.statusCol = QStringLiteral("ls_status");
    k.checkerCol = QStringLiteral("ls_checker");
    k.chkDateCol = QStringLiteral("ls_chkrq");
    k.noteCol = QStringLiteral("ls_note");
    k.handlerCol = QStringLiteral("u_sn");
    // The order's quantity to go out (ls_cksl) is counted afresh at approval.
    k.line = { QStringLiteral("ls_dj"), QStringLiteral("ls_taxdj"), QStringLiteral("ls_tax"), QStringLiteral("ls_dzl"),
        QStringLiteral("ls_sl"), QStringLiteral("ls_zsl"), QStringLiteral("ls_je"), QStringLiteral("ls_taxje"),
        QStringLiteral("ls_zje"), QStringLiteral("ls_bz"), QStringLiteral("ls_cksl") };
    k.lineCost = QStringLiteral("ls_cbj");
    k.lineTotalCost = QStringLiteral("ls_zcb");
    k.lineBaseCost = QStringLiteral("ls_cbj2");
    k.stageWithTax = true;
    k.party = PartyKind::Customer;
    k.handlerFlag = QStringLiteral("u_xs");
    k.priceColumnKind = QStringLiteral("xs");
    k.rightModule = QStringLiteral("xsgl");
    k.rightEntry = 18;
    k.rightApprove = 19;
    k.rightUnapprove = 20;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售订单，可以在“待审核\r\n\r\n"
        "销售订单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售订单查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核销售订单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除未审核销售订单：");
    k.askApproveOne = QStringLiteral("您确定审核选中的单据吗？");
    k.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.scanAccumulates = false;
    k.barcodeStop = QStringLiteral("，");
    k.linesCarrySerials = false;
    k.save.headerCheck = sales::headerCheck;
    k.save.writeHeader = writeHeader;
    k.save.approve
        = [](Session& s, Prompt&, const QString& djh) { return orders::approve(s, salesOrderTables(), djh); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return orders::unapprove(s, p, salesOrderTables(), djh, o);
    };
    k.save.pendingTotals = [](Session& s, const QString& djh) { spxs::pendingTotalsOf(s, kHeader, kLines, djh); };
    k.lines.price = sales::partyPrice;
    // Another unit in the line editor proposes its preset (or grade) price,
    // whatever the customer was quoted or sold before.
    k.lines.unitPrice = sales::presetPrice;
    // An order totals on the price with tax as it comes out.
    k.totalOnRoundedTaxPrice = false;
    k.lowestDiscount = true;
    k.printOnSave = true;
    k.lines.ownColumns = ownColumns;
    k.lines.barcode = scannedLine;
    k.lines.check = lineCheck;
    k.lines.history = history;
    k.lines.costEditable = spxs::costEditable;
    k.lines.quotes = spxs::customerQuotes;
    k.lines.historyCopies = true;
    k.lines.discountRefusedFirst = spxs::kBadDiscount;
    k.stagedCopy = { { QStringLiteral("ls_cbj"), QStringLiteral("ts_cbj") },
        { QStringLiteral("ls_cbj2"), QStringLiteral("ts_cbj2") },
        { QStringLiteral("ls_zcb"), QStringLiteral("ts_zcb") }, { QStringLiteral("ls_lsj"), QStringLiteral("ts_lsj") },
        { QStringLiteral("g_zhxs"), QStringLiteral("ts_zhdj") },
        { QStringLiteral("ls_zhje"), QStringLiteral("ts_zje") }, { QStringLiteral("t_zp"), QStringLiteral("t_zp") } };
    k.picker.list = spxs::goodsToSell;
    k.picker.listKeepsBoxes = true;
    k.picker.shortStockRefusal = QStringLiteral("库存数量小于销售数量，不能销售！");
    k.picker.shortStockQuestion = spxs::kAskNegativeStock;
    k.pendingExtraSelect = QStringLiteral("a.ls_yfje-a.ls_sfje-a.ls_yhje as wfje");
    k.lists.docView = [](Session&, const QueryFilter& f) { return orders::docViewQuery(salesOrderTables(), f); };
    k.lists.docLines = [](Session&, const QString& djh) { return orders::linesQuery(salesOrderTables(), djh); };
    k.lists.detail = [](Session&, const QueryFilter& f) { return orders::detailQuery(salesOrderTables(), f); };
    k.printHeadKind = QStringLiteral("spdd");
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeXsj ? QStringLiteral("xsd.fr3") : QStringLiteral("xsd2.fr3");
    };
    return k;
}

} // namespace

const DocKind& salesOrderKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

const OrderTables& salesOrderTables()
{
    static const OrderTables tables = [] {
        OrderTables o;
        o.order = &salesOrderKind();
        o.bill = &salesBillKind();
        o.voidCol = QStringLiteral("ls_qk");
        o.settlementCol = QStringLiteral("ls_jsfs");
        o.accountCol = QStringLiteral("ls_kmmc");
        o.dueCol = QStringLiteral("ls_yfje");
        o.paidCol = QStringLiteral("ls_sfje");
        o.doneCol = QStringLiteral("ls_cksl");
        o.completeCol = QStringLiteral("ls_dhbz");
        o.zeroedAtApproval = { QStringLiteral("ls_qxsl") };
        o.warehouseHoldsGoods = true;
        o.askVoid = spdd::kAskVoid;
        o.heldText = QStringLiteral("以下订单商品的剩余数量不足（已出库、已导入到其他销售单或订单已作废），"
                                    "只导入了剩余的数量：");
        o.mixedParties = QStringLiteral("不同客户的订单商品不能导入到同一张销售单！");
        o.copyLine = copyLine;
        o.afterCopy = setCbj;
        return o;
    }();
    return tables;
}

namespace spdd {

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double due, double got)
{
    ReportVariables v = sales::customerDraftVariables(session, in, true);
    const QString balance = v.value(QStringLiteral("khqk"));
    // An order is not on the account: the balance before and after is the same.
    v.set(QStringLiteral("ljqkje"), balance);
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(spxs_keys::account));
    v.set(QStringLiteral("gldjh2"), in.sourceNo.trimmed());
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("xxyf"), numberText(due));
    v.set(QStringLiteral("xxsf"), numberText(got));
    v.set(QStringLiteral("yf"), getJeDx(QString::number(due, 'f', 2)));
    v.set(QStringLiteral("sf"), getJeDx(QString::number(got, 'f', 2)));
    return v;
}

} // namespace spdd
} // namespace kav
