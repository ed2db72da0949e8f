#include "sales/xsth.h"

#include "core/capitals.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approve_trade.h"
#include "posting/cost_price.h"
#include "posting/doc_service.h"
#include "posting/posting_kind.h"
#include "posting/print_binding.h"
#include "posting/running_balances.h"
#include "posting/serial_stock.h"
#include "posting/stock_checks.h"
#include "posting/unapprove.h"
#include "posting/whole_return.h"
#include "sales/sales_rules.h"

#include <QDateTime>

namespace kav {

namespace {

const QString kLines = QStringLiteral("qmv_xsthsp");
const QString kHeader = QStringLiteral("qmv_xsthd");

QString baseUnit(Db& db, const QString& goods)
{
    return db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
}

// A fresh line is no copy of a sales line yet. Cost per line unit at the
// document's date in its warehouse, the retail price and the unit factor: the
// cost is the base unit's cost times the unit factor, as on the sales bill,
// so that th_zcb = th_cbj x th_sl is the cost of what comes back in every
// unit and the ledger's cost per base unit is th_cbj / g_zhxs. The retail
// price is the one the line editor shows (a line copied from a sales bill
// keeps the bill's), else the unit's own.
void ownColumns(Session& s, const LinePlace& place, QList<QPair<QString, QVariant>>& cols)
{
    if (place.fresh && !place.staging) {
        cols.append({ QStringLiteral("gl_djh2"), QString() });
        cols.append({ QStringLiteral("idck"), 0 });
        cols.append({ QStringLiteral("ids"), QStringLiteral("0") });
    }
    if (!place.placed)
        return;
    const double factor = place.factor > 0 ? place.factor : 1.0;
    const double cost = sales::lineUnitCost(s, place);
    const double total = sales::roundedTotal(s, cost * place.qty);
    const double retail = place.salePrice ? *place.salePrice : sales::retailPrice(s, place.goods, place.unit);
    if (place.staging)
        cols << qMakePair(QStringLiteral("ts_cbj"), QVariant(cost))
             << qMakePair(QStringLiteral("ts_zcb"), QVariant(total))
             << qMakePair(QStringLiteral("ts_lsj"), QVariant(retail))
             << qMakePair(QStringLiteral("ts_zhdj"), QVariant(factor));
    else {
        // A fresh line keeps the price it was entered at (a staged row's
        // line takes the staged total instead).
        if (place.fresh)
            cols << qMakePair(QStringLiteral("th_zhje"), QVariant(place.price));
        cols << qMakePair(QStringLiteral("th_cbj"), QVariant(cost))
             << qMakePair(QStringLiteral("th_zcb"), QVariant(total))
             << qMakePair(QStringLiteral("th_lsj"), QVariant(retail))
             << qMakePair(QStringLiteral("g_zhxs"), QVariant(factor));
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
    hit.unit = baseUnit(db, goods);
    hit.price = getKhXsj(s, customer, goods).toDouble();
    if (units
        && db.value(QStringLiteral("select id from qmv_goodstm where g_sn=? and g_sptm=? limit 1"), { goods, code })
               .isEmpty()) {
        const Rows u = db.rows(
            QStringLiteral("select dw_name,g_zhxs from qmv_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
            { goods, code });
        if (!u.empty()) {
            hit.unit = u.text(0, "dw_name");
            hit.factor = u.number(0, "g_zhxs");
            hit.price = getKhDwXsj(s, customer, goods, hit.unit).toDouble();
        }
    }
    return hit;
}

void writeHeader(Session& s, const DocHeaderInput& in)
{
    using namespace xsth_keys;
    const double due = xsth::payable(s, in.djh);
    const double paid = sales::roundedTotal(s, in.number(xsth_keys::paid));
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into qmv_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,th_hkje,u_sn,"
                               "th_note,th_status,th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk) "
                               "values (?,?,?,?,?,?,0,?,?,0,'','',1,?,?,?,?,0)"),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, 0.0 - due, 0.0 - paid, in.handler,
            in.note.trimmed(), in.text(account), in.text(invoiceNo).trimmed(), 0.0 - in.number(invoiceAmount),
            s.login.a_name });
}

// A whole-document return brings back at most what the bill sold of each
// goods item, whatever lines were changed or added before the save (or the
// approval: `action` names which). The refusal names the lines of the goods.
StepResult checkReturnedQuantities(Session& s, const QString& djh, const QString& sale, const QString& action)
{
    Db& db = s.db();
    const Rows r = db.rows(
        QStringLiteral(
            "select t.g_sn,t.qty,x.sold,g.g_name,g.dw_name from (select g_sn,sum(th_zsl) as qty from "
            "qmv_xsthsp where gl_djh=? group by g_sn) t join (select g_sn,sum(ls_zsl) as sold from qmv_lsxssp "
            "where gl_djh=? group by g_sn) x on t.g_sn=x.g_sn left join qmv_goods g on g.g_sn=t.g_sn "
            "where round(t.qty-x.sold,8)>0 order by t.g_sn"),
        { djh, sale });
    if (r.empty())
        return StepResult::go();
    const QString goods = r.text(0, "g_sn");
    QStringList lines;
    const Rows all = db.rows(QStringLiteral("select g_sn from qmv_xsthsp where gl_djh=? order by id"), { djh });
    for (int i = 0; i < all.size(); ++i)
        if (all.text(i, "g_sn") == goods)
            lines << QString::number(i + 1);
    const QString unit = r.text(0, "dw_name");
    return StepResult::refuse(xsth::tooManyText({ lines.join(QStringLiteral("、")), goods, r.text(0, "g_name"),
        numberText(r.number(0, "qty")) + unit, sale, numberText(r.number(0, "sold")) + unit, action }));
}

StepResult afterHeader(Session& s, const DocHeaderInput& in)
{
    const QString sale = in.text(xsth_keys::sourceSale);
    if (sale.isEmpty())
        return StepResult::go();
    const StepResult ok = checkReturnedQuantities(s, in.djh, sale, QStringLiteral("保存"));
    if (!ok.ok)
        return ok;
    // The bill counts as returned from now on, unless another return took it meanwhile.
    return xsth::wholeReturn(s).mark(in.djh, sale);
}

// A deleted return frees the bill it was made from.
void afterDelete(Session& s, const QString& djh)
{
    xsth::wholeReturn(s).release(djh);
}

void pendingTotals(Session& s, const QString& djh)
{
    Db& db = s.db();
    const double sum = sales::roundedTotal(
        s, 0.0 - db.value(QStringLiteral("select sum(th_zje) from qmv_xsthsp where gl_djh=?"), { djh }).toDouble());
    const QString jsfs
        = db.value(QStringLiteral("select th_jsfs from qmv_xsthd where gl_djh=? and th_status=0"), { djh });
    if (jsfs == QLatin1String("1") && s.settings.flag(QStringLiteral("cs_xsje")))
        db.exec(QStringLiteral("update qmv_xsthd set th_yfje=? where gl_djh=? and th_status=0"), { sum, djh });
    else
        db.exec(QStringLiteral("update qmv_xsthd set th_yfje=?,th_sfje=? where gl_djh=? and th_status=0"),
            { sum, sum, djh });
}

// The editor's history: the goods' approved sales, to this customer when
// the customer-history setting is on.
SqlQuery history(Session& s, const QString& goods, const QString& customer)
{
    QString sql = QStringLiteral("select b.ls_xsrq as th_xsrq,a.gl_djh,a.ls_dj as th_dj,a.ls_sl as th_sl,a.ls_zje as "
                                 "th_zje from qmv_lsxssp a join qmv_lsxsd b on a.gl_djh=b.gl_djh where b.ls_status=1 "
                                 "and a.g_sn=?");
    Params p { goods };
    if (s.settings.flag(QStringLiteral("cs_activate"))) {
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
    if (s.settings.flag(QStringLiteral("cs_xt"))) {
        q.sql = QStringLiteral(
            "select a.*,b.kc_sl from qmv_goods a join qmv_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? where a.g_jy=0 and "
            "a.g_sn<>? and a.g_sn in (select l.g_sn from qmv_lsxssp l join qmv_lsxsd h on l.gl_djh=h.gl_djh where "
            "h.ls_status=1 and h.kh_sn=? and h.ck_sn=?)");
        q.params = { warehouse, kYhspSn, customer, warehouse };
    } else {
        q.sql = QStringLiteral("select a.*,a.g_kc as kc_sl from qmv_goods a where a.g_jy=0 and a.g_sn<>?");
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
    DocKind k;
    k.code = QStringLiteral("XT");
    k.context = QStringLiteral("xsth");
    k.draftAlwaysToday = true;
    k.queryFromPreviousMonth = true;
    k.ledgerFlag = QStringLiteral("xt");
    k.headerTable = kHeader;
    k.lineTable = kLines;
    k.dateCol = QStringLiteral("th_xsrq");
    k.statusCol = QStringLiteral("th_status");
    k.checkerCol = QStringLiteral("th_checker");
    k.chkDateCol = QStringLiteral("th_chkrq");
    k.noteCol = QStringLiteral("th_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line = { QStringLiteral("th_dj"), QStringLiteral("th_taxdj"), QStringLiteral("th_tax"), QStringLiteral("th_dzl"),
        QStringLiteral("th_sl"), QStringLiteral("th_zsl"), QStringLiteral("th_je"), QStringLiteral("th_taxje"),
        QStringLiteral("th_zje"), QStringLiteral("th_bz"), QString() };
    k.serials2Col.clear();
    k.lineCost = QStringLiteral("th_cbj");
    k.lineTotalCost = QStringLiteral("th_zcb");
    k.stageWithTax = true;
    k.totalBox = false;
    k.pickedWithoutTax = true;
    k.party = PartyKind::Customer;
    k.handlerFlag = QStringLiteral("u_xs");
    k.priceColumnKind = QStringLiteral("xs");
    k.pendingSign = -1;
    k.rightModule = QStringLiteral("xsgl");
    k.rightEntry = 4;
    k.rightApprove = 5;
    k.rightUnapprove = 6;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
        "退货单”面板中，进行修改及审核操作！");
    k.askSaveApprove = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    k.saveLogText = QStringLiteral("增加未审核销售退货单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除销售退货单：");
    k.lastLineLogText = QStringLiteral("因删除单据的所有商品而删除销售退货单：");
    k.save.headerCheck = sales::headerCheck;
    k.save.writeHeader = writeHeader;
    k.save.afterHeader = afterHeader;
    k.save.afterDeletePending = afterDelete;
    k.save.approve = [](Session& s, Prompt& p, const QString& djh) {
        // Lines of a pending whole-bill return may have been raised since its save.
        const QString sale
            = s.db().value(QStringLiteral("select gl_djh from qmv_lsxsd where ls_fdmc=? and ls_th=1 limit 1"), { djh });
        if (!sale.isEmpty()
            && s.db().value(
                   QStringLiteral("select th_status from qmv_xsthd where gl_djh=? order by id limit 1"), { djh })
                == QLatin1String("0")) {
            const StepResult ok = checkReturnedQuantities(s, djh, sale, QStringLiteral("审核"));
            if (!ok.ok) {
                p.warn(ok.message);
                return ApproveResult::Refused;
            }
        }
        return checkXsth(s, p, djh);
    };
    k.save.unapprove = [](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unCheckXsth(s, p, djh, o);
    };
    k.lines.price = sales::partyPrice;
    k.lines.scanTakesPrice = true;
    k.lines.ownColumns = ownColumns;
    // The retail price is kept beside the price: the line editor shows it in a box of its own.
    k.lineSalePrice = QStringLiteral("th_lsj");
    k.stagedSalePrice = QStringLiteral("ts_lsj");
    k.lines.salePrice = sales::retailPrice;
    k.stagedCopy = { { QStringLiteral("th_cbj"), QStringLiteral("ts_cbj") },
        { QStringLiteral("th_zcb"), QStringLiteral("ts_zcb") }, { QStringLiteral("th_lsj"), QStringLiteral("ts_lsj") },
        { QStringLiteral("g_zhxs"), QStringLiteral("ts_zhdj") },
        { QStringLiteral("th_zhje"), QStringLiteral("ts_zje") } };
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
    k.lines.barcode = barcodeLookup;
    k.barcodeNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
    k.kitPriceColumn = QStringLiteral("g_sj");
    k.save.pendingTotals = pendingTotals;
    k.pendingExtraSelect = QStringLiteral("a.th_yfje-a.th_sfje as wfje");
    // The list templates read the document view under these names.
    k.docViewExtraSelect = QStringLiteral(
        "a.th_yfje-a.th_sfje-a.th_hkje as wfje,'顾客退货' as gtype,a.gl_djh as djh,a.th_xsrq as rq,"
        "a.th_yfje as yfje,a.th_sfje as sfje,a.th_hkje as hkje,0 as yhje,a.th_lr as lr,a.th_checker as checker,"
        "a.th_chkrq as chkrq,a.th_note as dnote,'' as gl_djh2,0 as yf,0 as bzf,'2' as dsort");
    k.docViewKeyColumns = { QStringLiteral("gl_djh"), QStringLiteral("th_note") };
    k.printHeadKind = QStringLiteral("xsth");
    k.print.documentTemplate = [](const Session& s) {
        return s.settings.reportFiles.xsth.isEmpty() ? QStringLiteral("xsth.fr3") : s.settings.reportFiles.xsth;
    };
    k.pendingTemplate = QStringLiteral("xsthdsh.fr3");
    k.docListTemplate = QStringLiteral("xsthdjb.fr3");
    k.summaryTemplate = QStringLiteral("xsthhzb.fr3");
    k.detailTemplate = QStringLiteral("xsthmxb.fr3");
    k.docListTitle = QStringLiteral("销售退货单据表");
    return k;
}

} // namespace

const DocKind& salesReturnKind()
{
    static const DocKind kind = makeKind();
    return kind;
}

namespace xsth {

double payable(Session& session, const QString& djh)
{
    return sales::dueAmount(session, QStringLiteral("qmv_xsthsp"), QStringLiteral("th_zje"), djh);
}

bool paidFollowsPayable(const Session& session)
{
    return sales::paidFollowsDue(session);
}

QString notSaleText(const QString& number)
{
    return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！");
}

QString tooManyText(const TooMany& t)
{
    return QStringLiteral("第%1行商品“%2（%3）”的退货数量：%4，\r\n\r\n大于销售单%5的销售数量：%6，不能%7！")
        .arg(t.lines, t.name, t.goods, t.returned, t.sale, t.sold, t.action);
}

const WholeReturnSource& saleSourceTables()
{
    static const WholeReturnSource src = [] {
        WholeReturnSource r;
        r.prefix = QStringLiteral("XS");
        r.headerTable = QStringLiteral("qmv_lsxsd");
        r.lineTable = QStringLiteral("qmv_lsxssp");
        r.statusCol = QStringLiteral("ls_status");
        r.returnedCol = QStringLiteral("ls_th");
        r.returnNoCol = QStringLiteral("ls_fdmc");
        r.partyCol = QStringLiteral("kh_sn");
        r.dueCol = QStringLiteral("ls_yfje");
        r.paidCol = QStringLiteral("ls_sfje");
        r.noteCol = QStringLiteral("ls_note");
        // The bill's invoice stays the bill's: a return taken from it starts
        // without one (an invoice for the return is typed on the return).
        const char* pairs[][2] = { { "g_sn", "g_sn" }, { "th_dj", "ls_dj" }, { "th_sl", "ls_sl" },
            { "th_dzl", "ls_dzl" }, { "th_zje", "ls_zje" }, { "th_je", "ls_je" }, { "th_tax", "ls_tax" },
            { "th_taxdj", "ls_taxdj" }, { "th_taxje", "ls_taxje" }, { "th_zsl", "ls_zsl" }, { "dw_name", "dw_name" },
            { "g_sptm", "g_sptm" }, { "th_lsj", "ls_lsj" }, { "th_cbj", "ls_cbj" }, { "th_zcb", "ls_zcb" },
            { "g_zhxs", "g_zhxs" }, { "th_bz", "ls_bz" }, { "id2", "0" }, { "gl_djh2", "gl_djh" }, { "idck", "id2" },
            { "g_xlh", "g_xlh" }, { "th_zhje", "ls_zje" } };
        for (const auto& p : pairs)
            r.lineCopy.append({ QString::fromUtf8(p[0]), QString::fromUtf8(p[1]) });
        r.ids = [](Session& s, const QString& sale, const QString& goods, qint64 line) {
            return getCklistIds(s, sale, goods, line, QStringLiteral("xs"));
        };
        r.notSourceText = notSaleText;
        return r;
    }();
    return src;
}

WholeReturn wholeReturn(Session& session)
{
    return WholeReturn(session, salesReturnKind(), saleSourceTables());
}

QString wholeReturnRefusal(Session& session, const QString& sale)
{
    return wholeReturn(session).refusal(sale);
}

std::optional<WholeReturnHeader> saleSource(Session& session, const QString& sale)
{
    return wholeReturn(session).header(sale);
}

QString copySaleLines(Session& session, const QString& sale, const QString& draft, const QString& date)
{
    return wholeReturn(session).copyLines(sale, draft, date);
}

ReportVariables draftPrintVariables(Session& session, const DocHeaderInput& in, double due, double paid)
{
    ReportVariables v = companyVariables(session.settings.company);
    const Rows k = session.db().rows(
        QStringLiteral("select kh_lxr,kh_tele,kh_address from qmv_khxx where kh_sn=?"), { in.party });
    auto kt = [&](const char* c) { return k.empty() ? QString() : k.text(0, QString::fromUtf8(c)); };
    const QString balance = getYsyfkLjje(session, in.party, kCustomerAccount);
    v.set(QStringLiteral("khName"), in.partyName.trimmed());
    v.set(QStringLiteral("khLxr"), kt("kh_lxr"));
    v.set(QStringLiteral("khTele"), kt("kh_tele"));
    v.set(QStringLiteral("khAddress"), kt("kh_address"));
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(xsth_keys::account));
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("yf"), getJeDx(QString::number(due, 'f', 2)));
    v.set(QStringLiteral("sf"), getJeDx(QString::number(paid, 'f', 2)));
    v.set(QStringLiteral("khqk"), balance);
    v.set(QStringLiteral("ljqkje"), numberText(balance.toDouble() - due + paid));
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

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("XT"), QStringLiteral("qmv_xsthd"), QStringLiteral("qmv_xsthsp"),
        QStringLiteral("th_"), QStringLiteral("th_xsrq"));
    k.repairsDupNumbers = true;
    k.dateChange = DateChange::Numbered;
    k.shortageQty = QStringLiteral("th_zsl");
    k.shortageVerb = QStringLiteral("出库");
    k.chosenTemplate = &ReportFiles::xsth;
    k.unapprove = unapproval::tradeRules(k, true);
    k.unapprove.rightPos = k.unapprove.approverRightPos = 6;
    k.unapprove.noRightText = QStringLiteral("您没有取消审核销售退货单的权限！");
    k.unapprove.afterConfirm = unapproval::stockQuestion(k.code);
    k.unapprove.logText = QStringLiteral("取消审核商品退货单%1");
    k.ledgerFlag = QStringLiteral("xt");
    k.trade = trade::tradeRules(k, QStringLiteral("th_"), true, true);
    k.trade.cashKind = QStringLiteral("顾客退货");
    k.trade.docText = QStringLiteral("销售退货单");
    k.trade.logText = QStringLiteral("审核销售退货单");
    k.trade.serials = trade::SerialMove::In;
    k.trade.profit = QStringLiteral("th_zcb-th_je");
    // A return counts as a sales posting and keeps that count when it is un-approved.
    k.trade.counter = 1;
    k.trade.posFlag = QStringLiteral("th_qk");
    return k;
}

} // namespace kav::xsth
