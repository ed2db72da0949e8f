#include "posting/approval/approve_trade.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/dup_numbers.h"
#include "posting/approval/trade_stock.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_checks.h"

#include <QList>
#include <QPair>

namespace kav {

namespace {

using approval::num;
using trade::TradeKind;

// The select list of the stock-ledger insert: ledger column and its value
// over the line b, header a, goods g, handler u, warehouse c and party p.
QList<QPair<QString, QString>> ledgerColumns(const TradeKind& k)
{
    const QString l = QStringLiteral("b.") + k.l;
    const QString neg = k.ret ? QStringLiteral("-") : QString();
    QList<QPair<QString, QString>> c {
        { QStringLiteral("gl_flag"), QStringLiteral("'%1'").arg(k.flag) },
        { QStringLiteral("gl_djh"), QStringLiteral("a.gl_djh") },
        { QStringLiteral("gl_kdrq"), QStringLiteral("a.") + k.dateCol },
        { QStringLiteral("g_sn"), QStringLiteral("b.g_sn") },
        { QStringLiteral("g_jm"), QStringLiteral("g.g_jm") },
        { QStringLiteral("dw_name"), QStringLiteral("g.dw_name") },
        { QStringLiteral("gg_name"), QStringLiteral("g.gg_name") },
        { QStringLiteral("color_name"), QStringLiteral("g.color_name") },
        { QStringLiteral("gl_sl"), neg + l + QStringLiteral("zsl") },
        { QStringLiteral("gl_zje"), neg + l + QStringLiteral("zje") },
        { QStringLiteral("gl_je"), neg + l + QStringLiteral("je") },
        { QStringLiteral("gl_kczje"), k.ret ? QStringLiteral("0") : l + QStringLiteral("je") },
        { QStringLiteral("gl_taxje"), neg + l + QStringLiteral("taxje") },
        { QStringLiteral("gl_dzl"), l + QStringLiteral("dzl") },
        { QStringLiteral("gl_bz"), l + QStringLiteral("bz") },
        { QStringLiteral("gl_tax"), l + QStringLiteral("tax") },
        { QStringLiteral("u_name"), QStringLiteral("u.u_name") },
        { QStringLiteral("a_name"), QStringLiteral("b.a_name") },
        { QStringLiteral("ck_sn"), QStringLiteral("a.ck_sn") },
        { QStringLiteral("ck_name"), QStringLiteral("c.ck_name") },
        { QStringLiteral("ghs_sn"), QStringLiteral("a.") + k.partyCol() },
        { QStringLiteral("ghs_name"), QStringLiteral("p.") + k.partyName() },
        { QStringLiteral("gl_fdmc"), QStringLiteral("''") },
        { QStringLiteral("gl_dqkc"), QStringLiteral("0") },
        { QStringLiteral("gl_kc"), QStringLiteral("0") },
        { QStringLiteral("gl_sqsl"), QStringLiteral("0") },
        { QStringLiteral("gl_sqje"), QStringLiteral("0") },
        { QStringLiteral("gl_pjjj"), QStringLiteral("g.g_pjjj") },
        { QStringLiteral("gl_checker"), QStringLiteral("?") },
        { QStringLiteral("gl_chkrq"), QStringLiteral("?") },
        { QStringLiteral("gl_note"), QStringLiteral("a.") + k.h + QStringLiteral("note") },
        { QStringLiteral("gl_djh2"), QStringLiteral("b.gl_djh2") },
        { QStringLiteral("g_xlh"), QStringLiteral("b.g_xlh") },
    };
    if (!k.sales) {
        // Lines may be in an auxiliary unit: the ledger keeps the price per base unit.
        // A line in a unit stored without a factor (0, left by an import) has
        // base quantity 0 and gets none: divided as it stands it would stop
        // the approval with a division by zero on a server.
        c << qMakePair(QStringLiteral("g_name"), QStringLiteral("g.g_name"))
          << qMakePair(QStringLiteral("gl_dj"),
                 QStringLiteral("case when %1sl=%1zsl then %1dj else %1dj/nullif(%1zsl/%1sl,0) end").arg(l))
          << qMakePair(
                 QStringLiteral("gl_taxdj"), QStringLiteral("case when %1zsl>0 then %1zje/%1zsl else 0 end").arg(l))
          << qMakePair(QStringLiteral("gl_lr"), QStringLiteral("0"))
          << qMakePair(QStringLiteral("gl_lsj"), QStringLiteral("0"))
          << qMakePair(QStringLiteral("gl_sysl"), neg + l + QStringLiteral("sl"));
        if (k.ret)
            c << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"))
              << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
        else
            c << qMakePair(QStringLiteral("id2"), QStringLiteral("b.id2"))
              << qMakePair(QStringLiteral("idck"), QStringLiteral("b.id2"))
              << qMakePair(QStringLiteral("gl_qxsl"), QStringLiteral("b.jh_qxsl"));
        return c;
    }
    // Prices per base unit: the line's prices divided by its unit factor, so a
    // line without one (the front desk's balancing line) has none. A factor of
    // 0 gives none either: divided as it stands it would stop the approval
    // with a division by zero on a server.
    const QString f = QStringLiteral("nullif(b.g_zhxs,0)");
    c << qMakePair(QStringLiteral("gl_dj"), QStringLiteral("%1dj/%2").arg(l, f))
      << qMakePair(QStringLiteral("gl_taxdj"), QStringLiteral("%1taxdj/%2").arg(l, f))
      << qMakePair(QStringLiteral("gl_lsj"), QStringLiteral("%1lsj/%2").arg(l, f))
      << qMakePair(QStringLiteral("gl_cbj"), QStringLiteral("%1cbj/%2").arg(l, f))
      << qMakePair(QStringLiteral("gl_zcb"), neg + l + QStringLiteral("zcb"))
      << qMakePair(QStringLiteral("gl_sysl"), l + QStringLiteral("sl"))
      << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"))
      << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
    if (k.ret) {
        c << qMakePair(QStringLiteral("g_name"), QStringLiteral("g.g_name"))
          << qMakePair(QStringLiteral("gl_lr"), QStringLiteral("%1zcb-%1je").arg(l));
    } else {
        // A gift line keeps its gift mark in the ledger's goods name. A line
        // without a barcode note or gift mark adds nothing: joined as they
        // stand, an empty (NULL) one would blank the whole name.
        c << qMakePair(QStringLiteral("g_name"), QStringLiteral("g.g_name||coalesce(b.g_tmbz,'')||coalesce(b.t_zp,'')"))
          << qMakePair(QStringLiteral("gl_lr"), QStringLiteral("%1je-%1zcb").arg(l))
          << qMakePair(QStringLiteral("id2"), QStringLiteral("b.id2"))
          << qMakePair(QStringLiteral("gl_qxsl"), QStringLiteral("b.ls_qxsl"));
    }
    return c;
}

Rows firstHeader(Db& db, const TradeKind& k, const QString& djh)
{
    return db.rows(QStringLiteral("select * from %1 where gl_djh=? order by id limit 1").arg(k.header), { djh });
}

void deletePendingDuplicates(Db& db, const TradeKind& k, const QString& djh)
{
    db.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(k.header, k.status()), { djh });
}

// Whether the number's posting is in place (a date change may only post a
// document whose posting was removed).
bool isPosted(Db& db, const QString& djh)
{
    return approval::exists(db, QStringLiteral("qmv_goodslist"), QStringLiteral("gl_djh"), djh)
        || approval::exists(db, QStringLiteral("qmv_xjyh"), QStringLiteral("gl_djh"), djh);
}

QString masterRefusal(Db& db, const TradeKind& k, const Rows& head, const QString& djh)
{
    if (!approval::exists(db, QStringLiteral("qmv_user"), QStringLiteral("u_sn"), head.text(0, "u_sn")))
        return approval::kMissingHandler;
    if (!approval::exists(db, k.partyTable(), k.partyCol(), head.text(0, k.partyCol())))
        return k.sales ? approval::kMissingCustomer : approval::kMissingSupplier;
    if (!approval::exists(db, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn"), head.text(0, "ck_sn")))
        return approval::kMissingWarehouse;
    const QString goods = approval::missingGoods(db, k.lines, djh);
    return goods.isEmpty() ? QString() : approval::missingGoodsText(goods);
}

// The questions of a first approval, before anything is written.
ApproveResult askFirstApproval(Session& s, Prompt& p, const TradeKind& k, const Rows& head, const QString& djh)
{
    if (k.shortageAtFirstApproval) {
        const auto go = approval::askShortage(s, p, getKcbzMsg(s, djh, head.text(0, "ck_sn"), k.code));
        if (go != approval::Go::On)
            return go == approval::Go::Refused ? ApproveResult::Refused : ApproveResult::Declined;
    }
    if (k.checksPrepaid && head.text(0, k.h + QStringLiteral("jsfs")).trimmed() == QLatin1String("1")
        && s.settings.cs_cs001()) {
        // What the customer has paid in advance must cover what stays unpaid.
        const double prepaid
            = 0.0 - getYsyfkLjjeAt(s, head.text(0, "kh_sn"), kCustomerAccount, 0, QStringLiteral("9999-12-31"));
        const double unpaid = num(head.text(0, "ls_yfje")) - num(head.text(0, "ls_sfje"));
        if (prepaid < unpaid
            && !p.ask(QStringLiteral("该客户当前的预付款余额为??%1，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？")
                          .arg(numberText(generalNumber(prepaid)))))
            return ApproveResult::Declined;
    }
    return ApproveResult::Posted;
}

// Pending -> approved on the header row `id`; the row count proves that no
// one approved it in between.
void claimApproval(Db& db, const TradeKind& k, const Rows& head, const QString& op)
{
    QString set = QStringLiteral("%1=1,%2checker=?,%2chkrq=?").arg(k.status(), k.h);
    Params params { op, approval::todayText() };
    if (!k.ret) {
        // A document settled by the amount actually paid keeps the difference as its discount.
        const bool settled = head.text(0, k.h + QStringLiteral("jsfs")).trimmed() == QLatin1String("0");
        set += QStringLiteral(",%1yhje=?").arg(k.h);
        params.push_back(settled ? generalNumber(num(head.text(0, k.h + QStringLiteral("yfje")))
                             - num(head.text(0, k.h + QStringLiteral("sfje"))))
                                 : 0.0);
    }
    params.push_back(head.integer(0, "id"));
    db.exec(QStringLiteral("update %1 set %2 where id=? and %3=0").arg(k.header, set, k.status()), params);
    if (db.changes() != 1)
        approval::postingChanged(head.text(0, "gl_djh"), QStringLiteral("status"));
}

class TradePosting {
public:
    TradePosting(Session& s, const TradeKind& k, const QString& djh, qint64 headerId)
        : s_(s)
        , db_(s.db())
        , k_(k)
        , djh_(djh)
        , op_(s.login.a_name)
        , today_(approval::todayText())
    {
        head_ = db_.rows(QStringLiteral("select a.*,u.u_name as u_name_,p.%1 as party_name_,c.ck_name as ck_name_ "
                                        "from %2 a join qmv_user u on u.u_sn=a.u_sn join %3 p on p.%4=a.%4 "
                                        "join qmv_ckxx c on c.ck_sn=a.ck_sn where a.id=?")
                             .arg(k.partyName(), k.header, k.partyTable(), k.partyCol()),
            { headerId });
        if (head_.empty())
            approval::postingChanged(djh, QStringLiteral("master data"));
        headerId_ = headerId;
        date_ = text(k.dateCol);
        party_ = text(k.partyCol());
        warehouse_ = text(QStringLiteral("ck_sn"));
        handler_ = text(QStringLiteral("u_sn"));
        account_ = hText("kmmc");
        jsfs_ = hText("jsfs").trimmed();
    }

    void run()
    {
        if (!k_.handlerCountedLast)
            countHandler();
        cashRow();
        partyRow();
        if (s_.settings.cs_kp())
            invoiceRow();
        if (!k_.freightDoc.isEmpty() && hText("yffs") == QStringLiteral("我方付运费"))
            freight();
        if (!k_.lineMarks.isEmpty())
            db_.exec(QStringLiteral("update %1 set %2 where gl_djh=?").arg(k_.lines, k_.lineMarks), { djh_ });
        if (!k_.profit.isEmpty()) {
            const double p = num(
                db_.value(QStringLiteral("select sum(%1) from %2 where gl_djh=?").arg(k_.profit, k_.lines), { djh_ }));
            db_.exec(
                QStringLiteral("update %1 set %2lr=? where gl_djh=?").arg(k_.header, k_.h), { generalNumber(p), djh_ });
        }
        ledgerRows();
        if (k_.roundingLineProfit) {
            // A rounding or discount line counts in full as profit or loss.
            db_.exec(
                QStringLiteral("update qmv_goodslist set gl_lr=gl_je where g_sn='00000000' and gl_djh=?"), { djh_ });
        }
        const int n = stock();
        saveLog(s_, QStringLiteral("%1%2，共%3种商品").arg(k_.logText, djh_).arg(n));
        checkYhspKc(s_);
        monthKcHook(s_, warehouse_, date_.left(7));
        if (k_.handlerCountedLast)
            countHandler();
        orderProgress();
    }

private:
    QString text(const QString& col) const { return head_.text(0, col); }
    QString hText(const char* col) const { return text(k_.h + QString::fromUtf8(col)); }
    double hNum(const char* col) const { return num(hText(col)); }

    void countHandler()
    {
        if (k_.sales)
            addUserXspl(s_, handler_);
        else
            addUserCgpl(s_, handler_);
    }

    void insertCash(const QString& kind, double amount, const QString& note, const QVariant& warehouseName)
    {
        db_.exec(
            QStringLiteral("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                           "xj_note,a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,?,?,?,?,'1',0)"),
            { date_, djh_, kind, amount, text(QStringLiteral("u_name_")), text(QStringLiteral("party_name_")), party_,
                warehouseName, account_, note, op_ });
    }

    // Money in is positive, money out negative; returns store their amounts negative.
    void cashRow()
    {
        const double paid = hNum("sfje");
        insertCash(k_.cashKind, k_.sales ? paid : 0.0 - paid, hText("note"), text(QStringLiteral("ck_name_")));
        recalcXjyhLjje(s_, account_, date_);
    }

    // A document settled by the amount actually paid books that amount as due,
    // so the party's balance does not move; returns always book their own amounts.
    double amountDue() const { return (!k_.ret && jsfs_ == QLatin1String("0")) ? hNum("sfje") : hNum("yfje"); }

    void partyRow()
    {
        const double before = getYsyfkLjjeAt(s_, party_, k_.partyType(), 0, date_);
        const double due = amountDue(), paid = hNum("sfje");
        const double provisional = (!k_.ret && jsfs_ == QLatin1String("0")) ? before : before + due - paid;
        db_.exec(
            QStringLiteral("insert into qmv_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                           "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) values (?,?,?,?,?,0,0,?,?,?,?,?,?,1,?,?)"),
            { party_, op_, handler_, account_, paid, generalNumber(provisional), due, k_.partyType(), k_.code,
                k_.docText, hText("note"), date_, djh_ });
        recalcYsyfkLjje(s_, party_, k_.partyType(), date_);
    }

    void invoiceRow()
    {
        const double before = getFpdjbLjjeAt(s_, party_, k_.partyType(), 0, date_);
        const double due = amountDue(), invoiced = hNum("fpje");
        const double provisional = jsfs_ != QLatin1String("0") ? before + due - invoiced : before;
        const QString checkDate = k_.invoiceCheckDay ? date_.left(10) : date_;
        db_.exec(QStringLiteral("insert into qmv_fpdjb (fp_ghskh,a_name,u_sn,fp_sfje,fp_qcje,fp_ljje,fp_yfje,fp_kpje,"
                                "fp_no,fp_type,fp_djlx,fp_djtxt,fp_note,fp_flag,fp_rq,gl_djh,fp_check,fp_checker,"
                                "fp_chkrq) values (?,?,?,?,0,?,?,?,?,?,?,?,?,1,?,?,1,?,?)"),
            { party_, op_, handler_, hNum("sfje"), generalNumber(provisional), due, invoiced, hText("fpno"),
                k_.partyType(), k_.code, k_.docText, hText("note"), date_, djh_, op_, checkDate });
        recalcFpdjbLjje(s_, party_, k_.partyType(), date_);
    }

    // Freight and packing the business pays: an expense row and a cash row each.
    void freight()
    {
        const struct {
            const char* col;
            QString kind;
            QString what;
        } fees[] = { { "yf", QStringLiteral("运费"), QStringLiteral("产生的运费") },
            { "bzf", QStringLiteral("包装费"), QStringLiteral("产生的包装费") } };
        for (const auto& fee : fees) {
            const double amount = hNum(fee.col);
            if (amount <= 0)
                continue;
            const QString note = k_.freightDoc + djh_ + fee.what;
            db_.exec(QStringLiteral("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,de_sn,"
                                    "fy_kmmc,fy_chk,fy_flag) values (?,?,?,?,?,?,?,'费用','100001','现金','1','1')"),
                { djh_, date_, fee.kind, 0.0 - amount, handler_, note, op_ });
            insertCash(QStringLiteral("费用付款"), 0.0 - amount, note, QVariant());
        }
        recalcXjyhLjje(s_, account_, date_);
    }

    void ledgerRows()
    {
        QStringList cols, values;
        for (const auto& c : ledgerColumns(k_)) {
            cols << c.first;
            values << c.second;
        }
        db_.exec(QStringLiteral("insert into qmv_goodslist (%1) select %2 from %3 b join %4 a on a.gl_djh=b.gl_djh "
                                "join qmv_goods g on g.g_sn=b.g_sn join qmv_user u on u.u_sn=a.u_sn "
                                "join qmv_ckxx c on c.ck_sn=a.ck_sn join %5 p on p.%6=a.%6 "
                                "where b.gl_djh=? and a.id=? order by b.id")
                     .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), k_.lines, k_.header,
                         k_.partyTable(), k_.partyCol()),
            { op_, today_, djh_, headerId_ });
        const int inserted = db_.changes();
        const int lines
            = db_.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k_.lines), { djh_ }).toInt();
        if (inserted != lines)
            approval::postingChanged(djh_, QStringLiteral("lines without master data"));
    }

    // Stock per warehouse and goods, the stock cards and serial numbers of
    // the ledger rows; returns the number of rows gone through.
    int stock() { return trade::postStock(s_, k_, djh_, warehouse_, date_, party_); }

    // Receipts and bills made from orders count their quantities on the order lines.
    void orderProgress()
    {
        if (k_.ret)
            return;
        struct Order {
            bool on;
            QString lines, done, complete, qty;
        };
        const Order o = k_.sales ? Order { s_.settings.cs_cs008(), QStringLiteral("qmv_xssp"),
            QStringLiteral("ls_cksl"), QStringLiteral("ls_dhbz"), QStringLiteral("ls_sl") }
                                 : Order { s_.settings.cs_cs007(), QStringLiteral("qmv_cgsp"),
                                       QStringLiteral("jh_rksl"), QStringLiteral("jh_qxsl"), QStringLiteral("jh_sl") };
        if (!o.on)
            return;
        const Rows r = db_.rows(QStringLiteral("select a.id2,c.%1 from %2 a,%3 c where a.id2=c.id3 and a.g_sn=c.g_sn "
                                               "and c.gl_djh=? order by a.id")
                                    .arg(o.qty, o.lines, k_.lines),
            { djh_ });
        for (int i = 0; i < r.size(); ++i) {
            const qint64 line = r.integer(i, "id2");
            db_.exec(QStringLiteral("update %1 set %2=numeric8(%2+?) where id2=?").arg(o.lines, o.done),
                { r.number(i, o.qty), line });
            db_.exec(QStringLiteral("update %1 set %2=1 where %3>=%4 and id=?").arg(o.lines, o.complete, o.done, o.qty),
                { line });
        }
    }

    Session& s_;
    Db& db_;
    const TradeKind& k_;
    QString djh_, op_, today_;
    Rows head_;
    qint64 headerId_ = 0;
    QString date_, party_, warehouse_, handler_, account_, jsfs_;
};

} // namespace

ApproveResult approveTrade(Session& s, Prompt& p, const TradeKind& k, const QString& djh, const ApproveOptions& o)
{
    Db& db = s.db();
    if (djh.isEmpty() || !approval::exists(db, k.lines, QStringLiteral("gl_djh"), djh))
        return ApproveResult::NotFound;
    if (!o.repost
        && db.value(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k.header), { djh })
            != QLatin1String("1")) {
        // The repair of a number several operators saved stands on its own
        // (and takes the write lock only when there is something to repair).
        Transaction repair(db);
        resolveDupDjh(s, djh, k.code);
        repair.commit();
    }
    Rows head = firstHeader(db, k, djh);
    if (head.empty())
        return ApproveResult::NotFound;
    if (!approval::shownDocumentHolds(s, &p, k.header, k.status(), djh, o.shownId))
        return ApproveResult::Refused;
    const bool approved = head.integer(0, k.status()) == 1;
    if (o.repost && (!approved || isPosted(db, djh)))
        return ApproveResult::NotFound;
    if (!o.repost && approved) {
        // Pending headers of an approved number are duplicates, but only as
        // long as it is still approved: another copy may un-approve it while
        // this one waits for the lock, and its header is then the pending one.
        {
            Transaction tx(db);
            const Rows now = firstHeader(db, k, djh);
            if (now.empty())
                return ApproveResult::NotFound;
            if (now.integer(0, k.status()) == 1) {
                deletePendingDuplicates(db, k, djh);
                tx.commit();
                return ApproveResult::AlreadyApproved;
            }
        }
        // Un-approved meanwhile: it is approved as asked, with the questions
        // of a first approval.
        head = firstHeader(db, k, djh);
        if (head.empty())
            return ApproveResult::NotFound;
        if (head.integer(0, k.status()) == 1)
            return ApproveResult::AlreadyApproved;
    }
    const QString refusal = masterRefusal(db, k, head, djh);
    if (!refusal.isEmpty()) {
        p.warn(refusal);
        return ApproveResult::Refused;
    }
    if (!o.repost) {
        const ApproveResult asked = askFirstApproval(s, p, k, head, djh);
        if (asked != ApproveResult::Posted)
            return asked;
    }

    // Every failure of the posting rolls it back as a whole: posted step by
    // step, a failure halfway would leave an approved document whose ledger
    // rows, stock, costs or party balance are only partly written.
    Transaction tx(db, Transaction::Undo::Whole);
    const Rows now = firstHeader(db, k, djh);
    if (now.empty())
        return ApproveResult::NotFound;
    // Deleted while a question was open, and its number given to a newer
    // document: that one is not the document the operator approved.
    if (!approval::shownDocumentHolds(s, &p, k.header, k.status(), djh, o.shownId))
        return ApproveResult::Refused;
    if (o.repost) {
        if (isPosted(db, djh))
            return ApproveResult::AlreadyApproved;
    } else {
        if (now.integer(0, k.status()) == 1) {
            deletePendingDuplicates(db, k, djh);
            tx.commit();
            return ApproveResult::AlreadyApproved;
        }
        claimApproval(db, k, now, s.login.a_name);
        deletePendingDuplicates(db, k, djh);
    }
    TradePosting(s, k, djh, now.integer(0, "id")).run();
    tx.commit();
    return ApproveResult::Posted;
}

ApproveResult checkCgjh(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    return approveTrade(session, prompt, trade::tradeKind(QStringLiteral("CJ")), djh, options);
}

ApproveResult checkCgth(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    return approveTrade(session, prompt, trade::tradeKind(QStringLiteral("CT")), djh, options);
}

ApproveResult checkSpxs(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    return approveTrade(session, prompt, trade::tradeKind(QStringLiteral("XS")), djh, options);
}

ApproveResult checkXsth(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options)
{
    return approveTrade(session, prompt, trade::tradeKind(QStringLiteral("XT")), djh, options);
}

} // namespace kav
