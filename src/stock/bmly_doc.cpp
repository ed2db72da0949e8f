#include "stock/bmly_doc.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/kit_materials.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "stock/bmth_doc.h"
#include "stock/dept_doc_queries.h"
#include "stock/stock_barcode.h"
#include "stock/stock_scope.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kHeader = QStringLiteral("qmv_bmlyd");
const QString kLines = QStringLiteral("qmv_bmlysp");

QString headerCheck(Session&, const DocHeaderInput& in)
{
    return deptdoc::headerRefusal(in, bmly::kNoDepartment);
}

// The header of either kind; a return stores its total negated. The total
// is summed from the lines under the number as it is saved, not read from
// the total box: the box sums every line under the provisional number,
// another operator's draft lines of that number among them, and the save
// moves only this operator's lines to a number of their own.
void writeHeader(Session& s, const DocHeaderInput& in, int flag)
{
    const double total
        = s.db()
              .value(QStringLiteral("select coalesce(sum(ly_zje),0) from qmv_bmlysp where gl_djh=?"), { in.djh })
              .toDouble();
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                               "ly_checker,ly_chkrq,ly_flag) values (?,?,?,?,?,?,?,?,0,'','',?)"),
        { in.djh, in.warehouse, in.party, in.handler, s.login.a_name, in.date.left(10) + QLatin1Char(' ') + time,
            flag * total, toSafeText(in.note.trimmed()).left(200), flag });
}

// The header total after the lines of a pending document changed.
void pendingTotals(Session& s, const QString& djh, int flag)
{
    const double total
        = s.db()
              .value(QStringLiteral("select coalesce(sum(ly_zje),0) from qmv_bmlysp where gl_djh=?"), { djh })
              .toDouble();
    s.db().exec(QStringLiteral("update qmv_bmlyd set ly_zje=? where gl_djh=?"), { flag * total, djh });
}

// The goods a barcode stands for among the goods stocked in the warehouse (in
// stock, unless negative stock is allowed), valued at their cost.
std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext& ctx, const QString& code)
{
    std::optional<BarcodeHit> hit = stockedBarcodeGoods(s, ctx.warehouse, code);
    if (!hit)
        return hit;
    const double stock = getKcsl(s, ctx.warehouse, hit->goods).toDouble();
    if (stock < hit->factor) {
        if (!s.settings.cs_kc())
            hit->refusal = QStringLiteral("库存数量小于领用数量，不能出库！");
        else
            hit->question = bmly::kStockAsk;
    }
    hit->price = bmly::proposedCost(s, hit->goods, hit->unit, ctx.warehouse, ctx.date);
    // The line proposes the first serial number of the goods in stock there.
    hit->columns = { { QStringLiteral("g_xlh"), getFirstKcXlh(s, hit->goods, ctx.warehouse) } };
    return hit;
}

// The line columns beside the common ones: the unit's factor and the marks
// of a line that comes from no other document. The returned and closed
// quantities stay unwritten until the approval sets them.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    if (!place.fresh && place.rowId > 0) {
        // A changed line or staged row gets its batch and batch ids back as
        // they were read, the ids "0" where there are none.
        const Rows r
            = s.db().rows(QStringLiteral("select gl_djh2,ids from %1 where id=?")
                              .arg(place.staging ? QStringLiteral("qmv_tempspxf2") : QStringLiteral("qmv_bmlysp")),
                { place.rowId });
        if (!r.empty()) {
            const QString ids = r.text(0, "ids");
            cols.append({ QStringLiteral("gl_djh2"), r.text(0, "gl_djh2") });
            cols.append({ QStringLiteral("ids"), ids.isEmpty() ? QStringLiteral("0") : ids });
        }
    }
    if (place.staging) {
        // A staged row, new or changed, carries its unit's factor and no discount.
        cols.append({ QStringLiteral("ts_zhdj"), place.factor });
        cols.append({ QStringLiteral("ts_dzl"), 0 });
        // A new one names no batch and the batch ids "0"; a picked one also
        // the stock-out link 0, which the line editor leaves unwritten.
        if (place.fresh) {
            cols.append({ QStringLiteral("gl_djh2"), QString() });
            cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
            if (!place.edited)
                cols.append({ QStringLiteral("idck"), 0 });
        }
        return;
    }
    if (place.fresh && place.kit) {
        // A kit's material: the flag and no source document; the source
        // line's marks stay unwritten.
        cols.append({ QStringLiteral("ly_flag"), 1 });
        cols.append({ QStringLiteral("gl_djh2"), QString() });
    } else if (place.fresh) {
        cols.append({ QStringLiteral("ly_flag"), 1 });
        cols.append({ QStringLiteral("idck"), 0 });
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
    }
    if (place.placed && !place.goods.isEmpty())
        cols.append({ QStringLiteral("g_zhxs"), place.factor });
}

// The line editor's checks: the quantity against the stock shown, as it
// stands whatever the unit (the save checks the base quantities), then the
// serial numbers not in stock.
bool lineCheck(Session& s, Prompt& p, LineCheck& c)
{
    if (c.qty > c.stock.toDouble()) {
        if (!s.settings.cs_kc()) {
            p.warn(bmly::kStockRefused);
            return false;
        }
        if (!p.ask(bmly::kStockAsk))
            return false;
    }
    if (!c.serials.isEmpty()) {
        const QString missing = findXlhNotInKc(s, c.serials.join(QStringLiteral("\r\n")), c.goods, c.warehouse);
        if (!missing.isEmpty()
            && !p.ask(QStringLiteral("串号：") + missing + QStringLiteral("\r\n\r\n不存在，确认保存吗？")))
            return false;
        c.qty = c.serials.size();
    }
    return true;
}

// The picker stages each goods item at quantity 1 with its first serial in
// stock; a goods item with less than one in stock is refused, or asked about
// once per add action when negative stock is allowed ("1" no, "2" yes).
PickerStage stageCheck(Session& s, Prompt& p, const DocContext& ctx, const QString& goods, QString& answer)
{
    PickerStage st;
    if (getKcsl(s, ctx.warehouse, goods).toDouble() < 1) {
        if (answer.isEmpty()) {
            if (!s.settings.cs_kc())
                p.warn(bmly::kStockRefused);
            answer = (s.settings.cs_kc() && p.ask(bmly::kStockAsk)) ? QStringLiteral("2") : QStringLiteral("1");
        }
        if (answer == QLatin1String("1")) {
            st.stage = false;
            return st;
        }
    }
    st.serials = getFirstKcXlh(s, goods, ctx.warehouse);
    return st;
}

const DeptDocTables kTables { kHeader, kLines, QStringLiteral("ly_"), QStringLiteral("x.ly_sl"),
    QStringLiteral("x.ly_zje"), QStringLiteral("y.ly_zje") };

// What both kinds share.
DocKind baseKind(const QString& code, const QString& context, const QString& flag)
{
    DocKind k;
    k.code = code;
    // The warehouse stays locked while the draft has lines, after a reset
    // too: their cost and serial numbers come from that warehouse's stock, and
    // lines priced and serial-picked in one warehouse would be posted out of
    // another.
    k.warehouseLockedByLines = true;
    k.futureDateToToday = true;
    k.dateTakesHeadersNumber = true;
    k.handlerButtonOnFocus = true;
    k.futureDateAskedOnce = true;
    k.dateLeaveRenumbers = true;
    k.askDeleteDraftLine = QStringLiteral("您确定要删除当前选中的产品吗！");
    k.context = context;
    k.ledgerFlag = flag;
    k.headerTable = kHeader;
    k.lineTable = kLines;
    k.dateCol = QStringLiteral("ly_rq");
    k.statusCol = QStringLiteral("ly_status");
    k.checkerCol = QStringLiteral("ly_checker");
    k.chkDateCol = QStringLiteral("ly_chkrq");
    k.noteCol = QStringLiteral("ly_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line.price = QStringLiteral("ly_dj");
    k.line.qty = QStringLiteral("ly_sl");
    k.line.baseQty = QStringLiteral("ly_zsl");
    k.line.total = QStringLiteral("ly_zje");
    k.line.note = QStringLiteral("t_ph");
    k.serials2Col.clear();
    k.party = PartyKind::Department;
    k.deleteTakesGoods = true;
    k.handlerFlag = QStringLiteral("u_cg");
    k.caller = context;
    k.handlerRefill = DocKind::HandlerRefill::AllStaff;
    k.rightModule = QStringLiteral("xsgl");
    k.qtyRefusedText = QStringLiteral("数量不能为0或负数，重新输入！");
    k.askApproveOne = QStringLiteral("您确定要审核当前选中的单据吗！");
    k.onlyDocViewUnapprove = QStringLiteral("批量取消只能在单据表进行！");
    // Approving the selected document asks the date check first, as "审核全部" does.
    k.approveOneChecksDate = true;
    k.save.headerCheck = headerCheck;
    // Every new draft starts today, also right after a save.
    k.draftAlwaysToday = true;
    // The pending search lists a document when both its number and its note
    // contain the text.
    k.pendingKeyColumns = { QStringLiteral("a.gl_djh"), QStringLiteral("a.ly_note") };
    k.pendingKeyInAll = true;
    k.pendingByNumber = true;
    k.lists.docLines = [](Session&, const QString& djh) { return deptdoc::docLines(kTables, djh); };
    const int sign = code == QLatin1String("LY") ? 1 : -1;
    k.lists.docView = [sign](Session& s, const QueryFilter& f) { return deptdoc::docView(s, kTables, f, sign); };
    k.lists.summary = [sign](Session& s, const QueryFilter& f) { return deptdoc::summary(s, kTables, f, sign); };
    // The lines behind a summary row show pending documents of the period too.
    k.lists.goodsLines = [sign](Session& s, const QString& goods, const QueryFilter& f) {
        return deptdoc::goodsLines(s, kTables, goods, f, sign, false);
    };
    k.lists.detail = [flag](Session& s, const QueryFilter& f) { return deptdoc::detail(s, f, flag); };
    return k;
}

DocKind makeRequisition()
{
    DocKind k = baseKind(QStringLiteral("LY"), QStringLiteral("bmly"), QStringLiteral("ly"));
    k.kitPickerAtCost = true;
    // Pending documents with requisition lines; the header's own flag is not
    // asked.
    k.pendingCondition
        = QStringLiteral("exists (select 1 from qmv_bmlysp x where x.gl_djh=a.gl_djh and x.ly_flag=1)");
    k.rightApprove = 8;
    k.rightUnapprove = 9;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的领用单，可以在“待审核领\r\n\r\n"
        "用单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“部门领用查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核部门领用单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除部门领用单：");
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.barcodeStop = QStringLiteral("，");
    k.scanAccumulates = false;
    // A scanned unit's price is its factor times the cost as it comes; only
    // the amount is rounded, by the total decimals.
    k.lines.scanPriceAsFound = true;
    k.stockCheckAtSave = true;
    k.closeAfterShortage = true;
    // A kit's materials go out at their cost at the date in the warehouse,
    // after the check of their stock.
    k.kitPricedAtPlace = true;
    k.lines.kitCheck = kit_materials::stockCheck;
    // A line's note is stored as typed.
    k.lineNoteCleaning = TextCleaning::None;
    k.stagedNoteCleaning = TextCleaning::None;
    k.pendingExtraSelect
        = QStringLiteral("(select sum(x.ly_sl) from qmv_bmlysp x where x.gl_djh=a.gl_djh and x.ly_flag=1) as zsl");
    k.save.writeHeader = [](Session& s, const DocHeaderInput& in) { writeHeader(s, in, 1); };
    k.save.pendingTotals = [](Session& s, const QString& djh) { pendingTotals(s, djh, 1); };
    k.save.approve = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
        return approveStockDocument(s, p, QStringLiteral("LY"), djh, o);
    };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckBmly(s, p, djh, o);
    };
    k.lines.barcode = barcodeLookup;
    k.lines.placedPrice = [](Session& s, const LinePlace& at) {
        return bmly::proposedCost(s, at.goods, at.unit, at.warehouse, at.date);
    };
    k.lines.ownColumns = ownColumns;
    k.lines.check = lineCheck;
    // The stock check takes the quantity as typed; the serial numbers set it afterwards.
    k.serialsRaiseQty = false;
    k.picker.stageCheck = stageCheck;
    k.picker.stagedBatchLimit = 300;
    // The search matches code, name, short code, model and barcode, not the
    // colour, and leaves the focus in its box on Enter.
    k.picker.searchesColour = false;
    k.picker.enterFocusesList = false;
    // The search box takes every character (the search is bound and its
    // pattern escaped).
    k.picker.searchRefusesChars = false;
    k.picker.stagedWidth = 457;
    // The goods stocked in the warehouse; in stock only when negative stock is not allowed.
    k.picker.list = [](Session& s, const DocContext& ctx, const PickerListFilter& f) {
        return stockedGoodsList(ctx.warehouse, f.category, !s.settings.cs_kc());
    };
    // A staged row keeps its note where its line does.
    k.stagedNoteCol = QStringLiteral("t_ph");
    // 确定 copies every staged row as it is.
    k.stagedCopyKeepsAll = true;
    // A staged row's unit factor and its marks as they stand.
    k.stagedCopy = { { QStringLiteral("g_zhxs"), QStringLiteral("ts_zhdj") },
        { QStringLiteral("ly_flag"), QStringLiteral("1") }, { QStringLiteral("gl_djh2"), QStringLiteral("gl_djh2") },
        { QStringLiteral("idck"), QStringLiteral("idck") }, { QStringLiteral("ids"), QStringLiteral("ids") } };
    k.print.documentTemplate = [](const Session& s) { return bmly::documentTemplate(s, false); };
    k.pendingTemplate = QStringLiteral("bmlydsh.fr3");
    k.docListTemplate = QStringLiteral("bmlydjb.fr3");
    k.summaryTemplate = QStringLiteral("bmlyhzb.fr3");
    k.detailTemplate = QStringLiteral("bmlymxb.fr3");
    k.lists.parties = bmly::departmentQuery;
    k.partyTemplate = QStringLiteral("bmlyhzbbm.fr3");
    // The list prints carry no title; the lists are exported as .xls only.
    k.query.docListTitle = false;
    k.query.exportXlsOnly = true;
    k.query.docKeyLabel = QStringLiteral("单号信息：");
    k.query.goodsKeyLabel = QStringLiteral("商品信息：");
    k.query.resetsRange = true;
    k.query.clearsKeyOnEnter = true;
    // An empty view or pending list still previews, as an empty list.
    k.query.emptyListPrints = true;
    k.pendingTab.emptyListPrints = true;
    // The requisition's editor offers the goods photo, shows the cost price
    // as an amount and the goods' colour whatever cs_cs026 says.
    k.editorBoxes.photo = true;
    k.editorBoxes.amounts = true;
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The quantity shows in the quantity format while it is not being typed.
    k.editorBoxes.qtyFormat = true;
    // The cost and the quantity take their edit formats' decimals and length.
    k.editorBoxes.editFormatLimits = true;
    return k;
}

DocKind makeReturn()
{
    DocKind k = baseKind(QStringLiteral("LT"), QStringLiteral("bmth"), QStringLiteral("lt"));
    // Pending documents with return lines, scrap documents among them; the
    // header's own flag is not asked.
    k.pendingCondition
        = QStringLiteral("exists (select 1 from qmv_bmlysp x where x.gl_djh=a.gl_djh and x.ly_flag=-1)");
    k.rightApprove = 11;
    k.rightUnapprove = 12;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退回单，可以在“待审核退\r\n\r\n"
        "回单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“部门退回查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核部门退回单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除部门退回单：");
    k.pendingSign = -1;
    k.pendingExtraSelect
        = QStringLiteral("(select sum(x.ly_sl) from qmv_bmlysp x where x.gl_djh=a.gl_djh and x.ly_flag=-1) as zsl");
    k.save.writeHeader = [](Session& s, const DocHeaderInput& in) { writeHeader(s, in, -1); };
    k.save.pendingTotals = [](Session& s, const QString& djh) { pendingTotals(s, djh, -1); };
    k.save.approve = bmth::approveReturn;
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckBmth(s, p, djh, o);
    };
    k.picker.stagedWidth = 457;
    // The picker's staged rows carry their requisition line (its id, kept as
    // text in the staging row), its unit, the note and the line's marks.
    k.stagedCopy = { { QStringLiteral("g_zhxs"), QStringLiteral("coalesce(nullif(ts_zhdj,0),1)") },
        { QStringLiteral("ly_flag"), QStringLiteral("-1") }, { QStringLiteral("ly_hhsl"), QStringLiteral("0") },
        { QStringLiteral("ly_qxsl"), QStringLiteral("0") }, { QStringLiteral("t_ph"), QStringLiteral("t_ph") },
        { QStringLiteral("gl_djh2"), QStringLiteral("t_zp") },
        { QStringLiteral("id2"), QStringLiteral("cast(ghs_sn as integer)") },
        { QStringLiteral("idck"), QStringLiteral("idck") }, { QStringLiteral("ids"), QStringLiteral("ids") } };
    k.print.documentTemplate = [](const Session& s) { return bmly::documentTemplate(s, true); };
    k.pendingTemplate = QStringLiteral("bmthdsh.fr3");
    k.docListTemplate = QStringLiteral("bmthdjb.fr3");
    k.summaryTemplate = QStringLiteral("bmthhzb.fr3");
    k.detailTemplate = QStringLiteral("bmthmxb.fr3");
    k.query.dateLabel = QStringLiteral("查询日期：");
    k.query.partyLabel = QStringLiteral("领用部门：");
    k.query.docKeyLabel = QStringLiteral("单据编号信息：");
    k.query.goodsKeyLabel = QStringLiteral("商品名称编号：");
    k.query.resetsRange = true;
    k.query.clearsKeyOnEnter = true;
    // The list prints carry no title; an empty view or pending list still
    // previews, as an empty list.
    k.query.docListTitle = false;
    k.query.emptyListPrints = true;
    k.pendingTab.emptyListPrints = true;
    return k;
}

DocKind makeScrap()
{
    DocKind k = makeReturn();
    k.code = QStringLiteral("LF");
    k.printLineKind = QStringLiteral("LT");
    // Every approval of a scrap document, one selected (审核单据) as well as
    // all listed (审核全部), only marks it approved. Posted as a return it
    // would put the scrapped goods back into stock at their cost, raise the
    // requisition's returned quantity and book the cost as the department's
    // income: goods that are gone would be counted and sold again.
    k.save.approve = bmth::approveScrap;
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeCbj ? QStringLiteral("bmbfd.fr3") : QStringLiteral("bmbfd2.fr3");
    };
    return k;
}

void checkImportRow(Session& s, const DocImportTarget& target, const SheetTable& t, StagedRow& row, DocImportLine& out)
{
    const int r = row.sheetRow;
    const QString qtyText = t.cell(r, 2).trimmed();
    stopAtCellThatIsNoNumber(t, r, { 2 });
    const Rows g = findImportGoods(s, t.cell(r, 0).trimmed(), t.cell(r, 1).trimmed(), target.warehouse);
    const std::optional<double> qty = checkGoodsAndQty(g, qtyText, row);
    const QString goods = g.empty() ? QString() : g.text(0, QStringLiteral("g_sn"));
    const double cost = goods.isEmpty() ? 0.0 : getCbjAt(s, goods, target.warehouse, target.date);
    showPriceAndQty(row, cost, QString(), qty, qtyText);
    // The scratch row of every sheet row, its quantity as the sheet gives it
    // (0 when empty or beyond the column).
    const double typed = fitsColumn(qtyText.toDouble()) ? qtyText.toDouble() : 0.0;
    const double typedTotal = s.settings.cs_zjews() ? roundTo(cost * typed, s.settings.totalDecimals()) : cost * typed;
    const auto found = [&g](const char* column) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(column)); };
    out.scratch = { { QStringLiteral("g_sn"), goods }, { QStringLiteral("ts_sl"), typed },
        { QStringLiteral("ts_dj"), cost }, { QStringLiteral("ts_zje"), fitsColumn(typedTotal) ? typedTotal : 0.0 },
        { QStringLiteral("ts_zsl"), typed }, { QStringLiteral("ts_zhdj"), 1 },
        { QStringLiteral("dw_name"), found("dw_name") }, { QStringLiteral("g_sptm"), found("g_sptm") },
        { QStringLiteral("t_ph"), t.cell(r, 3).trimmed().left(64) }, { QStringLiteral("gl_djh2"), QString() },
        { QStringLiteral("idck"), 0 } };
    if (!row.importable())
        return;
    const double q = *qty;
    DocLineValues& line = out.values;
    line.goods = goods;
    line.unit = g.text(0, QStringLiteral("dw_name"));
    line.barcode = g.text(0, QStringLiteral("g_sptm"));
    line.note = t.cell(r, 3).trimmed().left(64); // the note column's width
    line.price = line.taxPrice = cost;
    line.qty = line.baseQty = q;
    const double total = cost * q;
    line.amount = line.total = s.settings.cs_zjews() ? roundTo(total, s.settings.totalDecimals()) : total;
    // No serial numbers and no list of stock batches: both stay unwritten.
    out.extras = { { QStringLiteral("g_zhxs"), 1 }, { QStringLiteral("ly_flag"), 1 },
        { QStringLiteral("gl_djh2"), QString() }, { QStringLiteral("idck"), 0 }, { QStringLiteral("ids"), QVariant() },
        { QStringLiteral("g_xlh"), QVariant() } };
}

} // namespace

const DocKind& requisitionKind()
{
    static const DocKind kind = makeRequisition();
    return kind;
}

const DocKind& departmentReturnKind()
{
    static const DocKind kind = makeReturn();
    return kind;
}

const DocKind& scrapKind()
{
    static const DocKind kind = makeScrap();
    return kind;
}

namespace bmly {

double proposedCost(
    Session& session, const QString& goods, const QString& unit, const QString& warehouse, const QString& date)
{
    const QString base = session.db().value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
    const bool auxiliary = session.settings.cs_fzdw() && !unit.isEmpty() && unit != base;
    const double factor = auxiliary ? getDwZhxs(session, goods, unit) : 1.0;
    return getCbjAt(session, goods, warehouse, date) * factor;
}

ReceiptIssue issueReceipt(Session& session, const QString& djh, const QString& receipt)
{
    ReceiptIssue r;
    r.djh = djh;
    Db& db = session.db();
    const Rows head = db.rows(QStringLiteral("select a.j_note,c.ck_name,d.u_name from qmv_jhd a join qmv_ckxx c on "
                                             "a.ck_sn=c.ck_sn join qmv_user d on a.u_sn=d.u_sn where a.gl_djh=? "
                                             "order by a.id desc limit 1"),
        { receipt });
    if (head.empty())
        return r;
    r.found = true;
    r.note = head.text(0, "j_note");
    r.warehouse = head.text(0, "ck_name");
    r.handler = head.text(0, "u_name");
    Transaction tx(db);
    // The unit factor is the base quantity per line quantity. A line of
    // quantity 0 (an approved receipt carries one when kit materials were
    // taken 0 times: the kit count accepts 0) is left out and named to the
    // operator: its factor would be a division by zero, which fails the
    // whole copy on a server and leaves a line without factor here.
    const Rows zero = db.rows(
        QStringLiteral("select g_sn from qmv_jhsp where gl_djh=? and coalesce(jh_sl,0)=0 order by id"), { receipt });
    for (int i = 0; i < zero.size(); ++i)
        r.skipped << zero.text(i, "g_sn");
    db.exec(QStringLiteral(
                "insert into qmv_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,dw_name,g_sptm,g_xlh,a_name,ly_flag,t_ph,"
                "g_zhxs,ly_zsl,gl_djh2,idck,ids) select ?,jh_sl,jh_dj,jh_je,g_sn,dw_name,g_sptm,"
                "g_xlh,?,1,jh_bz,jh_zsl/jh_sl,jh_zsl,gl_djh,id2,'0' from qmv_jhsp where gl_djh=? and "
                "coalesce(jh_sl,0)<>0 order by id"),
        { r.djh, session.login.a_name, receipt });
    r.copied = db.changes();
    // Each line under the number names the stock-in batches it draws from.
    const Rows lines = db.rows(
        QStringLiteral("select id,gl_djh2,g_sn,idck from qmv_bmlysp where gl_djh=? order by id"), { r.djh });
    for (int i = 0; i < lines.size(); ++i)
        db.exec(QStringLiteral("update qmv_bmlysp set ids=? where id=?"),
            { getRklistIds(session, lines.text(i, "gl_djh2"), lines.text(i, "g_sn"), lines.integer(i, "idck"),
                  QStringLiteral("cj")),
                lines.integer(i, "id") });
    tx.commit();
    return r;
}

QString skippedText(const ReceiptIssue& issue)
{
    if (issue.skipped.isEmpty())
        return {};
    return QStringLiteral("以下商品的进货数量为0，没有领用：\r\n\r\n") + issue.skipped.join(QStringLiteral("，"));
}

SqlQuery combinedQuery(Session& s, const QueryFilter& f)
{
    Params params;
    QString sql = QStringLiteral("select x.*,y.ly_rq,y.ly_note,y.ly_checker,y.ly_chkrq,c.de_name,g.g_name,g.gg_name,"
                                 "g.color_name,z.ck_name,u.u_name from qmv_bmlyd y join qmv_bmlysp x on "
                                 "x.gl_djh=y.gl_djh join qmv_dept c on y.de_sn=c.de_sn join qmv_goods g on "
                                 "x.g_sn=g.g_sn join qmv_ckxx z on y.ck_sn=z.ck_sn join qmv_user u on y.u_sn=u.u_sn "
                                 "where 1=1")
        + deptdoc::approvedScope(s, kTables, f, 1, params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty())
        sql += likeAny({ QStringLiteral("y.gl_djh"), QStringLiteral("y.ly_note"), QStringLiteral("g.g_sn"),
                           QStringLiteral("g.g_jm"), QStringLiteral("g.g_name") },
            key, params);
    return { sql + QStringLiteral(" order by y.ly_rq desc,x.gl_djh desc,x.id"), params };
}

SqlQuery departmentQuery(Session& s, const QueryFilter& f)
{
    Params params;
    const QString sql = QStringLiteral("select c.de_name,y.de_sn,sum(x.ly_sl) as zsl,sum(x.ly_zje) as zje from "
                                       "qmv_bmlysp x join qmv_bmlyd y on x.gl_djh=y.gl_djh join qmv_dept c on "
                                       "y.de_sn=c.de_sn where 1=1")
        + deptdoc::approvedScope(s, kTables, f, 1, params)
        + QStringLiteral(" group by c.de_name,y.de_sn order by y.de_sn");
    return { sql, params };
}

QString documentTemplate(const Session& session, bool ret)
{
    const QString f = ret ? session.settings.reportFiles.bmth : session.settings.reportFiles.bmly;
    if (!f.isEmpty())
        return f;
    const QString base = ret ? QStringLiteral("bmthd") : QStringLiteral("bmlyd");
    return base + (session.settings.canSeeCbj ? QString() : QStringLiteral("2")) + QStringLiteral(".fr3");
}

ReportVariables draftPrintVariables(
    Session& session, const DocHeaderInput& in, const QString& warehouseName, const QString& departmentName)
{
    ReportVariables v = companyVariables(session.settings.company);
    v.set(QStringLiteral("ckName"), warehouseName);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("deName"), departmentName);
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("chker"), QString());
    return v;
}

LineImportRules requisitionLineImport()
{
    LineImportRules r;
    r.caption = QStringLiteral("部门领用单数据导入");
    r.templateName = kImportTemplate;
    r.listTitle = QStringLiteral("选择要导入的商品");
    r.check = checkImportRow;
    // A scratch row keeps its status code where a supplier code would be.
    r.scratchStatusColumn = QStringLiteral("ghs_sn");
    return r;
}

} // namespace bmly
} // namespace kav

namespace kav::bmly {

namespace {

// Requisitions leave stock at their cost, department returns are stored
// negative; revalued, the row, the lines and the header's total move at the
// average before them. The header's total is summed again from the rewritten
// lines: left as it was, it would no longer equal its own lines, and the cost
// entry and the lists that read it would show a wrong total.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    LedgerRowKind k = issueAtAverage(flag);
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    k.syncedAt(
        QStringLiteral("qmv_bmlysp"), QStringLiteral("ly_dj"), QStringLiteral("ly_zje"), QStringLiteral("ly_sl"));
    k.rewriteLineCost
        = LedgerRowKind::lineCostAt(QStringLiteral("qmv_bmlysp"), QStringLiteral("ly_dj"), QStringLiteral("ly_zje"));
    k.refreshTotals = LedgerRowKind::headerSum(
        QStringLiteral("qmv_bmlysp"), QStringLiteral("ly_zje"), QStringLiteral("qmv_bmlyd"), QStringLiteral("ly_zje"));
    return { k };
}

PostingKind departmentPosting(const QString& code, bool ret)
{
    PostingKind k = basePostingKind(code, QStringLiteral("qmv_bmlyd"), QStringLiteral("qmv_bmlysp"),
        QStringLiteral("ly_"), QStringLiteral("ly_rq"));
    k.dateChange = DateChange::WithPlaces;
    // Stock is held in base units: compared in the lines' own unit, two boxes
    // of twelve would pass against ten pieces in stock.
    k.shortageQty = QStringLiteral("ly_zsl");
    const QString sign = ret ? QStringLiteral("-") : QString();
    // Per base unit: a line without a unit factor has no such price. A factor
    // of 0 gives none either: divided as it stands it would stop the approval
    // with a division by zero on a server.
    const QString price = QStringLiteral("b.ly_dj/nullif(b.g_zhxs,0)");
    const stockapproval::Columns c { { QStringLiteral("gl_dj"), price }, { QStringLiteral("gl_taxdj"), price },
        { QStringLiteral("gl_cbj"), price }, { QStringLiteral("gl_sl"), sign + QStringLiteral("b.ly_zsl") },
        { QStringLiteral("gl_zje"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_je"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_zcb"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_sysl"), QStringLiteral("b.ly_zsl") },
        { QStringLiteral("gl_bz"), QStringLiteral("b.t_ph") }, { QStringLiteral("id2"), QStringLiteral("b.id2") },
        { QStringLiteral("ids"), QStringLiteral("b.ids") } };
    k.stock.inserts = { { QStringLiteral("ck_sn"), c + stockapproval::departmentParty() } };
    k.stock.lastHeader = true;
    k.stock.stock = stockapproval::StockMove::Subtract;
    k.stock.goods = stockapproval::GoodsMove::Subtract;
    k.stock.lateHooks = true;
    k.stock.cost = stockapproval::CostEntry::HeaderTotal;
    k.stock.costDepartment = true;
    // A requisition and a department return share the header.
    k.printing = departmentPrinting(k, QStringLiteral("LY"), true,
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,c.gc_name from qmv_bmlysp a,"
                       "qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_djh=? order "
                       "by a.id"),
        ret ? QStringLiteral("打印部门退回单") : QStringLiteral("打印部门领用单"));
    return k;
}

} // namespace

PostingKind requisitionPosting()
{
    PostingKind k = departmentPosting(QStringLiteral("LY"), false);
    k.moveChecksStock = true;
    k.shortageVerb = QStringLiteral("领用");
    k.chosenTemplate = &ReportFiles::bmly;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("xsgl"), 9, QStringLiteral("部门领用单"));
    k.unapprove.blocking = unapproval::approvedReturnsBlock;
    k.unapprove.reverse = unapproval::requisitionReversal(k.prefix);
    k.ledgerFlag = QStringLiteral("ly");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.stock.needsLines = true;
    k.stock.shortageWarehouse = QStringLiteral("ck_sn");
    k.stock.lineMarks = QStringLiteral("id2=id,ly_hhsl=0,ly_qxsl=0");
    k.stock.serials = stockapproval::SerialMove::Out;
    k.stock.logText = QStringLiteral("增加已审核部门领用单%1，共%2种商品");
    k.stock.costNote = QStringLiteral("领用单");
    k.stock.costSuffix = QStringLiteral("成本支出");
    k.stock.costIsExpense = true;
    k.window = requisitionKind;
    return k;
}

PostingKind returnPosting()
{
    PostingKind k = departmentPosting(QStringLiteral("LT"), true);
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::bmth;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("xsgl"), 12, QStringLiteral("部门退回单"));
    k.unapprove.beforeConfirm = unapproval::stockQuestionAt(k.code, QStringLiteral("ck_sn"));
    k.unapprove.reverse = unapproval::departmentReturnReversal(k.prefix);
    k.ledgerFlag = QStringLiteral("lt");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.stock.serials = stockapproval::SerialMove::In;
    k.stock.returnsToRequisition = true;
    k.stock.logText = QStringLiteral("增加已审核部门退回单%1，共%2种商品");
    k.stock.costNote = QStringLiteral("退回单");
    k.stock.costSuffix = QStringLiteral("成本收入");
    k.window = departmentReturnKind;
    return k;
}

} // namespace kav::bmly
