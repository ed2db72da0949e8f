#include "posting/ledger/running_balances.h"

#include "core/db/bulk_update.h"
#include "core/db/db.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/ledger_number.h"

namespace kav {

namespace {

// One running-balance ledger: the three share the replay and differ only in
// their table, columns, the rows that count and the balance step
// (balance after = add1 + balance before + add2 - sub).
struct BalanceLedger {
    QString table;
    QString dateCol;
    QString balanceCol;
    QString accountWhere; // condition with the account's bound parameters
    QString add1, add2, sub; // step columns; add2/sub may be empty
};

BalanceLedger partyLedger()
{
    return { QStringLiteral("qmv_ysyfk"), QStringLiteral("k_rq"), QStringLiteral("k_ljje"),
        QStringLiteral("k_type=? and k_ghskh=?"), QStringLiteral("k_qcje"), QStringLiteral("k_yfje"),
        QStringLiteral("k_sfje") };
}

BalanceLedger invoiceLedger()
{
    return { QStringLiteral("qmv_fpdjb"), QStringLiteral("fp_rq"), QStringLiteral("fp_ljje"),
        QStringLiteral("fp_check<>0 and fp_type=? and fp_ghskh=?"), QStringLiteral("fp_qcje"),
        QStringLiteral("fp_yfje"), QStringLiteral("fp_kpje") };
}

BalanceLedger cashLedger()
{
    return { QStringLiteral("qmv_xjyh"), QStringLiteral("xj_rq"), QStringLiteral("xj_ljje"),
        QStringLiteral("xj_chk='1' and xj_kmmc=?"), QStringLiteral("xj_je"), QString(), QString() };
}

// Balance of the last counted row before (`op` "<") or up to ("<=") the date.
double balanceBefore(
    Db& db, const BalanceLedger& l, Params account, const QString& op, const QString& date, qint64 idLimit = 0)
{
    QString sql = QStringLiteral("select %1 from %2 where %3 and %4%5?")
                      .arg(l.balanceCol, l.table, l.accountWhere, l.dateCol, op);
    account.push_back(date);
    if (idLimit > 0) {
        sql += QStringLiteral(" and id<?");
        account.push_back(idLimit);
    }
    sql += QStringLiteral(" order by %1 desc,id desc limit 1").arg(l.dateCol);
    const Rows r = db.rows(sql, account);
    return r.empty() ? 0.0 : r.number(0, l.balanceCol);
}

// Replays the balance of every row of the account from the date on. Only rows
// whose stored balance changes are written, all of them by one bulk update
// (never a statement per row: an approval back-dated a month would otherwise
// pay a round trip per later row on a server).
double replay(Db& db, const BalanceLedger& l, const Params& account, const QString& date)
{
    double b = balanceBefore(db, l, account, QStringLiteral("<"), date);
    auto col = [](const QString& c) { return c.isEmpty() ? QStringLiteral("0") : c; };
    const QString sql
        = QStringLiteral("select id,%1,%2,%3,%4,%4 is null from %5 where %6 and %7>=? order by %7,id")
              .arg(col(l.add1), col(l.add2), col(l.sub), l.balanceCol, l.table, l.accountWhere, l.dateCol);
    Params p = account;
    p.push_back(date);
    BulkUpdate writer(db, l.table, { l.balanceCol });
    db.each(sql, p, [&](const RowView& v) {
        b = v.number(1) + b + v.number(2) - v.number(3);
        const double stored = numeric8(generalNumber(b));
        if (v.integer(5) != 0 || stored != v.number(4))
            writer.addStored(v.integer(0), &stored);
    });
    writer.write();
    return b;
}

// The same replay on a server, done where the rows are: one statement
// rewrites every row from the date on whose balance changes, the balance
// summed in replay order from the one before the date. The steps are summed
// as the exact decimals the stored amounts are, so each balance is the
// amount the replay above stores (its double sum rounded to the column's 8
// places) without sending every row to the program and back.
// The rewritten rows are found again by their place in the table, which
// the server fetches directly; found by id, it read the whole ledger to find
// a month of one account. The new balances are worked out once (a
// materialized step): joined as a plain subquery, a server whose statistics
// are out of date (rows added in the same transaction) may work them out
// again for every row it rewrites.
// The date column ignores case on a server; sorted as its lower-case text
// in the same collation it gives the same order, and the server compares
// that text much faster than it compares case-blind values. The rounding
// function gets the balance as a plain column, so the server writes it
// into the statement instead of calling it for every row.
void replayOnServer(Db& db, const BalanceLedger& l, const Params& account, const QString& date)
{
    auto exact = [](const QString& c) { return QStringLiteral("cast(cast(coalesce(%1,0) as text) as numeric)").arg(c); };
    QString step = exact(l.add1);
    if (!l.add2.isEmpty())
        step += QLatin1Char('+') + exact(l.add2);
    if (!l.sub.isEmpty())
        step += QLatin1Char('-') + exact(l.sub);
    const QString sql = QStringLiteral(
        "with w as materialized (select t,old,numeric8(f) as b from (select r.t,r.old,"
        "cast(p.b0+sum(r.x) over (order by r.d,r.id rows unbounded preceding) as float8) as f "
        "from (select ctid as t,id,lower(cast(%3 as text)) as d,%4 as x,%2 as old from %1 where %5 and %3>=?) r "
        "cross join (select coalesce(cast(cast((select %2 from %1 where %5 and %3<? order by %3 desc,id desc "
        "limit 1) as text) as numeric),0) as b0) p) s) "
        "update %1 set %2=w.b from w where %1.ctid=w.t and w.old is distinct from w.b")
                            .arg(l.table, l.balanceCol, l.dateCol, step, l.accountWhere);
    Params p = account;
    p.push_back(date);
    p.insert(p.end(), account.begin(), account.end());
    p.push_back(date);
    db.exec(sql, p);
}

} // namespace

double getYsyfkLjjeAt(Session& session, const QString& party, const QString& type, qint64 idLimit, const QString& date)
{
    return balanceBefore(session.db(), partyLedger(), { type, party }, QStringLiteral("<="), date, idLimit);
}

QString getYsyfkLjje(Session& session, const QString& party, const QString& type)
{
    const QString v
        = session.db().value(QStringLiteral("select roundto(k_ljje,?) from qmv_ysyfk where k_type=? and k_ghskh=? "
                                            "order by k_rq desc,id desc limit 1"),
            { PostingSettings::from(session).totalDecimals, type, party });
    return v.isEmpty() ? QStringLiteral("0") : v;
}

void recalcYsyfkLjje(Session& session, const QString& party, const QString& type, const QString& date)
{
    Db& db = session.db();
    // One transaction: rewritten row by row, a failure part way would leave
    // the later rows' running balances (and the party's or account's balance)
    // no longer following the earlier rows.
    Transaction tx(db);
    const QString master = type == kCustomerAccount ? QStringLiteral("qmv_khxx set kh_lwje=%1 where kh_sn=?")
        : type == kSupplierAccount                  ? QStringLiteral("qmv_ghsxx set ghs_lwje=%1 where ghs_sn=?")
                                                    : QString();
    if (db.isServer()) {
        replayOnServer(db, partyLedger(), { type, party }, date);
        // The replay's last balance is the one its last row now holds.
        if (!master.isEmpty())
            db.exec(QStringLiteral("update ")
                    + master.arg(QStringLiteral("coalesce((select k_ljje from qmv_ysyfk where k_type=? and k_ghskh=? "
                                                "order by k_rq desc,id desc limit 1),0)")),
                { type, party, party });
    } else {
        const double b = generalNumber(replay(db, partyLedger(), { type, party }, date));
        if (!master.isEmpty())
            db.exec(QStringLiteral("update ") + master.arg(QStringLiteral("?")), { b, party });
    }
    tx.commit();
}

double getFpdjbLjjeAt(Session& session, const QString& party, const QString& type, qint64 idLimit, const QString& date)
{
    return balanceBefore(session.db(), invoiceLedger(), { type, party }, QStringLiteral("<="), date, idLimit);
}

void recalcFpdjbLjje(Session& session, const QString& party, const QString& type, const QString& date)
{
    Db& db = session.db();
    // One transaction: rewritten row by row, a failure part way would leave
    // the later rows' running balances (and the party's or account's balance)
    // no longer following the earlier rows.
    Transaction tx(db);
    if (db.isServer())
        replayOnServer(db, invoiceLedger(), { type, party }, date);
    else
        replay(db, invoiceLedger(), { type, party }, date);
    tx.commit();
}

double getXjyhLjje(Session& session, const QString& account)
{
    const Rows r = session.db().rows(QStringLiteral("select xj_ljje from qmv_xjyh where xj_chk='1' and xj_kmmc=? "
                                                    "order by xj_rq desc,id desc limit 1"),
        { account });
    return r.empty() ? 0.0 : r.number(0, QStringLiteral("xj_ljje"));
}

void recalcXjyhLjje(Session& session, const QString& account, const QString& date)
{
    Db& db = session.db();
    // One transaction: rewritten row by row, a failure part way would leave
    // the later rows' running balances (and the party's or account's balance)
    // no longer following the earlier rows.
    Transaction tx(db);
    if (db.isServer())
        replayOnServer(db, cashLedger(), { account }, date);
    else
        replay(db, cashLedger(), { account }, date);
    tx.commit();
}

} // namespace kav
