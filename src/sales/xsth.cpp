#include "sales/xsth.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/figure_rights.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/trade_descriptor.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_return.h"
#include "posting/documents/whole_return.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "sales/sales_rules.h"
#include "sales/spxs.h"

namespace kav {

namespace {

// A setting that only "0" and "False" switch off: an empty text counts as on.
bool notOff(const Session& s, const QString& column)
{
    const QString t = s.settings.text(column);
    return t != QLatin1String("0") && t != QLatin1String("False");
}

const QString kLines = QStringLiteral("qmv_xsthsp");
const QString kHeader = QStringLiteral("qmv_xsthd");

// A fresh line is no copy of a sales line yet. Cost per line unit at the
// document's date in its warehouse, the retail price and the unit factor: the
// cost is the base unit's cost times the unit factor, as on the sales bill,
// so that th_zcb = th_cbj x th_sl is the cost of what comes back in every
// unit and the ledger's cost per base unit is th_cbj / g_zhxs. The posting
// divides th_cbj by the unit factor: the base unit's cost written as it is
// on a box line of twelve would post a twelfth of the cost, valuing every
// box that comes back at the cost of one piece. The retail
// price is the one the line editor shows (a line copied from a sales bill
// keeps the bill's), else the unit's own.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    if (place.fresh && !place.staging) {
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("idck"), 0 });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
        // A scanned return line has no serial numbers at all (NULL).
        if (place.scanned)
            cols.append({ QStringLiteral("g_xlh"), QVariant() });
    }
    // A row the picker stages itself names no source, stock-out link 0 and
    // no list of stock batches, and has no remark and no serial numbers
    // (NULL), nor has the line it becomes.
    if (place.fresh && place.staging && !place.edited) {
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("idck"), 0 });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
        for (const QString& col : { QStringLiteral("ts_note"), QStringLiteral("g_xlh"), QStringLiteral("g_xlh2") })
            cols.append({ col, QVariant() });
    }
    if (!place.placed)
        return;
    // A unit stored without a factor (0: only an import or an older data
    // set leaves one; the unit dialog refuses it) counts piece for piece, for
    // the factor, the base quantity and the cost alike. Taken as 0 the line
    // would come back with base quantity 0, and the approval would take the
    // goods back without bringing them into stock while the customer is
    // still owed for them; its cost would be 0, and what divides by the
    // factor (the ledger's prices per base unit) would have none.
    const double factor = place.factor > 0 ? place.factor : 1.0;
    const double cost = sales::lineUnitCost(s, place);
    // A scanned line keeps its cost unrounded, as its amounts.
    const double total = place.scanned ? cost * place.qty : sales::roundedTotal(s, cost * place.qty);
    const double retail = place.salePrice ? *place.salePrice : sales::retailPrice(s, place.goods, place.unit);
    if (place.staging)
        cols << qMakePair(QStringLiteral("ts_cbj"), QVariant(cost))
             << qMakePair(QStringLiteral("ts_zcb"), QVariant(total))
             << qMakePair(QStringLiteral("ts_lsj"), QVariant(retail))
             << qMakePair(QStringLiteral("ts_zhdj"), QVariant(factor))
             << qMakePair(QStringLiteral("ts_zsl"), QVariant(place.qty * factor));
    else {
        // A fresh line keeps the price it was entered at (a staged row's
        // line takes the staged total instead).
        if (place.fresh)
            cols << qMakePair(QStringLiteral("th_zhje"), QVariant(place.price));
        cols << qMakePair(QStringLiteral("th_cbj"), QVariant(cost))
             << qMakePair(QStringLiteral("th_zcb"), QVariant(total))
             << qMakePair(QStringLiteral("th_lsj"), QVariant(retail))
             << qMakePair(QStringLiteral("g_zhxs"), QVariant(factor))
             << qMakePair(QStringLiteral("th_zsl"), QVariant(place.qty * factor));
    }
}

std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext& doc, const QString& code)
{
    Db& db = s.db();
    const bool units = s.settings.cs_fzdw();
    const QString& customer = doc.party;
    const QString& warehouse = doc.warehouse;
    QString goods = units
        ? db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=? union select g_sn from qmv_goodsdw "
                                  "where g_sptm=? union select g_sn from qmv_goodstm where g_sptm=? limit 1"),
            { code, code, code })
        : db.value(QStringLiteral("select g_sn from qmv_goods where g_sptm=? order by id limit 1"), { code });
    if (goods.isEmpty())
        return std::nullopt;
    BarcodeHit hit;
    if (s.settings.flag(QStringLiteral("cs_xt"))) {
        // Only what this customer bought from this warehouse comes back.
        goods = db.value(QStringLiteral("select a.g_sn from qmv_lsxssp a join qmv_lsxsd b on a.gl_djh=b.gl_djh "
                                        "where b.ls_status=1 and b.kh_sn=? and b.ck_sn=? and a.g_sptm=? "
                                        "order by a.id limit 1"),
            { customer, warehouse, code });
        if (goods.isEmpty()) {
            hit.refusal = QStringLiteral("当前客户销售的商品没有找到与该条码匹配的商品，请检查！");
            return hit;
        }
    }
    hit.goods = goods;
    // A unit's own barcode is priced at the customer's price of that unit.
    hit.price = sales::scannedUnit(s, goods, code, hit) ? getKhDwXsj(s, customer, goods, hit.unit).toDouble()
                                                        : getKhXsj(s, customer, goods).toDouble();
    // A unit without a factor (0) counts piece for piece here too: a scan
    // of it would otherwise add nothing to the line's base quantity.
    if (hit.factor <= 0)
        hit.factor = 1;
    return hit;
}

// The editor's history: the goods' approved sales, to this customer when
// the customer-history setting is on.
SqlQuery history(Session& s, const QString& goods, const QString& customer)
{
    QString sql = QStringLiteral("select b.ls_xsrq as th_xsrq,a.gl_djh,a.ls_dj as th_dj,a.ls_sl as th_sl,a.ls_zje as "
                                 "th_zje from qmv_lsxssp a join qmv_lsxsd b on a.gl_djh=b.gl_djh where b.ls_status=1 "
                                 "and a.g_sn=?");
    Params p { goods };
    if (notOff(s, QStringLiteral("cs_activate"))) {
        sql += QStringLiteral(" and b.kh_sn=?");
        p.push_back(customer);
    }
    return { sql + QStringLiteral(" order by a.gl_djh desc,a.id desc limit 10"), p };
}

// Goods offered by the picker: with returns limited to goods sold (cs_xt)
// those this customer bought from this warehouse and stocked there.
SqlQuery pickerList(Session& s, const DocContext& doc, const PickerListFilter& f)
{
    const QString& warehouse = doc.warehouse;
    const QString& customer = doc.party;
    SqlQuery q;
    if (notOff(s, QStringLiteral("cs_xt"))) {
        q.sql = QStringLiteral(
            "select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? where a.g_jy=0 and "
            "a.g_sn<>? and a.g_sn in (select l.g_sn from qmv_lsxssp l join qmv_lsxsd h on l.gl_djh=h.gl_djh where "
            "h.ls_status=1 and h.kh_sn=? and h.ck_sn=?)");
        q.params = { warehouse, kYhspSn, customer, warehouse };
    } else {
        // The stock of every warehouse: an operator bound to warehouses sees none of it.
        q.sql = QStringLiteral("select a.*,%1 as kc_sl from qmv_goods a where a.g_jy=0 and a.g_sn<>?")
                    .arg(wholeStock(figureRights(s), QStringLiteral("a.")));
        q.params = { kYhspSn };
    }
    if (!f.category.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.params.push_back(f.category);
    }
    q.sql += QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return q;
}

DocKind makeKind()
{
    TradeReturnTraits r { QStringLiteral("XT"), QStringLiteral("xsth"), kHeader, kLines, QStringLiteral("th_xsrq"),
        PartyKind::Customer, QStringLiteral("xsgl"), QStringLiteral("销售退货"), QStringLiteral("cs_xsje") };
    r.docViewType = QStringLiteral("顾客退货");
    r.docViewExtra = QStringLiteral(",a.th_lr as lr,'' as gl_djh2,0 as yf,0 as bzf");
    r.payable = xsth::payable;
    // A pending return's amount counts every line.
    r.pendingDue = [](Session& s, const QString& djh) {
        const QString sum = s.db().value(QStringLiteral("select sum(th_zje) from qmv_xsthsp where gl_djh=?"), { djh });
        return sales::roundedTotal(s, 0.0 - sum.toDouble());
    };
    r.wholeReturn = xsth::wholeReturn;
    DocKind k = tradeReturnKind(r);
    k.line.factor = QStringLiteral("g_zhxs");
    k.lineCost = QStringLiteral("th_cbj");
    k.lineTotalCost = QStringLiteral("th_zcb");
    k.stageWithTax = true;
    k.scanNewLineUnrounded = true;
    k.pickedWithoutTax = true;
    k.handlerFlag = QStringLiteral("u_xs");
    k.caller = QStringLiteral("xsth");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.handlerButtonOnFocus = true;
    k.remarkToNote = true;
    k.priceColumnKind = QStringLiteral("xs");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    // A return that loses its last pending line goes without a log line.
    k.save.headerCheck = sales::headerCheck;
    k.save.approve
        = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) { return checkXsth(s, p, djh, o); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckXsth(s, p, djh, o);
    };
    k.lines.price = sales::partyPrice;
    k.lines.scanTakesPrice = true;
    k.lines.ownColumns = ownColumns;
    // The retail price is kept beside the price: the line editor shows it in a box of its own.
    k.lineSalePrice = QStringLiteral("th_lsj");
    k.salePriceAsTyped = true;
    k.stagedSalePrice = QStringLiteral("ts_lsj");
    k.lines.salePrice = sales::retailPrice;
    k.stagedCopy = { { QStringLiteral("th_cbj"), QStringLiteral("ts_cbj") },
        { QStringLiteral("th_zcb"), QStringLiteral("ts_zcb") }, { QStringLiteral("th_lsj"), QStringLiteral("ts_lsj") },
        { QStringLiteral("g_zhxs"), QStringLiteral("ts_zhdj") },
        { QStringLiteral("th_zhje"), QStringLiteral("ts_zje") },
        // The source, stock-out link and batches come from the staged row as
        // they stand, not the marks of a fresh line: a row the line editor
        // staged has none, one the picker staged itself its own.
        { QStringLiteral("gl_djh2"), QStringLiteral("gl_djh2") }, { QStringLiteral("idck"), QStringLiteral("idck") },
        { QStringLiteral("ids"), QStringLiteral("ids") } };
    k.lines.history = history;
    k.lines.check = [](Session& s, Prompt& p, LineCheck& line) {
        if (line.serials.isEmpty())
            return true;
        if (!xsth::checkReturnSerials(s, p, line.goods, line.warehouse, line.serials.join(QStringLiteral("\r\n"))))
            return false;
        // Each serial number is one unit coming back: the quantity is their count.
        line.qty = line.serials.size();
        return true;
    };
    k.picker.list = pickerList;
    k.picker.noDuplicateQuestion = true;
    // The picker refuses nothing itself: each goods item of a choice of any
    // size is staged once at quantity 1, whatever is staged already, and the
    // staged rows change only through the line editor.
    k.picker.stageCheck = [](Session&, Prompt&, const DocContext&, const QString&, QString&) { return PickerStage {}; };
    k.picker.stagedEditable = false;
    k.picker.stagedWidth = 484;
    // Enter has no command of its own: it runs the search and stays there.
    k.picker.enterFocusesList = false;
    k.lines.barcode = barcodeLookup;
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.kitPriceColumn = QStringLiteral("g_sj");
    k.pendingExtraSelect = QStringLiteral("a.th_yfje-a.th_sfje as wfje");
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.reportFiles.xsth.isEmpty() ? QStringLiteral("xsth.fr3") : s.settings.reportFiles.xsth;
    };
    // One box: returns by customer, the summary by customer, the detail by
    // number or customer name.
    k.query.searchLabel = QStringLiteral("客户/单据号：");
    k.query.docSearch = { QStringLiteral("b.kh_sn"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm") };
    k.query.summarySearch = { QStringLiteral("p.kh_name"), QStringLiteral("p.kh_jm"), QStringLiteral("p.kh_sn") };
    // The rows under a summary line follow the same box, by customer.
    k.query.goodsLinesSearch = k.query.summarySearch;
    k.query.goodsLinesOrder = QStringLiteral("a.gl_djh,a.id");
    k.query.docLinesCaption = QStringLiteral("单据详细信息：%1  %2");
    // Coming back to the query tab keeps the view chosen; the activation
    // alone starts it on the document table.
    k.query.docViewOnEnter = false;
    // The editor's boxes: return price, quantity, tax rate, price with tax
    // and retail price 9 characters, the discount rate 6; the prices show as
    // amounts and take the amount decimals, the quantity as a quantity; the
    // colour always shows. The tax rate takes the four decimals it shows.
    k.editorBoxes.price = k.editorBoxes.qty = k.editorBoxes.tax = k.editorBoxes.taxPrice = k.editorBoxes.salePrice = 9;
    k.editorBoxes.discount = 6;
    k.editorBoxes.taxDecimals = 4;
    // The price is the return price, the price with tax "含税价：", the sale
    // price box holds the retail price.
    k.editorBoxes.priceCaption = QStringLiteral("退货单价：");
    k.editorBoxes.taxPriceCaption = QStringLiteral("含税价：");
    k.editorBoxes.salePriceCaption = QStringLiteral("零售价：");
    // The line's remark is free text: it swallows the characters that upset a search.
    k.editorBoxes.noteRefusesSearchChars = true;
    k.editorBoxes.amounts = true;
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.qtyFormat = true;
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The unit combo always shows; the unit label keeps the base unit.
    k.editorBoxes.unitsBySetting = false;
    k.editorBoxes.unitLabelBase = true;
    return k;
}

} // namespace

const DocKind& salesReturnKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace xsth {

// The return's amount is summed from the lines saved under its number, not
// taken from the amount box: the box sums every line of the provisional
// number, another operator's draft lines included, which stay behind when
// this return is renumbered, so the customer would be owed for goods this
// return never took back.
double payable(Session& session, const QString& djh)
{
    return sales::dueAmount(session, QStringLiteral("qmv_xsthsp"), QStringLiteral("th_zje"), djh);
}

QString notSaleText(const QString& number)
{
    return saleSourceTables().notSourceText(number);
}

const WholeReturnSource& saleSourceTables()
{
    // A copied line keeps the bill's retail price and unit factor as its own.
    static const WholeReturnSource src = wholeReturnSource(salesBillKind(), salesReturnKind(),
        { QStringLiteral("ls_th"), QStringLiteral("ls_fdmc"), QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje"),
            QStringLiteral("ls_fpno"), QStringLiteral("ls_fpje") },
        false,
        { { QStringLiteral("th_lsj"), QStringLiteral("ls_lsj") },
            { QStringLiteral("g_zhxs"), QStringLiteral("g_zhxs") } });
    return src;
}

WholeReturn wholeReturn(Session& session)
{
    return WholeReturn(session, salesReturnKind(), saleSourceTables());
}

QString copySaleLines(Session& session, const QString& sale, const QString& draft, const QString& date)
{
    return wholeReturn(session).copyLines(sale, draft, date);
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double due, double paid)
{
    ReportVariables v = sales::customerDraftVariables(session, in, false);
    const QString balance = v.value(QStringLiteral("khqk"));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(xsth_keys::account));
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("yf"), getJeDxOfAmount(due));
    v.set(QStringLiteral("sf"), getJeDxOfAmount(paid));
    v.set(QStringLiteral("ljqkje"), generalNumberText(balance.toDouble() - due + paid));
    return v;
}

bool checkReturnSerials(
    Session& session, Prompt& prompt, const QString& goods, const QString& warehouse, const QString& serials)
{
    // A unit that is in stock was not sold: booking it in again would count it twice.
    QStringList inStock;
    for (const QString& x : splitSerialList(serials))
        if (!session.db()
                 .value(
                     QStringLiteral("select id from qmv_tkc where g_sn=? and t_xlh=? and t_sl=1 limit 1"), { goods, x })
                 .isEmpty())
            inStock << x;
    if (!inStock.isEmpty()) {
        prompt.warn(QStringLiteral("串号：") + inStock.join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n已在库存中，不能退货！"));
        return false;
    }
    const QString unknown = findXlhNotSold(session, serials, goods, warehouse);
    if (unknown.isEmpty())
        return true;
    return prompt.ask(QStringLiteral("串号：") + unknown + QStringLiteral("\r\n在仓库中不存在。\r\n")
        + QStringLiteral("确定要通过退货操作，把他们保存在仓库中吗？"));
}

} // namespace xsth
} // namespace kav

namespace kav::xsth {

namespace {

// Returns are stored negative; the slip prints the amounts as positive
// capitals.
PostingKind::Printing printing(const PostingKind& k)
{
    TradeSlip slip = TradeSlip::of(k, TradeSlip::Party::Customer);
    slip.partyNote = false;
    slip.capitals = false;
    auto capitals = [](PrintHead& h) {
        const bool found = !h.col(QStringLiteral("gl_djh")).isEmpty();
        for (const auto& [var, col] : { std::pair { "yf", "th_yfje" }, std::pair { "sf", "th_sfje" } }) {
            const double v = h.number(col);
            h.vars.set(QString::fromUtf8(var), found ? getJeDx(generalNumberText(v == 0.0 ? 0.0 : -v)) : QString());
        }
    };
    return returnPrinting(QStringLiteral("xsth"), slip, capitals, k.lineTable, QStringLiteral("打印销售退货单"));
}

// A sales return is a sale stored negative: revalued, its cost and profit are
// rewritten on the row, on the lines and in the header's profit.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    LedgerRowKind k = issueAtAverage(flag);
    k.fixedCostKeepsStoredCost = true;
    k.rewrites = LedgerRowKind::CostColumns::SalesCost;
    k.syncedAt(
        QStringLiteral("qmv_xsthsp"), QStringLiteral("th_cbj"), QStringLiteral("th_zcb"), QStringLiteral("th_sl"));
    k.rewriteLineCost = LedgerRowKind::salesLineCost(QStringLiteral("qmv_xsthsp"), QStringLiteral("th_"));
    k.refreshTotals = LedgerRowKind::headerSum(QStringLiteral("qmv_xsthsp"), QStringLiteral("th_zcb-th_je"),
        QStringLiteral("qmv_xsthd"), QStringLiteral("th_lr"));
    return { k };
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("XT"), QStringLiteral("qmv_xsthd"), QStringLiteral("qmv_xsthsp"),
        QStringLiteral("th_"), QStringLiteral("th_xsrq"));
    trade::describe(k, QStringLiteral("th_"), true, true, QStringLiteral("销售退货单"));
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::xsth;
    k.unapprove.afterConfirm = unapproval::stockQuestion(k.code);
    k.unapprove.logText = QStringLiteral("取消审核商品退货单%1");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.trade.cashKind = QStringLiteral("顾客退货");
    k.trade.logText = QStringLiteral("审核销售退货单");
    k.trade.serials = trade::SerialMove::In;
    k.trade.profit = QStringLiteral("th_zcb-th_je");
    // A return counts as a sales posting and keeps that count when it is un-approved.
    k.trade.counter = 1;
    k.trade.posFlag = QStringLiteral("th_qk");
    k.printing = printing(k);
    k.window = salesReturnKind;
    return k;
}

} // namespace kav::xsth
