#include "posting/approval/approve_payments.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/approval/approval_frame.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/running_balances.h"
#include "posting/ledger/stock_ledger.h"

namespace kav {

namespace {

using approval::num;

// A receipt and a payment differ only in these.
struct PaymentKind {
    QString type; // party account
    QString partyTable; // and its key and name columns
    QString partyKey;
    QString partyName;
    double cashSign; // receipts bring money in
    QString cashKind; // xj_dlx
    QString roundPrefix; // number of the rounding-off row
    QString roundAccount, roundText, roundNote;
    QString ledgerFlag; // kind of the rounding-off's pseudo-goods ledger row
    bool roundingIsProfit; // a receipt's write-off is a loss on sales
    QString logText; // followed by the party name, "，金额：" and the amount
    QString missingParty;
    QString registrationLog; // approval of a registration, followed as logText
};

const PaymentKind& receipt()
{
    static const PaymentKind k { kCustomerAccount, QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"),
        QStringLiteral("kh_name"), 1.0, QStringLiteral("收款单"), QStringLiteral("YS"), QStringLiteral("应收款"),
        QStringLiteral("增加应收款(抹零)"), QStringLiteral("收款单抹零登记："), QStringLiteral("xs"), true,
        QStringLiteral("审核收款，客户："), approval::kMissingCustomer, QStringLiteral("审核应收款，客户：") };
    return k;
}

const PaymentKind& payment()
{
    static const PaymentKind k { kSupplierAccount, QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_sn"),
        QStringLiteral("ghs_name"), -1.0, QStringLiteral("付款单"), QStringLiteral("YF"), QStringLiteral("应付款"),
        QStringLiteral("增加应付款(抹零)"), QStringLiteral("付款单抹零登记："), QStringLiteral("cj"), false,
        QStringLiteral("审核付款，供货商："), approval::kMissingSupplier, QStringLiteral("审核应付款，供货商：") };
    return k;
}

Rows readDocument(Db& db, const PaymentKind& k, const QString& djh)
{
    return db.rows(QStringLiteral("select a.*,b.u_name as u_name_,c.%1 as party_name_ from qmv_ysyfk_dj a "
                                  "join qmv_user b on b.u_sn=a.u_sn join %2 c on c.%3=a.k_ghskh "
                                  "where a.gl_djh=? order by a.id limit 1")
                       .arg(k.partyName, k.partyTable, k.partyKey),
        { djh });
}

// The rounding-off: an amount-due row of its own number and a pseudo-goods
// ledger row that carries the written-off amount.
void postRounding(Session& s, const PaymentKind& k, const Rows& doc, const QString& djh, double provisional)
{
    Db& db = s.db();
    const QString date = doc.text(0, "k_rq");
    const double due = 0.0 - num(doc.text(0, "k_mlje"));
    const QString number
        = getNewDjhByDate(s, QStringLiteral("qmv_ysyfk"), QStringLiteral("gl_djh"), k.roundPrefix, date);
    const QString note = k.roundNote + djh;
    db.exec(QStringLiteral("insert into qmv_ysyfk (gl_djh,k_ghskh,a_name,u_sn,k_qcje,k_fkfs,k_sfje,k_yhje,k_ljje,"
                           "k_yfje,k_type,k_djlx,k_djtxt,k_note,k_flag,gl_djh2,k_rq) "
                           "select ?,k_ghskh,a_name,u_sn,k_qcje,?,0,0,?,?,?,?,?,?,1,?,? from qmv_ysyfk_dj where id=?"),
        { number, k.roundAccount, generalNumber(provisional), due, k.type, k.roundPrefix, k.roundText, note, djh, date,
            doc.integer(0, "id") });
    const qint64 partyRow = db.insertId();
    const QString operatorName = doc.text(0, "a_name");
    db.exec(
        QStringLiteral("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
                       "gl_zje,gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,"
                       "gl_fdmc,gl_dqkc,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_bz,gl_note,"
                       "gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_cbj,gl_zcb,id2,gl_djh2,gl_qxsl) values "
                       "(?,?,?,'00000000','优惠商品','YHSP','',0,0,?,?,1,?,?,?,?,?,?,'','',0,'',0,0,0,0,?,?,0,0,'',?,"
                       "0,0,0,?,0,0,0,?,?,0)"),
        { k.ledgerFlag, number, date, due, k.roundingIsProfit ? due : 0.0, doc.text(0, "u_name_"), operatorName,
            getDefaultCkSn(s), getDefaultCkName(s), doc.text(0, "k_ghskh"), doc.text(0, "party_name_"), operatorName,
            approval::todayText(), note, due, partyRow, djh });
}

// The checks before a posting: the document exists, and its handler and party
// are in the master data (else the refusal names the missing one). Posted
// without them, the document would read approved while its party and cash
// rows carry empty amounts: the money received or paid would be lost from the
// party's account and the cash journal.
ApproveResult checkPostable(Db& db, Prompt& p, const PaymentKind& k, const QString& djh)
{
    if (djh.isEmpty() || !approval::exists(db, QStringLiteral("qmv_ysyfk_dj"), QStringLiteral("gl_djh"), djh))
        return ApproveResult::NotFound;
    if (readDocument(db, k, djh).empty()) {
        const Rows raw
            = db.rows(QStringLiteral("select u_sn from qmv_ysyfk_dj where gl_djh=? order by id limit 1"), { djh });
        p.warn(approval::exists(db, QStringLiteral("qmv_user"), QStringLiteral("u_sn"), raw.text(0, 0))
                ? k.missingParty
                : approval::kMissingHandler);
        return ApproveResult::Refused;
    }
    return ApproveResult::Posted;
}

// Inside the transaction: the document read again and turned approved; empty
// when another operator approved it meanwhile.
Rows markApproved(Session& s, const PaymentKind& k, const QString& djh)
{
    Db& db = s.db();
    const Rows doc = readDocument(db, k, djh);
    if (doc.empty())
        approval::postingChanged(djh, QStringLiteral("master data"));
    db.exec(QStringLiteral("update qmv_ysyfk_dj set k_check=1,k_checker=?,k_chkrq=? where id=? and k_check=0"),
        { s.login.a_name, approval::todayText(), doc.integer(0, "id") });
    return db.changes() == 1 ? doc : Rows();
}

ApproveResult approveRegistration(Session& s, Prompt& p, const PaymentKind& k, const QString& djh)
{
    Db& db = s.db();
    if (const ApproveResult r = checkPostable(db, p, k, djh); r != ApproveResult::Posted)
        return r;
    // One transaction: run statement by statement, a failure part way would
    // leave the registration marked approved without its account row, or the
    // row appended while the party's later balances and its master balance
    // still leave it out.
    Transaction tx(db);
    const Rows doc = markApproved(s, k, djh);
    if (doc.empty())
        return ApproveResult::AlreadyApproved; // nothing written: the transaction rolls back
    const QString party = doc.text(0, "k_ghskh"), date = doc.text(0, "k_rq");
    const double balance = getYsyfkLjjeAt(s, party, k.type, 0, date) + num(doc.text(0, "k_yfje"));
    db.exec(QStringLiteral("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_flag,k_type,"
                           "k_djlx,k_djtxt,k_note,u_sn,a_name,k_ghskh,k_ljje,gl_djh2) "
                           "select gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_flag,k_type,k_djlx,k_djtxt,"
                           "k_note,u_sn,a_name,k_ghskh,?,'' from qmv_ysyfk_dj where id=?"),
        { generalNumber(balance), doc.integer(0, "id") });
    recalcYsyfkLjje(s, party, k.type, date);
    saveLog(s, k.registrationLog + doc.text(0, "party_name_") + QStringLiteral("，金额：") + doc.text(0, "k_yfje"));
    tx.commit();
    return ApproveResult::Posted;
}

ApproveResult approvePayment(Session& s, Prompt& p, const PaymentKind& k, const QString& djh)
{
    Db& db = s.db();
    if (const ApproveResult r = checkPostable(db, p, k, djh); r != ApproveResult::Posted)
        return r;
    // One transaction: posted step by step, a failure part way would leave a
    // party row without its cash row (the account's balance short of the
    // money received or paid), a rounding-off row without its pseudo-goods
    // row, or an approved document whose posting is missing, which its
    // un-approval could not take back.
    Transaction tx(db);
    const Rows doc = markApproved(s, k, djh);
    if (doc.empty())
        return ApproveResult::AlreadyApproved; // nothing written: the transaction rolls back

    const QString party = doc.text(0, "k_ghskh"), date = doc.text(0, "k_rq"), account = doc.text(0, "k_fkfs");
    const double paid = num(doc.text(0, "k_sfje"));
    const double provisional = getYsyfkLjjeAt(s, party, k.type, 0, date) - paid;
    db.exec(QStringLiteral("insert into qmv_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,"
                           "k_djlx,k_djtxt,k_note,k_flag,gl_djh2,k_rq,gl_djh,k_ljje) "
                           "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,k_djlx,k_djtxt,"
                           "k_note,k_flag,gl_djh2,k_rq,gl_djh,? from qmv_ysyfk_dj where id=?"),
        { generalNumber(provisional), doc.integer(0, "id") });
    if (num(doc.text(0, "k_mlje")) != 0)
        postRounding(s, k, doc, djh, provisional);
    recalcYsyfkLjje(s, party, k.type, date);
    db.exec(QStringLiteral("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                           "xj_note,a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,'',?,?,?,'1',0)"),
        { date, djh, k.cashKind, k.cashSign > 0 ? paid : 0.0 - paid, doc.text(0, "u_name_"), doc.text(0, "party_name_"),
            party, account, doc.text(0, "k_note"), doc.text(0, "a_name") });
    saveLog(s, k.logText + doc.text(0, "party_name_") + QStringLiteral("，金额：") + doc.text(0, "k_sfje"));
    recalcXjyhLjje(s, account, date);
    tx.commit();
    return ApproveResult::Posted;
}

} // namespace

ApproveResult checkYsksk(Session& session, Prompt& prompt, const QString& djh)
{
    return approvePayment(session, prompt, receipt(), djh);
}

ApproveResult checkYfkfk(Session& session, Prompt& prompt, const QString& djh)
{
    return approvePayment(session, prompt, payment(), djh);
}

ApproveResult checkYsdj(Session& session, Prompt& prompt, const QString& djh)
{
    return approveRegistration(session, prompt, receipt(), djh);
}

ApproveResult checkYfdj(Session& session, Prompt& prompt, const QString& djh)
{
    return approveRegistration(session, prompt, payment(), djh);
}

UnapproveResult unCheckYsyfkDj(Session& session, const QString& djh, const QString& logText)
{
    Db& db = session.db();
    // One transaction: run statement by statement, a failure part way would
    // leave the account rows deleted while the document still reads approved
    // (approving it again is then refused), or the cash row and the
    // rounding-off's stock-ledger row left behind a pending document.
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_ysyfk_dj set k_check=0,k_checker='',k_chkrq='' where gl_djh=? and k_check<>0"),
        { djh });
    if (djh.isEmpty() || db.changes() == 0)
        return UnapproveResult::NotApproved; // nothing written: the transaction rolls back
    removePaymentPosting(session, djh, false);
    saveLog(session, logText);
    tx.commit();
    return UnapproveResult::Done;
}

void removePaymentPosting(Session& session, const QString& djh, bool replayStock)
{
    if (djh.isEmpty())
        return;
    Db& db = session.db();
    Transaction tx(db);
    approval::BalanceReplays replays;
    replays.partiesOf(db, QStringLiteral("gl_djh=? or gl_djh2=?"), { djh, djh });
    replays.cashOf(db, QStringLiteral("gl_djh=?"), { djh });
    db.exec(QStringLiteral("delete from qmv_ysyfk where gl_djh=? or gl_djh2=?"), { djh, djh });
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=?"), { djh });
    // The rounding-off's pseudo-goods row leaves its stock card like any posting.
    if (replayStock) {
        const Rows ledger
            = db.rows(QStringLiteral("select id from qmv_goodslist where gl_djh2=? order by id"), { djh });
        for (int i = 0; i < ledger.size(); ++i)
            recalcGoodsList(session, ledger.integer(i, "id"), ReplayMode::LeaveOutDocument);
    }
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh2=?"), { djh });
    replays.run(session);
    tx.commit();
}

} // namespace kav
