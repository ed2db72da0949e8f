#include "purchase/cgjh.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/trade_descriptor.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/discount_balance.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "purchase/purchase_rules.h"

#include <QDateTime>

#include <cmath>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_jhsp");
const QString kHeader = QStringLiteral("qmv_jhd");

void writeHeader(Session& s, const DocHeaderInput& in)
{
    using namespace cgjh_keys;
    const double due = cgjh::payable(s, in.djh);
    const double paid = cgjh::roundedPaid(s, in.number(cgjh_keys::paid));
    const int settlement = in.extra.value(cgjh_keys::jsfs).toInt();
    // Settled by the amount paid and spread over the lines: the document is worth what was paid.
    const double yfje = (settlement == 0 && s.settings.cs_xsjgts() == 0) ? paid : due;
    // Freight, packing fee and invoice amount are stored at the amount
    // decimals, as every stored amount: a figure of more decimals handed on
    // from its box (3.333 at two) was stored whole.
    const int decimals = s.settings.amountDecimals;
    const double yf = roundTo(in.number(freight), decimals), bzf = roundTo(in.number(packing), decimals);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(
        QStringLiteral("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,gl_djh2,a_name,"
                       "j_status,j_checker,j_chkrq,j_yhje,j_fpno,j_fpje,j_yf,j_bzf,j_jsfs,j_kmmc,j_hkje,j_th,j_crk,"
                       "j_qk,j_yffs,ht_sn) values (?,?,?,?,?,?,?,?,?,?,0,'','',0,?,?,?,?,?,?,0,0,1,1,?,?)"),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, yfje, paid, in.handler,
            in.note.trimmed(), in.sourceNo.trimmed(), s.login.a_name, in.text(invoiceNo).trimmed(),
            roundTo(in.number(invoiceAmount), decimals), yf, bzf, settlement, in.text(account),
            (yf > 0 || bzf > 0) ? QStringLiteral("我方付运费") : QString(), in.text(contract) });
}

StepResult afterHeader(Session& s, const DocHeaderInput& in)
{
    using namespace cgjh_keys;
    Db& db = s.db();
    if (!s.settings.cs_sprk())
        db.exec(QStringLiteral("update qmv_jhsp set jh_rksl=jh_sl,jh_qxsl=0 where gl_djh=?"), { in.djh });
    if (!in.text(contract).isEmpty())
        setHtDj(s, in.text(contract), in.party, in.djh);
    const double due = cgjh::payable(s, in.djh);
    const double paid = cgjh::roundedPaid(s, in.number(cgjh_keys::paid));
    if (in.extra.value(jsfs).toInt() == 0 && std::abs(paid - due) >= 0.000001) {
        const DiscountBalanceResult r = balanceCgjhCe(s, in.djh, paid, due);
        // Lines that cannot come down to the typed paid amount refuse the
        // save. Writing the lines' sum as both payable and paid instead would
        // store a payment the operator never typed (a typed -5 becomes 90)
        // in the party's account and the cash journal, and report the save
        // as done.
        if (!r.settledAsTyped)
            return StepResult::refuse(unbalancedText(paid, r.settledAmount));
    }
    return StepResult::go();
}

DocKind makeKind()
{
    DocKind k = purchase::baseKind(QStringLiteral("CJ"), kHeader, kLines);
    // The supplier's own number beside the receipt, by cs_ysdh.
    k.sourceNumberBox = true;
    k.picker.stagedWidth = 509;
    // The kit picker is opened here as the sales bill opens it: the preset
    // sale price to everyone, the purchase price by the cost right.
    k.printOnSaveSetting = QStringLiteral("cs_cs016");
    k.warehouseLockedByLines = false;
    k.caller = QStringLiteral("jh");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.handlerButtonOnFocus = true;
    k.remarkToNote = true;
    k.ledgerFlag = QStringLiteral("cj");
    k.contractCol = QStringLiteral("ht_sn");
    k.rightEntry = 1;
    k.rightApprove = 2;
    k.rightUnapprove = 3;
    k.rightDelete = 16;
    k.rightPendingAdd = 15;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n"
        "购单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核进货单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除采购进货单：");
    k.lastLineLogText = QStringLiteral("因删除单据的所有商品而删除采购进货单：");
    k.askBatchPrint = QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?");
    k.save.writeHeader = writeHeader;
    k.save.payable = [](Session& s, const QString& djh) { return cgjh::payable(s, djh); };
    k.save.afterHeader = afterHeader;
    k.save.approve
        = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) { return checkCgjh(s, p, djh, o); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckCgjh(s, p, djh, o);
    };
    k.lines.moveQty = [](Session& s, double q) { return s.settings.cs_sprk() ? 0.0 : q; };
    // Picked lines too are received later while cs_sprk is on.
    k.picker.copiesNoMoveQty = [](Session& s) { return s.settings.cs_sprk(); };
    // The editor's price with tax, made by a unit change or a typed total,
    // is what the receipt's total is built on until a price is typed again.
    k.exactTaxPriceAfterUnit = true;
    k.pendingExtraSelect = QStringLiteral("a.j_yfje-a.j_sfje-a.j_yhje as wfje");
    // The list templates read the document view under these names.
    k.docViewExtraSelect = QStringLiteral(
        "a.j_yfje-a.j_sfje-a.j_yhje-a.j_hkje as wfje,'采购进货' as gtype,a.gl_djh as djh,a.j_jhrq as rq,"
        "a.j_yfje as yfje,a.j_sfje as sfje,a.j_hkje as hkje,a.j_yhje as yhje,a.j_checker as checker,"
        "a.j_chkrq as chkrq,a.j_note as dnote,'1' as dsort");
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.reportFiles.cgjh.isEmpty() ? QStringLiteral("cgjh.fr3") : s.settings.reportFiles.cgjh;
    };
    k.pendingTemplate = QStringLiteral("cgjhdsh.fr3");
    k.docListTemplate = QStringLiteral("cgjhdjb.fr3");
    // The document table prints the rows its grid's filter row leaves.
    k.query.docListPrintFiltered = true;
    k.query.partyLabel = QStringLiteral("供货商名称：");
    k.query.detailGoodsJoin = DocKind::QueryTab::GoodsJoin::Inner;
    // Only the list print beside it needs the cost-price right.
    k.pendingTab.batchPrintNeedsCost = false;
    k.query.docLinesCaption = QStringLiteral("%1 %2");
    k.query.hint = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
    k.query.hintWithSummary = false;
    k.summaryTemplate = QStringLiteral("cgjhhzb.fr3");
    k.detailTemplate = QStringLiteral("cgjhmxb.fr3");
    k.docListTitle = QStringLiteral("采购业务单据表");
    // The editor shows price, price with tax and total as amounts (taking
    // the amount decimals and 13 characters more), and the goods photo.
    k.editorBoxes.amounts = true;
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.discountDecimals = k.editorBoxes.taxDecimals = 4;
    k.editorBoxes.photo = true;
    // The line's remark is free text: it swallows the characters that upset a search.
    k.editorBoxes.noteRefusesSearchChars = true;
    // The editor's keys are F5, F4 and Esc: Enter moves nowhere.
    k.editorBoxes.enterMovesFocus = false;
    // The unit label hides with the unit combo when auxiliary units are off.
    k.editorBoxes.unitLabelWithCombo = true;
    // The quantity box is laid out with two decimals, but the opening sets
    // the quantity format over them, as it does the amounts'.
    k.editorBoxes.qtyFormat = true;
    return k;
}

} // namespace

const DocKind& purchaseReceiptKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace cgjh {

double payable(Session& session, const QString& djh)
{
    return purchase::payable(session, kLines, djh);
}

bool paidFollowsPayable(const Session& session)
{
    return session.settings.text(QStringLiteral("cs_cgje")) == QLatin1String("0");
}

double roundedPaid(const Session& session, double paid)
{
    return session.settings.cs_zjews() ? roundTo(paid, session.settings.totalDecimals()) : paid;
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double payable, double paid)
{
    ReportVariables v = companyVariables(session.settings.company);
    const Rows g = session.db().rows(
        QStringLiteral("select ghs_lxr,ghs_tele,ghs_address from qmv_ghsxx where ghs_sn=?"), { in.party });
    auto gt = [&](const char* c) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(c)); };
    const QString balance = getYsyfkLjje(session, in.party, kSupplierAccount);
    v.set(QStringLiteral("ghsName"), in.partyName.trimmed());
    v.set(QStringLiteral("ghsLxr"), gt("ghs_lxr"));
    v.set(QStringLiteral("ghsTele"), gt("ghs_tele"));
    v.set(QStringLiteral("ghsAddress"), gt("ghs_address"));
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("khqk"), balance);
    v.set(QStringLiteral("aName"), session.login.a_name);
    v.set(QStringLiteral("gldjh2"), in.sourceNo.trimmed());
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(cgjh_keys::account));
    v.set(QStringLiteral("yunfei"), generalNumberText(in.number(cgjh_keys::freight)));
    v.set(QStringLiteral("baozfei"), generalNumberText(in.number(cgjh_keys::packing)));
    v.set(QStringLiteral("fpno"), in.text(cgjh_keys::invoiceNo).trimmed());
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("xxyh"), QString());
    v.set(QStringLiteral("xxyf"), generalNumberText(payable));
    v.set(QStringLiteral("xxsf"), generalNumberText(paid));
    v.set(QStringLiteral("ljqkje"), generalNumberText(balance.toDouble() + payable - paid));
    v.set(QStringLiteral("yf"), getJeDxOfAmount(payable));
    v.set(QStringLiteral("sf"), getJeDxOfAmount(paid));
    return v;
}

QString kitRemark(const QString& productName, const QString& kits)
{
    return productName + QStringLiteral("：【数量：") + kits + QStringLiteral("】  配料入库。");
}

} // namespace cgjh
} // namespace kav

namespace kav::cgjh {

namespace {

// The receipt's slip: its header with the supplier, the amounts in capitals
// and the supplier's balance before and after it; the lines padded to the
// page size of cs_cs006.
PostingKind::Printing printing(const PostingKind& k)
{
    TradeSlip slip = TradeSlip::of(k, TradeSlip::Party::Supplier);
    slip.more = { { QStringLiteral("yunfei"), QStringLiteral("j_yf") },
        { QStringLiteral("baozfei"), QStringLiteral("j_bzf") }, { QStringLiteral("fpno"), QStringLiteral("j_fpno") },
        { QStringLiteral("xxyh"), QStringLiteral("j_yhje") } };
    PostingKind::Printing p = tradePrinting(QStringLiteral("cgjh"), slip, {},
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,c.gc_name,b.hj_name,b.g_zhxs as "
                       "gzhxs from qmv_jhsp a,qmv_goods b,qmv_goodsclass c where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and "
                       "a.g_sn<>'' and a.gl_djh=?"),
        QStringLiteral("打印采购进货单"));
    p.padTo(k.lineTable, QStringLiteral("cs_cs006"));
    p.variants = { { QStringLiteral("采购进货单"), QStringLiteral("cgjh.fr3") },
        { QStringLiteral("采购进货单(无进价)"), QStringLiteral("cgjh2.fr3") } };
    return p;
}

// A receipt brings stock in at its price.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    return { ledgerRowKind(flag, StockKindRule::inbound()) };
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("CJ"), QStringLiteral("qmv_jhd"), QStringLiteral("qmv_jhsp"),
        QStringLiteral("j_"), QStringLiteral("j_jhrq"));
    trade::describe(k, QStringLiteral("jh_"), false, false, QStringLiteral("采购进货单"));
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::cgjh;
    k.printChoiceSetting = QStringLiteral("cs_cs011");
    k.unapprove.blocking = unapproval::blockedByStockIn();
    k.unapprove.afterConfirm = unapproval::stockQuestion(k.code);
    k.trade.cashKind = QStringLiteral("采购进货");
    k.trade.logText = QStringLiteral("审核采购进货单");
    k.trade.serials = trade::SerialMove::AddNew;
    k.trade.lineMarks = QStringLiteral("id2=id,jh_qxsl=0");
    k.trade.freightDoc = QStringLiteral("采购单");
    k.trade.counter = 1;
    k.trade.counterBack = true;
    k.trade.handlerCountedLast = true;
    k.trade.setsLastPurchase = true;
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.trade.changeRefusalCloses = true;
    k.trade.balance = balanceCgjhCe;
    k.printing = printing(k);
    k.window = purchaseReceiptKind;
    return k;
}

} // namespace kav::cgjh
