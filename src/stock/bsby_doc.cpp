#include "stock/bsby_doc.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/goods_quotes.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_head.h"

#include <QDateTime>

namespace kav {

namespace {

// The table and column names of one of the two kinds.
struct Names {
    QString p; // column prefix "bs" / "by"
    QString header, lines, date;
    QString caption; // 商品报损
    bool loss = true;
    QString col(const char* c) const { return p + QLatin1Char('_') + QString::fromUtf8(c); }
};

const Names kLoss { QStringLiteral("bs"), QStringLiteral("qmv_bsd"), QStringLiteral("qmv_bssp"),
    QStringLiteral("bs_bsrq"), QStringLiteral("商品报损"), true };
const Names kOverflow { QStringLiteral("by"), QStringLiteral("qmv_byd"), QStringLiteral("qmv_bysp"),
    QStringLiteral("by_byrq"), QStringLiteral("商品报溢"), false };

QString headerCheck(Session&, const DocHeaderInput& in)
{
    if (in.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (in.warehouse.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

// Approved documents of the period under the warehouse binding, the key and
// the advanced filters; header alias y, warehouse z, lines x (when `lineKey`
// the key also searches the line note).
QString approvedScope(Session& s, const Names& n, const QueryFilter& f, bool lineKey, Params& params)
{
    QString sql = QStringLiteral(" and y.%1=1 and y.%2>=? and y.%2<=?").arg(n.col("status"), n.date);
    params.push_back(f.from);
    params.push_back(f.to + QStringLiteral(" 23:59:00"));
    if (s.settings.warehouseBinding() && !s.isAdminRole()) {
        sql += QStringLiteral(" and z.ck_asn like ? escape '\\'");
        params.push_back(likeContaining(s.login.a_sn));
    }
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (y.gl_djh like ? escape '\\' or %1 like ? escape '\\')")
                   .arg(lineKey ? QStringLiteral("x.") + n.col("note") : QStringLiteral("y.") + n.col("note"));
        params.insert(params.end(), { likeContaining(key), likeContaining(key) });
    }
    if (isFilterSet(f.warehouse)) {
        sql += QStringLiteral(" and y.ck_sn=?");
        params.push_back(f.warehouse);
    }
    if (isFilterSet(f.handler)) {
        sql += QStringLiteral(" and y.u_sn=?");
        params.push_back(f.handler);
    }
    return sql;
}

QString headerJoin(const Names& n)
{
    return QStringLiteral("%1 y join qmv_ckxx z on y.ck_sn=z.ck_sn join qmv_user u on y.u_sn=u.u_sn").arg(n.header);
}

// The lines (x) with their header and warehouse.
QString linesJoin(const Names& n)
{
    return QStringLiteral("%1 x join %2 y on x.gl_djh=y.gl_djh join qmv_ckxx z on y.ck_sn=z.ck_sn").arg(n.lines, n.header);
}

// The lines (x) with their header, warehouse and handler.
QString linesJoinWithHandler(const Names& n)
{
    return linesJoin(n) + QStringLiteral(" join qmv_user u on y.u_sn=u.u_sn");
}

SqlQuery docView(Session& s, const Names& n, const QueryFilter& f)
{
    Params params;
    const QString sql = QStringLiteral("select y.id,y.gl_djh,y.%1 as rq,y.%2 as dnote,y.a_name,z.ck_name,u.u_name,"
                                       "y.%3 as checker,y.%4 as chkrq,y.ck_sn,y.u_sn from ")
                            .arg(n.date, n.col("note"), n.col("checker"), n.col("chkrq"))
        + headerJoin(n) + QStringLiteral(" where 1=1") + approvedScope(s, n, f, false, params)
        + QStringLiteral(" order by y.gl_djh desc");
    return { sql, params };
}

// A document's lines with the class of their goods.
SqlQuery docLines(const Names& n, const QString& djh)
{
    return { QStringLiteral("select a.id,a.%1 as sl,a.%2 as dj,a.%3 as zje,a.%4 as dnote,a.gl_djh,b.g_name,b.dw_name,"
                            "b.gg_name,b.color_name,a.g_sn,c.gc_name,a.gl_djh2,a.idck,a.g_xlh,a.ids from %5 a join "
                            "qmv_goods b on a.g_sn=b.g_sn join qmv_goodsclass c on b.gc_sn=c.gc_sn where "
                            "a.gl_djh=? order by a.id")
                 .arg(n.col("sl"), n.col("dj"), n.col("zje"), n.col("note"), n.lines),
        { djh } };
}

// Goods totals. A stocktake's own loss documents stay out of the loss totals,
// and so do loss documents without a note (NULL), for which the comparison
// does not hold; the program itself always stores a note.
SqlQuery summary(Session& s, const Names& n, const QueryFilter& f)
{
    Params params;
    QString inner = QStringLiteral("select x.g_sn,sum(x.%1) as sl from ").arg(n.col("sl")) + linesJoin(n)
        + QStringLiteral(" where 1=1") + approvedScope(s, n, f, true, params);
    if (n.loss) {
        inner += QStringLiteral(" and y.bs_note<>?");
        params.push_back(bsby::kStocktakeLossNote);
    }
    const QString sql = QStringLiteral("select a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from "
                                       "qmv_goods a,(")
        + inner + QStringLiteral(" group by x.g_sn) b where a.g_sn=b.g_sn order by b.g_sn");
    return { sql, params };
}

QString lineSelect(const Names& n)
{
    return QStringLiteral("select y.%1 as rq,y.gl_djh,y.a_name,x.g_sn,x.%2 as sl,x.%3 as dnote,g.g_name,g.gg_name,"
                          "z.ck_name,u.u_name,y.%4 as checker,y.%5 as chkrq,x.%6 as dj,x.%7 as zje,x.id as line_id "
                          "from ")
               .arg(n.date, n.col("sl"), n.col("note"), n.col("checker"), n.col("chkrq"), n.col("dj"), n.col("zje"))
        + linesJoinWithHandler(n) + QStringLiteral(" join qmv_goods g on x.g_sn=g.g_sn");
}

SqlQuery goodsLines(Session& s, const Names& n, const QString& goods, const QueryFilter& f)
{
    Params params { goods };
    const QString sql = lineSelect(n) + QStringLiteral(" where x.g_sn=?") + approvedScope(s, n, f, true, params)
        + QStringLiteral(" order by y.id desc,x.id");
    return { sql, params };
}

SqlQuery detail(Session& s, const Names& n, const QueryFilter& f)
{
    Params params;
    const QString sql = lineSelect(n) + QStringLiteral(" where 1=1") + approvedScope(s, n, f, true, params)
        + QStringLiteral(" order by y.gl_djh desc,x.id");
    return { sql, params };
}

DocKind makeKind(const Names& n)
{
    DocKind k;
    k.code = n.loss ? QStringLiteral("BS") : QStringLiteral("BY");
    // The warehouse is locked once lines are added: their cost and serial
    // numbers come from that warehouse's stock. A new draft opens it again,
    // also over lines left under its number.
    k.warehouseLockedByLines = true;
    k.context = QStringLiteral("bsby");
    k.ledgerFlag = n.p;
    k.headerTable = n.header;
    k.lineTable = n.lines;
    k.dateCol = n.date;
    k.statusCol = n.col("status");
    k.checkerCol = n.col("checker");
    k.chkDateCol = n.col("chkrq");
    k.noteCol = n.col("note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line.price = n.col("dj");
    k.line.qty = n.col("sl");
    k.line.total = n.col("zje");
    k.line.note = n.col("note");
    k.line.unit.clear();
    k.line.barcode.clear();
    k.serials2Col.clear();
    k.party = PartyKind::None;
    k.handlerFlag = QStringLiteral("u_kc");
    k.caller = QStringLiteral("bsby");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.rightModule = QStringLiteral("kcgl");
    k.rightEntry = 8;
    k.rightApprove = 9;
    k.rightUnapprove = 10;
    k.emptyText = QStringLiteral("请选择商品！");
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢单，可以在“待审核报损\r\n\r\n"
        "报溢单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！");
    k.saveLogText = QStringLiteral("增加未审核") + n.caption + QStringLiteral("单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除") + n.caption + QStringLiteral("单：");
    k.askApproveOne = QStringLiteral("您确定要审核当前选中的单据吗！");
    k.approveOneChecksDate = true;
    k.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    k.qtyRefusedText = QStringLiteral("数量不能为0或负数，重新输入！");
    k.scanAccumulates = false;
    // A new document is dated today: the setting of the date after a save
    // (cs_djrq) is one of purchase and sales documents.
    k.draftAlwaysToday = true;
    k.save.headerCheck = headerCheck;
    k.save.writeHeader = [n](Session& s, const DocHeaderInput& in) {
        const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
        s.db().exec(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,%3,%4,%5,u_sn,%6,a_name) values "
                                   "(?,?,?,0,'','',?,?,?)")
                        .arg(n.header, n.date, n.col("status"), n.col("checker"), n.col("chkrq"), n.col("note")),
            { in.djh, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, in.handler, in.note.trimmed().left(200),
                s.login.a_name });
    };
    const QString stockKind = n.loss ? QStringLiteral("BS") : QStringLiteral("BY");
    k.save.approve = [stockKind](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
        return approveStockDocument(s, p, stockKind, djh, o);
    };
    if (n.loss)
        k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
            return unCheckSpbs(s, p, djh, o);
        };
    else
        k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
            return unCheckSpby(s, p, djh, o);
        };
    // The header note is stored as typed (its box refuses the characters
    // that matter); a line's note keeps ( ) + - /, a staged one is as typed.
    k.lineNoteCleaning = TextCleaning::Name;
    k.stagedNoteCleaning = TextCleaning::None;
    // Lines stay at price 0: the documents move quantities, not value.
    k.linesPriced = false;
    // Lines are in base units: staged in the table without units.
    k.stagingTable = QStringLiteral("qmv_tempspxf");
    k.stagedOldestFirst = true;
    k.futureDateToToday = true;
    k.dateTakesHeadersNumber = true;
    k.handlerButtonOnFocus = true;
    k.futureDateAskedOnce = true;
    k.dateLeaveRenumbers = true;
    k.picker.oneThroughEditor = true;
    k.picker.stagedWidth = 488;
    k.picker.searchesColour = false;
    k.picker.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    k.picker.list = [](Session&, const DocContext& ctx, const PickerListFilter& f) {
        return stockedGoodsList(ctx.warehouse, f.category);
    };
    // A loss asks about its serial numbers before its quantity, which they set.
    k.serialsBeforeQtyCheck = n.loss;
    // The editor does not raise the quantity to the serial count: a loss
    // takes the count in its check below, an overflow keeps the quantity
    // typed (the memo sets the box while it is typed in, the operator may
    // change the box afterwards).
    k.serialsRaiseQty = false;
    if (n.loss)
        // A loss takes serials out of the warehouse: those it does not hold are asked about.
        k.lines.check = [](Session& s, Prompt& p, LineCheck& c) {
            if (c.serials.isEmpty())
                return true;
            const QString missing = findXlhNotInKc(s, c.serials.join(QStringLiteral("\r\n")), c.goods, c.warehouse);
            if (!missing.isEmpty()
                && !p.ask(QStringLiteral("串号：") + missing
                    + QStringLiteral("\r\n在仓库中不存在。\r\n确定要把他们保存在仓库中吗？")))
                return false;
            c.qty = c.serials.size();
            return true;
        };
    // The line editor shows what the goods sold for lately and the first
    // quotes of the customer last worked with.
    k.lines.history = [](Session&, const QString& goods, const QString&) { return goodsSalesLines(goods); };
    k.lines.historyOfSales = true;
    k.lines.quotes
        = [](Session&, const QString& goods, const QString& customer) { return goodsFirstQuotes(goods, customer); };
    k.lines.quotesShowPurchasePrice = true;
    k.lines.ownColumns = [n](Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols) {
        // A changed line keeps its stored price as it is; its amount is that
        // price times the new quantity, rounded to the total decimals.
        if (!place.fresh && !place.staging && place.placed && place.rowId > 0) {
            const Rows r = s.db().rows(
                QStringLiteral("select %1 from %2 where id=?").arg(n.col("dj"), n.lines), { place.rowId });
            if (!r.empty()) {
                const double price = r.number(0, n.col("dj"));
                cols.append({ n.col("dj"), price });
                cols.append({ n.col("zje"), roundComputed(price * place.qty, s.settings.totalDecimals()) });
            }
        }
        // Lines of these documents come from no other document.
        if (place.fresh && !place.staging) {
            cols.append({ QStringLiteral("idck"), 0 });
            cols.append({ QStringLiteral("gl_djh2"), QString() });
        }
        // A staged row carries no discount.
        if (place.fresh && place.staging)
            cols.append({ QStringLiteral("ts_dzl"), 0 });
    };
    // A picked line's source number, stock-out link and serial ids stay
    // empty: the staged rows hand over their figures, note and serials alone.
    k.stagedCopyOnly = true;
    k.lists.docView = [n](Session& s, const QueryFilter& f) { return docView(s, n, f); };
    k.lists.docLines = [n](Session&, const QString& djh) { return docLines(n, djh); };
    k.lists.summary = [n](Session& s, const QueryFilter& f) { return summary(s, n, f); };
    k.lists.goodsLines
        = [n](Session& s, const QString& goods, const QueryFilter& f) { return goodsLines(s, n, goods, f); };
    k.lists.detail = [n](Session& s, const QueryFilter& f) { return detail(s, n, f); };
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.canSeeCbj ? QStringLiteral("bsby.fr3") : QStringLiteral("bsby2.fr3");
    };
    k.pendingTemplate = QStringLiteral("bsbydsh.fr3");
    k.docListTemplate = QStringLiteral("bsbydjb.fr3");
    k.summaryTemplate = QStringLiteral("bsbyhzb.fr3");
    k.detailTemplate = QStringLiteral("bsbymxb.fr3");
    k.docListTitle = n.caption + QStringLiteral("单据表");
    k.summaryTitle = n.caption + QStringLiteral("汇总表");
    k.detailTitle = n.caption + QStringLiteral("明细表");
    k.query.docKeyLabel = QStringLiteral("单号或单据备注：");
    k.query.goodsKeyLabel = QStringLiteral("单号或商品备注：");
    k.query.resetsRange = true;
    // An empty view still previews, as an empty list.
    k.query.emptyListPrints = true;
    // None of the query's grids has a pop-up menu.
    k.query.docListMenu = false;
    // The editor's quantity takes 9 characters; the colour always shows.
    k.editorBoxes.qty = 9;
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The line note refuses the characters search boxes refuse.
    k.editorBoxes.noteRefusesSearchChars = true;
    // The quantity with two decimals; the sales history and the quotes show
    // their prices to everyone.
    k.editorBoxes.qtyDecimals = 2;
    k.editorBoxes.qtyPattern = QStringLiteral("0.00;-0.00");
    k.editorBoxes.historySaleRight = false;
    k.editorBoxes.quoteRights = false;
    // The quote in yuan with two decimals, whatever the amount settings say.
    k.editorBoxes.quotePricePattern = QStringLiteral("￥,0.00;￥-,0.00");
    return k;
}

} // namespace

const DocKind& lossKind()
{
    static const DocKind kind = makeKind(kLoss);
    return kind;
}

const DocKind& overflowKind()
{
    static const DocKind kind = makeKind(kOverflow);
    return kind;
}

namespace bsby {

const DocKind* kindOf(const QString& djh)
{
    if (djh.startsWith(QLatin1String("BS")))
        return &lossKind();
    if (djh.startsWith(QLatin1String("BY")))
        return &overflowKind();
    return nullptr;
}

SqlQuery pendingBoth(Session& session, const QString& key)
{
    const QString k = toSafeText(key.trimmed());
    Params params;
    QStringList parts;
    // Each row with its header's id: known by its number alone, a document
    // another PC deleted and saved anew under that number (or changed) was
    // deleted, approved or changed by this list as if it were the one shown.
    for (const Names* n : { &kLoss, &kOverflow }) {
        QString part
            = QStringLiteral("select a.id,a.gl_djh,a.%1 as rq,a.%2 as dnote,a.a_name,b.ck_name,c.u_name,'%3' as "
                             "djlx,a.ck_sn from %4 a join qmv_ckxx b on a.ck_sn=b.ck_sn join qmv_user c on "
                             "a.u_sn=c.u_sn where a.%5=0")
                  .arg(n->date, n->col("note"), n->caption, n->header, n->col("status"));
        if (session.settings.warehouseBinding() && !session.isAdminRole()) {
            part += QStringLiteral(" and b.ck_asn like ? escape '\\'");
            params.push_back(likeContaining(session.login.a_sn));
        }
        part += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.%1 like ? escape '\\')").arg(n->col("note"));
        params.insert(params.end(), { likeContaining(k), likeContaining(k) });
        parts << part;
    }
    return { parts.join(QStringLiteral(" union ")) + QStringLiteral(" order by gl_djh"), params };
}

} // namespace bsby
} // namespace kav

namespace kav::bsby {

namespace {

// Losses and overflows share one template; the title says which one it is.
PostingKind::Printing printing(const QString& p, bool loss)
{
    PostingKind::Printing out;
    out.headKey = loss ? QStringLiteral("spbs") : QStringLiteral("spby");
    out.head = [p, loss](PrintHead& h) {
        h.vars.set(QStringLiteral("title"), loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单"));
        h.open(QStringLiteral("select a.%1_%2 as rq,a.%1_note as dnote,a.a_name,b.ck_name,c.u_name from "
                              "%3 a,qmv_ckxx b,qmv_user c where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and gl_djh=?")
                   .arg(p, loss ? QStringLiteral("bsrq") : QStringLiteral("byrq"),
                       loss ? QStringLiteral("qmv_bsd") : QStringLiteral("qmv_byd")));
        h.fields({ { "jhDate", "rq" }, { "aName", "a_name" }, { "ckName", "ck_name" }, { "uName", "u_name" },
            { "dNote", "dnote" } });
        h.company();
    };
    out.linesSql = QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,"
                                  "b.g_name,b.dw_name,b.gg_name,b.color_name,a.g_sn,b.hj_name from %2 a,qmv_goods b "
                                  "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                       .arg(p, loss ? QStringLiteral("qmv_bssp") : QStringLiteral("qmv_bysp"));
    out.linesLog = loss ? QStringLiteral("打印商品报损单") : QStringLiteral("打印商品报溢单");
    return out;
}

// Losses (stored negative) and overflows move stock by their amount and keep
// the average; revalued, the row and the lines move at the average before
// them.
LedgerRowKind adjustmentRow(const PostingKind& d)
{
    LedgerRowKind k = ledgerRowKind(d.ledgerFlag, StockKindRule::adjusting());
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    k.syncedAt(d.lineTable, d.prefix + QStringLiteral("dj"), d.prefix + QStringLiteral("zje"),
        d.prefix + QStringLiteral("sl"));
    k.rewriteLineCost
        = LedgerRowKind::lineCostAt(d.lineTable, d.prefix + QStringLiteral("dj"), d.prefix + QStringLiteral("zje"));
    return k;
}

// Rows flagged "bf" move as losses do and are never revalued.
std::vector<LedgerRowKind> lossLedgerRows(const PostingKind& d)
{
    return { adjustmentRow(d), ledgerRowKind(QStringLiteral("bf"), StockKindRule::adjusting()) };
}

} // namespace

PostingKind lossPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("BS"), QStringLiteral("qmv_bsd"), QStringLiteral("qmv_bssp"),
        QStringLiteral("bs_"), QStringLiteral("bs_bsrq"));
    k.dateChange = DateChange::Plain;
    k.shortageQty = QStringLiteral("bs_sl"); // losses are entered in base units
    k.shortageVerb = QStringLiteral("报损");
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 10, QStringLiteral("商品报损单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::lossOverflowRow, true);
    k.ledgerFlag = QStringLiteral("bs");
    k.ledgerRows = lossLedgerRows(k);
    stockapproval::Columns loss = stockapproval::plain(
        QStringLiteral("b.bs_dj"), QStringLiteral("-b.bs_sl"), QStringLiteral("-b.bs_zje"), QStringLiteral("b.bs_sl"));
    loss << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.bs_note"))
         << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("b.gl_djh2"))
         << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"))
         << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
    k.stock.inserts = { { QStringLiteral("ck_sn"), loss + stockapproval::fixedParty(QStringLiteral("商品报损")) } };
    k.stock.shortageWarehouse = QStringLiteral("ck_sn");
    k.stock.goods = stockapproval::GoodsMove::Add;
    k.stock.serials = stockapproval::SerialMove::Out;
    k.stock.logText = QStringLiteral("增加已审核商品报损单%1，共%2种商品");
    k.stock.cost = stockapproval::CostEntry::NonZeroSum;
    k.stock.costNote = QStringLiteral("报损单");
    k.stock.costSuffix = QStringLiteral("成本差额");
    k.stock.costIsExpense = true;
    k.printing = printing(k.prefix.left(2), true);
    k.window = lossKind;
    return k;
}

PostingKind overflowPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("BY"), QStringLiteral("qmv_byd"), QStringLiteral("qmv_bysp"),
        QStringLiteral("by_"), QStringLiteral("by_byrq"));
    k.dateChange = DateChange::Plain;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 10, QStringLiteral("商品报溢单"));
    k.unapprove.afterConfirm = unapproval::batchQuestion(k.code);
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::lossOverflowRow, true);
    k.ledgerFlag = QStringLiteral("by");
    k.ledgerRows = { adjustmentRow(k) };
    stockapproval::Columns overflow = stockapproval::plain(
        QStringLiteral("b.by_dj"), QStringLiteral("b.by_sl"), QStringLiteral("b.by_zje"), QStringLiteral("b.by_sl"));
    overflow << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.by_note"))
             << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
    k.stock.inserts = { { QStringLiteral("ck_sn"), overflow + stockapproval::fixedParty(QStringLiteral("商品报溢")) } };
    k.stock.lineMarks = QStringLiteral("idck=id");
    k.stock.goods = stockapproval::GoodsMove::Add;
    k.stock.serials = stockapproval::SerialMove::In;
    k.stock.logText = QStringLiteral("增加已审核商品报溢单%1，共%2种商品");
    k.stock.cost = stockapproval::CostEntry::NonZeroSum;
    k.stock.costNote = QStringLiteral("报溢单");
    k.stock.costSuffix = QStringLiteral("成本差额");
    k.printing = printing(k.prefix.left(2), false);
    k.window = overflowKind;
    return k;
}

} // namespace kav::bsby
