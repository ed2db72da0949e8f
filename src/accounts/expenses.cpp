#include "accounts/expenses.h"

#include "accounts/entry_state.h"
#include "accounts/list_filters.h"
#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/kinds/doc_state.h"
#include "posting/ledger/running_balances.h"

namespace kav {

namespace {

QString flagOf(Expenses::Kind k)
{
    return k == Expenses::Kind::Expense ? QStringLiteral("1") : QStringLiteral("2");
}

double signedAmount(const Expenses::Entry& e)
{
    return e.kind == Expenses::Kind::Expense ? 0.0 - e.amount : e.amount;
}

QString cashKind(const QString& flag)
{
    return flag == QLatin1String("1") ? QStringLiteral("费用付款") : QStringLiteral("收入收款");
}

// Entries of this window carry its own numbers; the cost and gain entries of
// other postings carry their document's number, whose cash rows belong to
// that document.
bool isOwnNumber(const QString& number)
{
    const QString p = number.left(2).toUpper();
    return p == QLatin1String("FY") || p == QLatin1String("SR");
}

} // namespace

Expenses::Expenses(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QString Expenses::when(const QDate& date) const
{
    const QTime now = clock_.value_or(QTime::currentTime());
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm"));
}

bool Expenses::check(const Entry& e)
{
    if (e.amount == 0) {
        prompt_.info(QStringLiteral("金额必须填写！"));
        return false;
    }
    if (e.type.isEmpty()) {
        prompt_.info(e.kind == Kind::Expense ? QStringLiteral("请选择费用类型！") : QStringLiteral("请选择收入类型！"));
        return false;
    }
    if (e.handlerSn.isEmpty()) {
        prompt_.info(QStringLiteral("请选择经办人！"));
        return false;
    }
    if (e.deptSn.isEmpty() || e.deptSn == QLatin1String("-1")) {
        prompt_.info(QStringLiteral("请选择部门！"));
        return false;
    }
    return true;
}

std::optional<QString> Expenses::add(const Entry& e)
{
    if (!check(e))
        return std::nullopt;
    const bool expense = e.kind == Kind::Expense;
    const QString t = when(e.date);
    Db& db = session_.db();
    Transaction tx(db);
    const QString number = getNewDjhByDate(session_, QStringLiteral("qmv_yyfy"), QStringLiteral("gl_djh"),
        expense ? QStringLiteral("FY") : QStringLiteral("SR"), t);
    db.exec(QStringLiteral("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,u_sn,de_sn,fy_kmmc,fy_chk,fy_je,fy_note,a_name,"
                           "fy_sc,fy_flag) values (?,?,?,?,?,?,'0',?,?,?,?,?)"),
        { number, t, e.type, e.handlerSn, e.deptSn, e.account, signedAmount(e), toSafeText(e.note.trimmed()),
            session_.login.a_name, expense ? QStringLiteral("费用") : QStringLiteral("收入"), flagOf(e.kind) });
    addedId_ = db.insertId();
    tx.commit();
    return number;
}

namespace {

const QString kTable = QStringLiteral("qmv_yyfy");
const QString kStatus = QStringLiteral("fy_chk");

} // namespace

const QStringList& Expenses::shownColumns()
{
    static const QStringList cols { QStringLiteral("gl_djh"), QStringLiteral("fy_rq"), QStringLiteral("fy_lx"),
        QStringLiteral("u_sn"), QStringLiteral("de_sn"), QStringLiteral("fy_kmmc"), kStatus, QStringLiteral("fy_je"),
        QStringLiteral("fy_note"), QStringLiteral("a_name"), QStringLiteral("fy_flag"), QStringLiteral("fy_sc") };
    return cols;
}

ShownRow Expenses::shown(qint64 id) const
{
    return readShown(session_.db(), kTable, id, shownColumns());
}

ShownRow Expenses::shownByNumber(const QString& number) const
{
    return shown(idOf(number));
}

bool Expenses::modify(const ShownRow& shown, const Entry& e)
{
    if (!check(e))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // Read again by its identity: approved by another copy meanwhile, its
    // cash row holds the amount it had; deleted (perhaps with a new entry
    // under its number), nothing of it is left to change; changed, this save
    // would put back what the editor read. Each is told, where the change was
    // reported as saved before.
    if (!entryStillShown(db, shown, kStatus, DocShown::Pending, &prompt_))
        return false;
    updateChanged(db, shown,
        { { QStringLiteral("fy_rq"), when(e.date) }, { QStringLiteral("fy_lx"), e.type },
            { QStringLiteral("u_sn"), e.handlerSn }, { QStringLiteral("de_sn"), e.deptSn },
            { QStringLiteral("fy_kmmc"), e.account }, { QStringLiteral("fy_je"), signedAmount(e) },
            { QStringLiteral("fy_note"), toSafeText(e.note.trimmed()) } });
    tx.commit();
    return true;
}

void Expenses::post(qint64 id)
{
    Db& db = session_.db();
    const Rows r = db.rows(QStringLiteral("select a.*,b.u_name,c.de_name from qmv_yyfy a "
                                          "left join qmv_user b on a.u_sn=b.u_sn "
                                          "left join qmv_dept c on a.de_sn=c.de_sn where a.id=? and a.fy_chk='0'"),
        { id });
    // Only a pending entry moves: approving twice books its money once.
    db.exec(QStringLiteral("update qmv_yyfy set fy_chk='1' where id=? and fy_chk='0'"), { id });
    for (int i = 0; i < r.size(); ++i) {
        const QString account = r.text(i, QStringLiteral("fy_kmmc"));
        if (account == kNoAccount)
            continue;
        const QString date = r.text(i, QStringLiteral("fy_rq"));
        // The row names no party and no warehouse: ghs_sn and ck_name are not
        // written.
        db.exec(QStringLiteral("insert into qmv_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,ghs_name,"
                               "xj_note,a_name) values (?,?,'1',?,?,?,0,?,?,?,?)"),
            { r.text(i, QStringLiteral("gl_djh")), date, cashKind(r.text(i, QStringLiteral("fy_flag"))),
                r.text(i, QStringLiteral("u_name")), r.number(i, QStringLiteral("fy_je")), account,
                r.text(i, QStringLiteral("de_name")), r.text(i, QStringLiteral("fy_note")), session_.login.a_name });
        recalcXjyhLjje(session_, account, date);
    }
}

void Expenses::checkDj(const QString& number)
{
    Db& db = session_.db();
    Transaction tx(db);
    const Rows ids
        = db.rows(QStringLiteral("select id from qmv_yyfy where gl_djh=? and fy_chk='0' order by id"), { number });
    for (int i = 0; i < ids.size(); ++i)
        post(ids.integer(i, "id"));
    tx.commit();
}

bool Expenses::checkDj(const ShownRow& shown)
{
    Db& db = session_.db();
    Transaction tx(db);
    // Approved, changed or deleted by another copy since the window read it:
    // told, and nothing is posted (before, an entry deleted meanwhile was
    // "approved" without a word).
    if (!entryStillShown(db, shown, kStatus, DocShown::Pending, &prompt_, kAlreadyApproved))
        return false;
    post(shown.key.toLongLong());
    tx.commit();
    return true;
}

bool Expenses::approve(const ShownRow& listed)
{
    // Told before the question when the entry moved meanwhile, and again
    // after it.
    return approvalAsked(session_.db(), listed, kStatus, prompt_, QStringLiteral("您确定要审核当前信息吗！"))
        && checkDj(listed);
}

bool Expenses::approveAll(const QStringList& numbers)
{
    std::vector<ShownRow> listed;
    for (const QString& n : numbers)
        listed.push_back(shownByNumber(n));
    return approveAll(listed);
}

bool Expenses::approveAll(const std::vector<ShownRow>& listed)
{
    if (!prompt_.ask(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // Every entry still pending as listed; one approved, changed or deleted
    // meanwhile is left as it is, and said: left in silence, the operator
    // believed every entry of the list approved when some were not.
    QStringList left;
    for (const ShownRow& row : listed) {
        const QString refusal = entryRefusal(db, row, kStatus, DocShown::Pending, kDocAlreadyApproved);
        if (refusal.isEmpty())
            post(row.key.toLongLong());
        else
            left << refusal;
    }
    tx.commit();
    left.removeDuplicates();
    if (!left.isEmpty())
        prompt_.warn(left.join(QStringLiteral("\r\n\r\n")));
    return true;
}

bool Expenses::unapprove(const ShownRow& listed)
{
    Db& db = session_.db();
    if (listed.isNull())
        return false;
    const QString number = listed.value(QStringLiteral("gl_djh"));
    const QString flag = listed.value(QStringLiteral("fy_flag"));
    if (flag != QLatin1String("1") && flag != QLatin1String("2"))
        return false;
    // The approved list showed it: one another copy took back, changed or
    // deleted since is told.
    if (!entryStillShown(db, listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    if (!isOwnNumber(number)) {
        prompt_.info(QStringLiteral("该费用由其他单据产生，请通过原单据取消审核！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要取消审核当前信息吗！")))
        return false;
    Transaction tx(db);
    // Read again under the lock: another copy may have taken it back, changed
    // its account and approved it again while the question was open.
    if (!entryStillShown(db, listed, kStatus, DocShown::Approved, &prompt_))
        return false;
    db.exec(QStringLiteral("update qmv_yyfy set fy_chk='0' where id=? and fy_chk='1'"), { listed.key });
    const QString account = listed.value(QStringLiteral("fy_kmmc"));
    if (account != kNoAccount) {
        db.exec(
            QStringLiteral("delete from qmv_xjyh where gl_djh=? and xj_dlx in ('费用付款','收入收款')"), { number });
        recalcXjyhLjje(session_, account, listed.value(QStringLiteral("fy_rq")));
    }
    tx.commit();
    return true;
}

bool Expenses::remove(const ShownRow& listed)
{
    if (listed.isNull())
        return false;
    if (!entryStillShown(session_.db(), listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    if (!prompt_.ask(QStringLiteral("您确定要删除该信息吗！")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // Approved, changed or deleted by another copy while the question was
    // open: told, where it was reported as deleted before.
    if (!entryStillShown(db, listed, kStatus, DocShown::Pending, &prompt_, kDocApprovedNoDelete))
        return false;
    db.exec(QStringLiteral("delete from qmv_yyfy where id=? and fy_chk='0'"), { listed.key });
    tx.commit();
    return true;
}

QString Expenses::filterSql(const Filter& f, const QString& approved, Params& params) const
{
    QString sql = QStringLiteral(" and a.fy_chk=? and a.fy_rq>=? and a.fy_rq<=? ");
    params.push_back(approved);
    params.push_back(periodFrom(f.from));
    params.push_back(periodTo(f.to));
    if (!f.type.isEmpty() && f.type != kAllTypes) {
        sql += QStringLiteral(" and a.fy_lx=? ");
        params.push_back(f.type);
    }
    if (!f.deptSn.isEmpty() && f.deptSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and a.de_sn=? ");
        params.push_back(f.deptSn);
    }
    return sql;
}

SqlQuery Expenses::pendingQuery(const Filter& f) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*,b.u_name,c.de_name from qmv_yyfy a,qmv_user b,qmv_dept c "
                           "where a.u_sn=b.u_sn and a.de_sn=c.de_sn")
        + filterSql(f, QStringLiteral("0"), q.params) + QStringLiteral(" order by a.id");
    return q;
}

SqlQuery Expenses::detailQuery(const Filter& f) const
{
    SqlQuery q;
    // Parameters follow the text: each piece is appended in its own statement.
    q.sql = QStringLiteral("select a.*,b.u_name,c.de_name from qmv_yyfy a,qmv_user b,qmv_dept c "
                           "where a.u_sn=b.u_sn and a.de_sn=c.de_sn and (a.fy_flag='1' or a.fy_flag='2')");
    q.sql += filterSql(f, QStringLiteral("1"), q.params);
    q.sql += keyCondition({ QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note"),
                              QStringLiteral("b.u_name") },
        listKey(f.key), q.params);
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

SqlQuery Expenses::summaryQuery(const Filter& f) const
{
    // The summary is by the types of the type list and the departments: an
    // entry whose type was renamed or deleted, or whose department is gone,
    // is in the lists, not here.
    SqlQuery q;
    q.sql = QStringLiteral("select a.fy_lx,a.de_sn,c.de_name,t.fy_note,sum(a.fy_je) as fyje from qmv_yyfy a "
                           "join qmv_fylx t on t.fy_lx=a.fy_lx join qmv_dept c on c.de_sn=a.de_sn "
                           "where (a.fy_flag='1' or a.fy_flag='2')");
    q.sql += filterSql(f, QStringLiteral("1"), q.params);
    q.sql += keyCondition({ QStringLiteral("a.gl_djh"), QStringLiteral("a.fy_kmmc"), QStringLiteral("a.fy_note") },
        listKey(f.key), q.params);
    q.sql += QStringLiteral(" group by a.fy_lx,a.de_sn,c.de_name,t.fy_note,t.id order by t.id,a.fy_lx");
    return q;
}

Voucher Expenses::voucher(qint64 id) const
{
    // An entry whose handler is gone still prints its own figures, with no
    // handler, rather than an empty voucher.
    const Rows r = session_.db().rows(
        QStringLiteral("select a.*,b.u_name from qmv_yyfy a left join qmv_user b on a.u_sn=b.u_sn where a.id=?"),
        { id });
    Voucher v;
    if (r.empty())
        return v;
    const double je = r.number(0, QStringLiteral("fy_je"));
    if (r.text(0, QStringLiteral("fy_sc")) != QStringLiteral("收入")) {
        v.title = QStringLiteral("付款单");
        v.amount = 0.0 - je;
    } else {
        v.title = QStringLiteral("收款单");
        v.amount = je;
    }
    v.operatorName = r.text(0, QStringLiteral("a_name"));
    v.handler = r.text(0, QStringLiteral("u_name"));
    v.item = r.text(0, QStringLiteral("fy_lx"));
    v.account = r.text(0, QStringLiteral("fy_kmmc"));
    v.note = r.text(0, QStringLiteral("fy_note"));
    v.date = r.text(0, QStringLiteral("fy_rq"));
    v.number = r.text(0, QStringLiteral("gl_djh"));
    return v;
}

qint64 Expenses::idOf(const QString& number) const
{
    return session_.db()
        .value(QStringLiteral("select id from qmv_yyfy where gl_djh=? order by id limit 1"), { number })
        .toLongLong();
}

} // namespace kav
