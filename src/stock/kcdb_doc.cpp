#include "stock/kcdb_doc.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/figure_rights.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/number_text.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/goods_picker.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "stock/stock_barcode.h"

#include <QDateTime>

namespace kav {

namespace {

QString warehouseName(Session& s, const QString& code)
{
    return s.db().value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=? order by id limit 1"), { code });
}

QString headerCheck(Session& s, const DocHeaderInput& in)
{
    if (in.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (in.warehouse.isEmpty())
        return QStringLiteral("请选择调出仓库！");
    if (in.warehouse2.isEmpty())
        return QStringLiteral("请选择调入仓库！");
    // The sides are told apart by their names, as the two combos show them.
    if (warehouseName(s, in.warehouse) == warehouseName(s, in.warehouse2))
        return kcdb::kSameWarehouse;
    return {};
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,"
                               "db_note,a_name) values (?,?,?,?,0,'','',?,?,?)"),
        { in.djh, in.warehouse, in.warehouse2, in.date.left(10) + QLatin1Char(' ') + time, in.handler,
            toSafeName(in.note).left(200), s.login.a_name });
}

// The goods a barcode stands for among the goods stocked in the sending
// warehouse (in stock, unless negative stock is allowed).
std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext& ctx, const QString& code)
{
    std::optional<BarcodeHit> found = stockedBarcodeGoods(s, ctx.warehouse, code);
    if (!found)
        return found;
    BarcodeHit hit = *found;
    const QString goods = hit.goods;
    const double stock = getKcsl(s, ctx.warehouse, goods).toDouble();
    if (stock < hit.factor) {
        if (!s.settings.cs_kc())
            hit.refusal = QStringLiteral("库存数量小于出库数量，不能出库！");
        else
            hit.question = QStringLiteral("库存数量小于出库数量，调拨后将产生负库存，继续调拨??");
    }
    hit.price = kcdb::proposedPrice(s, goods, hit.unit, ctx.warehouse, ctx.date);
    return hit;
}

// The columns of a line beside the common ones: the sale price, its value
// under "1", and the fixed marks of a line that comes from no other document.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    if (place.fresh) {
        cols.append({ QStringLiteral("idck"), 0 });
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
        // A scanned transfer line has no serial numbers at all (NULL).
        if (place.scanned && !place.staging)
            cols.append({ QStringLiteral("g_xlh"), QVariant() });
    }
    if (!place.placed || place.goods.isEmpty())
        return;
    // A staged row keeps the sale price in ts_dzl until it becomes a line;
    // the line editor's sale-price box gives it as typed.
    const double sale = place.salePrice ? *place.salePrice : kcdb::salePrice(s, place.goods, place.unit);
    cols.append({ place.staging ? QStringLiteral("ts_dzl") : QStringLiteral("db_sj"), sale });
    // The line editor values the amount at the rounded sale price, whatever
    // a staged row keeps; a scanned line at the goods' sale price as found.
    if (kcdb::priceSetting(s) == QLatin1String("1"))
        cols.append({ place.staging ? QStringLiteral("ts_zje") : QStringLiteral("db_zje"),
            kcdb::lineAmount(s, 0, place.scanned ? sale : roundTo(sale, s.settings.amountDecimals), place.qty) });
}

SqlQuery linesOf(Session&, const QString& djh)
{
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from qmv_dbsp a,qmv_goods b where "
                            "a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
        { djh } };
}

// Approved transfers of the period under the warehouse binding and the
// advanced filters, headers aliased y, sending warehouse w, receiving v.
QString approvedScope(Session& s, const QueryFilter& f, Params& params)
{
    QString sql = QStringLiteral(" and y.db_status=1 and y.db_dbrq>=? and y.db_dbrq<=?");
    params.push_back(f.from);
    params.push_back(f.to + QStringLiteral(" 23:59:00"));
    if (s.settings.warehouseBinding() && !s.isAdminRole()) {
        sql += QStringLiteral(" and (w.ck_asn like ? escape '\\' or v.ck_asn like ? escape '\\')");
        params.push_back(likeContaining(s.login.a_sn));
        params.push_back(likeContaining(s.login.a_sn));
    }
    if (isFilterSet(f.warehouse)) {
        sql += QStringLiteral(" and y.ck_out=?");
        params.push_back(f.warehouse);
    }
    if (isFilterSet(f.warehouse2)) {
        sql += QStringLiteral(" and y.ck_in=?");
        params.push_back(f.warehouse2);
    }
    if (isFilterSet(f.handler)) {
        sql += QStringLiteral(" and y.u_sn=?");
        params.push_back(f.handler);
    }
    return sql;
}

const QString kHeaderJoin = QStringLiteral(
    "qmv_kcdbd y join qmv_ckxx w on y.ck_out=w.ck_sn join qmv_ckxx v on y.ck_in=v.ck_sn join qmv_user u on "
    "y.u_sn=u.u_sn");
// The lines (x) with their header and both warehouses: the goods totals
// read no handler.
const QString kLinesJoin = QStringLiteral(
    "qmv_dbsp x join qmv_kcdbd y on x.gl_djh=y.gl_djh join qmv_ckxx w on y.ck_out=w.ck_sn join qmv_ckxx v on "
    "y.ck_in=v.ck_sn");

SqlQuery docView(Session& s, const QueryFilter& f)
{
    Params params;
    QString sql = QStringLiteral("select y.*,v.ck_name as drck,w.ck_name as dcck,u.u_name from ") + kHeaderJoin
        + QStringLiteral(" where 1=1") + approvedScope(s, f, params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (y.gl_djh like ? escape '\\' or y.db_note like ? escape '\\')");
        params.insert(params.end(), { likeContaining(key), likeContaining(key) });
    }
    return { sql + QStringLiteral(" order by y.gl_djh desc"), params };
}

SqlQuery summary(Session& s, const QueryFilter& f)
{
    Params params;
    const QString sql = QStringLiteral("select a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.* from qmv_goods a,"
                                       "(select x.g_sn,x.dw_name,sum(x.db_sl) as sl,sum(x.db_zje) as zje from ")
        + kLinesJoin + QStringLiteral(" where 1=1") + approvedScope(s, f, params)
        + QStringLiteral(" group by x.g_sn,x.dw_name) b where a.g_sn=b.g_sn order by b.g_sn");
    return { sql, params };
}

const QString kLineSelect = QStringLiteral(
    "select x.*,y.db_dbrq,y.db_checker,y.db_chkrq,y.db_note,y.a_name as op_name,y.ck_out,y.ck_in,w.ck_name as dcck,"
    "v.ck_name as drck,u.u_name,g.g_name,g.gg_name,g.color_name from qmv_dbsp x join qmv_goods g on x.g_sn=g.g_sn "
    "join qmv_kcdbd y on x.gl_djh=y.gl_djh join qmv_ckxx w on y.ck_out=w.ck_sn join qmv_ckxx v on y.ck_in=v.ck_sn "
    "join qmv_user u on y.u_sn=u.u_sn");

SqlQuery goodsLines(Session& s, const QString& goods, const QueryFilter& f)
{
    Params params { goods };
    const QString sql = kLineSelect + QStringLiteral(" where x.g_sn=?") + approvedScope(s, f, params)
        + QStringLiteral(" order by y.id desc,x.id");
    return { sql, params };
}

SqlQuery detail(Session& s, const QueryFilter& f)
{
    Params params;
    const QString sql = kLineSelect + QStringLiteral(" where 1=1") + approvedScope(s, f, params)
        + QStringLiteral(" order by y.id desc,x.id");
    return { sql, params };
}

DocKind makeKind()
{
    DocKind k;
    k.code = QStringLiteral("DB");
    // The out-warehouse is locked once goods are taken through the picker;
    // scanned lines leave it free. A new draft opens it again, also over
    // lines left under its number.
    k.warehouseLockedByLines = true;
    k.warehouseLockedByPickerOnly = true;
    k.context = QStringLiteral("kcdb");
    k.ledgerFlag = QStringLiteral("db");
    k.headerTable = QStringLiteral("qmv_kcdbd");
    k.lineTable = QStringLiteral("qmv_dbsp");
    k.dateCol = QStringLiteral("db_dbrq");
    k.statusCol = QStringLiteral("db_status");
    k.checkerCol = QStringLiteral("db_checker");
    k.chkDateCol = QStringLiteral("db_chkrq");
    k.noteCol = QStringLiteral("db_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.warehouseCol = QStringLiteral("ck_out");
    k.warehouses = 2;
    k.stagedOldestFirst = true;
    k.futureDateToToday = true;
    k.dateTakesHeadersNumber = true;
    k.handlerButtonOnFocus = true;
    k.futureDateAskedOnce = true;
    k.dateLeaveRenumbers = true;
    k.picker.oneThroughEditor = true;
    k.picker.stagedWidth = 476;
    k.picker.searchesColour = false;
    k.picker.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    k.line.price = QStringLiteral("db_dj");
    k.line.qty = QStringLiteral("db_sl");
    k.line.baseQty = QStringLiteral("db_zsl");
    k.line.total = QStringLiteral("db_zje");
    k.serials2Col.clear();
    k.party = PartyKind::None;
    k.handlerFlag = QStringLiteral("u_kc");
    k.caller = QStringLiteral("kcdb");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.rightModule = QStringLiteral("kcgl");
    k.rightEntry = 2;
    k.rightApprove = 3;
    k.rightUnapprove = 4;
    k.emptyText = QStringLiteral("没有调拨商品，不能保存！");
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调\r\n\r\n"
        "拨单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核库存调拨单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除库存调拨单：");
    k.askApproveOne = QStringLiteral("您确定要审核当前选中的单据吗！");
    k.approveOneChecksDate = true;
    k.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.qtyRefusedText = QStringLiteral("数量不能为0或负数，重新输入！");
    k.barcodeStop = QStringLiteral("，");
    k.stockCheckAtSave = true;
    k.serialsBeforeQtyCheck = true;
    // A new document is dated today: the setting of the date after a save
    // (cs_djrq) is one of purchase and sales documents.
    k.draftAlwaysToday = true;
    k.kitPriceColumn = QStringLiteral("g_jj");
    k.pendingExtraSelect
        = QStringLiteral("c.ck_name as dcck,(select ck_name from qmv_ckxx where ck_sn=a.ck_in) as drck");
    k.save.headerCheck = headerCheck;
    k.save.writeHeader = writeHeader;
    k.save.approve = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
        return approveStockDocument(s, p, QStringLiteral("DB"), djh, o);
    };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckKcdb(s, p, djh, o);
    };
    k.lines.barcode = barcodeLookup;
    k.lines.scanPriceAsFound = true;
    k.lines.placedPrice = [](Session& s, const LinePlace& at) {
        return kcdb::proposedPrice(s, at.goods, at.unit, at.warehouse, at.date);
    };
    // The line editor's stock check: a transfer takes from the sending warehouse.
    k.lines.check = [](Session& s, Prompt& p, LineCheck& c) {
        if (!c.serials.isEmpty()) {
            const QString missing = findXlhNotInKc(s, c.serials.join(QStringLiteral("\r\n")), c.goods, c.warehouse);
            if (!missing.isEmpty()
                && !p.ask(QStringLiteral("串号：") + missing
                    + QStringLiteral("\r\n在仓库中不存在。\r\n确定要通过调拨操作，把他们保存在仓库中吗？")))
                return false;
            c.qty = c.serials.size();
        }
        if (c.qty * c.factor > c.stock.toDouble()) {
            if (!s.settings.cs_kc()) {
                p.warn(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
                return false;
            }
            if (!p.ask(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?")))
                return false;
        }
        return true;
    };
    // Picked lines carry the sale price of their unit beside the transfer price.
    k.stagedCopy = { { QStringLiteral("db_sj"), QStringLiteral("ts_dzl") } };
    // The goods stocked in the sending warehouse, at any quantity: all of
    // them in the order their stock rows were made, a category's by goods
    // code from the highest.
    k.picker.list = [](Session&, const DocContext& ctx, const PickerListFilter& f) {
        return stockedGoodsList(ctx.warehouse, f.category, false,
            f.category.isEmpty() ? QStringLiteral("b.id") : QStringLiteral("a.g_sn desc"));
    };
    k.picker.newGoods = true;
    k.lines.ownColumns = ownColumns;
    k.lineSalePrice = QStringLiteral("db_sj");
    // The staging column of the sale price is ts_dzl, which then holds no
    // discount (a transfer has none).
    k.stagedSalePrice = QStringLiteral("ts_dzl");
    k.lines.salePrice = kcdb::salePrice;
    // The unit box has no change step: a line keeps its prices in any unit.
    k.lines.unitKeepsPrices = true;
    k.lines.stagedSaleUnrounded = true;
    k.lines.valuePrice = [](const Session& s) {
        return kcdb::priceSetting(s) == QLatin1String("1") ? QStringLiteral("db_sj") : QStringLiteral("db_dj");
    };
    k.lists.docView = docView;
    k.lists.docLines = linesOf;
    k.lists.summary = summary;
    k.lists.goodsLines = goodsLines;
    k.lists.detail = detail;
    k.print.documentTemplate = kcdb::documentTemplate;
    k.pendingTemplate = QStringLiteral("kcdbdsh.fr3");
    k.docListTemplate = QStringLiteral("kcdbdjb.fr3");
    k.summaryTemplate = QStringLiteral("kcdbhzb.fr3");
    k.detailTemplate = QStringLiteral("kcdbmxb.fr3");
    k.query.resetsRange = true;
    // The document-table print carries the period and the company only.
    k.query.docListTitle = false;
    // An empty view still previews, as an empty list.
    k.query.emptyListPrints = true;
    // The line editor shows both prices as amounts, taking the amount
    // decimals and 13 characters more, and the goods' colour whatever
    // cs_cs026 says.
    k.editorBoxes.amounts = true;
    // Whichever price shows, it shows as "单价：".
    k.editorBoxes.priceCaption = k.editorBoxes.salePriceCaption = QStringLiteral("单价：");
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.colourAlways = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    // The unit combo shows whether auxiliary units are on or off.
    k.editorBoxes.unitsBySetting = false;
    // The quantity shows in the quantity format while it is not being typed.
    k.editorBoxes.qtyFormat = true;
    return k;
}

} // namespace

const DocKind& stockTransferKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace kcdb {

QString priceSetting(const Session& session)
{
    const QString v = session.settings.text(QStringLiteral("cs_dbdj")).trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

double proposedPrice(
    Session& session, const QString& goods, const QString& unit, const QString& warehouse, const QString& date)
{
    Db& db = session.db();
    const QString base = db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
    const bool auxiliary = session.settings.cs_fzdw() && !unit.isEmpty() && unit != base;
    if (priceSetting(session) == QLatin1String("2")) {
        if (auxiliary) {
            const Rows r
                = db.rows(QStringLiteral("select g_jj from qmv_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                    { goods, unit });
            if (!r.empty())
                return r.number(0, "g_jj");
        }
        return db.value(QStringLiteral("select g_jj from qmv_goods where g_sn=?"), { goods }).toDouble();
    }
    const double factor = auxiliary ? getDwZhxs(session, goods, unit) : 1.0;
    return getCbjAt(session, goods, warehouse, date) * factor;
}

double salePrice(Session& session, const QString& goods, const QString& unit)
{
    Db& db = session.db();
    const QString base = db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
    if (session.settings.cs_fzdw() && !unit.isEmpty() && unit != base) {
        const Rows r
            = db.rows(QStringLiteral("select g_sj from qmv_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                { goods, unit });
        if (!r.empty())
            return r.number(0, "g_sj");
    }
    return db.value(QStringLiteral("select g_sj from qmv_goods where g_sn=?"), { goods }).toDouble();
}

double lineAmount(const Session& session, double price, double sale, double qty)
{
    const double a = (priceSetting(session) == QLatin1String("1") ? sale : price) * qty;
    return session.settings.cs_zjews() ? roundTo(a, session.settings.totalDecimals()) : a;
}

ReportVariables draftPrintVariables(
    Session& session, const DocHeaderInput& in, const QString& outName, const QString& inName)
{
    ReportVariables v = companyVariables(session.settings.company);
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("ckOut"), outName);
    v.set(QStringLiteral("ckIn"), inName);
    v.set(QStringLiteral("Note"), in.note.trimmed());
    return v;
}

SqlQuery pendingQuery(Session& session, const QString& key, bool descending)
{
    const QString k = likeContaining(toSafeText(key.trimmed()));
    Params params;
    QString sql
        = QStringLiteral("select a.*,b.ck_name as drck,c.ck_name as dcck,d.u_name from qmv_kcdbd a join qmv_ckxx b on "
                         "a.ck_in=b.ck_sn "
                         "join qmv_ckxx c on a.ck_out=c.ck_sn join qmv_user d on a.u_sn=d.u_sn where a.db_status=0");
    if (session.settings.warehouseBinding() && !session.isAdminRole()) {
        sql += QStringLiteral(" and (c.ck_asn like ? escape '\\' or b.ck_asn like ? escape '\\')");
        params.insert(params.end(), { likeContaining(session.login.a_sn), likeContaining(session.login.a_sn) });
    }
    sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.db_note like ? escape '\\' or a.ck_out like ? escape "
                          "'\\' or a.ck_in like ? escape '\\' or "
                          "c.ck_jm like ? escape '\\' or c.ck_name like ? escape '\\' or b.ck_jm like ? escape '\\' or "
                          "b.ck_name like ? escape '\\')");
    for (int i = 0; i < 8; ++i)
        params.push_back(k);
    const QString dir = descending ? QStringLiteral(" desc") : QString();
    return { sql + QStringLiteral(" order by a.gl_djh%1").arg(dir), params };
}

PriceColumns priceColumns(const Session& session)
{
    PriceColumns c;
    const QString setting = priceSetting(session);
    if (setting == QLatin1String("1")) {
        c.sale = session.settings.canSeeXsj;
        c.editorSale = true;
    } else {
        c.cost = setting != QLatin1String("2") && session.settings.canSeeCbj;
        c.purchase = setting == QLatin1String("2") && session.settings.canSeeCbj;
        c.editorPrice = session.settings.canSeeCbj;
    }
    return c;
}

QString documentTemplate(const Session& session)
{
    if (priceSetting(session) == QLatin1String("1"))
        return QStringLiteral("kcdbd2.fr3");
    const QString f = session.settings.reportFiles.kcdb;
    return f.isEmpty() ? QStringLiteral("kcdbd.fr3") : f;
}

} // namespace kcdb
} // namespace kav

namespace kav::kcdb {

namespace {

// Both rows of a transfer re-average, but the outgoing one never takes its
// price at zero stock.
std::vector<LedgerRowKind> ledgerRows(const QString& flag)
{
    StockKindRule r = StockKindRule::inbound();
    r.averageFromPrice = StockKindRule::When::PositiveQty;
    return { ledgerRowKind(flag, r) };
}

} // namespace

namespace {

// The in row and the out row a transfer line posts.
stockapproval::Columns transferColumns(bool in)
{
    const QString sign = in ? QString() : QStringLiteral("-");
    // The price per base unit. A line in a unit stored without a factor (0,
    // left by an import) has base quantity 0 and gets none: divided as it
    // stands it would stop the approval with a division by zero on a server.
    stockapproval::Columns c { { QStringLiteral("gl_dj"),
                                   QStringLiteral("case when b.db_sl=b.db_zsl then b.db_dj else "
                                                  "b.db_dj/nullif(b.db_zsl/b.db_sl,0) end") },
        { QStringLiteral("gl_taxdj"), QStringLiteral("b.db_dj") },
        { QStringLiteral("gl_sl"), sign + QStringLiteral("b.db_zsl") },
        { QStringLiteral("gl_zje"), sign + QStringLiteral("(b.db_dj*b.db_sl)") },
        { QStringLiteral("gl_je"), sign + QStringLiteral("(b.db_dj*b.db_sl)") },
        { QStringLiteral("gl_sysl"), QStringLiteral("b.db_sl") }, { QStringLiteral("ids"), QStringLiteral("b.ids") } };
    c << stockapproval::fixedParty(in ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"));
    if (in)
        c << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("''"))
          << qMakePair(QStringLiteral("idck"), QStringLiteral("0"));
    else
        c << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("b.gl_djh2"))
          << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
    return c;
}

// The transfer's slip: both warehouses, and its value at the goods' preset
// sale prices in capitals.
PostingKind::Printing printing()
{
    return slipPrinting(
        QStringLiteral("kcdb"),
        [](PrintHead& h) {
            const QString zje = h.session().db().value(
                QStringLiteral("select sum(a.db_sl*b.g_sj) as zje from qmv_dbsp a,qmv_goods b where a.g_sn=b.g_sn "
                               "and a.gl_djh=?"),
                { h.docNumber() });
            // The sum reads back with its binary remainder (3 × 0.29 is
            // 0.8699999999999999): in capitals that is a fen short. A value at
            // the preset sale prices, whatever the lines are valued at.
            h.vars.set(QStringLiteral("yf"),
                figureRights(h.session()).maySee(QStringLiteral("g_sj")) ? getJeDx(storedNumberText(zje)) : QString());
            h.open(QStringLiteral("select b.ck_name as dcck,c.ck_name as drck,d.u_name,a.* from "
                                  "qmv_kcdbd a,qmv_ckxx b,qmv_ckxx c,qmv_user d where a.ck_out=b.ck_sn "
                                  "and a.ck_in=c.ck_sn and a.u_sn=d.u_sn and a.gl_djh=?"));
            h.fields({ { "jhDate", "db_dbrq" }, { "uName", "u_name" }, { "ckOut", "dcck" }, { "ckIn", "drck" },
                { "Note", "db_note" } });
            h.company();
        },
        QStringLiteral("select b.*,a.g_name,a.gg_name,a.color_name,a.hj_name from qmv_goods a,qmv_dbsp b where "
                       "a.g_sn=b.g_sn and b.gl_djh=? order by b.id"),
        QStringLiteral("打印库存调拨单"));
}

} // namespace

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("DB"), QStringLiteral("qmv_kcdbd"), QStringLiteral("qmv_dbsp"),
        QStringLiteral("db_"), QStringLiteral("db_dbrq"));
    k.dateChange = DateChange::Plain;
    k.shortageQty = QStringLiteral("db_zsl");
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::kcdb;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 4, QStringLiteral("库存调拨单"));
    k.unapprove.warehouseCol = QStringLiteral("ck_in");
    k.unapprove.afterConfirm = unapproval::stockQuestionAt(k.code, QStringLiteral("ck_in"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::transferRow, false);
    k.ledgerFlag = QStringLiteral("db");
    k.ledgerRows = ledgerRows(k.ledgerFlag);
    k.stock.inserts
        = { { QStringLiteral("ck_in"), transferColumns(true) }, { QStringLiteral("ck_out"), transferColumns(false) } };
    k.stock.lastHeader = true;
    k.stock.shortageWarehouse = QStringLiteral("ck_out");
    k.stock.serials = stockapproval::SerialMove::BySign;
    k.stock.logText = QStringLiteral("增加已审核库存调拨单%1，共%2种商品");
    k.stock.halfCount = true;
    k.printing = printing();
    // Its amounts are at the sale prices or at cost, by the settings.
    k.printing.prices = [](const Session& s) {
        return kcdb::priceSetting(s) == QLatin1String("1") ? PriceBasis::Sale : PriceBasis::Cost;
    };
    k.window = stockTransferKind;
    return k;
}

} // namespace kav::kcdb
