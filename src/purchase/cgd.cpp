#include "purchase/cgd.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/documents/order_docs.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_head.h"
#include "purchase/cgjh.h"
#include "purchase/purchase_rules.h"

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_cgsp");
const QString kHeader = QStringLiteral("qmv_cgd");

// An order line into a receipt line with quantity q (its serial lists too
// when asked; otherwise the lists stay unwritten).
void copyLine(Session& s, const QString& djh, qint64 lineId, double q, bool serials)
{
    const double moved = s.settings.cs_sprk() ? 0.0 : q;
    const QString xlh = serials ? QStringLiteral("g_xlh,g_xlh2") : QStringLiteral("null,null");
    s.db().exec(
        QStringLiteral("insert into qmv_jhsp (gl_djh,a_name,g_sn,dw_name,g_sptm,jh_dzl,jh_bz,jh_dj,jh_tax,"
                       "jh_taxdj,jh_sl,jh_je,jh_zje,jh_taxje,jh_zsl,jh_rksl,jh_qxsl,gl_djh2,id3,g_tmbz,g_xlh,"
                       "g_xlh2) select ?,?,g_sn,dw_name,g_sptm,jh_dzl,jh_bz,jh_dj,jh_tax,jh_taxdj,?,"
                       "numeric8(jh_dj*?*jh_dzl),numeric8(jh_taxdj*?*jh_dzl),numeric8((jh_taxdj-jh_dj)*?*jh_dzl),"
                       "case when jh_sl=0 then ? else numeric8(jh_zsl/jh_sl*?) end,?,0,gl_djh,id2,'',%1 "
                       "from qmv_cgsp where id=?")
            .arg(xlh),
        { djh, s.login.a_name, q, q, q, q, q, q, moved, lineId });
}

DocKind makeKind()
{
    DocKind k = purchase::baseKind(QStringLiteral("CD"), kHeader, kLines);
    // The supplier's own number beside the order, by cs_ysdh.
    k.sourceNumberBox = true;
    k.printOnSaveSetting = QStringLiteral("cs_djzddy");
    k.warehouseLockedByLines = false;
    k.picker.stagedWidth = 509;
    k.picker.stagedOrder = { QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name"),
        QStringLiteral("color_name"), QStringLiteral("ts_dj"), QStringLiteral("ts_dzl"), QStringLiteral("g_sj"),
        QStringLiteral("ts_tax"), QStringLiteral("ts_taxdj"), QStringLiteral("ts_sl"), QStringLiteral("ts_zje") };
    k.caller = QStringLiteral("cgd");
    k.handlerButtonOnFocus = true;
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    orders::describeKind(k, QStringLiteral("采购订单"), purchaseOrderTables);
    // An order that loses its last pending line goes without a log line.
    k.askApproveOne = QStringLiteral("您确认审核当前单据吗？");
    // A serial number stands for one unit: an order names each once, and
    // none the goods has had in stock already (named before a quantity of 0
    // or less is refused).
    k.uniqueSerials = true;
    k.totalPricesWithoutTaxPrice = true;
    // The line remark as typed, blanks at either end too.
    k.lineNoteCleaning = TextCleaning::None;
    k.stagedNoteCleaning = TextCleaning::None;
    k.lineNoteTrimmed = false;
    k.lines.historyCopies = true;
    k.lines.historyTakesNoTax = true;
    k.lines.historyByLineId = true;
    // A quantity typed into the grid leaves the received quantity at 0 while
    // cs_sprk is on; a scanned line starts at 1 whatever it says.
    k.lines.gridMoveQty = [](Session& s, double q) { return s.settings.cs_sprk() ? 0.0 : q; };
    k.lines.check = [](Session& s, Prompt& p, LineCheck& line) {
        if (line.serials.isEmpty())
            return true;
        const QString used = findXlhUsed(s, line.serials.join(QStringLiteral("\r\n")), line.goods);
        if (used.isEmpty())
            return true;
        p.warn(cgd::serialsUsedText(used));
        return false;
    };
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeCbj ? QStringLiteral("cgd.fr3") : QStringLiteral("cgd2.fr3");
    };
    k.query.docKeyLabel = QStringLiteral("单据号/备注/供货商：");
    k.query.goodsKeyLabel = k.query.docKeyLabel;
    // The editor shows price, price with tax and total as amounts (taking
    // the amount decimals and 13 characters more), the quantity as a
    // quantity.
    k.editorBoxes.amounts = true;
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.discountDecimals = k.editorBoxes.taxDecimals = 4;
    k.editorBoxes.qtyFormat = true;
    // The line's remark is free text: it swallows the characters that upset a search.
    k.editorBoxes.noteRefusesSearchChars = true;
    // The editor's keys are F5 and Esc: Enter moves nowhere.
    k.editorBoxes.enterMovesFocus = false;
    // The unit label, the goods' base unit, hides with the unit combo when
    // auxiliary units are off.
    k.editorBoxes.unitLabelWithCombo = k.editorBoxes.unitLabelBase = true;
    return k;
}

} // namespace

const OrderTables& purchaseOrderTables()
{
    static const OrderTables tables = [] {
        OrderTables o = orders::describe(purchaseOrderKind(), purchaseReceiptKind(), QStringLiteral("j_"));
        o.completeCol = QStringLiteral("jh_qxsl");
        o.askVoid = cgd::askVoid;
        // A receipt takes each order line's open quantity as listed; lines of
        // several suppliers' orders may share it.
        o.takesOpenAsListed = true;
        o.copyLine = copyLine;
        o.zeroedAtSave = { QStringLiteral("j_yhje"), QStringLiteral("j_hkje"), QStringLiteral("j_th") };
        // Each approval counts what the approved receipts took from the
        // order's lines, which they still name: emptied at approval (as the
        // order's approval otherwise does), an order taken back and approved
        // again after a receipt drew from it would offer the received
        // quantity a second time, a plainly wrong count.
        o.recountsDoneAtApproval = true;
        o.countsProgress = [](const Session& s) { return s.settings.cs_cs007(); };
        // The supplier's code and the handler's telephone.
        o.printExtras = [](Session& s, const DocHeaderInput& in, ReportVariables& v) {
            v.set(QStringLiteral("ghsBh"),
                s.db().value(QStringLiteral("select ghs_sn from qmv_ghsxx where ghs_sn=?"), { in.party }));
            v.set(QStringLiteral("uTele"),
                s.db().value(QStringLiteral("select u_tele from qmv_user where u_name=? order by id limit 1"),
                    { in.handlerName }));
        };
        return o;
    }();
    return tables;
}

const DocKind& purchaseOrderKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace cgd {

ApproveResult checkDj(Session& s, const QString& djh)
{
    return orders::approve(s, purchaseOrderTables(), djh);
}

UnapproveResult unCheckDj(Session& s, Prompt& prompt, const QString& djh, const UnapproveOptions& o)
{
    return orders::unapprove(s, prompt, purchaseOrderTables(), djh, o);
}

bool isVoid(Session& s, const QString& djh)
{
    return orders::isVoid(s, purchaseOrderTables(), djh);
}

bool toggleVoid(Session& s, Prompt& prompt, const QString& djh)
{
    return orders::toggleVoid(s, prompt, purchaseOrderTables(), djh);
}

Rows orderHeaderRow(Session& s, const QString& djh, int status)
{
    return orders::headerRow(s, purchaseOrderTables(), djh, status);
}

SqlQuery orderLinesQuery(const QString& djh)
{
    return orders::linesQuery(purchaseOrderTables(), djh);
}

QString serialsUsedText(const QString& serials)
{
    return QStringLiteral("序列号：") + serials + QStringLiteral("\r\n\r\n已存在，请重新输入！");
}

} // namespace cgd
} // namespace kav

namespace kav::cgd {

// The order's slip names the supplier with its code and the handler's
// telephone; an order is never booked to the account.
PostingKind posting()
{
    return orders::posting(
        purchaseOrderKind, QStringLiteral("j_"), QStringLiteral("cgd"),
        [](TradeSlip& s) {
            s.headerSql = QStringLiteral("select a.*,b.ck_name,c.u_name,c.u_tele from qmv_cgd a,qmv_ckxx b,qmv_user c "
                                         "where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.gl_djh=?");
            s.more = { { QStringLiteral("uTele"), QStringLiteral("u_tele") } };
            s.partyCode = true;
            s.balance = TradeSlip::Balance::None;
        },
        QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs,b.hj_name from qmv_cgsp a,"
                       "qmv_goods b where a.g_sn=b.g_sn and a.g_sn<>'' and a.gl_djh=?"),
        QStringLiteral("打印采购订单"));
}

} // namespace kav::cgd
