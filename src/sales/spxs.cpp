#include "sales/spxs.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/trade_descriptor.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_quotes.h"
#include "posting/documents/kit_materials.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/discount_balance.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/serial_stock.h"
#include "posting/print/print_binding.h"
#include "posting/print/print_head.h"
#include "sales/sales_rules.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_lsxssp");
const QString kHeader = QStringLiteral("qmv_lsxsd");

using Cols = QList<QPair<QString, QVariant>>;

// The cost columns of a line or staged row at its place: the cost of one
// line unit (base cost x factor) and the line's total cost in the same unit,
// the base unit's cost beside them and the unit's factor; a new line or
// staged row also its unit's retail price (a kit's material none), which a
// change of the line leaves as it was.
void costColumns(Session& s, const LinePlace& place, bool withRetail, Cols& cols)
{
    // A unit stored without a factor (0: only an import or an older data set
    // leaves one; the unit dialog refuses it) is costed and marked as one
    // piece: taken as 0 the line would cost 0, the goods would go out at no
    // cost, and what divides by the factor (the ledger's prices per base
    // unit) would have none.
    const double factor = place.factor > 0 ? place.factor : 1.0;
    const double cost = sales::lineUnitCost(s, place);
    const double baseCost = place.baseCost ? *place.baseCost : getCbjAt(s, place.goods, place.warehouse, place.date);
    const double total = sales::roundedTotal(s, numeric8(cost * place.qty));
    const QString p = place.staging ? QStringLiteral("ts_") : QStringLiteral("ls_");
    cols << qMakePair(p + QStringLiteral("cbj"), QVariant(cost))
         << qMakePair(p + QStringLiteral("cbj2"), QVariant(baseCost))
         << qMakePair(p + QStringLiteral("zcb"), QVariant(total))
         << qMakePair(place.staging ? QStringLiteral("ts_zhdj") : QStringLiteral("g_zhxs"), QVariant(factor));
    // Such a unit counts piece for piece in the base quantity too: taken as
    // 0 the goods would be sold without leaving the stock while the line
    // costs them as sold.
    if (place.factor <= 0)
        cols << qMakePair(p + QStringLiteral("zsl"), QVariant(place.qty * factor));
    if (place.fresh) {
        const double retail = withRetail && !place.kit ? sales::retailPrice(s, place.goods, place.unit) : 0.0;
        cols << qMakePair(p + QStringLiteral("lsj"), QVariant(retail));
    }
}

// The fixed marks of a fresh line or staged row. The line editor's carry
// the gift mark, its new line an empty barcode remark too, and name no
// source, stock-out link or list of stock batches. A picked row names an
// empty source, a scanned line or a kit's material an empty source of its
// cost, and both stock-out link 0; a kit's material carries an empty barcode
// remark and no list of stock batches.
void freshMarks(const LinePlace& place, const QString& giftMark, Cols& cols)
{
    if (!place.fresh)
        return;
    cols << qMakePair(QStringLiteral("t_zp"), QVariant(giftMark));
    if (place.edited) {
        if (!place.staging)
            cols << qMakePair(QStringLiteral("g_tmbz"), QVariant(QString()));
        return;
    }
    cols << qMakePair(place.staging ? QStringLiteral("gl_djh2") : QStringLiteral("gl_djh3"), QVariant(QString()));
    cols << qMakePair(QStringLiteral("idck"), QVariant(0));
    if (place.kit)
        cols << qMakePair(QStringLiteral("g_tmbz"), QVariant(QString()));
    else
        cols << qMakePair(QStringLiteral("ids"), QVariant(QStringLiteral("0")));
}

void ownColumns(Session& s, const LinePlace& place, Cols& cols)
{
    freshMarks(place, QString(), cols);
    // A picked row has no note (nor has the line it becomes).
    if (place.fresh && place.staging && !place.edited)
        cols << qMakePair(QStringLiteral("ts_note"), QVariant());
    if (!place.placed)
        return;
    costColumns(s, place, true, cols);
    // A new line keeps the price it was written with; a kit's material none.
    if (place.fresh && !place.staging)
        cols << qMakePair(QStringLiteral("ls_zhje"), QVariant(place.kit ? 0.0 : place.price));
}

void giftColumns(Session& s, const LinePlace& place, Cols& cols)
{
    freshMarks(place, spxs::kGiftMark, cols);
    if (place.placed)
        costColumns(s, place, false, cols);
}

// Stock short of `need` base units: a question with negative stock allowed,
// else a refusal. True to go on.
bool stockAllows(Session& s, Prompt& p, double stock, double need, const QString& refusal)
{
    if (stock >= need)
        return true;
    if (s.settings.cs_kc())
        return p.ask(spxs::kAskNegativeStock);
    p.warn(refusal);
    return false;
}

// Serial numbers not in stock in the warehouse are asked about.
bool serialsAllowed(Session& s, Prompt& p, const LineCheck& line)
{
    if (line.serials.isEmpty())
        return true;
    const QString missing = findXlhNotInKc(s, line.serials.join(QStringLiteral("\r\n")), line.goods, line.warehouse);
    return missing.isEmpty() || p.ask(spxs::serialsMissingText(missing));
}

bool priceChecks(Session& s, Prompt& p, const LineCheck& line, int a);

// The sales line editor's checks in their order.
bool lineCheck(Session& s, Prompt& p, LineCheck& line)
{
    if (kav::belowLowestDiscount(s, line.discount)) {
        p.warn(kav::lowestDiscountText(s));
        return false;
    }
    if (!stockAllows(s, p, line.stock.toDouble(), line.qty * line.factor, spxs::kNoStock))
        return false;
    if (!serialsAllowed(s, p, line))
        return false;
    if (!line.serials.isEmpty())
        line.qty = line.serials.size();
    if (line.discount <= 0) {
        p.warn(spxs::kBadDiscount);
        return false;
    }
    return priceChecks(s, p, line, s.settings.amountDecimals);
}

// A price after discount below the purchase price or the cost is asked about;
// prices and costs compare per line unit, rounded to `a` decimals. The preset
// purchase price and the cost are per base unit, so on a line in an auxiliary
// unit they are first taken times the unit's factor: a box price compared
// with a per-piece purchase price or cost would warn wrongly or not at all.
bool priceChecks(Session& s, Prompt& p, const LineCheck& line, int a)
{
    const double sold = roundTo(line.price * line.discount, a);
    const double bought
        = s.db().value(QStringLiteral("select g_jj from qmv_goods where g_sn=?"), { line.goods }).toDouble();
    if (sold < roundTo(bought * line.factor, a) && !p.ask(spxs::kAskBelowPurchase))
        return false;
    LinePlace place;
    place.goods = line.goods;
    place.warehouse = line.warehouse;
    place.date = line.date;
    place.factor = line.factor;
    place.baseCost = line.baseCost;
    if (sold < roundTo(sales::lineUnitCost(s, place), a) && !p.ask(spxs::kAskBelowCost))
        return false;
    return true;
}

bool giftCheck(Session& s, Prompt& p, LineCheck& line)
{
    if (!stockAllows(s, p, line.stock.toDouble(), line.qty, spxs::kGiftNoStock))
        return false;
    if (!serialsAllowed(s, p, line))
        return false;
    if (!line.serials.isEmpty())
        line.qty = line.serials.size();
    return true;
}

// A scanned code: goods, auxiliary-unit and extra barcodes of goods that have
// a stock row in the warehouse (with stock, unless negative stock is allowed),
// with the unit and factor of an auxiliary unit's barcode.
std::optional<BarcodeHit> barcodeGoods(Session& s, const DocContext& doc, const QString& code)
{
    Db& db = s.db();
    const bool units = s.settings.cs_fzdw();
    QString codes = QStringLiteral("select g_sn from qmv_goods where g_sptm=?");
    Params p { code };
    if (units) {
        codes += QStringLiteral(" union select g_sn from qmv_goodsdw where g_sptm=? union select g_sn from qmv_goodstm "
                                "where g_sptm=?");
        p.push_back(code);
        p.push_back(code);
    }
    p.push_back(doc.warehouse);
    const QString goods = db.value(
        QStringLiteral("select a.g_sn from (%1) a join qmv_kcsp b on a.g_sn=b.g_sn where b.ck_sn=?%2 order by a.g_sn "
                       "limit 1")
            .arg(codes, s.settings.cs_kc() ? QString() : QStringLiteral(" and b.kc_sl>0")),
        p);
    if (goods.isEmpty())
        return std::nullopt;
    BarcodeHit hit;
    hit.goods = goods;
    sales::scannedUnit(s, goods, code, hit);
    return hit;
}

// A bill's scan: the customer's price in the unit, and a question or a
// refusal when the warehouse holds less than one unit.
std::optional<BarcodeHit> barcodeHit(Session& s, const DocContext& doc, const QString& code)
{
    std::optional<BarcodeHit> hit = barcodeGoods(s, doc, code);
    if (!hit)
        return hit;
    hit->price = sales::partyPrice(s, doc.party, hit->goods, hit->unit);
    // A unit without a factor (0) counts piece for piece here too: a scan of
    // it would otherwise take nothing out of stock.
    if (hit->factor <= 0)
        hit->factor = 1;
    if (getKcsl(s, doc.warehouse, hit->goods).toDouble() < hit->factor) {
        if (s.settings.cs_kc())
            hit->question = spxs::kAskNegativeStock;
        else
            hit->refusal = spxs::kNoStock;
    }
    return hit;
}

// A bill's scanned line also carries the barcode's own note and the first
// serial number in stock.
std::optional<BarcodeHit> barcodeLookup(Session& s, const DocContext& doc, const QString& code)
{
    std::optional<BarcodeHit> hit = barcodeHit(s, doc, code);
    if (!hit)
        return hit;
    QString note;
    if (s.settings.cs_fzdw()) {
        note = s.db().value(
            QStringLiteral("select g_tmbz from qmv_goodstm where g_sn=? and g_sptm=? order by id limit 1"),
            { hit->goods, code });
        if (!note.isEmpty())
            note.prepend(QLatin1Char(' '));
    }
    const QString serial = getFirstKcXlh(s, hit->goods, doc.warehouse);
    hit->columns = { { QStringLiteral("g_tmbz"), note }, { QStringLiteral("g_xlh"), serial },
        { QStringLiteral("g_xlh2"), serial } };
    return hit;
}

// The customer's sales of the goods (every customer's unless the history
// setting asks for the customer's own), of customers and goods on file.
SqlQuery history(Session& s, const QString& goods, const QString& customer)
{
    QString sql = QStringLiteral(
        "select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje,c.kh_name,d.g_lsj from qmv_lsxssp a join qmv_lsxsd b "
        "on a.gl_djh=b.gl_djh join qmv_khxx c on b.kh_sn=c.kh_sn join qmv_goods d on a.g_sn=d.g_sn "
        "where b.ls_status=1 and a.g_sn=?");
    Params p { goods };
    // Only "0" and "False" list every customer's lines: an empty setting restricts.
    const QString activate = s.settings.text(QStringLiteral("cs_activate"));
    if (activate != QLatin1String("0") && activate != QLatin1String("False")) {
        sql += QStringLiteral(" and b.kh_sn=?");
        p.push_back(customer);
    }
    return { sql + QStringLiteral(" order by a.gl_djh desc,a.id desc limit 20"), p };
}

// A gift's history: the last ten bill lines of the goods (the customer's
// own when the history setting asks), whatever the bills' status.
SqlQuery giftHistory(Session& s, const QString& goods, const QString& customer)
{
    QString sql
        = QStringLiteral("select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje from qmv_lsxssp a join qmv_lsxsd b "
                         "on a.gl_djh=b.gl_djh where a.g_sn=?");
    Params p { goods };
    // Only "0" and "False" list every customer's lines: an empty setting restricts.
    const QString activate = s.settings.text(QStringLiteral("cs_activate"));
    if (activate != QLatin1String("0") && activate != QLatin1String("False")) {
        sql += QStringLiteral(" and b.kh_sn=?");
        p.push_back(customer);
    }
    return { sql + QStringLiteral(" order by a.id desc limit 10"), p };
}

// A gift's quotes: the customer's first ten quotes of the goods.
SqlQuery giftQuotes(Session&, const QString& goods, const QString& customer)
{
    return { QStringLiteral(
                 "select a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note,c.u_name from qmv_goods a join qmv_khbj b "
                 "on a.g_sn=b.g_sn join qmv_user c on b.u_sn=c.u_sn where b.g_sn=? and b.kh_sn=? "
                 "order by b.id limit 10"),
        { goods, customer } };
}

// The customer's last ten quotes of the goods.
SqlQuery quotes(Session&, const QString& goods, const QString& customer)
{
    return goodsQuotes(goods, customer);
}

// The last ten approved purchases of the goods.
SqlQuery purchases(Session&, const QString& goods)
{
    return { QStringLiteral("select b.j_jhrq,a.gl_djh,a.jh_dj,a.jh_sl,a.jh_zje from qmv_jhsp a join qmv_jhd b on "
                            "a.gl_djh=b.gl_djh where b.j_status=1 and a.g_sn=? order by a.gl_djh desc,a.id desc "
                            "limit 10"),
        { goods } };
}

// The goods offered: stocked in the warehouse (with stock unless negative
// stock is allowed); with the party box only goods sold to the customer
// before (from this warehouse when stock must be there).
SqlQuery pickerList(Session& s, const DocContext& doc, const PickerListFilter& f)
{
    SqlQuery q;
    const bool negative = s.settings.cs_kc();
    if (negative)
        q.sql = QStringLiteral("select a.*,coalesce(b.kc_sl,0) as kc_sl from qmv_goods a %1 join qmv_kcsp b "
                               "on a.g_sn=b.g_sn and b.ck_sn=? where a.g_jy=0 and a.g_sn<>?")
                    .arg(f.warehouseOnly ? QString() : QStringLiteral("left"));
    else
        q.sql = QStringLiteral("select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? "
                               "where a.g_jy=0 and a.g_sn<>? and b.kc_sl>0");
    q.params = { doc.warehouse, kYhspSn };
    if (f.partyOnly) {
        q.sql += QStringLiteral(" and a.g_sn in (select x.g_sn from qmv_lsxssp x join qmv_lsxsd y on x.gl_djh=y.gl_djh "
                                "where y.ls_status=1 and y.kh_sn=?%1)")
                     .arg(negative ? QString() : QStringLiteral(" and y.ck_sn=?"));
        q.params.push_back(doc.party);
        if (!negative)
            q.params.push_back(doc.warehouse);
    }
    if (!f.category.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.params.push_back(f.category);
    }
    q.sql += QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return q;
}

// Gift goods with a stock row in the warehouse.
SqlQuery giftList(Session& s, const DocContext& doc, const PickerListFilter& f)
{
    SqlQuery q { QStringLiteral("select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn where a.g_jy=0 "
                                "and a.g_iszp<>0 and b.ck_sn=?"),
        { doc.warehouse } };
    if (!f.category.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.params.push_back(f.category);
    }
    if (!s.settings.cs_kc())
        q.sql += QStringLiteral(" and b.kc_sl>0");
    q.sql += QStringLiteral(" order by a.g_xspl desc,a.g_sn");
    return q;
}

int settlement(const DocHeaderInput& in)
{
    return in.extra.value(spxs_keys::jsfs).toInt();
}

// The customer's prepayment must cover what stays unpaid of a bill on account.
bool questions(Session& s, Prompt& p, const DocHeaderInput& in)
{
    if (settlement(in) != 1 || !s.settings.cs_cs001())
        return true;
    const double balance = 0.0 - getYsyfkLjjeAt(s, in.party, kCustomerAccount, 0, QStringLiteral("9999-12-31"));
    const double unpaid = spxs::receivable(s, in.djh) - spxs::roundedReceived(s, in.number(spxs_keys::received));
    return balance >= unpaid || p.ask(spxs::prepaidShortText(balance));
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    using namespace spxs_keys;
    const double due = spxs::receivable(s, in.djh);
    const double got = spxs::roundedReceived(s, in.number(received));
    const int jsfs = settlement(in);
    // Settled by the amount received and spread over the lines: the bill is worth what was received.
    const double yfje = (jsfs == 0 && s.settings.cs_xsjgts() == 0) ? got : due;
    // Freight, packing fee and invoice amount are stored at the amount
    // decimals, as every stored amount: a figure of more decimals handed on
    // from its box (3.333 at two) was stored whole.
    const int decimals = s.settings.amountDecimals;
    const double yf = roundTo(in.number(freight), decimals), bzf = roundTo(in.number(packing), decimals);
    const double dzl = in.extra.contains(discount) ? in.number(discount) : 1.0;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral(
                    "insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                    "ls_yhje,ls_fpno,ls_fpje,ls_yf,ls_bzf,ls_status,ls_checker,ls_chkrq,ls_crk,ls_jsfs,ls_kmmc,ls_th,"
                    "ls_hkje,ls_dhbz,ls_qk,ls_yffs,ht_sn,ls_dzl) "
                    "values (?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,0,'','',1,?,?,0,0,0,1,?,'',?)"),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, yfje, got, in.handler,
            in.note.trimmed(), s.login.a_name, in.sourceNo.trimmed(), in.text(invoiceNo).trimmed(),
            roundTo(in.number(invoiceAmount), decimals), yf, bzf, jsfs, in.text(account),
            (yf > 0 || bzf > 0) ? QStringLiteral("我方付运费") : QString(), dzl });
}

// A bill settled by the amount received books the difference on the lines
// (a discount line or spread over them); lines that cannot meet the amount
// typed refuse the save.
StepResult afterHeader(Session& s, const DocHeaderInput& in)
{
    if (settlement(in) != 0)
        return StepResult::go();
    const double due = spxs::receivable(s, in.djh);
    const double got = spxs::roundedReceived(s, in.number(spxs_keys::received));
    if (sameAmount(got, due))
        return StepResult::go();
    const DiscountBalanceResult r = balanceSpxsCe(s, in.djh, got, due);
    if (!r.settledAsTyped)
        return StepResult::refuse(unbalancedText(got, r.settledAmount));
    return StepResult::go();
}

void pendingTotals(Session& s, const QString& djh)
{
    spxs::pendingTotalsOf(s, kHeader, kLines, djh);
}

DocKind makeKind()
{
    DocKind k;
    k.code = QStringLiteral("XS");
    // The customer's own number beside the bill, by cs_ysdh.
    k.sourceNumberBox = true;
    k.picker.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    k.context = QStringLiteral("spxs");
    k.picker.singleDuplicateOwnLines = true;
    k.picker.stagedWidth = 499;
    k.ledgerFlag = QStringLiteral("xs");
    k.headerTable = kHeader;
    k.lineTable = kLines;
    k.dateCol = QStringLiteral("ls_xsrq");
    k.statusCol = QStringLiteral("ls_status");
    k.checkerCol = QStringLiteral("ls_checker");
    k.chkDateCol = QStringLiteral("ls_chkrq");
    k.noteCol = QStringLiteral("ls_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line = { QStringLiteral("ls_dj"), QStringLiteral("ls_taxdj"), QStringLiteral("ls_tax"), QStringLiteral("ls_dzl"),
        QStringLiteral("ls_sl"), QStringLiteral("ls_zsl"), QStringLiteral("ls_je"), QStringLiteral("ls_taxje"),
        QStringLiteral("ls_zje"), QStringLiteral("ls_bz"), QStringLiteral("ls_cksl") };
    k.line.factor = QStringLiteral("g_zhxs");
    k.lineCost = QStringLiteral("ls_cbj");
    k.lineTotalCost = QStringLiteral("ls_zcb");
    k.stageWithTax = true;
    k.stockCheckAtSave = true;
    k.party = PartyKind::Customer;
    k.handlerFlag = QStringLiteral("u_xs");
    k.caller = QStringLiteral("xs");
    k.handlerRefill = DocKind::HandlerRefill::Flagged;
    k.handlerButtonOnFocus = true;
    k.remarkToNote = true;
    k.priceColumnKind = QStringLiteral("xs");
    k.rightModule = QStringLiteral("xsgl");
    k.rightEntry = 1;
    k.rightApprove = 2;
    k.rightUnapprove = 3;
    k.rightPendingAdd = 16;
    k.rightDelete = 17;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n"
        "售单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核销售单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除商品销售单：");
    k.lastLineLogText = QStringLiteral("因删除单据的所有商品而删除商品销售单：");
    k.askApproveAll
        = QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！?");
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.save.headerCheck = sales::headerCheck;
    // The customer's prepayment is asked about once the stock has passed.
    k.save.laterQuestions = questions;
    k.save.writeHeader = writeHeader;
    k.save.payable = [](Session& s, const QString& djh) { return spxs::receivable(s, djh); };
    k.save.afterHeader = afterHeader;
    k.save.approve
        = [](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) { return checkSpxs(s, p, djh, o); };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckSpxs(s, p, djh, o);
    };
    k.save.pendingTotals = pendingTotals;
    k.lines.price = sales::partyPrice;
    // Sale prices change only where the setting cs_xgdj lets them.
    k.lines.pricesFixed = [](const Session& s) { return !s.settings.flag(QStringLiteral("cs_xgdj")); };
    k.lowestDiscount = true;
    k.printOnSaveSetting = QStringLiteral("cs_djzddy");
    k.lines.scanTakesPrice = true;
    k.lines.scanAmountUnrounded = true;
    k.lines.totalPricedAfterChecks = true;
    k.lines.historyKeepsUnit = true;
    k.lines.ownColumns = ownColumns;
    k.lines.moveQty = [](Session& s, double q) { return s.settings.cs_spck() ? 0.0 : q; };
    k.lines.barcode = barcodeLookup;
    k.lines.check = lineCheck;
    k.lines.history = history;
    k.lines.kitCheck = kit_materials::stockCheck;
    k.lineBaseCost = QStringLiteral("ls_cbj2");
    // Sales may change the cost price (cs_cs002) for operators with the right.
    k.lines.costEditable = spxs::costEditable;
    // The quotes are those of the bill's own customer, on the pending tab too:
    // the customer of the entry tab would show another customer's quotes for
    // a pending bill.
    k.lines.quotes = quotes;
    k.lines.purchases = purchases;
    k.lines.historyCopies = true;
    k.picker.shortStockRefusal = QStringLiteral("库存数量小于销售数量，不能销售！");
    k.picker.shortStockQuestion = spxs::kAskNegativeStock;
    k.picker.firstSerial = true;
    k.kitPricedAtPlace = true;
    k.stagedCopy = { { QStringLiteral("ls_cbj"), QStringLiteral("ts_cbj") },
        { QStringLiteral("ls_cbj2"), QStringLiteral("ts_cbj2") },
        { QStringLiteral("ls_zcb"), QStringLiteral("ts_zcb") }, { QStringLiteral("ls_lsj"), QStringLiteral("ts_lsj") },
        { QStringLiteral("g_zhxs"), QStringLiteral("ts_zhdj") },
        { QStringLiteral("ls_zhje"), QStringLiteral("ts_zje") }, { QStringLiteral("t_zp"), QStringLiteral("t_zp") },
        { QStringLiteral("g_tmbz"), QStringLiteral("''") }, { QStringLiteral("gl_djh3"), QStringLiteral("gl_djh2") },
        { QStringLiteral("ids"), QStringLiteral("ids") } };
    k.stagedCopyOnly = true;
    k.picker.list = pickerList;
    k.picker.listKeepsBoxes = true;
    k.pendingExtraSelect = QStringLiteral("a.ls_yfje-a.ls_sfje-a.ls_yhje as wfje");
    // Bills of the point of sale are not pending here.
    k.pendingCondition = QStringLiteral("a.ls_dhbz=0");
    // The list templates read the document view under these names.
    k.docViewExtraSelect = QStringLiteral(
        "a.ls_yfje-a.ls_sfje-a.ls_yhje-a.ls_hkje as wfje,'商品销售' as gtype,a.gl_djh as djh,a.ls_xsrq as rq,"
        "a.ls_yfje as yfje,a.ls_sfje as sfje,a.ls_hkje as hkje,a.ls_yhje as yhje,a.ls_checker as checker,"
        "a.ls_chkrq as chkrq,a.ls_note as dnote,'1' as dsort");
    // Gross profit and margin of each ledger row (no margin on a zero amount).
    // The customer's contact beside each row.
    k.detailExtraSelect = QStringLiteral(
        "a.gl_lr as lr,iif(a.gl_zje<>0,a.gl_lr*100.00/a.gl_zje,0) as lrl,k.kh_lxr,k.kh_address,k.kh_tele");
    k.detailJoin = QStringLiteral(" left join qmv_khxx k on a.ghs_sn=k.kh_sn");
    k.ledgerByPartyList = true;
    k.nameWithMarks = true;
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.reportFiles.spxs.isEmpty() ? QStringLiteral("spxs.fr3") : s.settings.reportFiles.spxs;
    };
    k.pendingTemplate = QStringLiteral("spxsdsh.fr3");
    k.docListTemplate = QStringLiteral("spxsdjb.fr3");
    // The document table prints the rows its grid's filter row leaves.
    k.query.docListPrintFiltered = true;
    // An empty list still previews, as an empty list, on both tabs.
    k.query.emptyListPrints = true;
    k.pendingTab.emptyListPrints = true;
    // Entering the query tab empties its customer box and shows the document table.
    k.query.clearsPartyOnEnter = true;
    // The detail view lists every sales ledger row of the period.
    k.query.detailNumberedOnly = false;
    k.query.hint = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
    // Only the list print beside it needs the cost-price right.
    k.pendingTab.batchPrintNeedsCost = false;
    k.summaryTemplate = QStringLiteral("spxshzb.fr3");
    k.detailTemplate = QStringLiteral("spxsmxb.fr3");
    k.docListTitle = QStringLiteral("销售单据");
    // The editor's discount rate takes 6 characters; the price, retail
    // price, price with tax, cost and total show as amounts and take the
    // amount decimals and 13 characters more, the quantity as a quantity;
    // the colour always shows; the goods photo is offered; the history sums
    // its quantity. The tax rate takes four decimals.
    k.editorBoxes.discount = 6;
    k.editorBoxes.taxDecimals = 4;
    // The price is the reference sale price.
    k.editorBoxes.priceCaption = QStringLiteral("参考售价：");
    k.editorBoxes.discountPattern = QStringLiteral("0.0000;0.0000");
    k.editorBoxes.amounts = k.editorBoxes.costRetailAmounts = true;
    k.editorBoxes.editFormatLimits = true;
    k.editorBoxes.qtyFormat = true;
    k.editorBoxes.colourAlways = true;
    k.editorBoxes.photo = true;
    // A minus can be typed into the editor's quantity box.
    k.editorBoxes.qtyRefusesMinus = false;
    k.editorBoxes.historyQtySum = true;
    // The unit combo shows whether auxiliary units are on or off.
    k.editorBoxes.unitsBySetting = false;
    // The discount rate goes without a hint; a 0 typed there waits for
    // another figure (it is refused at 确定).
    k.editorBoxes.discountHint = false;
    k.zeroDiscount = DocKind::ZeroDiscount::DiscountWaits;
    // The stock is checked for the quantity typed; the line then takes as
    // many units as it has serial numbers. The bill's save checks the
    // stock of all its lines again, so a line the serials made larger is
    // still held to the stock there.
    k.serialsRaiseQty = false;
    return k;
}

DocKind makeGiftKind()
{
    DocKind k = makeKind();
    k.priced = false;
    k.stageWithTax = false;
    k.lines.price = [](Session&, const QString&, const QString&, const QString&) { return 0.0; };
    k.lines.ownColumns = giftColumns;
    k.lines.check = giftCheck;
    k.lines.costEditable = nullptr;
    k.lines.purchases = nullptr;
    k.lines.historyCopies = false;
    k.lines.history = giftHistory;
    // As for the bill's goods, the quotes are those of the bill's own
    // customer, on the pending tab too: the customer of the entry tab would
    // show another customer's quotes for a gift of a pending bill.
    k.lines.quotes = giftQuotes;
    k.picker.stagedEditable = false;
    // One gift at a time through the gift editor, which checks the stock.
    k.picker.oneAtATime = true;
    k.picker.shortStockRefusal = spxs::kGiftNoStock;
    k.picker.list = giftList;
    k.picker.listKeepsBoxes = false;
    k.picker.searchAsTyped = true;
    // The gift picker's staged side is wider than the bill's.
    k.picker.stagedWidth = 509;
    // A gift line keeps its staged stock-out link beside the bill's columns.
    k.stagedCopy << qMakePair(QStringLiteral("idck"), QStringLiteral("idck"));
    // The gift editor offers no photo and shows no prices to format.
    k.editorBoxes.photo = false;
    k.editorBoxes.amounts = k.editorBoxes.costRetailAmounts = false;
    k.editorBoxes.discountPattern.clear();
    // Its quotes show 报价 to every operator; 预设售价 keeps to the right.
    k.editorBoxes.quotePriceRight = false;
    // Its unit combo keeps to the auxiliary-units setting.
    k.editorBoxes.unitsBySetting = true;
    return k;
}

} // namespace

const DocKind& salesBillKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

const DocKind& salesGiftKind()
{
    static const DocKind kind = makeGiftKind();
    return kind;
}

namespace spxs {

double receivable(Session& session, const QString& djh)
{
    return sales::dueAmount(session, QStringLiteral("qmv_lsxssp"), QStringLiteral("ls_zje"), djh);
}

bool receivedFollows(const Session& session)
{
    return sales::paidFollowsDue(session);
}

double roundedReceived(const Session& session, double received)
{
    return sales::roundedTotal(session, received);
}

QString applyWholeDiscount(Session& session, const QString& djh, double d)
{
    // Any discount above 0 is taken: the whole bill knows no lowest discount.
    if (d <= 0)
        return {};
    const bool round = session.settings.cs_zjews();
    const int t = session.settings.totalDecimals();
    auto r = [&](const QString& e) {
        return round ? QStringLiteral("roundto(%1,%2)").arg(e).arg(t) : QStringLiteral("numeric8(%1)").arg(e);
    };
    Db& db = session.db();
    Transaction tx(db);
    // Saved meanwhile on another PC by the same login, the lines are a
    // document's (approved, perhaps): the discount of a draft is not theirs.
    if (DocumentService(session, salesBillKind()).draftSaved(djh))
        return DocumentService::kDraftSaved;
    db.exec(QStringLiteral("update qmv_lsxssp set ls_dzl=?,ls_je=%1,ls_taxje=%2,ls_zje=%3 where gl_djh=? and a_name=?")
                .arg(r(QStringLiteral("ls_dj*?*ls_sl")), r(QStringLiteral("(ls_taxdj-ls_dj)*?*ls_sl")),
                    r(QStringLiteral("ls_dj*?*(1+ls_tax/100.00)*ls_sl"))),
        { d, d, d, d, djh, session.login.a_name });
    tx.commit();
    return {};
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double due, double got)
{
    ReportVariables v = sales::customerDraftVariables(session, in, true);
    const QString balance = v.value(QStringLiteral("khqk"));
    const double net
        = session.db().value(QStringLiteral("select sum(ls_je) from qmv_lsxssp where gl_djh=?"), { in.djh }).toDouble();
    // With the time shown, the day and the time the date box holds.
    v.set(QStringLiteral("jhDate"),
        session.settings.flag(QStringLiteral("cs_cs014")) ? in.text(spxs_keys::shownDateTime) : in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("aName"), session.login.a_name);
    v.set(QStringLiteral("gldjh2"), in.sourceNo.trimmed());
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(spxs_keys::account));
    v.set(QStringLiteral("yunfei"), generalNumberText(in.number(spxs_keys::freight)));
    v.set(QStringLiteral("baozfei"), generalNumberText(in.number(spxs_keys::packing)));
    v.set(QStringLiteral("fpje"), generalNumberText(in.number(spxs_keys::invoiceAmount)));
    v.set(QStringLiteral("fpno"), in.text(spxs_keys::invoiceNo).trimmed());
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("xxyh"), QString());
    v.set(QStringLiteral("xxyf"), generalNumberText(due));
    v.set(QStringLiteral("xxsf"), generalNumberText(got));
    v.set(QStringLiteral("ljqkje"), generalNumberText(numeric8(balance.toDouble() + due - got)));
    v.set(QStringLiteral("yf"), getJeDxOfAmount(due));
    v.set(QStringLiteral("yf2"), getJeDxOfAmount(net));
    v.set(QStringLiteral("sf"), getJeDxOfAmount(got));
    return v;
}

void pendingTotalsOf(Session& s, const QString& headerTable, const QString& lineTable, const QString& djh)
{
    Db& db = s.db();
    const double due = sales::dueAmount(s, lineTable, QStringLiteral("ls_zje"), djh);
    const double total = sales::roundedTotal(
        s, db.value(QStringLiteral("select sum(ls_zje) from %1 where gl_djh=?").arg(lineTable), { djh }).toDouble());
    // Only the pending header is rewritten: an approved document of the same
    // number (a duplicate not yet cleared by approval) keeps the amounts it
    // was posted with, which a write by number alone would change.
    const QString jsfs
        = db.value(QStringLiteral("select ls_jsfs from %1 where gl_djh=? and ls_status=0").arg(headerTable), { djh });
    if (jsfs == QLatin1String("1") && s.settings.flag(QStringLiteral("cs_xsje")))
        db.exec(
            QStringLiteral("update %1 set ls_yfje=? where gl_djh=? and ls_status=0").arg(headerTable), { due, djh });
    else
        db.exec(QStringLiteral("update %1 set ls_yfje=?,ls_sfje=? where gl_djh=? and ls_status=0").arg(headerTable),
            { due, total, djh });
}

void lineCostColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    costColumns(s, place, true, cols);
}

bool linePriceChecks(Session& s, Prompt& p, const LineCheck& line, int decimals)
{
    return priceChecks(s, p, line, decimals);
}

std::optional<BarcodeHit> scannedGoods(Session& s, const DocContext& doc, const QString& code)
{
    return barcodeGoods(s, doc, code);
}

SqlQuery goodsToSell(Session& s, const DocContext& doc, const PickerListFilter& f)
{
    return pickerList(s, doc, f);
}

SqlQuery customerQuotes(Session& s, const QString& goods, const QString& customer)
{
    return quotes(s, goods, customer);
}

SqlQuery goodsPurchases(Session& s, const QString& goods)
{
    return purchases(s, goods);
}

bool costEditable(Session& s)
{
    return s.settings.flag(QStringLiteral("cs_cs002")) && hasRight(s, QStringLiteral("xsgl"), 15);
}

QString kitRemark(const QString& productName, const QString& kits)
{
    return productName + QStringLiteral("：【数量：") + kits + QStringLiteral("】 配料出库。");
}

QString prepaidShortText(double balance)
{
    return QStringLiteral("该客户当前的预付款余额为：%1，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？")
        .arg(numberText(generalNumber(balance)));
}

QString serialsMissingText(const QString& serials)
{
    return QStringLiteral("串号：") + serials + QStringLiteral("\r\n\r\n不存在，确认保存吗？");
}

} // namespace spxs
} // namespace kav
