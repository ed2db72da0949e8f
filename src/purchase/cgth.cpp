#include "purchase/cgth.h"

#include "core/capitals.h"
#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_helpers.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/trade_descriptor.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/goods_quotes.h"
#include "posting/documents/line_editor.h"
#include "posting/documents/trade_return.h"
#include "posting/documents/whole_return.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "purchase/cgjh.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_thsp");
const QString kHeader = QStringLiteral("qmv_thd");

// Only goods of the supplier go back unless the setting is off ("0"/"False";
// an empty setting counts as on).
bool supplierGoodsOnly(const Session& s)
{
    const QString t = s.settings.text(QStringLiteral("cs_ct"));
    return t != QLatin1String("0") && t != QLatin1String("False");
}

SqlQuery pickerList(Session& s, const DocContext& doc, const PickerListFilter& f)
{
    const QString& warehouse = doc.warehouse;
    const QString& party = doc.party;
    const bool negative = s.settings.cs_kc();
    SqlQuery q;
    // With negative stock allowed goods without stock are offered too (stock 0).
    q.sql = negative ? QStringLiteral("select a.*,coalesce(b.kc_sl,0) as kc_sl from qmv_goods a left join qmv_kcsp b "
                                      "on a.g_sn=b.g_sn and b.ck_sn=?")
                     : QStringLiteral("select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn and "
                                      "b.ck_sn=? and b.kc_sl>0");
    q.params.push_back(warehouse);
    q.sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>?");
    q.params.push_back(kYhspSn);
    if (supplierGoodsOnly(s)) {
        q.sql += QStringLiteral(" and a.g_sn in (select l.g_sn from qmv_jhsp l join qmv_jhd h on l.gl_djh=h.gl_djh "
                                "where h.j_status=1 and h.ghs_sn=?");
        q.params.push_back(party);
        if (!negative) {
            q.sql += QStringLiteral(" and h.ck_sn=?");
            q.params.push_back(warehouse);
        }
        q.sql += QLatin1Char(')');
    }
    if (!f.category.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.params.push_back(f.category);
    }
    q.sql += QStringLiteral(" order by a.g_cgpl desc,a.g_sn");
    return q;
}

// One goods item of a picker batch: quantity 1 must be in stock, or negative
// stock allowed and accepted once for the whole batch.
PickerStage pickerStageCheck(Session& s, Prompt& p, const DocContext& doc, const QString& goods, QString& answer)
{
    const QString& warehouse = doc.warehouse;
    PickerStage st;
    if (getKcsl(s, warehouse, goods).toDouble() < 1) {
        if (answer.isEmpty()) {
            if (!s.settings.cs_kc()) {
                p.warn(cgth::kStockRefused);
                answer = QStringLiteral("1");
            } else {
                answer = p.ask(cgth::kAskNegativeStock) ? QStringLiteral("2") : QStringLiteral("1");
            }
        }
        if (answer == QLatin1String("1")) {
            st.stage = false;
            return st;
        }
    }
    st.serials = getFirstKcXlh(s, goods, warehouse);
    return st;
}

// The line editor's checks: serials not in the warehouse are asked about,
// the quantity follows the serials, and more than the stock is asked about
// or refused.
bool lineCheck(Session& s, Prompt& p, LineCheck& c)
{
    if (!c.serials.isEmpty()) {
        const QString missing = findXlhNotInKc(s, c.serials.join(QStringLiteral("\r\n")), c.goods, c.warehouse);
        if (!missing.isEmpty() && !p.ask(cgth::notInStockQuestion(missing)))
            return false;
        c.qty = c.serials.size();
    }
    if (c.qty * c.factor > c.stock.toDouble()) {
        if (!s.settings.cs_kc()) {
            p.warn(cgth::kStockRefused);
            return false;
        }
        if (!p.ask(cgth::kAskNegativeStock))
            return false;
    }
    return true;
}

// Before the save's stock check: the first line whose goods never had stock
// in the warehouse.
bool saveQuestions(Session& s, Prompt& p, const DocHeaderInput& in)
{
    Db& db = s.db();
    const Rows lines = db.rows(QStringLiteral("select a.g_sn,b.g_name from qmv_thsp a left join qmv_goods b on "
                                              "a.g_sn=b.g_sn where a.gl_djh=? and a.a_name=? order by a.id"),
        { in.djh, s.login.a_name });
    for (int i = 0; i < lines.size(); ++i) {
        if (isRecExists(s, QStringLiteral("qmv_kcsp"), QStringLiteral("g_sn"),
                QStringLiteral("where ck_sn=? and g_sn=?"), { in.warehouse, lines.text(i, "g_sn") }))
            continue;
        const QString name = lines.text(i, "g_name");
        if (s.settings.cs_kc()) {
            if (!p.ask(QStringLiteral("当前仓库中商品‘") + name
                    + QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？")))
                return false;
        } else {
            p.warn(QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’库存不足，\r\n\r\n不能退货。"));
            return false;
        }
        break;
    }
    // The serial numbers were asked about in the line editor.
    return true;
}

DocKind makeKind()
{
    const DocKind& receipt = purchaseReceiptKind();
    TradeReturnTraits r { QStringLiteral("CT"), QStringLiteral("cgth"), kHeader, kLines, QStringLiteral("th_thrq"),
        PartyKind::Supplier, QStringLiteral("cggl"), QStringLiteral("采购退货"), QStringLiteral("cs_cgje") };
    r.payable = cgth::payable;
    r.wholeReturn = cgth::wholeReturn;
    DocKind k = tradeReturnKind(r);
    k.caller = QStringLiteral("th");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.handlerButtonOnFocus = true;
    k.remarkToNote = true;
    k.askSaveApprove = receipt.askSaveApprove;
    // A return that loses its last line goes without a log line.
    k.save.headerCheck = receipt.save.headerCheck;
    k.save.questions = saveQuestions;
    k.stockCheckAtSave = true;
    k.save.approve
        = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) { return checkCgth(s, p, djh, o); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckCgth(s, p, djh, o);
    };
    k.lines.price = receipt.lines.price;
    k.historyKind = &receipt;
    // The supplier's quotes beside the purchase history; a row of either
    // double-clicked gives its price without tax, in the unit shown. The
    // quotes are those of the return's own supplier, on the pending tab too:
    // the supplier of the entry tab would show another supplier's quotes
    // for a pending return.
    k.lines.quotes
        = [](Session&, const QString& goods, const QString& supplier) { return supplierQuotes(goods, supplier); };
    k.lines.quotesAtCost = true;
    k.lines.quotesShowPurchasePrice = true;
    k.lines.historyCopies = true;
    k.lines.historyTakesNoTax = true;
    k.lines.historyKeepsUnit = true;
    k.picker.list = pickerList;
    k.picker.stageCheck = pickerStageCheck;
    // Staged rows change only through the return's line editor, which checks
    // the stock and the serial numbers.
    k.picker.stagedEditable = false;
    k.picker.stagedOrder = { QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name"),
        QStringLiteral("color_name"), QStringLiteral("ts_dj"), QStringLiteral("ts_dzl"), QStringLiteral("ts_tax"),
        QStringLiteral("ts_taxdj"), QStringLiteral("ts_sl"), QStringLiteral("ts_zje"), QStringLiteral("g_xlh") };
    // Enter runs the search and leaves the focus in the search box.
    k.picker.enterFocusesList = false;
    k.picker.clientHeight = 568;
    k.picker.stagedWidth = 457;
    k.picker.refusesCharsEverywhere = true;
    // "确定" copies every staged row as it is.
    k.stagedCopyKeepsAll = true;
    k.lines.ownColumns = [](Session&, const LinePlace& place, QList<QPair<QString, QVariant>>& cols) {
        // A staged row is no copy of a receipt line: its link is "0". One the
        // line editor stages names no receipt at all (NULL), one the picker
        // stages itself an empty one.
        if (place.fresh && place.staging) {
            cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
            // One the picker stages itself has no remark (NULL, as the line
            // it becomes) and only its first serial number in stock.
            if (!place.edited) {
                cols.append({ QStringLiteral("gl_djh2"), QString() });
                cols.append({ QStringLiteral("ts_note"), QVariant() });
                cols.append({ QStringLiteral("g_xlh2"), QVariant() });
            }
        }
    };
    k.stagedCopy = { { QStringLiteral("gl_djh2"), QStringLiteral("gl_djh2") },
        { QStringLiteral("ids"), QStringLiteral("ids") } };
    k.qtyRefusedText = cgth::kQtyRefused;
    k.lines.check = lineCheck;
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeCbj ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3");
    };
    // One box finds returns by number or supplier in every view.
    k.query.searchLabel = QStringLiteral("供货商/单据号：");
    k.query.docSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm") };
    k.query.docOrder = QStringLiteral("a.gl_djh desc");
    k.query.summarySearch = { QStringLiteral("a.gl_djh"), QStringLiteral("p.ghs_name"), QStringLiteral("p.ghs_jm") };
    k.query.goodsLinesSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name") };
    k.query.emptyViewPreview = true;
    k.query.docLinesCaption = QStringLiteral("%1  %2");
    // "当前供货商" in the pending tab's supplier box is searched as typed.
    k.pendingTab.currentPartyIsAll = false;
    k.askApproveAll
        = QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！??");
    // The editor's return price takes 9 characters; it and the price with
    // tax show as amounts and take the amount decimals (the price with tax
    // 13 characters more), the quantity as a quantity; the colour always
    // shows; no photo. The discount and tax rates take four decimals.
    k.editorBoxes.price = 9;
    k.editorBoxes.priceCaption = QStringLiteral("退货单价：");
    k.editorBoxes.discountDecimals = k.editorBoxes.taxDecimals = 4;
    k.editorBoxes.amounts = true;
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.qtyFormat = true;
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The line's remark is free text: it swallows the characters that upset a search.
    k.editorBoxes.noteRefusesSearchChars = true;
    k.editorBoxes.historyQtySum = true;
    // The unit combo always shows; the unit label keeps the base unit.
    k.editorBoxes.unitsBySetting = false;
    k.editorBoxes.unitLabelBase = true;
    return k;
}

} // namespace

const DocKind& purchaseReturnKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace cgth {

QString notInStockQuestion(const QString& serials)
{
    return QStringLiteral("串号：") + serials
        + QStringLiteral("\r\n在仓库中不存在。\r\n确定要通过退货操作，把他们保存在仓库中吗？");
}

QString onlyReceiptsText(const QString& number)
{
    return receiptSource().notSourceText(number);
}

double payable(Session& session, const QString& djh)
{
    double p
        = session.db().value(QStringLiteral("select sum(th_zje) from qmv_thsp where gl_djh=?"), { djh }).toDouble();
    if (session.settings.cs_zjews())
        p = roundTo(p, session.settings.totalDecimals());
    return p;
}

const WholeReturnSource& receiptSource()
{
    static const WholeReturnSource src = wholeReturnSource(purchaseReceiptKind(), purchaseReturnKind(),
        { QStringLiteral("j_th"), QStringLiteral("j_dhdid"), QStringLiteral("j_yfje"), QStringLiteral("j_sfje"),
            QStringLiteral("j_fpno"), QStringLiteral("j_fpje") },
        true);
    return src;
}

WholeReturn wholeReturn(Session& session)
{
    return WholeReturn(session, purchaseReturnKind(), receiptSource());
}

QString copyReceipt(Session& session, const QString& receipt, const QString& date, bool serials)
{
    // A number free of headers and of anyone's lines, so the copy stands alone:
    // the next number of the headers alone is the one the operator's draft
    // lines left from before may carry, and the receipt's lines would join
    // them, returning goods the receipt never brought in.
    const QString a = getNewDjhByDate(session, kLines, QStringLiteral("gl_djh"), QStringLiteral("CT"), date);
    const QString b = getNewDjhByDate(session, kHeader, QStringLiteral("gl_djh"), QStringLiteral("CT"), date);
    return wholeReturn(session).copyLines(receipt, a > b ? a : b, date, serials);
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double payable, double paid)
{
    ReportVariables v = companyVariables(session.settings.company);
    const Rows g = session.db().rows(
        QStringLiteral("select ghs_name,ghs_lxr,ghs_tele,ghs_address from qmv_ghsxx where ghs_sn=?"), { in.party });
    auto gt = [&](const char* c) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(c)); };
    v.set(QStringLiteral("ghsName"), gt("ghs_name"));
    v.set(QStringLiteral("ghsLxr"), gt("ghs_lxr"));
    v.set(QStringLiteral("ghsTele"), gt("ghs_tele"));
    v.set(QStringLiteral("ghsAddress"), gt("ghs_address"));
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(cgjh_keys::account));
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("yf"), getJeDxOfAmount(payable));
    v.set(QStringLiteral("sf"), getJeDxOfAmount(paid));
    return v;
}

} // namespace cgth
} // namespace kav

namespace kav::cgth {

namespace {

PostingKind::Printing printing(const PostingKind& k)
{
    TradeSlip slip = TradeSlip::of(k, TradeSlip::Party::Supplier);
    slip.balance = TradeSlip::Balance::None;
    return returnPrinting(QStringLiteral("cgth"), slip, {}, k.lineTable, QStringLiteral("打印采购退货单"));
}

// A return is stored negative and re-averages as a receipt does.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    return { ledgerRowKind(flag, StockKindRule::inbound()) };
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("CT"), QStringLiteral("qmv_thd"), QStringLiteral("qmv_thsp"),
        QStringLiteral("th_"), QStringLiteral("th_thrq"));
    trade::describe(k, QStringLiteral("th_"), false, true, QStringLiteral("采购退货单"));
    k.shortageVerb = QStringLiteral("退货");
    k.chosenTemplate = &ReportFiles::cgth;
    k.unapprove.rightSkippedWhenKeepingApproval = true;
    k.trade.cashKind = QStringLiteral("采购退货");
    k.trade.logText = QStringLiteral("增加采购退货单");
    k.trade.lineMarks = QStringLiteral("idck=id");
    k.trade.counter = -1;
    k.trade.counterBack = true;
    k.trade.shortageAtFirstApproval = true;
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.trade.changeRefusalCloses = true;
    k.printing = printing(k);
    k.window = purchaseReturnKind;
    return k;
}

} // namespace kav::cgth
