#include "masterdata/partners/partner_ledger.h"

#include "core/codes.h"
#include "core/lookups.h"
#include "core/session.h"
#include "masterdata/partners/partner_kind.h"
#include "posting/ledger/running_balances.h"

#include <algorithm>

namespace kav {

namespace {

// Codes are numbers kept as text; anything else is ignored when looking for
// the largest. The server knows no glob: it tests the digits by a pattern.
QString numericCode(const Db& db, const QString& column)
{
    return (db.isServer() ? QStringLiteral("%1<>'' and %1 ~ '^[0-9]+$'")
                          : QStringLiteral("%1<>'' and %1 not glob '*[^0-9]*'"))
        .arg(column);
}

qint64 largestCode(
    Db& db, const QString& table, const QString& column, const QString& extraWhere = {}, const Params& params = {})
{
    QString sql = QStringLiteral("select max(cast(%1 as integer)) from %2 where ").arg(column, table)
        + numericCode(db, column);
    if (!extraWhere.isEmpty())
        sql += QStringLiteral(" and ") + extraWhere;
    return db.value(sql, params).toLongLong();
}

} // namespace

void bookOpeningAmount(Session& session, const PartnerKind& kind, const QString& code, double amount,
    const QString& date, const QString& note, bool evenZero)
{
    if (amount == 0 && !evenZero)
        return;
    // Rows a deleted party left under its code are not looked for here: a
    // new party never gets such a code (newPartnerCode skips every code the
    // ledgers and registrations still name), so the registration and the
    // ledger row below are the party's only ones.
    Db& db = session.db();
    Transaction tx(db);
    const QString number
        = getNewDjhByDate(session, QStringLiteral("qmv_ysyfk"), QStringLiteral("gl_djh"), kind.openingPrefix, date);
    db.exec(QStringLiteral("insert into qmv_ysyfk_dj (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                           "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh,k_check,k_checker,k_chkrq) "
                           "values (?,?,?,?,0,0,0,?,?,?,?,?,?,1,?,?,1,?,?)"),
        { code, session.login.a_name, getDefaultUserSn(session), kind.openingText, amount, amount, kind.ledgerType,
            kind.openingPrefix, kind.openingText, note.isEmpty() ? kind.openingNote : note, date, number,
            session.login.a_name, date });
    db.exec(QStringLiteral("insert into qmv_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                           "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                           "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                           "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh from qmv_ysyfk_dj where gl_djh=?"),
        { number });
    tx.commit();
}

bool isOpeningAmountEditable(Session& session, const PartnerKind& kind, const QString& code)
{
    const QString last = session.db().value(
        QStringLiteral("select k_djtxt from qmv_ysyfk where k_type=? and k_ghskh=? order by id desc limit 1"),
        { kind.ledgerType, code });
    return last == kind.openingText;
}

// Writing the new amount into every ledger row and registration of the
// party is right while the opening row is the party's only row, but the
// newest row may be an opening entry with older rows below it (a sale, a
// receipt), and those would all take the amount as their own amount due and
// balance: only the first opening row and its registration change, and the
// party's running balances are replayed from it.
void changeOpeningAmount(Session& session, const PartnerKind& kind, const QString& code, double amount)
{
    Db& db = session.db();
    const Rows opening = db.rows(QStringLiteral("select id,gl_djh,k_rq from qmv_ysyfk where k_type=? and k_ghskh=? "
                                                "and k_djtxt=? order by id limit 1"),
        { kind.ledgerType, code, kind.openingText });
    if (opening.empty())
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_ysyfk set k_yfje=?,k_ljje=? where id=?"),
        { amount, amount, opening.raw(0, QStringLiteral("id")) });
    db.exec(QStringLiteral("update qmv_ysyfk_dj set k_yfje=?,k_ljje=? where k_type=? and k_ghskh=? and gl_djh=?"),
        { amount, amount, kind.ledgerType, code, opening.text(0, QStringLiteral("gl_djh")) });
    recalcYsyfkLjje(session, code, kind.ledgerType, opening.text(0, QStringLiteral("k_rq")));
    tx.commit();
}

// A party stays while any document names it: a check that looks
// only at sales bills and point-of-sale bills (a supplier at its receipts),
// and a party named by an order, a return or a stock-in document would leave
// that document pointing at nobody, gone from every list that joins the party.
// Its registrations, ledger rows and the cash rows of its payments or
// receipts are no such business: they are deleted with it.
bool partnerHasBusiness(Session& session, const PartnerKind& kind, const QString& code)
{
    // Only documents count: the party's registrations, ledger rows and cash
    // rows of its payments or receipts are deleted with it.
    Db& db = session.db();
    for (const auto& d : kind.documents) {
        if (!db.value(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(d.table, d.codeColumn), { code })
                 .isEmpty())
            return true;
    }
    return false;
}

QString newPartnerCode(Session& session, const PartnerKind& kind)
{
    Db& db = session.db();
    // The party table by the shared rule (which refuses a table whose largest
    // code is no number), then everything else that names parties of the kind.
    // A deleted party's code handed out again would give the new party the
    // documents, ledger rows and carried-over invoices still naming that code
    // (its balance and lists would show another party's business); clearing
    // the ledger rows left under the code would still pass the documents on.
    qint64 next = getNewSn(session, kind.table, kind.col("sn")).toLongLong();
    qint64 used = 0;
    for (const char* t : { "qmv_ysyfk", "qmv_ysyfk_dj" })
        used = std::max(used,
            largestCode(
                db, QString::fromUtf8(t), QStringLiteral("k_ghskh"), QStringLiteral("k_type=?"), { kind.ledgerType }));
    // The invoice register too: a settlement of the year keeps a carry-over
    // row there for a party whose documents it removed, and the party may
    // then be deleted while the row stays.
    used = std::max(used,
        largestCode(db, QStringLiteral("qmv_fpdjb"), QStringLiteral("fp_ghskh"), QStringLiteral("fp_type=?"),
            { kind.ledgerType }));
    for (const auto& d : kind.documents)
        used = std::max(used, largestCode(db, d.table, d.codeColumn));
    if (used >= next)
        next = used + 1;
    return QString::number(next);
}

bool removePartner(Session& session, const PartnerKind& kind, const QString& code)
{
    Db& db = session.db();
    Transaction tx(db);
    // Checked again inside the deleting transaction: another copy of the
    // program may have entered business since the caller looked.
    if (partnerHasBusiness(session, kind, code))
        return false;
    // The party's cash rows go; replaying nothing after them, every later row
    // of those cash accounts would keep a running balance that still counts
    // the deleted money. The accounts are replayed from the first deleted row
    // on.
    const QString cashWhere = QStringLiteral("ghs_sn=? and gl_djh like ?");
    const Params cashParams { code, kind.cashPrefix + QLatin1Char('%') };
    const Rows accounts = db.rows(
        QStringLiteral("select xj_kmmc,min(xj_rq) as rq from qmv_xjyh where %1 group by xj_kmmc").arg(cashWhere),
        cashParams);
    db.exec(QStringLiteral("delete from %1 where %2=?").arg(kind.table, kind.col("sn")), { code });
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where k_type=? and k_ghskh=?"), { kind.ledgerType, code });
    db.exec(QStringLiteral("delete from qmv_ysyfk where k_type=? and k_ghskh=?"), { kind.ledgerType, code });
    db.exec(QStringLiteral("delete from qmv_xjyh where %1").arg(cashWhere), cashParams);
    for (int i = 0; i < accounts.size(); ++i)
        recalcXjyhLjje(session, accounts.text(i, QStringLiteral("xj_kmmc")), accounts.text(i, QStringLiteral("rq")));
    tx.commit();
    return true;
}

} // namespace kav
