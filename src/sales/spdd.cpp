#include "sales/spdd.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/running_balances.h"
#include "posting/print/print_head.h"
#include "sales/sales_rules.h"
#include "sales/spxs.h"

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_xssp");
const QString kHeader = QStringLiteral("qmv_xsd");

using Cols = QList<QPair<QString, QVariant>>;

void ownColumns(Session& s, const LinePlace& place, Cols& cols)
{
    if (place.fresh)
        cols << qMakePair(QStringLiteral("t_zp"), QVariant(QString()));
    // A scanned order line has no remark and no serial numbers at all (NULL).
    if (place.fresh && place.scanned && !place.staging)
        for (const QString& col : { QStringLiteral("ls_bz"), QStringLiteral("g_xlh"), QStringLiteral("g_xlh2") })
            cols << qMakePair(col, QVariant());
    // A row the picker stages itself has no remark and no serial numbers
    // (NULL), nor has the line it becomes.
    if (place.fresh && place.staging && !place.edited)
        for (const QString& col : { QStringLiteral("ts_note"), QStringLiteral("g_xlh"), QStringLiteral("g_xlh2") })
            cols << qMakePair(col, QVariant());
    if (!place.placed)
        return;
    spxs::lineCostColumns(s, place, cols);
    if (place.fresh && !place.staging)
        cols << qMakePair(QStringLiteral("ls_zhje"), QVariant(place.price));
    // The order's editor writes the retail price on every change, as it
    // stands after a change of unit (that unit's retail price); the bill's
    // editor keeps the one a line was made with.
    if (!place.fresh && place.rowId > 0) {
        const QString table = place.staging ? salesOrderKind().stagingTable : kLines;
        const QString unit
            = s.db().value(QStringLiteral("select dw_name from %1 where id=?").arg(table), { place.rowId });
        if (unit != place.unit)
            cols << qMakePair(place.staging ? QStringLiteral("ts_lsj") : QStringLiteral("ls_lsj"),
                QVariant(sales::retailPrice(s, place.goods, place.unit)));
    }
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
    // Only "0" and "False" list every customer's lines: an empty setting restricts.
    const QString activate = s.settings.text(QStringLiteral("cs_activate"));
    if (activate != QLatin1String("0") && activate != QLatin1String("False")) {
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
    // An auxiliary unit's barcode gives that unit, even when the goods also
    // lists the code among its own barcodes.
    if (s.settings.cs_fzdw()) {
        const Rows u = s.db().rows(
            QStringLiteral("select dw_name,g_zhxs from qmv_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
            { hit->goods, code });
        if (!u.empty()) {
            hit->unit = u.text(0, "dw_name");
            hit->factor = u.number(0, "g_zhxs");
        }
    }
    const QString base = s.db().value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { hit->goods });
    hit->price = hit->unit == base ? sales::partyPrice(s, doc.party, hit->goods, QString())
                                   : sales::presetPrice(s, doc.party, hit->goods, hit->unit);
    return hit;
}

// An order line into a sales bill line with quantity q: the order's price,
// discount, tax, unit, factor, barcode and note, linked to the order line.
// The amounts are the order's products as they are, whatever the total
// decimals say. No list of stock batches is written; the cost step marks
// the line as one of no source document.
void copyLine(Session& s, const QString& djh, qint64 lineId, double q, bool)
{
    auto r = [](const QString& e) { return QStringLiteral("numeric8(%1)").arg(e); };
    const double moved = s.settings.cs_spck() ? 0.0 : q;
    s.db().exec(
        QStringLiteral("insert into qmv_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,"
                       "ls_tax,ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,"
                       "g_zhxs,ls_bz,gl_djh2,id3,g_tmbz) select ?,ls_dj,?,%1,g_sn,?,ls_dzl,"
                       "ls_zhje,'',%2,ls_tax,ls_taxdj,%3,ls_lsj,?,numeric8(g_zhxs*?),dw_name,g_sptm,ls_cbj,"
                       "ls_zcb,ls_cbj2,g_zhxs,ls_bz,gl_djh,id2,'' from qmv_xssp where id=?")
            .arg(r(QStringLiteral("ls_taxdj*?*ls_dzl")), r(QStringLiteral("ls_dj*?*ls_dzl")),
                r(QStringLiteral("(ls_taxdj-ls_dj)*?*ls_dzl"))),
        { djh, q, q, s.login.a_name, q, q, moved, q, lineId });
}

// Every line of the bill whose goods came with an order takes the cost of
// that goods in the order's warehouse at the bill's date, per base unit and
// per line unit, and the unrounded total cost. The number is the operator's
// own (the import renumbers it first), so its lines are all the operator's.
void setCbj(Session& s, const QString& djh, const QString& warehouse, const QString& date)
{
    Db& db = s.db();
    const Rows goods
        = db.rows(QStringLiteral("select distinct g_sn from qmv_lsxssp where gl_djh=? order by g_sn"), { djh });
    for (int i = 0; i < goods.size(); ++i) {
        const QString g = goods.text(i, "g_sn");
        const double c = getCbjAt(s, g, warehouse, date);
        db.exec(QStringLiteral("update qmv_lsxssp set ls_cbj2=numeric8(?),ls_cbj=numeric8(g_zhxs*?),"
                               "ls_zcb=numeric8(ls_sl*g_zhxs*?),gl_djh3='',idck=0 where gl_djh=? and g_sn=?"),
            { c, c, c, djh, g });
    }
}

DocKind makeKind()
{
    DocKind k;
    k.code = QStringLiteral("XD");
    // The customer's own number beside the order, by cs_ysdh.
    k.sourceNumberBox = true;
    k.picker.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    k.context = QStringLiteral("spxs");
    k.picker.singleDuplicateOwnLines = true;
    k.picker.clientHeight = 568;
    k.picker.stagedWidth = 503;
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
    k.caller = QStringLiteral("spdd");
    k.handlerButtonOnFocus = true;
    // The handler dialog refills the order's handlers as the sales bill's.
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.priceColumnKind = QStringLiteral("xs");
    k.rightModule = QStringLiteral("xsgl");
    orders::describeKind(k, QStringLiteral("销售订单"), salesOrderTables);
    k.askApproveOne = QStringLiteral("您确定审核选中的单据吗？");
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.save.headerCheck = sales::headerCheck;
    k.save.pendingTotals = [](Session& s, const QString& djh) { spxs::pendingTotalsOf(s, kHeader, kLines, djh); };
    k.lines.price = sales::partyPrice;
    // Another unit in the line editor proposes its preset (or grade) price,
    // whatever the customer was quoted or sold before.
    k.lines.unitPrice = sales::presetPrice;
    k.lowestDiscount = true;
    k.printOnSaveSetting = QStringLiteral("cs_djzddy");
    k.lines.ownColumns = ownColumns;
    k.lines.barcode = scannedLine;
    k.lines.scanAmountUnrounded = true;
    k.lines.totalPricedAfterChecks = true;
    // A scanned or edited order line is to go out in full; a quantity typed
    // into the grid follows the sales bill's setting as the frame's grid does.
    k.lines.gridMoveQty = [](Session& s, double q) { return s.settings.cs_spck() ? 0.0 : q; };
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
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeXsj ? QStringLiteral("xsd.fr3") : QStringLiteral("xsd2.fr3");
    };
    k.query.docKeyLabel = QStringLiteral("单号/备注/客户信息：");
    k.query.goodsKeyLabel = k.query.docKeyLabel;
    // Entering the query tab searches the view the operator chose last.
    k.query.docViewOnEnter = false;
    // The editor's price, retail price, price with tax, cost and total show
    // and take amounts (the amount decimals, 13 characters more), the
    // quantity a quantity; the tax rate takes the four decimals it shows.
    k.editorBoxes.amounts = k.editorBoxes.costRetailAmounts = true;
    k.editorBoxes.taxDecimals = 4;
    k.editorBoxes.qtyFormat = true;
    k.editorBoxes.editFormatLimits = true;
    // The editor's price is the reference sale price; an order line carries
    // no serial numbers, and the editor shows no last purchase price. Its
    // history is the goods' order lines.
    k.editorBoxes.priceCaption = QStringLiteral("参考售价：");
    k.editorBoxes.serialPage = false;
    k.editorBoxes.lastPurchasePrice = false;
    k.lines.historyOfSales = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The quote itself shows to everyone, the preset sale price beside it
    // only with the sale-price right.
    k.editorBoxes.quotePriceRight = false;
    // The discount rate goes without a hint; while it is 0 neither it nor
    // the price recomputes the line (a 0 is refused at 确定).
    k.editorBoxes.discountHint = false;
    k.zeroDiscount = DocKind::ZeroDiscount::LineWaits;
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
        OrderTables o = orders::describe(salesOrderKind(), salesBillKind(), QStringLiteral("ls_"));
        o.completeCol = QStringLiteral("ls_dhbz");
        // Each approval counts what the approved bills delivered from the
        // order's lines, which they still name: an order taken back and
        // approved again after a bill drew from it would otherwise offer the
        // delivered quantity a second time (restarted at 0, as its approval
        // otherwise does, a plainly wrong count).
        o.recountsDoneAtApproval = true;
        o.countsProgress = [](const Session& s) { return s.settings.cs_cs008(); };
        o.zeroedAtApproval = { QStringLiteral("ls_qxsl") };
        o.warehouseHoldsGoods = true;
        o.orderListOrder = QStringLiteral(" order by a.id desc");
        o.askVoid = spdd::kAskVoid;
        // A sales bill takes each order line's open quantity as listed;
        // lines of several customers' orders may share it.
        o.takesOpenAsListed = true;
        o.headerFromFirstTaken = true;
        o.copyLine = copyLine;
        o.afterCopy = setCbj;
        // The discount and the later collection stay empty: an order is never
        // collected against, and its pending list shows no open amount.
        o.zeroedAtSave = { QStringLiteral("ls_th"), QStringLiteral("ls_dhbz") };
        // The customer's note; an order is not on the account: the balance
        // before and after is the same.
        o.printExtras = [](Session& s, const DocHeaderInput& in, ReportVariables& v) {
            v.set(QStringLiteral("khNote"),
                s.db().value(QStringLiteral("select kh_note from qmv_khxx where kh_sn=?"), { in.party }));
            const QString balance = getYsyfkLjje(s, in.party, kCustomerAccount);
            v.set(QStringLiteral("khqk"), balance);
            v.set(QStringLiteral("ljqkje"), balance);
        };
        return o;
    }();
    return tables;
}

} // namespace kav

namespace kav::spdd {

// An order is never booked to the account: the customer's balance before and
// after it is the same.
PostingKind posting()
{
    return orders::posting(
        salesOrderKind, QStringLiteral("ls_"), QStringLiteral("spdd"),
        [](TradeSlip& s) {
            s.party = TradeSlip::Party::Customer;
            s.balance = TradeSlip::Balance::Current;
        },
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,"
                       "b.hj_name from qmv_xssp a,qmv_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=?"),
        QStringLiteral("打印销售订单"));
}

} // namespace kav::spdd
