#include "frontdesk/wxgl_orders.h"

#include "frontdesk/wxgl_lines.h"

#include "core/capitals.h"
#include "core/codes.h"
#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/unapprove.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace kav {

namespace wxgl_texts {

QString askWithdraw(const QString& number)
{
    return QStringLiteral("您的操作将撤回当前选中的维修单据：%1，确认吗？").arg(number);
}

} // namespace wxgl_texts

namespace {

using approval::num;
namespace t = wxgl_texts;

const QString kOrderKind = QStringLiteral("产品维修单");

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool anyItem(const QString& v)
{
    return v.isEmpty() || v == QStringLiteral("所有状态") || v == QStringLiteral("所有人员");
}

QString clean(const QString& v)
{
    return toSafeText(v.trimmed());
}

// The conditions both tabs share: the period, the number box and the customer box.
void commonConditions(QString& sql, Params& params, const RepairFilter& f, const QString& customerTable)
{
    sql += QStringLiteral(" and a.wx_wxrq>=? and a.wx_wxrq<=? ");
    params.push_back(dateText(f.from));
    params.push_back(dateText(f.to) + QStringLiteral(" 23:59"));
    const QString number = clean(f.number);
    if (!number.isEmpty()) {
        sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.wx_spmc like ? escape '\\') ");
        params.push_back(likeContaining(number));
        params.push_back(likeContaining(number));
    }
    const QString customer = clean(f.customer);
    if (!customer.isEmpty()) {
        sql += QStringLiteral(" and (a.wx_lxr like ? escape '\\' or a.wx_tele like ? escape '\\' or %1.kh_name like ? "
                              "escape '\\' or a.wx_address like ? escape '\\') ")
                   .arg(customerTable);
        for (int i = 0; i < 4; ++i)
            params.push_back(likeContaining(customer));
    }
}

void likeCondition(QString& sql, Params& params, const QString& column, const QString& value)
{
    const QString v = clean(value);
    if (anyItem(v))
        return;
    sql += QStringLiteral(" and (%1 like ? escape '\\') ").arg(column);
    params.push_back(likeContaining(v));
}

void equalCondition(QString& sql, Params& params, const QString& column, const QString& value)
{
    const QString v = value.trimmed();
    if (anyItem(v))
        return;
    sql += QStringLiteral(" and (%1=?) ").arg(column);
    params.push_back(v);
}

// The order by its id, with the names of its customer, clerk and warehouse.
Rows orderRow(Db& db, const QVariant& id)
{
    return db.rows(QStringLiteral("select a.*,b.kh_name,c.u_name,d.ck_name from qmv_wxd a "
                                  "left join qmv_khxx b on b.kh_sn=a.kh_sn left join qmv_user c on c.u_sn=a.u_sn "
                                  "left join qmv_ckxx d on d.ck_sn=a.ck_sn where a.id=?"),
        { id });
}

// Rows a posting tagged with a number: the distinct (key, earliest date) pairs
// to replay after they are deleted.
QMap<QString, QString> earliestDates(Db& db, const QString& sql, const Params& params)
{
    QMap<QString, QString> out;
    const Rows r = db.rows(sql, params);
    for (int i = 0; i < r.size(); ++i) {
        const QString key = r.text(i, 0), date = r.text(i, 1);
        if (!out.contains(key) || date < out.value(key))
            out.insert(key, date);
    }
    return out;
}

} // namespace

RepairOrders::RepairOrders(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
{ }

SqlQuery RepairOrders::openQuery(const RepairFilter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.kh_name,c.u_name,d.ck_name from qmv_wxd a,qmv_khxx b,qmv_user c,qmv_ckxx d "
                           "where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn and a.wx_status=0");
    commonConditions(q.sql, q.params, f, QStringLiteral("b"));
    likeCondition(q.sql, q.params, QStringLiteral("a.wx_bxdh"), f.request);
    equalCondition(q.sql, q.params, QStringLiteral("a.wx_jszt"), f.settleState);
    equalCondition(q.sql, q.params, QStringLiteral("a.wx_zt"), f.repairState);
    equalCondition(q.sql, q.params, QStringLiteral("a.wx_wxry"), f.technician);
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

SqlQuery RepairOrders::archivedQuery(const RepairFilter& f, View view) const
{
    SqlQuery q;
    if (view == View::Lines) {
        q.sql = QStringLiteral(
            "select a.*,b.u_name,c.kh_name,f.ck_name,d.* from qmv_wxd a,qmv_user b,qmv_khxx c,qmv_ckxx f,"
            "(select x.gl_djh as gldjh,x.id as rid,x.g_sn,x.wx_dj,x.wx_sl,x.wx_dzl,x.wx_zje,x.wx_pjtxt,x.wx_pj,"
            "x.wx_xmmc,y.g_name,y.dw_name,y.gg_name,y.color_name from qmv_wxsp x left outer join qmv_goods y "
            "on x.g_sn=y.g_sn) d where a.u_sn=b.u_sn and a.kh_sn=c.kh_sn and a.ck_sn=f.ck_sn and a.gl_djh=d.gldjh "
            "and a.wx_status<>0");
        q.sql += QStringLiteral(" and a.wx_wxrq>=? and a.wx_wxrq<=? ");
        q.params.push_back(dateText(f.from));
        q.params.push_back(dateText(f.to) + QStringLiteral(" 23:59"));
        const QString number = clean(f.number);
        if (!number.isEmpty()) {
            q.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.wx_spmc like ? escape '\\' or d.g_name "
                                    "like ? escape '\\' or d.g_sn like ? escape '\\') ");
            for (int i = 0; i < 4; ++i)
                q.params.push_back(likeContaining(number));
        }
        RepairFilter rest = f;
        rest.number.clear();
        rest.from = rest.to = QDate(); // already applied
        const QString customer = clean(f.customer);
        if (!customer.isEmpty()) {
            q.sql += QStringLiteral(" and (a.wx_lxr like ? escape '\\' or a.wx_tele like ? escape '\\' or c.kh_name "
                                    "like ? escape '\\' or a.wx_address like ? escape '\\') ");
            for (int i = 0; i < 4; ++i)
                q.params.push_back(likeContaining(customer));
        }
    } else {
        q.sql
            = QStringLiteral("select a.*,b.u_name,c.kh_name,d.ck_name from qmv_wxd a,qmv_user b,qmv_khxx c,qmv_ckxx d "
                             "where a.u_sn=b.u_sn and a.kh_sn=c.kh_sn and a.ck_sn=d.ck_sn and a.wx_status<>0");
        if (view == View::Material)
            q.sql += QStringLiteral(" and a.wx_clmc<>'' and a.wx_clmc is not null");
        commonConditions(q.sql, q.params, f, QStringLiteral("c"));
    }
    likeCondition(q.sql, q.params, QStringLiteral("a.wx_jszt"), f.settleState);
    likeCondition(q.sql, q.params, QStringLiteral("a.wx_bxdh"), f.request);
    likeCondition(q.sql, q.params, QStringLiteral("a.wx_wxry"), f.technician);
    q.sql += view == View::Lines ? QStringLiteral(" order by a.gl_djh desc,d.rid desc")
                                 : QStringLiteral(" order by a.id desc");
    return q;
}

SqlQuery RepairOrders::linesQuery(const QString& number)
{
    return { QStringLiteral("select a.*,b.g_name,b.gg_name,b.dw_name,b.color_name,a.wx_dj*a.wx_dzl as wxdj "
                            "from qmv_wxsp a left outer join qmv_goods b on a.g_sn=b.g_sn where a.gl_djh=? "
                            "order by a.g_sn,a.id"),
        { number } };
}

QString RepairOrders::archivedReport(View v)
{
    switch (v) {
    case View::Lines:
        return QStringLiteral("wxdpjxx.fr3");
    case View::Material:
        return QStringLiteral("wxdclxx.fr3");
    case View::Orders:
        break;
    }
    return QStringLiteral("wxdwxjl.fr3");
}

void RepairOrders::updateFees(const QString& number)
{
    Db& db = s_.db();
    Transaction tx(db);
    const QString sum = QStringLiteral("select coalesce(sum(wx_zje),0) from qmv_wxsp where wx_pj=? and gl_djh=?");
    const double parts = num(db.value(sum, { 0, number }));
    const double labour = num(db.value(sum, { 1, number }));
    db.exec(QStringLiteral("update qmv_wxd set wx_pjfy=?,wx_gsje=? where gl_djh=?"), { parts, labour, number });
    db.exec(QStringLiteral("update qmv_wxd set wx_hjfy=coalesce(wx_wxfy,0)+coalesce(wx_pjfy,0)+coalesce(wx_gsje,0)"
                           "+coalesce(wx_clje,0),wx_sfje=coalesce(wx_wxfy,0)+coalesce(wx_pjfy,0)+coalesce(wx_gsje,0)"
                           "+coalesce(wx_clje,0) where gl_djh=?"),
        { number });
    tx.commit();
}

bool RepairOrders::isOpen(const QString& number) const
{
    return s_.db().value(QStringLiteral("select wx_status from qmv_wxd where gl_djh=? order by id limit 1"), { number })
        == QLatin1String("0");
}

const QStringList RepairOrders::kShownColumns = { QStringLiteral("gl_djh"), QStringLiteral("kh_sn"),
    QStringLiteral("ck_sn"), QStringLiteral("u_sn"), QStringLiteral("wx_status"), QStringLiteral("wx_zt"),
    QStringLiteral("wx_qz"), QStringLiteral("wx_jszt"), QStringLiteral("wx_jsrq"), QStringLiteral("wx_wxrq"),
    QStringLiteral("wx_wxfy"), QStringLiteral("wx_pjfy"), QStringLiteral("wx_gsje"), QStringLiteral("wx_clje"),
    QStringLiteral("wx_hjfy"), QStringLiteral("wx_sfje"), QStringLiteral("wx_kmmc"), QStringLiteral("wx_bcxx") };

ShownRow RepairOrders::shown(const QString& number) const
{
    return readShownWhere(s_.db(), QStringLiteral("qmv_wxd"), QStringLiteral("gl_djh"), number, kShownColumns);
}

bool RepairOrders::stillShown(const ShownRow& order, bool open, bool whole, Prompt* prompt) const
{
    QString refusal;
    const ShownRow now = readShown(s_.db(), QStringLiteral("qmv_wxd"), order.key, order.cols);
    if (now.isNull())
        refusal = t::gone;
    else if ((now.value(QStringLiteral("wx_status")) == QLatin1String("0")) != open)
        refusal = open ? t::notOpen : kDocNoLongerApproved;
    else if (whole && now.values != order.values)
        refusal = kRowChanged;
    if (!refusal.isEmpty() && prompt)
        prompt->info(refusal);
    return refusal.isEmpty();
}

bool RepairOrders::deleteOrder(const ShownRow& order)
{
    if (!p_.ask(t::askDelete))
        return false;
    Db& db = s_.db();
    // One transaction: a failure after the header would leave the order's
    // lines behind without their order.
    Transaction tx(db);
    // Only an open order has no postings; an archived one is withdrawn first.
    // The order is the one the list showed, still as it showed it: another
    // order under its number, or one changed meanwhile, is not deleted
    // unseen.
    if (!stillShown(order, true, true, &p_))
        return false;
    const QString number = order.value(QStringLiteral("gl_djh"));
    db.exec(QStringLiteral("delete from qmv_wxd where id=?"), { order.key });
    db.exec(QStringLiteral("delete from qmv_wxsp where gl_djh=?"), { number });
    saveLog(s_, QStringLiteral("删除维修单单：") + number);
    tx.commit();
    return true;
}

bool RepairOrders::deleteLine(qint64 lineId)
{
    return deleteLine(readShown(s_.db(), QStringLiteral("qmv_wxsp"), lineId, RepairLines::kLineColumns));
}

bool RepairOrders::deleteLine(const ShownRow& line)
{
    if (!p_.ask(t::askDeleteLine))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    // The line as the panel showed it: deleted or changed on another PC
    // meanwhile, it is told and stays.
    if (!rowStillShown(db, line, &p_))
        return false;
    const QString number = line.value(QStringLiteral("gl_djh"));
    // A line of an order picked up on another PC meanwhile stays: its fees
    // and parts sale are posted (see RepairLines::orderOpen).
    if (!isOpen(number)) {
        p_.info(t::notOpen);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_wxsp where id=?"), { line.key });
    updateFees(number);
    tx.commit();
    return true;
}

RepairOrders::Outcome RepairOrders::saveState(
    const ShownRow& shownOrder, const RepairState& st, bool pickupAllowed, const QDateTime& now)
{
    Db& db = s_.db();
    // The order was read when the list showed it. Deleted on another PC since,
    // there is nothing to save; picked up or cancelled there, saving would
    // reopen its states over a posted pickup, or post it a second time; with
    // its fees or states changed there, the pickup would settle other amounts
    // than the ones the operator settled with the customer.
    if (!stillShown(shownOrder, true, true, &p_))
        return Outcome::Stale;
    const QString zt = st.zt.trimmed();
    const bool cancel = zt == t::stateCancelled;
    // A cancellation is never a pickup, in the pickup dialog neither: taken
    // as one, the order would be archived as cancelled and its payment and
    // parts sale posted all the same, billing a repair that was called off.
    // The pickup state and time are written as chosen, the cancellation's too;
    // only the posting is left out.
    const bool done = pickupAllowed && st.qz.trimmed() == t::pickupDone;
    const bool pickup = done && !cancel;
    if (cancel && !p_.ask(t::askCancel))
        return Outcome::Declined;

    // One transaction: a failure part way would leave the order picked up
    // without its payment or parts sale posted, or the other way round.
    Transaction tx(db);
    // Picked up, cancelled, changed or deleted on another PC while the
    // question was open: told, nothing written.
    if (!stillShown(shownOrder, true, true, &p_))
        return Outcome::Stale;
    const QVariant id = shownOrder.key;
    const Rows order = orderRow(db, id);
    db.exec(QStringLiteral("update qmv_wxd set wx_zt=?,wx_qz=?,wx_jszt=?,wx_jsrq=? where id=?"),
        { zt, t::pickupOpen, st.jszt.trimmed(), st.jsrq.trimmed(), id });
    if (done)
        db.exec(QStringLiteral("update qmv_wxd set wx_qjrq=?,wx_qz=? where id=?"),
            { st.qjrq.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), t::pickupDone, id });
    if (cancel) {
        db.exec(QStringLiteral("update qmv_wxd set wx_jszt=?,wx_status=2,wx_checker=?,wx_chkrq=? where id=?"),
            { t::settleNone, s_.login.a_name, dateText(now.date()), id });
        tx.commit();
        return Outcome::Cancelled;
    }
    if (!pickup) {
        tx.commit();
        return Outcome::Saved;
    }
    const QString when = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    db.exec(QStringLiteral("update qmv_wxd set wx_status=1,wx_checker=?,wx_chkrq=? where id=?"),
        { s_.login.a_name, when, id });
    const Split split = splitPayment(order);
    postService(order, split);
    if (split.hasParts) {
        const QString sale = postPartsSale(order, when, split.partsPaid);
        if (sale.isEmpty())
            return Outcome::Refused; // the sales posting refused or was declined; nothing stays
        db.exec(QStringLiteral("update qmv_wxd set wx_bcxx=? where id=?"), { sale, id });
    }
    tx.commit();
    return Outcome::PickedUp;
}

RepairOrders::Split RepairOrders::splitPayment(const Rows& order) const
{
    Split out;
    const QString number = order.text(0, "gl_djh");
    out.hasParts
        = !s_.db()
               .value(QStringLiteral("select id from qmv_wxsp where g_sn<>'' and gl_djh=? limit 1"), { number })
               .isEmpty();
    const double parts = num(order.text(0, "wx_pjfy"));
    const double received = num(order.text(0, "wx_sfje"));
    const double total = num(order.text(0, "wx_hjfy"));
    // What was received pays the parts first and the service with the rest;
    // the two shares add up to the amount received, and what they leave
    // unpaid of the total stays on the customer's account. Without part
    // lines no sale is made and the whole charge is the service's.
    out.partsPaid = out.hasParts ? std::clamp(received, 0.0, std::max(parts, 0.0)) : 0.0;
    out.servicePaid = generalNumber(received - out.partsPaid);
    out.serviceDue = generalNumber(out.hasParts ? total - parts : total);
    return out;
}

// The service side of the payment: a cash row of what it received, and the
// customer's account row of its charge and payment. Dated with the order's
// date, so that the balances replay from the intake on.
void RepairOrders::postService(const Rows& order, const Split& split)
{
    Db& db = s_.db();
    const QString when = order.text(0, "wx_wxrq");
    const QString number = order.text(0, "gl_djh");
    const QString customer = order.text(0, "kh_sn");
    const QString account = order.text(0, "wx_kmmc");
    const QString handler = order.text(0, "u_sn");
    const QString op = s_.login.a_name;
    const double servicePaid = split.servicePaid, serviceDue = split.serviceDue;
    if (servicePaid > 0) {
        db.exec(QStringLiteral("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,"
                               "xj_kmmc,xj_note,a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,?,?,?,?,'1',0)"),
            { when, number, kOrderKind, servicePaid, order.text(0, "u_name"), order.text(0, "kh_name"), customer,
                order.text(0, "ck_name"), account, kOrderKind, op });
        recalcXjyhLjje(s_, account, when);
        if (s_.settings.cs_kp()) {
            const double before = getFpdjbLjjeAt(s_, customer, kCustomerAccount, 0, when);
            db.exec(QStringLiteral("insert into qmv_fpdjb (fp_ghskh,a_name,u_sn,fp_sfje,fp_qcje,fp_ljje,fp_yfje,"
                                   "fp_kpje,fp_no,fp_type,fp_djlx,fp_djtxt,fp_note,fp_flag,fp_rq,gl_djh,fp_check,"
                                   "fp_checker,fp_chkrq) values (?,?,?,?,0,?,?,0,'0',?,'XS',?,?,1,?,?,1,?,?)"),
                { customer, op, handler, servicePaid, generalNumber(before + servicePaid), servicePaid,
                    kCustomerAccount, QStringLiteral("维修单"), QStringLiteral("维修单 "), when, number, op, when });
            recalcFpdjbLjje(s_, customer, kCustomerAccount, when);
        }
    }
    if (servicePaid != 0 || serviceDue != 0) {
        const double before = getYsyfkLjjeAt(s_, customer, kCustomerAccount, 0, when);
        db.exec(QStringLiteral("insert into qmv_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                               "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                               "values (?,?,?,?,?,0,0,?,?,?,'XS',?,'',1,?,?)"),
            { customer, op, handler, account, servicePaid, generalNumber(before + serviceDue - servicePaid),
                generalNumber(serviceDue), kCustomerAccount, kOrderKind, when, number });
        recalcYsyfkLjje(s_, customer, kCustomerAccount, when);
    }
}

// The part lines become a sales bill of the order's customer and warehouse,
// written approved at the pickup time and posted at once: the pickup has
// settled with the customer, so the posting asks nothing (no prepayment or
// stock question; the parts were checked against the stock when added).
// A part line whose goods has no stock row in the warehouse is not copied
// (it cannot be issued from there); the bill still takes the whole parts fee.
// Returns its number, or "" when it was not posted (the caller's transaction
// is then left uncommitted).
QString RepairOrders::postPartsSale(const Rows& order, const QString& when, double paid)
{
    Db& db = s_.db();
    const QString number = order.text(0, "gl_djh");
    const QString warehouse = order.text(0, "ck_sn");
    const QString sale = getNewDjh(s_, QStringLiteral("qmv_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    db.exec(QStringLiteral(
                "insert into qmv_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,"
                "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_cbj,ls_zcb,ls_cbj2,g_xlh,ls_zsl,dw_name,g_sptm,g_zhxs,ls_bz,"
                "g_tmbz) select ?,a.wx_dj,a.wx_sl,a.wx_zje,a.g_sn,a.a_name,a.wx_dzl,a.wx_zje,'',a.wx_zje,"
                "0,a.wx_dj,0,0,a.wx_sl,b.kc_cbj,b.kc_cbj*a.wx_sl,b.kc_cbj,'',a.wx_sl,c.dw_name,c.g_sptm,1,a.wx_bz,'' "
                "from qmv_wxsp a,qmv_kcsp b,qmv_goods c where a.g_sn=b.g_sn and a.g_sn=c.g_sn and b.ck_sn=? "
                "and a.gl_djh=? and a.g_sn<>'' order by a.id"),
        { sale, warehouse, number });
    const double due = num(order.text(0, "wx_pjfy"));
    db.exec(QStringLiteral(
                "insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,a_name,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_note,ls_th,"
                "ls_qk,pos_zffs,hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,pos_xfcs,ls_lr,ls_fpno,ls_fpje,ls_hkje,ls_yf,"
                "ls_bzf,ls_kmmc,ls_jsfs,ls_status,ls_checker,ls_chkrq,gl_djh2) "
                "values (?,?,?,?,?,?,?,?,0,?,0,0,1,'',?,0,0,0,0,0,'',0,0,0,0,?,?,1,?,?,?)"),
        { sale, order.text(0, "kh_sn"), warehouse, order.text(0, "u_sn"), s_.login.a_name, when, due,
            generalNumber(paid), QStringLiteral("维修配件销售：") + number, due, order.text(0, "wx_kmmc"),
            order.integer(0, "wx_jsfs"), s_.login.a_name, when, number });
    if (checkSpxs(s_, p_, sale, ApproveOptions { .repost = true }) != ApproveResult::Posted)
        return {};
    return sale;
}

bool RepairOrders::saveSettlement(const ShownRow& order, const QString& jszt, const QString& jsrq)
{
    Db& db = s_.db();
    Transaction tx(db);
    // The archived order the list showed, still archived and as shown:
    // withdrawn, deleted or changed on another PC meanwhile, it is told.
    if (!stillShown(order, false, true, &p_))
        return false;
    db.exec(QStringLiteral("update qmv_wxd set wx_jszt=?,wx_jsrq=? where id=?"),
        { jszt.trimmed(), jsrq.trimmed(), order.key });
    tx.commit();
    return true;
}

bool RepairOrders::withdraw(const ShownRow& shownOrder)
{
    const QString number = shownOrder.value(QStringLiteral("gl_djh"));
    if (!p_.ask(t::askWithdraw(number)))
        return false;
    Db& db = s_.db();
    // One transaction: a failure part way would leave the parts sale taken
    // back while the order still counts as picked up, or its payment booked.
    Transaction tx(db);
    // Withdrawn, changed or deleted on another PC while the question was
    // open, or another order under its number: told.
    if (!stillShown(shownOrder, false, true, &p_))
        return false;
    const Rows order = orderRow(db, shownOrder.key);
    // The parts sale first: when its un-approval is refused nothing else moves.
    // The order keeps the number of a sale taken back, and a later pickup
    // without parts leaves it there, while the number may since have gone to
    // another sale: only a sale made by this order's pickup is taken back.
    const QString sale = order.text(0, "wx_bcxx").trimmed();
    const bool ownSale = !sale.isEmpty()
        && db.value(QStringLiteral("select count(*) from qmv_lsxsd where gl_djh=? and gl_djh2=?"), { sale, number })
            != QLatin1String("0");
    if (ownSale) {
        const UnapproveResult r = unCheckSpxs(s_, p_, sale, UnapproveOptions { .batch = true });
        if (r == UnapproveResult::Refused || r == UnapproveResult::Declined)
            return false;
        // Done, or no approved sale left: the pickup's sale (pending now, or
        // left pending elsewhere) goes with the withdrawal.
        db.exec(QStringLiteral("delete from qmv_lsxssp where gl_djh=? and exists (select 1 from qmv_lsxsd where "
                               "gl_djh=? and gl_djh2=? and ls_status=0)"),
            { sale, sale, number });
        db.exec(QStringLiteral("delete from qmv_lsxsd where gl_djh=? and gl_djh2=? and ls_status=0"), { sale, number });
    }
    saveLog(s_, QStringLiteral("撤回维修单") + number);

    const auto cash
        = earliestDates(db, QStringLiteral("select xj_kmmc,xj_rq from qmv_xjyh where gl_djh=?"), { number });
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), { number });
    for (auto it = cash.begin(); it != cash.end(); ++it)
        recalcXjyhLjje(s_, it.key(), it.value());

    db.exec(QStringLiteral("delete from qmv_yyfy where gl_djh=?"), { number });

    const auto parties = earliestDates(db,
        QStringLiteral("select k_ghskh||'|'||k_type,k_rq from qmv_ysyfk where gl_djh=? or gl_djh2=?"),
        { number, number });
    db.exec(QStringLiteral("delete from qmv_ysyfk where gl_djh=? or gl_djh2=?"), { number, number });
    for (auto it = parties.begin(); it != parties.end(); ++it)
        recalcYsyfkLjje(
            s_, it.key().section(QLatin1Char('|'), 0, 0), it.key().section(QLatin1Char('|'), 1), it.value());
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where gl_djh=? or gl_djh2=?"), { number, number });

    const auto invoices = earliestDates(
        db, QStringLiteral("select fp_ghskh||'|'||fp_type,fp_rq from qmv_fpdjb where gl_djh=?"), { number });
    db.exec(QStringLiteral("delete from qmv_fpdjb where gl_djh=?"), { number });
    for (auto it = invoices.begin(); it != invoices.end(); ++it)
        recalcFpdjbLjje(
            s_, it.key().section(QLatin1Char('|'), 0, 0), it.key().section(QLatin1Char('|'), 1), it.value());

    // Open again and not taken; the settlement state and date, the pickup
    // time and the number of the sale taken back stay as the pickup left them.
    db.exec(QStringLiteral("update qmv_wxd set wx_qz=?,wx_zt=?,wx_status=0,wx_chkrq='',wx_checker='' "
                           "where id=?"),
        { t::notTaken, t::stateOpen, shownOrder.key });
    tx.commit();
    return true;
}

RepairOrders::Sheet RepairOrders::sheet(const QString& number) const
{
    Db& db = s_.db();
    Sheet out;
    out.parts = db.rows(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from qmv_wxsp a,"
                                       "qmv_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
        { number });
    if (db.value(QStringLiteral("select count(*) from qmv_wxsp where wx_pj=1 and gl_djh=?"), { number })
        == QLatin1String("0"))
        out.services = db.rows(QStringLiteral("select '无' as wx_xmmc,'' as wx_bz,0 as wx_zje"));
    else
        out.services
            = db.rows(QStringLiteral("select * from qmv_wxsp where wx_pj=1 and gl_djh=? order by id"), { number });
    const Rows o = db.rows(QStringLiteral("select a.*,b.kh_name,c.u_name from qmv_wxd a,qmv_khxx b,qmv_user c where "
                                          "a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and a.gl_djh=?"),
        { number });
    const CompanyInfo& c = s_.settings.company;
    out.variables = { { QStringLiteral("comName"), c.c_name }, { QStringLiteral("comTele"), c.c_tele },
        { QStringLiteral("comLxr"), c.c_lxr }, { QStringLiteral("comNote"), c.c_note },
        { QStringLiteral("comAddress"), c.c_address }, { QStringLiteral("gldjh"), number } };
    if (o.empty())
        return out;
    out.variables.push_back({ QStringLiteral("khName"), o.text(0, "kh_name") });
    out.variables.push_back({ QStringLiteral("uName"), o.text(0, "u_name") });
    static const char* const columns[] = { "wx_note", "wx_wxfy", "wx_pjfy", "wx_hjfy", "wx_sfje", "wx_gsje", "wx_spmc",
        "wx_ggxh", "wx_wxrq", "wx_lxr", "wx_tele", "wx_address", "wx_bxlx", "wx_wxlx", "wx_gzms", "wx_wxqk", "wx_bxqx",
        "wx_wxcs", "wx_qjrq", "gl_djh2", "wx_checker", "wx_chkrq", "wx_cppz", "wx_sjfj", "wx_zt", "wx_qz", "wx_gmrq",
        "wx_gdlx", "wx_wxry", "wx_bxdh", "wx_jszt", "wx_jsrq", "wx_wxrdh", "wx_clmc", "wx_clje", "wx_cph", "wx_cx",
        "wx_cjh", "wx_fdjh", "wx_xslc", "a_name" };
    for (const char* col : columns)
        out.variables.push_back({ QString::fromUtf8(col), o.text(0, QString::fromUtf8(col)) });
    const struct {
        const char* name;
        const char* column;
    } capitals[] = { { "wxfy", "wx_wxfy" }, { "pjfy", "wx_pjfy" }, { "zjfy", "wx_hjfy" }, { "sfje", "wx_sfje" },
        { "clje", "wx_clje" }, { "gsje", "wx_gsje" } };
    for (const auto& cap : capitals)
        out.variables.push_back(
            { QString::fromUtf8(cap.name), getJeDxOfAmount(num(o.text(0, QString::fromUtf8(cap.column)))) });
    return out;
}

std::vector<std::pair<QString, QString>> RepairOrders::listVariables(const QDate& from, const QDate& to) const
{
    return { { QStringLiteral("date1"), dateText(from) }, { QStringLiteral("date2"), dateText(to) } };
}

} // namespace kav
