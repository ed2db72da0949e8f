#include "accounts/cash_entries.h"

#include "accounts/cash_journal.h"
#include "accounts/entry_state.h"
#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/ledger/running_balances.h"

namespace kav {

namespace {

// Amounts within this of each other count as equal (typed amounts have at
// most eight decimals).
constexpr double kEpsilon = 1e-9;

double signedAmount(CashEntries::Direction d, double amount)
{
    return d == CashEntries::Direction::Out ? 0.0 - amount : amount;
}

QString prefixOf(CashEntries::Direction d)
{
    return d == CashEntries::Direction::Out ? QStringLiteral("XC") : QStringLiteral("XJ");
}

} // namespace

CashEntries::CashEntries(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QString CashEntries::kindText(Direction d)
{
    return d == Direction::Out ? QStringLiteral("现金银行付款") : QStringLiteral("现金银行收款");
}

QString CashEntries::when(const QDate& date) const
{
    const QTime now = clock_.value_or(QTime::currentTime());
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm"));
}

bool CashEntries::checkPayment(const Payment& p)
{
    if (p.amount == 0) {
        prompt_.info(QStringLiteral("金额必须填写！"));
        return false;
    }
    if (p.handler.isEmpty()) {
        prompt_.info(QStringLiteral("请选择经办人！"));
        return false;
    }
    // Any other amount is taken: a payment waits for its approval, and only
    // a transfer is held to the balance of the account it leaves.
    return true;
}

std::optional<QString> CashEntries::addPayment(const Payment& p)
{
    Db& db = session_.db();
    Transaction tx(db);
    if (!checkPayment(p))
        return std::nullopt;
    const QString t = when(p.date);
    const QString number
        = getNewDjhByDate(session_, QStringLiteral("qmv_xjyh"), QStringLiteral("gl_djh"), prefixOf(p.direction), t);
    // An entry names no party and no warehouse: those columns are left out.
    db.exec(QStringLiteral("insert into qmv_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,xj_note,"
                           "a_name) values (?,?,'0',?,?,?,0,?,?,?)"),
        { number, t, kindText(p.direction), p.handler, signedAmount(p.direction, p.amount), p.account,
            toSafeName(p.note.trimmed()), session_.login.a_name });
    addedId_ = db.insertId();
    tx.commit();
    return number;
}

bool CashEntries::modifyPayment(qint64 id, const Payment& p)
{
    return modifyPayment(CashJournal(session_, prompt_).shown(id), p);
}

bool CashEntries::modifyPayment(const ShownRow& shown, const Payment& p)
{
    Db& db = session_.db();
    Transaction tx(db);
    if (!checkPayment(p))
        return false;
    // Only a pending row changes, and only while it is the row the editor
    // read: an entry approved meanwhile keeps its figures, one deleted
    // meanwhile is not reported as changed, and one changed meanwhile is not
    // put back as the editor read it; each is told.
    if (!entryStillShown(db, shown, QStringLiteral("xj_chk"), DocShown::Pending, &prompt_))
        return false;
    updateChanged(db, shown,
        { { QStringLiteral("xj_rq"), when(p.date) }, { QStringLiteral("u_name"), p.handler },
            { QStringLiteral("xj_je"), signedAmount(p.direction, p.amount) }, { QStringLiteral("xj_kmmc"), p.account },
            { QStringLiteral("xj_note"), toSafeName(p.note.trimmed()) } });
    tx.commit();
    return true;
}

std::optional<QString> CashEntries::addTransfer(const Transfer& tr)
{
    if (tr.from == tr.to) {
        prompt_.info(QStringLiteral("出款、入款不能为同一个账户！"));
        return std::nullopt;
    }
    if (!(tr.amount > 0)) {
        prompt_.info(QStringLiteral("金额必须大于0！"));
        return std::nullopt;
    }
    if (tr.handler.isEmpty()) {
        prompt_.info(QStringLiteral("请选择经办人！"));
        return std::nullopt;
    }
    Db& db = session_.db();
    Transaction tx(db);
    if (tr.amount > getXjyhLjje(session_, tr.from) + kEpsilon) {
        prompt_.info(QStringLiteral("转出的金额不能大于出款账户中的金额！"));
        return std::nullopt;
    }
    const QString t = when(tr.date);
    const QString number
        = getNewDjhByDate(session_, QStringLiteral("qmv_xjyh"), QStringLiteral("gl_djh"), QStringLiteral("XZ"), t);
    const QString insert
        = QStringLiteral("insert into qmv_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,"
                         "xj_note,a_name) values (?,?,'0','现金银行转账',?,?,0,?,?,?)");
    db.exec(insert,
        { number, t, tr.handler, 0.0 - tr.amount, tr.from, toSafeName(tr.note.trimmed()), session_.login.a_name });
    addedId_ = db.insertId();
    db.exec(insert, { number, t, tr.handler, tr.amount, tr.to, tr.note, session_.login.a_name });
    tx.commit();
    return number;
}

} // namespace kav
