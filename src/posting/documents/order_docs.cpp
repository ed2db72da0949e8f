#include "posting/documents/order_docs.h"

#include "core/capitals.h"
#include "core/codes.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/approval/approval_frame.h"
#include "posting/documents/doc_service.h"
#include "posting/ledger/ledger_number.h"
#include "posting/print/print_binding.h"

#include <QDate>
#include <QDateTime>

namespace kav {

namespace {

const DocKind& order(const OrderTables& o)
{
    return *o.order;
}

// The joins of the header (alias a) with its party (b), warehouse (c) and handler (d).
QString headerJoins(const OrderTables& o)
{
    const PartyTable p = partyTable(order(o).party);
    return QStringLiteral(" join %1 b on a.%2=b.%2 join qmv_ckxx c on a.ck_sn=c.ck_sn join qmv_user d on a.%3=d.u_sn")
        .arg(p.table, p.code, order(o).handlerCol);
}

// The filters the document and detail views share: period, warehouse, void flag.
QString viewConditions(const OrderTables& o, const QueryFilter& f, Params& p)
{
    const DocKind& k = order(o);
    QString sql = QStringLiteral(" where a.%1=1 and a.%2>=? and a.%2<=?").arg(k.statusCol, k.dateCol);
    p.insert(p.end(), { f.from, f.to + QStringLiteral(" 23:59:00") });
    // An empty code (an operator bound to warehouses who has none to choose)
    // is no warehouse's: no order.
    if (f.warehouse != kExtraItemCode) {
        sql += QStringLiteral(" and a.ck_sn=?");
        p.push_back(f.warehouse);
    }
    if (!f.withVoid)
        sql += QStringLiteral(" and a.%1=0").arg(o.voidCol);
    return sql;
}

// An amount at the total decimals when totals keep their own.
double roundedTotal(const Session& s, double v)
{
    return s.settings.cs_zjews() ? roundTo(v, s.settings.totalDecimals()) : v;
}

// The amount paid as stored: at the total decimals when totals keep their
// own, else a typed figure at the amount decimals as every stored amount (a
// figure of more decimals handed on from the paid box, 3.333 at two, was
// stored whole), while the payable the box follows is stored whole, so that
// paying it leaves nothing open.
double roundedPaid(const Session& s, double v, double due)
{
    return s.settings.cs_zjews() ? roundTo(v, s.settings.totalDecimals())
                                 : storedFigure(v, due, s.settings.amountDecimals);
}

// The payable stored for the lines under a number.
double payable(Session& s, const OrderTables& o, const QString& djh)
{
    const DocKind& k = order(o);
    return roundedTotal(s,
        s.db()
            .value(QStringLiteral("select sum(%1) from %2 where gl_djh=? and g_sn<>?").arg(k.line.total, k.lineTable),
                { djh, kYhspSn })
            .toDouble());
}

} // namespace

namespace orders {

PostingKind posting(const DocKind& (*order)(), const QString& prefix, const QString& headKey,
    const std::function<void(TradeSlip&)>& slip, const QString& linesSql, const QString& log)
{
    const DocKind& o = order();
    PostingKind k = basePostingKind(o.code, o.headerTable, o.lineTable, prefix, o.dateCol);
    k.window = order;
    TradeSlip s = TradeSlip::of(k, TradeSlip::Party::Supplier);
    slip(s);
    k.printing = tradePrinting(headKey, s, {}, linesSql, log);
    k.printing.linesOrdered = true;
    return k;
}

} // namespace orders

namespace orders {

void writeHeader(Session& s, const OrderTables& o, const DocHeaderInput& in)
{
    const DocKind& k = order(o);
    Db& db = s.db();
    const double due = payable(s, o, in.djh);
    const double paid = roundedPaid(s, in.number(order_keys::paid), due);
    const int settlement = in.extra.value(order_keys::settlement).toInt();
    // Settled by the amount paid and spread over the lines: worth what is paid.
    const double worth = (settlement == 0 && s.settings.cs_xsjgts() == 0) ? paid : due;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    QString zeroCols, zeros;
    for (const QString& c : o.zeroedAtSave) {
        zeroCols += QLatin1Char(',') + c;
        zeros += QStringLiteral(",0");
    }
    db.exec(QStringLiteral("insert into %1 (gl_djh,%2,ck_sn,%3,%4,%5,%6,%7,a_name,%8,%9,%10,%11,%12,%13,gl_djh2%14) "
                           "values (?,?,?,?,?,?,?,?,?,0,0,'','',?,?,?%15)")
                .arg(k.headerTable, partyTable(k.party).code, k.dateCol, o.dueCol, o.paidCol, k.handlerCol, k.noteCol,
                    o.voidCol, k.statusCol)
                .arg(k.checkerCol, k.chkDateCol, o.settlementCol, o.accountCol, zeroCols, zeros),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, worth, paid, in.handler,
            in.note.trimmed(), s.login.a_name, settlement, in.text(order_keys::account),
            in.sourceNo.trimmed().left(16) });
}

ReportVariables draftPrintVariables(Session& s, const OrderTables& o, const DocHeaderInput& in, double due, double paid)
{
    ReportVariables v = companyVariables(s.settings.company);
    // The party's variables are named by its code's prefix (ghsName, khTele).
    const PartyTable p = partyTable(order(o).party);
    const QString prefix = p.code.section(QLatin1Char('_'), 0, 0);
    const Rows party = s.db().rows(
        QStringLiteral("select %1_lxr,%1_tele,%1_address from %2 where %3=?").arg(prefix, p.table, p.code),
        { in.party });
    v.set(prefix + QStringLiteral("Name"), in.partyName.trimmed());
    const QPair<QString, QString> contact[]
        = { { QStringLiteral("Lxr"), QStringLiteral("_lxr") }, { QStringLiteral("Tele"), QStringLiteral("_tele") },
              { QStringLiteral("Address"), QStringLiteral("_address") } };
    for (const auto& [var, col] : contact)
        v.set(prefix + var, party.empty() ? QString() : party.text(0, prefix + col));
    if (o.printExtras)
        o.printExtras(s, in, v);
    v.set(QStringLiteral("ckName"), in.text(QStringLiteral("ckName")));
    v.set(QStringLiteral("jhDate"), in.date.left(10));
    v.set(QStringLiteral("Note"), in.note);
    v.set(QStringLiteral("uName"), in.handlerName);
    v.set(QStringLiteral("Kmmc"), in.text(order_keys::account));
    v.set(QStringLiteral("gldjh2"), in.sourceNo.trimmed());
    v.set(QStringLiteral("checker"), QString());
    v.set(QStringLiteral("chkrq"), QString());
    v.set(QStringLiteral("xxyf"), generalNumberText(due));
    v.set(QStringLiteral("xxsf"), generalNumberText(paid));
    v.set(QStringLiteral("yf"), getJeDxOfAmount(due));
    v.set(QStringLiteral("sf"), getJeDxOfAmount(paid));
    return v;
}

ApproveResult approve(
    Session& s, const OrderTables& o, const QString& djh, const ApproveOptions& options, Prompt* prompt)
{
    const DocKind& k = order(o);
    const DocKind& b = *o.bill;
    Db& db = s.db();
    Transaction tx(db);
    const Rows head = db.rows(
        QStringLiteral("select id,%1 from %2 where gl_djh=? order by id limit 1").arg(k.statusCol, k.headerTable),
        { djh });
    if (head.empty())
        return ApproveResult::NotFound;
    if (!approval::shownDocumentHolds(s, prompt, k.headerTable, k.statusCol, djh, options.shownId))
        return ApproveResult::Refused;
    const bool already = head.integer(0, k.statusCol) == 1;
    if (!already)
        db.exec(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=?")
                    .arg(k.headerTable, k.statusCol, k.checkerCol, k.chkDateCol),
            { s.login.a_name, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), head.integer(0, "id") });
    // A second pending row under the same number (two saves at once) goes.
    db.exec(QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k.headerTable, k.statusCol), { djh });
    if (already) {
        tx.commit();
        return ApproveResult::AlreadyApproved;
    }
    QString zero;
    for (const QString& c : o.zeroedAtApproval)
        zero += QStringLiteral(",%1=0").arg(c);
    if (!o.recountsDoneAtApproval || (o.countsProgress && !o.countsProgress(s))) {
        db.exec(QStringLiteral("update %1 set id2=id%2,%3=0,%4=0 where gl_djh=?")
                    .arg(k.lineTable, zero, o.doneCol, o.completeCol),
            { djh });
        tx.commit();
        return ApproveResult::Posted;
    }
    // Counted afresh from the bills approved now, which still name the
    // order's lines: started at 0 (as an approval did), an order taken back
    // and approved again after a bill drew from it offered what was already
    // delivered a second time.
    db.exec(QStringLiteral("update %1 set id2=id%2,%3=ifnull((select sum(c.%4) from %5 c where c.id3=%1.id and "
                           "c.g_sn=%1.g_sn and c.gl_djh in (select gl_djh from %6 where %7=1)),0) where gl_djh=?")
                .arg(k.lineTable, zero, o.doneCol, b.line.qty, b.lineTable, b.headerTable, b.statusCol),
        { djh });
    db.exec(QStringLiteral("update %1 set %2=case when %3>0 and %3>=%4 then 1 else 0 end where gl_djh=?")
                .arg(k.lineTable, o.completeCol, o.doneCol, k.line.qty),
        { djh });
    tx.commit();
    return ApproveResult::Posted;
}

UnapproveResult unapprove(
    Session& s, Prompt& prompt, const OrderTables& o, const QString& djh, const UnapproveOptions& options)
{
    const DocKind& k = order(o);
    if (!hasRight(s, k.rightModule, k.rightUnapprove))
        return UnapproveResult::Refused;
    // An order another PC took back (or deleted) first is told, not asked
    // about; a batch counts it among those not taken back.
    Prompt* told = options.batch ? nullptr : &prompt;
    const DocRef shown(djh, options.shownId);
    if (!DocumentService::stillShown(s, k, shown, DocumentService::Shown::Approved, told))
        return UnapproveResult::NotApproved;
    if (!options.batch && !prompt.ask(askUnapprove))
        return UnapproveResult::Declined;
    Transaction tx(s.db());
    // Taken back meanwhile, while the question was open: reported as done,
    // the operator would believe he had taken back an order he never touched.
    if (!DocumentService::stillShown(s, k, shown, DocumentService::Shown::Approved, told))
        return UnapproveResult::NotApproved;
    s.db().exec(QStringLiteral("update %1 set %2=0,%3='',%4='' where gl_djh=? and %2=1")
                    .arg(k.headerTable, k.statusCol, k.chkDateCol, k.checkerCol),
        { djh });
    tx.commit();
    return UnapproveResult::Done;
}

bool isVoid(Session& s, const OrderTables& o, const QString& djh)
{
    return isTrueValue(s.db().value(
        QStringLiteral("select %1 from %2 where gl_djh=? order by id limit 1").arg(o.voidCol, order(o).headerTable),
        { djh }));
}

bool setVoid(Session& s, Prompt& prompt, const OrderTables& o, const DocRef& doc, bool makeVoid)
{
    const QString& djh = doc.number;
    if (djh.isEmpty())
        return false;
    const DocKind& k = order(o);
    // The item reads what the list shows: an order voided (or un-voided) by
    // another PC since is told so, not flipped back.
    const auto alreadySet = [&] {
        if (isVoid(s, o, djh) != makeVoid)
            return false;
        prompt.info(makeVoid ? alreadyVoid : alreadyUnvoid);
        return true;
    };
    if (!DocumentService::stillShown(s, k, doc, DocumentService::Shown::Approved, &prompt) || alreadySet())
        return false;
    if (!prompt.ask(makeVoid ? o.askVoid : askUnvoid))
        return false;
    Transaction tx(s.db());
    // Only an approved order carries the flag, and only the order the list
    // showed (a newer one under its number is another order). One taken back
    // or deleted by another PC while the question was open is refused:
    // flagged as pending, it would be approved again already void and never
    // offered for import, and the change was reported as made although no
    // row took it.
    if (!DocumentService::stillShown(s, k, doc, DocumentService::Shown::Approved, &prompt) || alreadySet())
        return false;
    s.db().exec(QStringLiteral("update %1 set %2=? where gl_djh=? and %3=1").arg(k.headerTable, o.voidCol, k.statusCol),
        { makeVoid ? 1 : 0, djh });
    tx.commit();
    return true;
}

bool toggleVoid(Session& s, Prompt& prompt, const OrderTables& o, const DocRef& doc, std::optional<bool> shownVoid)
{
    if (doc.isEmpty())
        return false;
    return setVoid(s, prompt, o, doc, !shownVoid.value_or(isVoid(s, o, doc.number)));
}

Rows headerRow(Session& s, const OrderTables& o, const QString& djh, int status)
{
    const DocKind& k = order(o);
    const PartyTable p = partyTable(k.party);
    return s.db().rows(QStringLiteral("select a.*,b.ck_name,c.%1,d.u_name from %2 a left join qmv_ckxx b on "
                                      "a.ck_sn=b.ck_sn left join %3 c on a.%4=c.%4 left join qmv_user d on a.%5=d.u_sn "
                                      "where a.gl_djh=? and a.%6=? order by a.id limit 1")
                           .arg(p.name, k.headerTable, p.table, p.code, k.handlerCol, k.statusCol),
        { djh, status });
}

SqlQuery linesQuery(const OrderTables& o, const QString& djh)
{
    const DocKind& k = order(o);
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                            "a.%1*a.%2 as dj,a.%3-a.%4 as dsl from %5 a join qmv_goods b on a.g_sn=b.g_sn "
                            "where a.gl_djh=? order by a.id")
                 .arg(k.line.price, k.line.discount, k.line.qty, o.doneCol, k.lineTable),
        { djh } };
}

SqlQuery docViewQuery(const OrderTables& o, const QueryFilter& f)
{
    const DocKind& k = order(o);
    const PartyTable p = partyTable(k.party);
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.%1,b.%2,c.ck_name,d.u_name from %3 a").arg(p.name, p.shortCode, k.headerTable)
        + headerJoins(o) + viewConditions(o, f, q.params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.%1 like ? escape '\\' or b.%2 like ? escape "
                                "'\\' or b.%3 like ? escape '\\' or b.%4 like ? escape '\\')")
                     .arg(k.noteCol, p.name, p.shortCode, p.code);
        for (int i = 0; i < 5; ++i)
            q.params.push_back(likeContaining(key));
    }
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

SqlQuery detailQuery(const OrderTables& o, const QueryFilter& f)
{
    const DocKind& k = order(o);
    const PartyTable p = partyTable(k.party);
    SqlQuery q;
    q.sql = QStringLiteral("select e.*,a.%1,a.%2,a.%3,a.%4,a.%5,a.%6,a.%7,a.ck_sn,b.%8,c.ck_name,d.u_name,g.g_name,"
                           "g.gg_name,g.color_name,g.g_sccs,e.%9*e.%10 as dj,")
                .arg(k.dateCol, o.accountCol, k.checkerCol, k.chkDateCol, k.noteCol, o.voidCol, p.code, p.name,
                    k.line.price)
                .arg(k.line.discount)
        + QStringLiteral("e.%1-e.%2 as dsl from %3 e join %4 a on e.gl_djh=a.gl_djh")
              .arg(k.line.qty, o.doneCol, k.lineTable, k.headerTable)
        + headerJoins(o) + QStringLiteral(" join qmv_goods g on e.g_sn=g.g_sn") + viewConditions(o, f, q.params);
    const QString key = toSafeText(f.key.trimmed());
    if (!key.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.%1 like ? escape '\\' or b.%2 like ? escape "
                                "'\\' or b.%3 like ? escape '\\' or b.%4 like ? escape '\\' "
                                "or e.%5 like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape "
                                "'\\' or g.g_sn like ? escape '\\' "
                                "or g.gg_name like ? escape '\\')")
                     .arg(k.noteCol, p.code, p.name, p.shortCode, k.line.note);
        for (int i = 0; i < 10; ++i)
            q.params.push_back(likeContaining(key));
    }
    q.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
    return q;
}

OrderTables describe(const DocKind& order, const DocKind& bill, const QString& prefix)
{
    OrderTables o;
    o.order = &order;
    o.bill = &bill;
    o.voidCol = prefix + QStringLiteral("qk");
    o.settlementCol = prefix + QStringLiteral("jsfs");
    o.accountCol = prefix + QStringLiteral("kmmc");
    o.dueCol = prefix + QStringLiteral("yfje");
    o.paidCol = prefix + QStringLiteral("sfje");
    o.doneCol = order.line.moveQty;
    return o;
}

void describeKind(DocKind& order, const QString& name, const OrderTables& (*tables)())
{
    order.rightEntry = 18;
    order.rightApprove = 19;
    order.rightUnapprove = 20;
    order.askSavePending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的") + name
        + QStringLiteral("，可以在“待审核\r\n\r\n") + name + QStringLiteral("”面板中，进行修改及审核操作！");
    order.askSaveApprove = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + name
        + QStringLiteral("查询”功能中取消审核！");
    order.saveLogText = QStringLiteral("增加未审核") + name + QStringLiteral("%1，共%2种商品");
    order.deleteLogText = QStringLiteral("删除未审核") + name + QStringLiteral("：");
    order.onlyDocViewUnapprove = QStringLiteral("取消审核操作只能在“单据表”进行。");
    order.scanAccumulates = false;
    order.barcodeStop = QStringLiteral("，");
    order.linesCarrySerials = false;
    order.totalOnRoundedTaxPrice = false;
    order.save.writeHeader = [tables](Session& s, const DocHeaderInput& in) { writeHeader(s, tables(), in); };
    order.save.payable = [tables](Session& s, const QString& djh) { return payable(s, tables(), djh); };
    order.save.approve = [tables](Session& s, Prompt& p, const QString& djh, const ApproveOptions& o) {
        return approve(s, tables(), djh, o, &p);
    };
    order.save.unapprove = [tables](Session& s, Prompt& p, const QString& djh, const UnapproveOptions& o) {
        return unapprove(s, p, tables(), djh, o);
    };
    order.lists.docView = [tables](Session&, const QueryFilter& f) { return docViewQuery(tables(), f); };
    order.lists.docLines = [tables](Session&, const QString& djh) { return linesQuery(tables(), djh); };
    order.lists.detail = [tables](Session&, const QueryFilter& f) { return detailQuery(tables(), f); };
}

ComboList warehouses(Session& s, bool withAll)
{
    if (!s.settings.warehouseBinding() || s.isAdminRole())
        return setComList(s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), withAll ? QStringLiteral("所有仓库") : QString());
    return setComListWhere(s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"), {}, { likeContaining(s.login.a_sn) });
}

} // namespace orders
} // namespace kav
