#include "posting/documents/doc_payment.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/approval/approve_payments.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_doc_query.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/running_balances.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

namespace kav {

namespace {

// A supplier payment and a customer receipt differ only in these.
struct PaymentWords {
    QString prefix; // FK, SK
    QString type; // party account
    QString docText; // k_djtxt
    QString word; // 付款, 收款
    QString logText; // followed by the party name, "，金额：" and the amount
    ApproveResult (*approve)(Session&, Prompt&, const QString&);
};

const PaymentWords& wordsFor(bool sales)
{
    static const PaymentWords pay { QStringLiteral("FK"), kSupplierAccount, QStringLiteral("单据付款"),
        QStringLiteral("付款"), QStringLiteral("增加付款，供货商："), checkYfkfk };
    static const PaymentWords collect { QStringLiteral("SK"), kCustomerAccount, QStringLiteral("单据收款"),
        QStringLiteral("收款"), QStringLiteral("增加收款，客户："), checkYsksk };
    return sales ? collect : pay;
}

bool payable(const QString& kind)
{
    const trade::TradeKind* k = trade::findTradeKind(kind);
    return k && k->payable;
}

} // namespace

DocPayment::DocPayment(Session& session, Prompt& prompt, const QString& number, qint64 docId)
    : s_(session)
    , prompt_(prompt)
{
    shown_.key = docId > 0 ? QVariant(docId) : QVariant();
    doc_.number = number;
    doc_.kind = number.left(2);
    found_ = payable(doc_.kind) && read();
}

bool DocPayment::read()
{
    const trade::TradeKind& k = trade::tradeKind(doc_.kind);
    const QString p = k.h;
    const bool byId = !shown_.key.isNull();
    Params params { doc_.number };
    if (byId)
        params.push_back(shown_.key);
    const Rows r = s_.db().rows(QStringLiteral("select a.*,b.%4 as party_name_,c.u_name from %1 a "
                                               "join %2 b on b.%3=a.%3 join qmv_user c on c.u_sn=a.u_sn "
                                               "where a.gl_djh=? %5order by a.id limit 1")
                                    .arg(k.header, k.partyTable(), k.partyCol(), k.partyName(),
                                        byId ? QStringLiteral("and a.id=? ") : QString()),
        params);
    if (r.empty())
        return false;
    // The money goes to this party for these amounts: what the dialog shows.
    shown_ = shownOf(r, 0, k.header,
        { QStringLiteral("gl_djh"), k.status(), k.partyCol(), p + QStringLiteral("yfje"), p + QStringLiteral("sfje"),
            p + QStringLiteral("hkje") });
    doc_.partySn = r.text(0, k.partyCol());
    doc_.partyName = r.text(0, QStringLiteral("party_name_"));
    doc_.uName = r.text(0, QStringLiteral("u_name"));
    doc_.account = r.text(0, p + QStringLiteral("kmmc"));
    doc_.note = r.text(0, p + QStringLiteral("note"));
    doc_.due = r.number(0, p + QStringLiteral("yfje"));
    doc_.paid = r.number(0, p + QStringLiteral("sfje"));
    doc_.later = r.number(0, p + QStringLiteral("hkje"));
    doc_.discount = k.ret ? 0 : r.number(0, p + QStringLiteral("yhje"));
    return true;
}

bool DocPayment::sales() const
{
    return doc_.kind.startsWith(QLatin1Char('X'));
}

QString DocPayment::partyBalance() const
{
    return getYsyfkLjje(s_, doc_.partySn, wordsFor(sales()).type);
}

ComboList DocPayment::handlers() const
{
    return setComListWhere(s_, QStringLiteral("qmv_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
        QStringLiteral("id"), QStringLiteral("where u_jy=0"));
}

ComboList DocPayment::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

bool DocPayment::canChangeDate() const
{
    return hasRight(s_, QStringLiteral("wlzk"), 11);
}

bool DocPayment::stillAsRead(bool proposalTaken)
{
    const QString word = wordsFor(sales()).word;
    // A document that is gone (a restore took it, another PC deleted it, or
    // deleted it and saved a newer one under its number) takes no money: it
    // would be booked on the party's account against no document, or on the
    // newer one's party.
    const qint64 id = shown_.key.toLongLong();
    if (id <= 0
        || !DocumentService::numberStillShown(s_, DocRef(doc_.number, id), DocumentService::Shown::Any, nullptr)) {
        prompt_.info(kDocumentGone.arg(doc_.number, word));
        return false;
    }
    // Paid later is the money of an approved document: one another PC took
    // back meanwhile would count a payment its re-approval never sees (the
    // un-approval that clears later payments has already run), so the party
    // would be paid for the document twice.
    if (!DocumentService::numberStillShown(s_, DocRef(doc_.number, id), DocumentService::Shown::Approved, &prompt_))
        return false;
    // A header change meanwhile gave the document another party (or number):
    // the money would go to the party the dialog no longer names. Another
    // payment meanwhile changes what is still open: a typed amount is paid
    // as a dialog opened now would pay it, but the open amount the dialog
    // proposed, left as it stands, is no longer what the document owes.
    const trade::TradeKind& k = trade::tradeKind(doc_.kind);
    const QStringList changed = changedColumns(s_.db(), shown_);
    const bool amountsChanged = changed.contains(k.h + QStringLiteral("yfje"), Qt::CaseInsensitive)
        || changed.contains(k.h + QStringLiteral("sfje"), Qt::CaseInsensitive)
        || changed.contains(k.h + QStringLiteral("hkje"), Qt::CaseInsensitive);
    if (changed.contains(k.partyCol(), Qt::CaseInsensitive) || changed.contains(QStringLiteral("gl_djh"))
        || (amountsChanged && proposalTaken)) {
        prompt_.info(kDocChanged);
        return false;
    }
    return true;
}

DocPayment::Result DocPayment::save(const Input& in)
{
    const PaymentWords& w = wordsFor(sales());
    // The document was gone before the dialog opened (another PC deleted
    // it, or deleted it and saved a newer one under its number, after the
    // list showed it): the dialog shows no party and nothing owed, and its
    // save used to do nothing without a word, the dialog left open. It is
    // told as gone, and the dialog closes so that the list is read again.
    if (!found_) {
        if (payable(doc_.kind))
            prompt_.info(kDocumentGone.arg(doc_.number, w.word));
        return { false, {}, {}, true };
    }
    // The amount as the box shows it at the amount decimals; the open amount
    // the dialog proposed, when left as it stands, whole (see open()). An
    // amount that rounds to nothing is no collection.
    const double figure = storedFigure(in.amount, doc_.open(), s_.settings.amountDecimals);
    if (figure == 0) {
        prompt_.info(QStringLiteral("收款不能为0！"));
        return {};
    }
    if (in.handler.isEmpty()) {
        prompt_.info(QStringLiteral("经办人不能为空！"));
        return {};
    }
    const trade::TradeKind& k = trade::tradeKind(doc_.kind);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString day = canChangeDate() && !in.day.isEmpty() ? in.day : today;
    const QString time = day + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString amount = numberText(figure);
    // A collection's remark is free text; a payment's box takes 64 characters.
    QString remark = toSafeText(in.remark.trimmed());
    if (!sales())
        remark = remark.left(kRemarkLength);

    Db& db = s_.db();
    // One transaction: written step by step, a failure after the payment's
    // registration row would leave it booked without the document's paid
    // amount and remark updated, so the same amount could be paid twice.
    Transaction tx(db);
    // The document as it stands now that the write lock is held: what the
    // dialog read when it opened may have changed meanwhile (a restore took
    // the document, another payment added to its remark). A payment for a
    // document that is gone would be booked on the party's account against
    // no document (the header update finds no row) and reported as saved; a
    // remark read before would write over the other payment's note.
    const double openAsRead = doc_.open();
    const bool owedAsRead = TradeDocQuery::owes(k, sales(), doc_.due, doc_.paid, doc_.discount, doc_.later);
    if (!stillAsRead(sameAmount(in.amount, openAsRead)))
        return { false, {}, {}, true };
    if (!read()) {
        prompt_.info(kDocumentGone.arg(doc_.number, w.word));
        return { false, {}, {}, true };
    }
    // The dialog opens only for a document that still owes (its opener's
    // test); another PC may have settled it in full meanwhile. Paid on, a
    // typed amount would be booked against a document that owes nothing, as
    // no dialog opened now could book it: the opener's test is made again,
    // as the opener makes it, the discount counted as settled. (A part paid
    // meanwhile leaves it owing: the typed amount is paid.)
    if (owedAsRead && !TradeDocQuery::owes(k, sales(), doc_.due, doc_.paid, doc_.discount, doc_.later)) {
        prompt_.info(kSettledMeanwhile.arg(doc_.number, w.word));
        return { false, {}, {}, true };
    }
    const QString number
        = getNewDjhByDate(s_, QStringLiteral("qmv_ysyfk_dj"), QStringLiteral("gl_djh"), w.prefix, time);
    db.exec(QStringLiteral("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yfje,k_yhje,"
                           "k_qcje,k_ljje,k_mlje,k_type,k_djlx,k_djtxt,k_note,k_flag,gl_djh2,k_check,k_checker,"
                           "k_chkrq) values (?,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?,-1,?,0,'','')"),
        { number, time, doc_.partySn, s_.login.a_name, in.handler, in.account, figure, w.type, w.prefix, w.docText,
            // The note column holds 200 characters: a longer remark is cut
            // there rather than failing the save.
            (QStringLiteral("单据【") + doc_.number + QStringLiteral("】") + w.word + QLatin1Char(' ') + remark)
                .left(200),
            doc_.number });
    saveLog(s_, w.logText + doc_.partyName + QStringLiteral("，金额：") + amount);
    if (s_.settings.cs_shdj()) {
        const ApproveResult r = w.approve(s_, prompt_, number);
        // A refused approval writes nothing at all (the transaction is not
        // committed), although the dialog's steps would go on to raise the
        // document's later-paid total and remark: the document would count as
        // paid by a registration that is on neither the party's account nor
        // the cash journal, a plainly wrong balance. The approval has named
        // what is missing.
        if (r == ApproveResult::Refused)
            return {};
        if (r != ApproveResult::Posted)
            throw std::runtime_error("document payment: the registration could not be approved");
    }
    const QString note
        = (doc_.note + QStringLiteral("  ") + w.word + QLatin1Char(':') + number + QStringLiteral("金额:") + amount
            + QStringLiteral("，") + w.word + QStringLiteral("日期：") + time + QLatin1Char(' ') + remark)
              .left(200);
    db.exec(QStringLiteral("update %1 set %2hkje=numeric8(%2hkje+?),%2note=? where id=?").arg(k.header, k.h),
        { figure, note, shown_.key });
    tx.commit();
    return { true, number, amount };
}

} // namespace kav
