#include "stock/kcpd_doc.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/goods_picker.h"
#include "posting/kinds/posting_kind.h"
#include "posting/print/print_head.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kCountedGoods = QStringLiteral("(select distinct g_sn from qmv_kcpdsp where gl_djh=?)");

bool laterChecks(Session& s, Prompt& p, const DocHeaderInput& in)
{
    const QString day = in.date.left(10);
    for (const QString& refusal :
        { kcpd::laterStocktake(s, in.warehouse, day), kcpd::laterMovements(s, in.djh, in.warehouse, day) })
        if (!refusal.isEmpty()) {
            p.warn(refusal);
            return false;
        }
    return true;
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    const kcpd::Totals t = kcpd::totals(s, in.djh);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,"
                               "ck_sn,u_sn,a_name) values (?,?,?,0,?,?,'','',?,?,?)"),
        { in.djh, t.counted, t.book, in.date.left(10) + QLatin1Char(' ') + time,
            toSafeText(in.note.trimmed()).left(200), in.warehouse, in.handler, s.login.a_name });
}

ApproveResult approve(Session& s, Prompt& p, const QString& djh, const ApproveOptions& o)
{
    const Rows h = s.db().rows(
        QStringLiteral("select pd_rq,ck_sn,pd_status from qmv_kcpd where gl_djh=? order by id limit 1"), { djh });
    if (h.empty())
        return ApproveResult::NotFound;
    if (h.text(0, "pd_status") == QLatin1String("1"))
        return ApproveResult::AlreadyApproved;
    const QString refusal = kcpd::getPdMsg(s, djh, h.text(0, "pd_rq"), h.text(0, "ck_sn"));
    if (!refusal.isEmpty()) {
        p.warn(refusal);
        return ApproveResult::Refused;
    }
    return approveStockDocument(s, p, QStringLiteral("PD"), djh, o);
}

// The value of a difference, rounded when totals keep their own decimals.
double differenceValue(const Session& s, double cost, double diff)
{
    const double v = cost * diff;
    return s.settings.cs_zjews() ? roundTo(v, s.settings.totalDecimals()) : v;
}

// The stock row of the goods in the warehouse: book quantity, in base units, cost.
struct BookRow {
    double qty = 0, baseQty = 0, cost = 0;
};
BookRow bookRow(Session& s, const QString& goods, const QString& warehouse)
{
    const Rows r = s.db().rows(
        QStringLiteral("select kc_sl,kc_zsl,kc_cbj from qmv_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
        { goods, warehouse });
    if (r.empty())
        return {};
    return { r.number(0, "kc_sl"), r.number(0, "kc_zsl"), r.number(0, "kc_cbj") };
}

// A line or staged row values its difference at the warehouse's average cost
// now; its book quantity is the one recorded when it was made.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    const QString staging = stocktakeKind().stagingTable;
    if (!place.placed || place.goods.isEmpty())
        return;
    const BookRow now = bookRow(s, place.goods, place.warehouse);
    if (place.staging) {
        double book = now.qty, baseBook = now.baseQty;
        QString serials = kcpd::serialsInStock(s, place.goods, place.warehouse);
        if (!place.fresh) {
            const Rows r = s.db().rows(
                QStringLiteral("select ts_dj,ts_je,g_xlh2 from %1 where id=?").arg(staging), { place.rowId });
            if (!r.empty()) {
                book = r.number(0, "ts_dj");
                baseBook = r.number(0, "ts_je");
                serials = r.text(0, "g_xlh2");
            }
        }
        cols.append({ QStringLiteral("ts_dj"), book });
        cols.append({ QStringLiteral("ts_dzl"), now.cost });
        cols.append({ QStringLiteral("ts_zje"), differenceValue(s, now.cost, place.qty - book) });
        cols.append({ QStringLiteral("ts_je"), baseBook });
        cols.append({ QStringLiteral("g_xlh2"), serials });
        return;
    }
    const double book
        = s.db().value(QStringLiteral("select kc_sl from qmv_kcpdsp where id=?"), { place.rowId }).toDouble();
    cols.append({ QStringLiteral("pd_dj"), now.cost });
    cols.append({ QStringLiteral("pd_zje"), differenceValue(s, now.cost, place.qty - book) });
}

QString scope(Session& s, const QString& alias, Params& params)
{
    if (!s.settings.warehouseBinding() || s.isAdminRole())
        return {};
    params.push_back(likeContaining(s.login.a_sn));
    return QStringLiteral(" and %1.ck_asn like ? escape '\\'").arg(alias);
}

SqlQuery docView(Session& s, const QueryFilter& f)
{
    Params params;
    QString sql = QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl,b.ck_name,c.u_name from qmv_kcpd a join "
                                 "qmv_ckxx b on a.ck_sn=b.ck_sn left join qmv_user c on a.u_sn=c.u_sn where "
                                 "a.pd_status=1");
    sql += scope(s, QStringLiteral("b"), params);
    sql += QStringLiteral(" and a.pd_rq>=? and a.pd_rq<=? and a.gl_djh like ? escape '\\' order by a.gl_djh desc");
    params.insert(
        params.end(), { f.from, f.to + QStringLiteral(" 23:59:00"), likeContaining(toSafeText(f.key.trimmed())) });
    return { sql, params };
}

SqlQuery docLines(Session&, const QString& djh)
{
    return { QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl from "
                            "qmv_kcpdsp a join qmv_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id desc"),
        { djh } };
}

SqlQuery detail(Session& s, const QueryFilter& f)
{
    Params params;
    QString sql = QStringLiteral(
        "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl,c.pd_rq,c.pd_checker,"
        "c.pd_chkrq,d.ck_name from qmv_kcpdsp a join qmv_goods b on a.g_sn=b.g_sn join "
        "qmv_kcpd "
        "c on a.gl_djh=c.gl_djh join qmv_ckxx d on c.ck_sn=d.ck_sn where c.pd_status=1");
    sql += scope(s, QStringLiteral("d"), params);
    const QString key = likeContaining(toSafeText(f.key.trimmed()));
    sql += QStringLiteral(" and c.pd_rq>=? and c.pd_rq<=? and (b.g_sn like ? escape '\\' or b.g_jm like ? escape '\\' "
                          "or b.g_name like ? escape '\\') "
                          "order by a.gl_djh desc,a.id");
    params.insert(params.end(), { f.from, f.to + QStringLiteral(" 23:59:00"), key, key, key });
    return { sql, params };
}

DocKind makeKind()
{
    DocKind k;
    k.code = QStringLiteral("PD");
    k.context = QStringLiteral("kcpd");
    k.ledgerFlag = QStringLiteral("pd");
    k.headerTable = QStringLiteral("qmv_kcpd");
    k.lineTable = QStringLiteral("qmv_kcpdsp");
    k.dateCol = QStringLiteral("pd_rq");
    k.statusCol = QStringLiteral("pd_status");
    k.checkerCol = QStringLiteral("pd_checker");
    k.chkDateCol = QStringLiteral("pd_chkrq");
    k.noteCol = QStringLiteral("pd_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line.price = QStringLiteral("pd_dj");
    k.line.qty = QStringLiteral("pd_sl");
    k.line.total = QStringLiteral("pd_zje");
    k.line.unit.clear();
    k.line.barcode.clear();
    // g_xlh2 of a line holds the serials in stock when it was made.
    k.serials2Col.clear();
    k.party = PartyKind::None;
    k.handlerFlag = QStringLiteral("u_kc");
    k.caller = QStringLiteral("kcpd");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.rightModule = QStringLiteral("kcgl");
    k.rightEntry = 5;
    k.rightApprove = 6;
    k.rightUnapprove = 7;
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！");
    k.askSavePending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可"
                                      "以在“待审核\r\n\r\n单据”面板中，进行修改及审核操作！");
    k.saveLogText = QStringLiteral("增加库存盘点单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除库存盘点单：");
    k.askApproveOne = QStringLiteral("您确定要审核当前选中的单据吗！");
    k.askApproveAll
        = QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    // A stocktake's approval has its own date rule (getPdMsg, inside the
    // approval); "审核全部" reports what it refused in one message.
    k.approveChecksDate = false;
    k.approveAllCollects = true;
    k.resetDropsDraft = true;
    k.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    k.qtyRefusedText = QStringLiteral("数量不能为负数！");
    k.zeroQtyCounts = true;
    k.serialsRaiseQty = false;
    k.oncePerGoods = kcpd::kOnceText;
    k.stagingTable = QStringLiteral("qmv_tempspxf");
    // Deleting a goods item on the entry tab takes the operator's lines of it.
    k.deleteTakesGoods = true;
    k.linesPriced = false;
    k.scanAccumulates = false;
    // A new document is dated today: the setting of the date after a save
    // (cs_djrq) is one of purchase and sales documents.
    k.draftAlwaysToday = true;
    // A later day refused at the question puts today back.
    k.futureDateToToday = true;
    k.dateTakesHeadersNumber = true;
    k.handlerButtonOnFocus = true;
    k.futureDateAskedOnce = true;
    k.dateLeaveRenumbers = true;
    k.pendingExtraSelect = QStringLiteral("a.pd_sl-a.kc_sl as cysl");
    k.save.questions = laterChecks;
    k.save.writeHeader = writeHeader;
    k.save.approve = approve;
    // Approved on save the count is posted at once: the save has checked the
    // later stocktakes and movements up to the end of its day already.
    k.save.approveAtSave = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
        return approveStockDocument(s, p, QStringLiteral("PD"), djh, o);
    };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckKcpd(s, p, djh, o);
    };
    k.save.pendingTotals = kcpd::updatePdsl;
    k.lines.proposal = [](Session& s, const LinePlace& at, double& qty, QString& serials) {
        qty = bookRow(s, at.goods, at.warehouse).qty;
        serials = kcpd::serialsInStock(s, at.goods, at.warehouse);
    };
    k.lines.check = [](Session&, Prompt& p, LineCheck& c) {
        if (c.qty < c.serials.size()) {
            p.warn(QStringLiteral("串号数量大于盘点数量，请核对数量！"));
            return false;
        }
        return true;
    };
    k.lines.ownColumns = ownColumns;
    // The editor reads the goods through its stock row in the warehouse:
    // without one its labels stay empty (the unit label with them) and the
    // cost is 0.
    k.lines.goodsShownWithStockRow = true;
    k.editorBoxes.unitLabelBase = true;
    k.stagedCopy = { { QStringLiteral("kc_sl"), QStringLiteral("ts_dj") },
        { QStringLiteral("pd_dj"), QStringLiteral("ts_dzl") }, { QStringLiteral("pd_zje"), QStringLiteral("ts_zje") },
        { QStringLiteral("kc_zsl"), QStringLiteral("ts_je") }, { QStringLiteral("g_xlh2"), QStringLiteral("g_xlh2") } };
    k.picker.list = [](Session&, const DocContext& ctx, const PickerListFilter& f) {
        return stockedGoodsList(ctx.warehouse, f.category);
    };
    // The search matches code, name, short code, model and barcode, not the colour.
    k.picker.searchesColour = false;
    // The search box takes every character (the search is bound and its
    // pattern escaped).
    k.picker.searchRefusesChars = false;
    // One count at a time, the focused goods through the line editor; a
    // goods item staged already is refused. 确定 waits for a staged count.
    k.picker.oneThroughEditor = true;
    k.picker.confirmNeedsStaged = true;
    k.picker.stagedWidth = 457;
    // Enter searches and leaves the focus in the search box.
    k.picker.enterFocusesList = false;
    k.lists.docView = docView;
    k.lists.docLines = docLines;
    k.lists.detail = detail;
    k.print.documentTemplate = [](const Session&) { return QStringLiteral("kcpdd.fr3"); };
    k.pendingTemplate = QStringLiteral("kcpddsh.fr3");
    k.docListTemplate = QStringLiteral("kcpddjb.fr3");
    k.detailTemplate = QStringLiteral("kcpdmxb.fr3");
    // The pending list is searched on the number alone, in the numbers' order.
    k.pendingKeyColumns = { QStringLiteral("a.gl_djh") };
    k.pendingByNumber = true;
    k.query.dateLabel = QStringLiteral("查询日期：");
    k.query.docKeyLabel = QStringLiteral("单据编号信息：");
    k.query.goodsKeyLabel = QStringLiteral("商品名称编号：");
    k.query.clearsKeyOnEnter = true;
    // The document-table print carries the period and the company only.
    k.query.docListTitle = false;
    // The detail view pops up the document list's menu (its 取消审核 never active).
    k.query.detailMenu = true;
    // The editor always shows the colour.
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The counted quantity is a quantity edit: shown in the quantity format
    // while not typed, taking its decimals and length.
    k.editorBoxes.qtyFormat = true;
    k.editorBoxes.editFormatLimits = true;
    // A count line keeps no note: the editor has no note box.
    k.editorBoxes.note = false;
    return k;
}

// The un-approval routines the cascade calls, by number prefix.
using Routine = UnapproveResult (*)(Session&, Prompt&, const QString&, const UnapproveOptions&);
Routine routineOf(const QString& djh)
{
    static const QList<QPair<QString, Routine>> routines { { QStringLiteral("CJ"), unCheckCgjh },
        { QStringLiteral("CT"), unCheckCgth }, { QStringLiteral("XS"), unCheckSpxs },
        { QStringLiteral("XT"), unCheckXsth }, { QStringLiteral("DB"), unCheckKcdb },
        { QStringLiteral("CF"), unCheckSpcf }, { QStringLiteral("KB"), unCheckSpkb },
        { QStringLiteral("BS"), unCheckSpbs }, { QStringLiteral("BY"), unCheckSpby },
        { QStringLiteral("JH"), unCheckKhjh }, { QStringLiteral("HH"), unCheckKhhh } };
    for (const auto& r : routines)
        if (djh.startsWith(r.first))
            return r.second;
    return nullptr;
}

} // namespace

const DocKind& stocktakeKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace kcpd {

QString laterStocktake(Session& session, const QString& warehouse, const QString& day)
{
    const QString later
        = session.db().value(QStringLiteral("select pd_rq from qmv_kcpd where ck_sn=? and pd_rq>? limit 1"),
            { warehouse, day + QStringLiteral(" 23:59:59") });
    return later.isEmpty() ? QString()
                           : QStringLiteral("在【") + day + QStringLiteral("】日期之后已有盘点单，不能再次盘点！");
}

QString laterMovements(Session& session, const QString& djh, const QString& warehouse, const QString& day)
{
    const QString later = session.db().value(
        QStringLiteral("select gl_kdrq from qmv_goodslist where ck_sn=? and gl_kdrq>? and g_sn in ") + kCountedGoods
            + QStringLiteral(" order by id limit 1"),
        { warehouse, day + QStringLiteral(" 23:59:59"), djh });
    return later.isEmpty()
        ? QString()
        : QStringLiteral("在【") + day + QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！");
}

QString getPdMsg(Session& session, const QString& djh, const QString& dateText, const QString& warehouse)
{
    const QString n = session.db().value(
        QStringLiteral("select gl_djh from qmv_goodslist where gl_djh<>'' and ck_sn=? and gl_kdrq>? and g_sn in ")
            + kCountedGoods + QStringLiteral(" order by id limit 1"),
        { warehouse, dateText + QStringLiteral(" 23:59:59"), djh });
    if (n.isEmpty())
        return {};
    return QStringLiteral("在【") + dateText + QStringLiteral("】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【")
        + n + QStringLiteral("】，\r\n\r\n不能盘点，该盘点单 ") + djh + QStringLiteral(" 已作废！");
}

SqlQuery pendingQuery(Session& session, const QString& key, bool descending)
{
    Params params;
    QString sql = QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl,b.ck_name from qmv_kcpd a join qmv_ckxx b on "
                                 "a.ck_sn=b.ck_sn where a.pd_status=0");
    sql += scope(session, QStringLiteral("b"), params);
    sql += QStringLiteral(" and a.gl_djh like ? escape '\\'");
    params.push_back(likeContaining(toSafeText(key.trimmed())));
    const QString dir = descending ? QStringLiteral(" desc") : QString();
    return { sql + QStringLiteral(" order by a.gl_djh%1,a.id%1").arg(dir), params };
}

Totals totals(Session& session, const QString& djh)
{
    const Rows r = session.db().rows(
        QStringLiteral("select ifnull(sum(pd_sl),0) as pdsl,ifnull(sum(kc_sl),0) as kcsl from qmv_kcpdsp where "
                       "gl_djh=?"),
        { djh });
    return { r.number(0, "pdsl"), r.number(0, "kcsl") };
}

void updatePdsl(Session& session, const QString& djh)
{
    const Totals t = totals(session, djh);
    session.db().exec(QStringLiteral("update qmv_kcpd set pd_sl=?,kc_sl=? where gl_djh=?"), { t.counted, t.book, djh });
}

QString serialsInStock(Session& session, const QString& goods, const QString& warehouse)
{
    const Rows r
        = session.db().rows(QStringLiteral("select t_xlh from qmv_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id"),
            { goods, warehouse });
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.text(i, "t_xlh");
    return out.join(QStringLiteral("\r\n"));
}

std::optional<Latest> latestApproved(Session& session)
{
    const Rows r = session.db().rows(
        QStringLiteral("select gl_djh,pd_rq from qmv_kcpd where pd_status=1 order by pd_rq desc,id desc limit 1"));
    if (r.empty())
        return std::nullopt;
    return Latest { r.text(0, "gl_djh"), r.text(0, "pd_rq") };
}

CascadeResult unapproveAfterLatest(Session& session, Prompt& prompt)
{
    CascadeResult res;
    const std::optional<Latest> latest = latestApproved(session);
    if (!latest)
        return res;
    if (!prompt.ask(QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + latest->djh
            + QStringLiteral("，开单日期：") + latest->date
            + QStringLiteral("，\r\n\r\n之后的所有其他业务单据，确认吗？")))
        return res;
    res.asked = true;
    Db& db = session.db();
    // Every document with a ledger row after the stocktake, in number order;
    // one its routine refuses (rights, stock still taken by a later one)
    // stays approved and is not counted, and the report says so.
    const Rows docs = db.rows(QStringLiteral("select distinct gl_djh from qmv_goodslist where gl_flag<>'pd' and "
                                             "gl_flag<>'qc' and gl_kdrq>? order by gl_djh"),
        { latest->date });
    res.total = int(docs.size());
    UnapproveOptions batch;
    batch.batch = true;
    Transaction tx(db);
    for (int i = 0; i < docs.size(); ++i) {
        const QString n = docs.text(i, "gl_djh");
        if (const Routine r = routineOf(n); r && r(session, prompt, n, batch) == UnapproveResult::Done)
            ++res.done;
    }
    tx.commit();
    return res;
}

QString cascadeReport(const CascadeResult& r)
{
    return QStringLiteral("取消审核完成，共%1个单据，\r\n\r\n取消审核 %2 个单据。").arg(r.total).arg(r.done);
}

} // namespace kcpd
} // namespace kav

namespace kav::kcpd {

namespace {

// The count sheet: counted minus book quantity, the newest line first.
PostingKind::Printing printing()
{
    return slipPrinting(
        QStringLiteral("kcpd"),
        [](PrintHead& h) {
            h.open(
                QStringLiteral("select a.*,b.ck_name from qmv_kcpd a,qmv_ckxx b where a.ck_sn=b.ck_sn and gl_djh=?"));
            h.fields({ { "ckName", "ck_name" }, { "jhDate", "pd_rq" }, { "Note", "pd_note" } });
            h.company();
        },
        QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl,b.g_sptm from "
                       "qmv_kcpdsp a,qmv_goods b where a.g_sn=b.g_sn and gl_djh=? order by a.id desc"),
        QStringLiteral("打印库存盘点单"));
}

// A count off the book quantity moves stock by the difference at its price;
// revalued, the row and the count lines move at the average before it.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    LedgerRowKind k = ledgerRowKind(flag, StockKindRule::inbound());
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    k.rewriteLineCost
        = LedgerRowKind::lineCostAt(QStringLiteral("qmv_kcpdsp"), QStringLiteral("pd_dj"), QStringLiteral("pd_zje"));
    return { k };
}

// Inside the approval's transaction: every line is counted against the
// stock of its goods at this moment, and records it as its book (quantity,
// in base units, serial numbers in stock) with the value of the difference.
// The book recorded when the line was made may be out of date: a sale posted
// back-dated between the count and its approval already took its goods, and
// set to the count against the older book, the stock and the ledger parted
// (the stock at the count, the ledger at the count less the sale), then its
// un-approval brought back a book that no longer was. Counted against the
// stock of the moment, approval and un-approval leave stock and ledger at one
// figure.
void recordBook(Session& s, const QString& djh, const QString& warehouse)
{
    Db& db = s.db();
    const Rows lines
        = db.rows(QStringLiteral("select id,g_sn,pd_sl,pd_dj from qmv_kcpdsp where gl_djh=? order by id"), { djh });
    for (int i = 0; i < lines.size(); ++i) {
        const QString goods = lines.text(i, "g_sn");
        const BookRow now = bookRow(s, goods, warehouse);
        db.exec(QStringLiteral("update qmv_kcpdsp set kc_sl=?,kc_zsl=?,pd_zje=?,g_xlh2=? where id=?"),
            { now.qty, now.baseQty, differenceValue(s, lines.number(i, "pd_dj"), lines.number(i, "pd_sl") - now.qty),
                serialsInStock(s, goods, warehouse), lines.integer(i, "id") });
    }
    updatePdsl(s, djh);
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("PD"), QStringLiteral("qmv_kcpd"), QStringLiteral("qmv_kcpdsp"),
        QStringLiteral("pd_"), QStringLiteral("pd_rq"));
    k.dateChange = DateChange::Plain;
    k.movesDayOnly = true;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 7, QStringLiteral("库存盘点单"));
    k.unapprove.hook = false;
    k.unapprove.confirmText = QStringLiteral("您的操作将取消当前的单据，确认吗？");
    k.unapprove.logText = QStringLiteral("取消审核库存盘点单：%1");
    k.unapprove.afterConfirm = unapproval::laterBusiness;
    k.unapprove.reverse = unapproval::stocktakeReversal(k.prefix);
    k.ledgerFlag = QStringLiteral("pd");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    // Only lines counted off their book quantity get a ledger row.
    stockapproval::Columns count = stockapproval::plain(QStringLiteral("b.pd_dj"), QStringLiteral("b.pd_sl-b.kc_sl"),
        QStringLiteral("b.pd_zje"), QStringLiteral("b.pd_sl"));
    count << qMakePair(QStringLiteral("id2"), QStringLiteral("b.id2"))
          << qMakePair(QStringLiteral("gl_pjjj"), QStringLiteral("b.pd_dj"));
    k.stock.inserts = { { QStringLiteral("ck_sn"), count + stockapproval::fixedParty(QStringLiteral("库存盘点")) } };
    k.stock.lineMarks = QStringLiteral("id2=id");
    k.stock.beforeInsert = recordBook;
    k.stock.lineCondition = QStringLiteral("b.pd_sl<>b.kc_sl");
    k.stock.stock = stockapproval::StockMove::SetCounted;
    k.stock.goods = stockapproval::GoodsMove::Add;
    k.stock.serials = stockapproval::SerialMove::Counted;
    k.stock.logText = QStringLiteral("库存盘点单通过%1审核，共%2个商品");
    k.stock.cost = stockapproval::CostEntry::SignOfSum;
    k.stock.costNote = QStringLiteral("商品盘点单");
    k.stock.costSuffix = QStringLiteral("成本差额");
    k.printing = printing();
    k.window = stocktakeKind;
    return k;
}

} // namespace kav::kcpd
