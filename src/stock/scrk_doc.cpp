#include "stock/scrk_doc.h"

#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_head.h"
#include "stock/dept_doc_queries.h"
#include "stock/stock_scope.h"

#include <QDateTime>

#include <cmath>

namespace kav {

namespace {

QString headerCheck(Session&, const DocHeaderInput& in)
{
    return deptdoc::headerRefusal(in, scrk::kNoDepartment);
}

// The lines of the document. At saving every line counts, the pseudo goods'
// lines too (an import takes any goods): the total box sums them all. A
// change of a pending document's lines rewrites the header with the lines
// other than the pseudo goods.
double linesTotal(Session& s, const QString& djh, bool withPseudoGoods = true)
{
    return s.db()
        .value(QStringLiteral("select coalesce(sum(sc_zje),0) from qmv_scrksp where gl_djh=?")
                + (withPseudoGoods ? QString() : QStringLiteral(" and g_sn<>'00000000'")),
            { djh })
        .toDouble();
}

// The header's cost is the total of the document's lines as saved. The total
// box it is shown in sums every line under the provisional number, another
// operator's drafts of that number too, until the save moves this draft to a
// number of its own: taken from the box, the header would count those lines.
void writeHeader(Session& s, const DocHeaderInput& in, int flag)
{
    const double total = flag * linesTotal(s, in.djh);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(
        QStringLiteral("insert into qmv_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,u_sn,a_name,sc_flag,sc_rq,sc_note,"
                       "sc_yfje,sc_sfje,sc_status,sc_checker,sc_chkrq) values (?,'',?,?,?,?,?,?,?,?,?,0,'','')"),
        { in.djh, in.warehouse, in.party, in.handler, s.login.a_name, flag, in.date.left(10) + QLatin1Char(' ') + time,
            toSafeText(in.note.trimmed()).left(200), total, total });
}

void pendingTotals(Session& s, const QString& djh, int flag)
{
    const double total = flag * linesTotal(s, djh, false);
    s.db().exec(QStringLiteral("update qmv_scrkd set sc_yfje=?,sc_sfje=? where gl_djh=?"), { total, total, djh });
}

// A new line's mark: the kind's flag. It names no source document, stock-out
// link or serial ids: those columns stay empty, as on a picked line; a
// scanned line has no serial numbers and no remark either. A new staged row,
// picked or typed, names an empty source and the serial ids "0"; a picked
// one has no note.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols, int flag)
{
    if (!place.fresh && place.rowId > 0) {
        // A changed line or staged row writes its source number and serial
        // ids back as it read them, as text: where it had none, empty.
        const Rows r
            = s.db().rows(QStringLiteral("select gl_djh2,ids from %1 where id=?")
                              .arg(place.staging ? QStringLiteral("qmv_tempspxf") : QStringLiteral("qmv_scrksp")),
                { place.rowId });
        if (!r.empty())
            for (const QString& col : { QStringLiteral("gl_djh2"), QStringLiteral("ids") }) {
                const QString v = r.text(0, col);
                cols.append({ col, v.isNull() ? QStringLiteral("") : v });
            }
    }
    if (place.staging && place.fresh) {
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
        if (!place.edited)
            cols.append({ QStringLiteral("ts_note"), QVariant() });
    }
    if (place.staging || !place.fresh)
        return;
    cols.append({ QStringLiteral("sc_flag"), flag });
    if (place.scanned) {
        cols.append({ QStringLiteral("g_xlh"), QVariant() });
        cols.append({ QStringLiteral("sc_bz"), QVariant() });
    }
}

// The goods of a scanned code: the goods' own barcode only, at its cost price.
std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext&, const QString& code)
{
    const Rows g = s.db().rows(
        QStringLiteral("select g_sn,dw_name from qmv_goods where g_sptm=? order by id limit 1"), { code });
    if (g.empty())
        return std::nullopt;
    BarcodeHit hit;
    hit.goods = g.text(0, "g_sn");
    hit.unit = g.text(0, "dw_name");
    hit.price = scrk::proposedCost(s, hit.goods);
    return hit;
}

// The line editor's checks: the quantity is at least the serial count; a
// return takes from the warehouse's stock.
bool lineCheck(Session& s, Prompt& p, LineCheck& c, bool ret)
{
    if (!c.serials.isEmpty() && c.qty < c.serials.size())
        c.qty = c.serials.size();
    if (ret && c.qty > c.stock.toDouble()) {
        if (!s.settings.cs_kc()) {
            p.warn(scrk::kReturnStockRefused);
            return false;
        }
        if (!p.ask(scrk::kReturnStockAsk))
            return false;
    }
    return true;
}

const DeptDocTables kTables { QStringLiteral("qmv_scrkd"), QStringLiteral("qmv_scrksp"), QStringLiteral("sc_"),
    QStringLiteral("x.sc_flag*x.sc_sl"), QStringLiteral("x.sc_flag*x.sc_zje"), QStringLiteral("y.sc_sfje"), false };

QString docNote(int flag)
{
    return QStringLiteral("'%1' as scnote").arg(flag > 0 ? QStringLiteral("入库单") : QStringLiteral("退库单"));
}

DocKind makeKind(int flag)
{
    const bool ret = flag < 0;
    DocKind k;
    k.code = ret ? QStringLiteral("ST") : QStringLiteral("SC");
    k.futureDateToToday = true;
    k.dateTakesHeadersNumber = true;
    k.futureDateKeepsNumber = true;
    k.scanReopensOnFirst = true;
    k.draftAlwaysToday = true;
    k.askDeleteDraftLine = QStringLiteral("您确定要删除当前选中的产品吗！");
    k.context = ret ? QStringLiteral("sctk") : QStringLiteral("scrk");
    k.ledgerFlag = ret ? QStringLiteral("st") : QStringLiteral("sc");
    k.headerTable = QStringLiteral("qmv_scrkd");
    k.lineTable = QStringLiteral("qmv_scrksp");
    k.pendingCondition = ret ? QStringLiteral("a.sc_flag=-1") : QStringLiteral("a.sc_flag=1");
    k.dateCol = QStringLiteral("sc_rq");
    k.statusCol = QStringLiteral("sc_status");
    k.checkerCol = QStringLiteral("sc_checker");
    k.chkDateCol = QStringLiteral("sc_chkrq");
    k.noteCol = QStringLiteral("sc_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line.price = QStringLiteral("sc_dj");
    k.line.qty = QStringLiteral("sc_sl");
    k.line.total = QStringLiteral("sc_zje");
    k.line.note = QStringLiteral("sc_bz");
    k.line.unit.clear();
    k.line.barcode.clear();
    k.serials2Col.clear();
    k.party = PartyKind::Department;
    k.pendingSign = ret ? -1 : 1;
    k.handlerFlag = QStringLiteral("u_cg");
    k.caller = k.context;
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.rightModule = QStringLiteral("cggl");
    k.rightApprove = ret ? 11 : 8;
    k.rightUnapprove = ret ? 12 : 9;
    k.deleteTakesGoods = true;
    // A return's lines all leave one warehouse; a receipt's warehouse stays free.
    k.warehouseLockedByLines = ret;
    k.pendingAddSelectsFirst = ret;
    k.pendingByNumber = true;
    k.qtyRefusedText = QStringLiteral("数量不能为0或负数，重新输入！");
    k.askApproveOne = QStringLiteral("您确定要审核当前选中的单据吗！");
    // Approving the selected document asks the date check first, as "审核全部" does.
    k.approveOneChecksDate = true;
    k.onlyDocViewUnapprove = QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“生产查询”功能中取消审核！");
    k.askSavePending = ret
        ? QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退库单，可以在“待审核退"
                         "\r\n\r\n库单”面板中，进行修改及审核操作！")
        : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，可以在“待审核入"
                         "\r\n\r\n库单”面板中，进行修改及审核操作！");
    k.saveLogText = ret ? QStringLiteral("增加未审核生产退库单%1，共%2种商品")
                        : QStringLiteral("增加未审核生产入库单%1，共%2种商品");
    k.deleteLogText = ret ? QStringLiteral("删除生产退库单：") : QStringLiteral("删除生产入库单：");
    k.barcodeNotFound = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    k.barcodeStop = QStringLiteral("，");
    k.scanAccumulates = false;
    k.pendingExtraSelect = QStringLiteral("(select sum(x.sc_sl) from qmv_scrksp x where x.gl_djh=a.gl_djh) as zsl");
    k.save.headerCheck = headerCheck;
    k.save.writeHeader = [flag](Session& s, const DocHeaderInput& in) { writeHeader(s, in, flag); };
    k.save.pendingTotals = [flag](Session& s, const QString& djh) { pendingTotals(s, djh, flag); };
    if (ret) {
        k.save.approve = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
            return approveStockDocument(s, p, QStringLiteral("ST"), djh, o);
        };
        k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
            return unCheckSctk(s, p, djh, o);
        };
        k.picker.list = [](Session& s, const DocContext& ctx, const PickerListFilter& f) {
            return scrk::returnGoodsQuery(s, ctx.warehouse, f.category);
        };
        // A return picked in a batch takes the first serial number in stock.
        k.picker.stageCheck = [](Session& s, Prompt&, const DocContext& ctx, const QString& goods, QString&) {
            return PickerStage { true, getFirstKcXlh(s, goods, ctx.warehouse) };
        };
    } else {
        k.save.approve = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
            return approveStockDocument(s, p, QStringLiteral("SC"), djh, o);
        };
        k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
            return unCheckScrk(s, p, djh, o);
        };
        k.lines.barcode = barcodeLookup;
        k.picker.list = [](Session& s, const DocContext&, const PickerListFilter& f) {
            return scrk::receiptGoodsQuery(figureRights(s), f.category);
        };
        k.picker.stageCheck = [](Session&, Prompt&, const DocContext&, const QString&, QString&) {
            return PickerStage { true, QString() };
        };
    }
    // Every pick is one piece, the same goods as often as picked (no question
    // about goods staged before, no default quantity), at most 300 at once;
    // the search leaves the colour out.
    // Lines in the goods' own unit: staged without units, as the picker's
    // own scratch rows.
    k.stagingTable = QStringLiteral("qmv_tempspxf");
    k.picker.stagedBatchLimit = 300;
    k.picker.confirmNeedsStaged = true;
    k.picker.stagedWidth = 457;
    k.picker.searchesColour = false;
    // The search box takes every character (the search is bound and its
    // pattern escaped).
    k.picker.searchRefusesChars = false;
    // A header click sorts the goods as listed; the list is not read again.
    k.picker.headerReadsListAgain = false;
    // The line editor's keys are F5 and Esc: Enter moves nowhere.
    k.editorBoxes.enterMovesFocus = false;
    // It stores the serial numbers as typed.
    k.serialCleaning = TextCleaning::None;
    k.lines.placedPrice = [](Session& s, const LinePlace& at) { return scrk::proposedCost(s, at.goods); };
    k.lines.ownColumns = [flag](Session& s, const LinePlace& at, QList<QPair<QString, QVariant>>& cols) {
        ownColumns(s, at, cols, flag);
    };
    k.lines.check = [ret](Session& s, Prompt& p, LineCheck& c) { return lineCheck(s, p, c, ret); };
    // A picked receipt line names no source: its source number, stock-out
    // link and serial ids stay empty. A return keeps the staged source
    // number and serial ids.
    k.stagedCopy = { { QStringLiteral("sc_flag"), QString::number(flag) } };
    if (ret)
        k.stagedCopy << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("gl_djh2"))
                     << qMakePair(QStringLiteral("ids"), QStringLiteral("ids"));
    k.stagedCopyOnly = true;
    k.lists.docView
        = [flag](Session& s, const QueryFilter& f) { return deptdoc::docView(s, kTables, f, flag, docNote(flag)); };
    // The lines below the documents and below a summary row show signed figures alike.
    k.lists.docLines = [](Session&, const QString& djh) {
        return deptdoc::docLines(kTables, djh, QStringLiteral("a.sc_flag*a.sc_sl as scsl,a.sc_flag*a.sc_zje as sczje"));
    };
    k.lists.summary = [flag](Session& s, const QueryFilter& f) { return deptdoc::summary(s, kTables, f, flag); };
    // The lines behind a summary row: the goods' lines of the period,
    // pending documents' too. Each line shows its own cost: the document's
    // total on every line would repeat one figure once per line of the
    // document, and the footer would add it up as many times.
    k.lists.goodsLines = [flag](Session& s, const QString& goods, const QueryFilter& f) {
        return deptdoc::goodsLines(
            s, kTables, goods, f, flag, false, QStringLiteral("x.sc_flag*x.sc_sl as scsl,x.sc_flag*x.sc_zje as sczje"));
    };
    k.lists.detail = [flag](Session& s, const QueryFilter& f) {
        return deptdoc::detail(s, f, flag > 0 ? QStringLiteral("sc") : QStringLiteral("st"), docNote(flag));
    };
    k.print.documentTemplate = [ret](const Session& s) {
        const QString f = ret ? s.settings.reportFiles.sctk : s.settings.reportFiles.scrk;
        if (!f.isEmpty())
            return f;
        return (ret ? QStringLiteral("sctkd") : QStringLiteral("scrkd"))
            + (s.settings.canSeeCbj ? QString() : QStringLiteral("2")) + QStringLiteral(".fr3");
    };
    // The list prints carry no title, and an empty view prints an empty list.
    k.query.docListTitle = false;
    k.query.emptyListPrints = true;
    k.query.companyNoteOnDocListOnly = true;
    k.query.docKeyLabel = QStringLiteral("单据编号信息：");
    k.query.goodsKeyLabel = QStringLiteral("商品名称编号：");
    k.query.clearsKeyOnEnter = true;
    k.pendingTab.emptyListPrints = true;
    const QString base = ret ? QStringLiteral("sctk") : QStringLiteral("scrk");
    k.pendingTemplate = base + QStringLiteral("dsh.fr3");
    k.docListTemplate = base + QStringLiteral("djb.fr3");
    k.summaryTemplate = base + QStringLiteral("hzb.fr3");
    k.detailTemplate = base + QStringLiteral("mxb.fr3");
    // The line editor shows the cost price as an amount and the goods'
    // colour whatever cs_cs026 says.
    k.editorBoxes.amounts = true;
    k.editorBoxes.colourAlways = true;
    // The quantity shows in the quantity format while it is not being typed.
    k.editorBoxes.qtyFormat = true;
    // The cost and the quantity take their edit formats' decimals and length.
    k.editorBoxes.editFormatLimits = true;
    return k;
}

void checkImportRow(Session& s, const DocImportTarget&, const SheetTable& t, StagedRow& row, DocImportLine& out)
{
    const int r = row.sheetRow;
    const QString priceText = t.cell(r, 2).trimmed();
    const QString qtyText = t.cell(r, 3).trimmed();
    stopAtCellThatIsNoNumber(t, r, { 3, 2 });
    // Any goods item of the master data counts, whatever the warehouse.
    const Rows g = findImportGoods(s, t.cell(r, 0).trimmed(), t.cell(r, 1).trimmed(), std::nullopt);
    const std::optional<double> qty = checkGoodsAndQty(g, qtyText, row);
    // The cost is taken as the workbook gives it, a negative one too.
    const std::optional<double> price = checkPrice(priceText, row);
    showPriceAndQty(row, price, priceText, qty, qtyText);
    // The scratch row of every sheet row: price and quantity as the sheet
    // gives them (0 when empty or beyond the column), the batch number.
    const auto held = [](const QString& text) { return fitsColumn(text.toDouble()) ? text.toDouble() : 0.0; };
    const double typedQty = held(qtyText), typedPrice = held(priceText);
    const double typedTotal = s.settings.cs_zjews() ? roundTo(typedQty * typedPrice, s.settings.totalDecimals())
                                                    : typedQty * typedPrice;
    out.scratch = { { QStringLiteral("g_sn"), g.empty() ? QString() : g.text(0, QStringLiteral("g_sn")) },
        { QStringLiteral("ts_dj"), typedPrice }, { QStringLiteral("ts_sl"), typedQty },
        { QStringLiteral("ts_zje"), fitsColumn(typedTotal) ? typedTotal : 0.0 },
        { QStringLiteral("t_ph"), t.cell(r, 4).trimmed().left(64) } };
    if (!row.importable())
        return;
    const double q = *qty, p = *price;
    DocLineValues& line = out.values;
    line.goods = g.text(0, QStringLiteral("g_sn"));
    line.note = t.cell(r, 4).trimmed().left(64); // the batch number becomes the line note
    line.price = line.taxPrice = p;
    line.qty = line.baseQty = q;
    line.amount = line.total = s.settings.cs_zjews() ? roundTo(p * q, s.settings.totalDecimals()) : p * q;
    // No serial numbers: the line's serial column stays empty.
    out.extras = { { QStringLiteral("sc_flag"), 1 }, { QStringLiteral("g_xlh"), QVariant() } };
}

} // namespace

const DocKind& productionReceiptKind()
{
    static const DocKind kind = makeKind(1);
    return kind;
}

const DocKind& productionReturnKind()
{
    static const DocKind kind = makeKind(-1);
    return kind;
}

namespace scrk {

double proposedCost(Session& session, const QString& goods)
{
    const QString setting = session.settings.text(QStringLiteral("cs_cgdj")).trimmed();
    const QString column = setting == QLatin1String("1") ? QStringLiteral("g_scjj")
        : setting == QLatin1String("2")                  ? QStringLiteral("g_jj")
                                                         : QStringLiteral("g_pjjj");
    const double v
        = session.db().value(QStringLiteral("select %1 from qmv_goods where g_sn=?").arg(column), { goods }).toDouble();
    return roundTo(v, session.settings.amountDecimals);
}

SqlQuery receiptGoodsQuery(const FigureRights& rights, const QString& category)
{
    Params params;
    // The stock of every warehouse (none for an operator bound to warehouses)
    // and the preset purchase price as the cost.
    QString sql = QStringLiteral("select *,%1 as kc_sl,g_jj as kc_cbj from qmv_goods where g_jy=0 and g_sn<>?")
                      .arg(wholeStock(rights));
    params.push_back(kYhspSn);
    if (!category.isEmpty()) {
        sql += QStringLiteral(" and gc_sn=?");
        params.push_back(category);
    }
    return { sql + QStringLiteral(" order by g_cgpl desc,g_sn"), params };
}

SqlQuery returnGoodsQuery(Session&, const QString& warehouse, const QString& category)
{
    Params params { warehouse };
    QString sql = QStringLiteral(
        "select a.*,d.kc_cbj,d.kc_sl from qmv_goods a join qmv_kcsp d on d.g_sn=a.g_sn and d.ck_sn=? where "
        "a.g_jy=0 "
        "and a.g_sn<>'00000000' and exists (select 1 from qmv_scrksp b join qmv_scrkd c on b.gl_djh=c.gl_djh where "
        "b.g_sn=a.g_sn and c.ck_sn=d.ck_sn and c.sc_status=1 and c.sc_flag=1 and c.gl_djh like 'SC%')");
    if (!category.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn=?");
        params.push_back(category);
    }
    return { sql + QStringLiteral(" order by a.g_sn"), params };
}

LineImportRules receiptLineImport()
{
    LineImportRules r;
    r.caption = QStringLiteral("采购单据导入");
    r.templateName = QStringLiteral("采购进货单模板");
    r.listTitle = QStringLiteral("选择要导入的商品");
    r.check = checkImportRow;
    r.scratchTable = QStringLiteral("qmv_tempspxf");
    return r;
}

} // namespace scrk
} // namespace kav

namespace kav::scrk {

namespace {

// Production receipts, and their returns stored negative, move stock at
// their price and re-average.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    return { ledgerRowKind(flag, StockKindRule::inbound()) };
}

// Production lines are entered in base units.
PostingKind productionPosting(const QString& code, bool ret)
{
    PostingKind k = basePostingKind(code, QStringLiteral("qmv_scrkd"), QStringLiteral("qmv_scrksp"),
        QStringLiteral("sc_"), QStringLiteral("sc_rq"));
    k.dateChange = DateChange::WithPlaces;
    k.shortageQty = QStringLiteral("sc_sl");
    const QString sign = ret ? QStringLiteral("-") : QString();
    stockapproval::Columns c = stockapproval::plain(QStringLiteral("b.sc_dj"), sign + QStringLiteral("b.sc_sl"),
        sign + QStringLiteral("b.sc_zje"), QStringLiteral("b.sc_sl"));
    c << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.sc_bz"))
      << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
    if (ret)
        c << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
    k.stock.inserts = { { QStringLiteral("ck_sn"), c + stockapproval::departmentParty() } };
    k.stock.lineMarks = QStringLiteral("idck=id");
    k.stock.goods = stockapproval::GoodsMove::AddWithAverage;
    k.stock.lateHooks = true;
    // A stored production document names the company, its telephone and
    // address, not its contact and note (the entry tab's print of a document
    // not yet saved sets all five from the form). A return's form prints its lines under the return's own
    // key, so its print is logged as a return's ("打印生产退回单"): printed
    // under the receipt's key, the log would record a production receipt
    // printed when a return was.
    k.printing = departmentPrinting(k, QStringLiteral("SC"), false,
        QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm,b.g_sccs,b.hj_name,b.g_bz,"
                       "c.gc_name from qmv_scrksp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and "
                       "b.gc_sn=c.gc_sn and a.gl_djh=? order by a.id"),
        ret ? QStringLiteral("打印生产退回单") : QStringLiteral("打印生产入库单"));
    return k;
}

} // namespace

PostingKind receiptPosting()
{
    PostingKind k = productionPosting(QStringLiteral("SC"), false);
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::scrk;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("cggl"), 9, QStringLiteral("生产入库单"));
    k.unapprove.beforeConfirm = unapproval::stockQuestionAt(k.code, QStringLiteral("ck_sn"));
    k.unapprove.reverse = unapproval::productionReceiptReversal(k.prefix);
    k.ledgerFlag = QStringLiteral("sc");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.stock.serials = stockapproval::SerialMove::AddNew;
    k.stock.logText = QStringLiteral("增加生产加入库商品%1，共%2种商品");
    k.window = productionReceiptKind;
    return k;
}

PostingKind returnPosting()
{
    PostingKind k = productionPosting(QStringLiteral("ST"), true);
    k.moveNeedsGoodsInWarehouse = true;
    k.moveChecksStock = true;
    k.shortageVerb = QStringLiteral("退货");
    k.chosenTemplate = &ReportFiles::sctk;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("cggl"), 12, QStringLiteral("生产退库单"));
    k.unapprove.reverse = unapproval::productionReturnReversal(k.prefix);
    k.ledgerFlag = QStringLiteral("st");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.stock.shortageWarehouse = QStringLiteral("ck_sn");
    k.stock.serials = stockapproval::SerialMove::Out;
    k.stock.logText = QStringLiteral("增加生产退库单%1，共%2种商品");
    k.window = productionReturnKind;
    return k;
}

} // namespace kav::scrk
