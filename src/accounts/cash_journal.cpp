#include "accounts/cash_journal.h"

#include "accounts/entry_state.h"
#include "accounts/list_filters.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/kinds/doc_state.h"
#include "posting/ledger/running_balances.h"

#include <cmath>

namespace kav {

namespace {

const QStringList kKeyColumns
    = { QStringLiteral("gl_djh"), QStringLiteral("xj_dlx"), QStringLiteral("ghs_name"), QStringLiteral("xj_note") };

QString prefixOf(const QString& number)
{
    return number.left(2).toUpper();
}

QString accountCondition(const QString& account, Params& params)
{
    if (account.isEmpty() || account == CashJournal::kAllAccounts)
        return {};
    params.push_back(account);
    return QStringLiteral(" and xj_kmmc=? ");
}

// The approved rows of a period, with the account and key filters.
QString periodRows(const CashJournal::Filter& f, const QString& chk, Params& params)
{
    QString sql = QStringLiteral(" where xj_chk='%1' and xj_rq>=? and xj_rq<=? ").arg(chk);
    params.push_back(periodFrom(f.from));
    params.push_back(periodTo(f.to));
    sql += accountCondition(f.account, params);
    sql += keyCondition(kKeyColumns, listKey(f.key), params);
    return sql;
}

} // namespace

CashJournal::CashJournal(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery CashJournal::pendingQuery(const Filter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select * from qmv_xjyh") + periodRows(f, QStringLiteral("0"), q.params)
        + QStringLiteral(" order by id desc");
    return q;
}

SqlQuery CashJournal::detailQuery(const Filter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select * from qmv_xjyh") + periodRows(f, QStringLiteral("1"), q.params)
        + QStringLiteral(" order by xj_kmmc,xj_rq,id");
    return q;
}

SqlQuery CashJournal::summaryQuery(const Filter& f) const
{
    // The balance is the one after the account's last approved row up to the
    // end of the range (latest date text, then highest id), whatever the key.
    SqlQuery q;
    q.params.push_back(periodTo(f.to));
    q.sql = QStringLiteral("select m.xj_kmmc,m.sfje,(select y.xj_ljje from qmv_xjyh y where y.xj_chk='1' and "
                           "y.xj_kmmc=m.xj_kmmc and y.xj_rq<=? order by y.xj_rq desc,y.id desc limit 1) as ljje "
                           "from (select xj_kmmc,sum(xj_je) as sfje from qmv_xjyh")
        + periodRows(f, QStringLiteral("1"), q.params) + QStringLiteral(" group by xj_kmmc) m order by m.xj_kmmc");
    return q;
}

namespace {

const QString kTable = QStringLiteral("qmv_xjyh");
const QString kStatus = QStringLiteral("xj_chk");

} // namespace

const QStringList& CashJournal::shownColumns()
{
    static const QStringList cols { QStringLiteral("gl_djh"), QStringLiteral("xj_rq"), QStringLiteral("xj_dlx"),
        QStringLiteral("xj_je"), QStringLiteral("xj_kmmc"), QStringLiteral("ghs_name"), QStringLiteral("u_name"),
        QStringLiteral("a_name"), QStringLiteral("xj_note"), kStatus };
    return cols;
}

ShownRow CashJournal::shown(qint64 id) const
{
    return readShown(session_.db(), kTable, id, shownColumns());
}

ShownRow CashJournal::shownByNumber(const QString& number) const
{
    return shown(session_.db()
                     .value(QStringLiteral("select id from qmv_xjyh where gl_djh=? order by id limit 1"), { number })
                     .toLongLong());
}

void CashJournal::post(const QString& number)
{
    Db& db = session_.db();
    const Rows rows
        = db.rows(QStringLiteral("select xj_kmmc,xj_rq from qmv_xjyh where gl_djh=? order by id"), { number });
    db.exec(QStringLiteral("update qmv_xjyh set xj_chk='1' where gl_djh=?"), { number });
    for (int i = 0; i < rows.size(); ++i)
        recalcXjyhLjje(session_, rows.text(i, QStringLiteral("xj_kmmc")), rows.text(i, QStringLiteral("xj_rq")));
}

void CashJournal::checkDj(const QString& number)
{
    // One transaction: row by row, a failure part way would leave rows
    // approved whose accounts were not replayed (their balances and every
    // later one short of the entry), or a transfer approved on one account
    // only.
    Transaction tx(session_.db());
    post(number);
    tx.commit();
}

bool CashJournal::checkDj(const ShownRow& shown)
{
    Db& db = session_.db();
    Transaction tx(db);
    // Approved, changed or deleted by another copy since the window read it
    // (also when a new entry took its number): told, and nothing is
    // approved, where an entry deleted meanwhile went by without a word.
    if (!entryStillShown(db, shown, kStatus, DocShown::Pending, &prompt_, kAlreadyApproved))
        return false;
    post(shown.value(QStringLiteral("gl_djh")));
    tx.commit();
    return true;
}

bool CashJournal::approve(const ShownRow& listed)
{
    // Told before the question when the entry moved meanwhile, and again
    // after it.
    return approvalAsked(session_.db(), listed, kStatus, prompt_, QStringLiteral("您确定要审核当前信息吗！"))
        && checkDj(listed);
}

bool CashJournal::unapprove(const ShownRow& listed)
{
    if (listed.isNull())
        return false;
    const QString number = listed.value(QStringLiteral("gl_djh"));
    const QString p = prefixOf(number);
    if (p != QLatin1String("XC") && p != QLatin1String("XJ") && p != QLatin1String("XZ")) {
        prompt_.info(QStringLiteral("只能取消审核出款、入款和转账信息！"));
        return false;
    }
    if (!entryStillShown(session_.db(), listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    if (!prompt_.ask(QStringLiteral("您确定要取消审核当前信息吗！")))
        return false;
    Db& db = session_.db();
    // One transaction: step by step, a failure part way would leave the entry
    // pending while its accounts' later balances still count it.
    Transaction tx(db);
    // Taken back, changed or deleted by another copy while the question was
    // open: told, where it was reported as taken back before.
    if (!entryStillShown(db, listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    db.exec(QStringLiteral("update qmv_xjyh set xj_chk='0' where gl_djh=?"), { number });
    const Rows rows
        = db.rows(QStringLiteral("select xj_kmmc,xj_rq from qmv_xjyh where gl_djh=? order by id"), { number });
    for (int i = 0; i < rows.size(); ++i)
        recalcXjyhLjje(session_, rows.text(i, QStringLiteral("xj_kmmc")), rows.text(i, QStringLiteral("xj_rq")));
    tx.commit();
    return true;
}

bool CashJournal::remove(const ShownRow& listed)
{
    if (listed.isNull()
        || !entryStillShown(session_.db(), listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    if (!prompt_.ask(QStringLiteral("您确定要删除该信息吗！")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // Only pending rows: an entry approved meanwhile stays in its balances,
    // which would otherwise keep an amount whose row is gone. Approved,
    // changed or deleted meanwhile is told, where it was reported as deleted
    // before.
    if (!entryStillShown(db, listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    db.exec(QStringLiteral("delete from qmv_xjyh where gl_djh=? and xj_chk='0'"),
        { listed.value(QStringLiteral("gl_djh")) });
    tx.commit();
    return true;
}

bool CashJournal::mayModify(const QString& number)
{
    const QString p = prefixOf(number);
    if (p != QLatin1String("XC") && p != QLatin1String("XJ")) {
        prompt_.info(QStringLiteral("只能修改出款和入款信息！"));
        return false;
    }
    return true;
}

bool CashJournal::recompute(const QString& account, const QDate& from)
{
    const QString d = from.toString(QStringLiteral("yyyy-MM-dd"));
    if (!prompt_.ask(QStringLiteral("当前账户：") + account + QStringLiteral("，") + QStringLiteral("开始计算日期：")
            + d + QStringLiteral("\r\n\r\n") + QStringLiteral("重新计算可能会修改期末金额，")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("并且不可恢复。现在是否重新计算？")))
        return false;
    Db& db = session_.db();
    // One transaction: account by account, a failure part way would leave
    // some accounts recomputed and others not, with no word of which.
    Transaction tx(db);
    const Rows accounts = account == kAllAccounts
        ? db.rows(QStringLiteral("select yh_name from qmv_yhzh order by id"))
        : db.rows(QStringLiteral("select yh_name from qmv_yhzh where yh_name=? order by id"), { account });
    for (int i = 0; i < accounts.size(); ++i)
        recalcXjyhLjje(session_, accounts.text(i, QStringLiteral("yh_name")), d);
    tx.commit();
    prompt_.info(QStringLiteral("重新计算完成！"));
    return true;
}

Voucher CashJournal::voucher(qint64 id) const
{
    Db& db = session_.db();
    const Rows r = db.rows(QStringLiteral("select * from qmv_xjyh where id=?"), { id });
    Voucher v;
    if (r.empty())
        return v;
    const QString shortName = session_.settings.company.c_jc;
    const QString kind = r.text(0, QStringLiteral("xj_dlx"));
    const double je = r.number(0, QStringLiteral("xj_je"));
    v.account = r.text(0, QStringLiteral("xj_kmmc"));
    if (kind == QStringLiteral("现金银行收款")) {
        v.title = shortName + QStringLiteral("收款单");
        v.amount = je;
    } else {
        v.title = shortName + QStringLiteral("付款单");
        v.amount = 0.0 - je;
    }
    v.operatorName = r.text(0, QStringLiteral("a_name"));
    v.handler = r.text(0, QStringLiteral("u_name"));
    v.item = kind;
    v.note = r.text(0, QStringLiteral("xj_note"));
    v.date = r.text(0, QStringLiteral("xj_rq"));
    v.number = r.text(0, QStringLiteral("gl_djh"));
    return v;
}

} // namespace kav
