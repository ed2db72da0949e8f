#include "accounts/cash_accounts.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/ledger/running_balances.h"

namespace kav {

namespace {

// Documents not yet approved that name the account they will post to; the
// approval writes the journal row under that name, so a renamed account must
// be renamed on them too: left with the old name, their approval would post
// the money under a name no account carries, in no account's balance.
// Approved documents keep the name they posted with.
struct PendingAccountColumn {
    const char* table;
    const char* column;
    const char* pending;
};
const PendingAccountColumn kPendingAccountColumns[] = {
    { "qmv_jhd", "j_kmmc", "j_status=0" },
    { "qmv_thd", "th_kmmc", "th_status=0" },
    { "qmv_cgd", "j_kmmc", "j_status=0" },
    { "qmv_lsxsd", "ls_kmmc", "ls_status=0" },
    { "qmv_xsthd", "th_kmmc", "th_status=0" },
    { "qmv_xsd", "ls_kmmc", "ls_status=0" },
    { "qmv_xshhd", "ls_kmmc", "ls_status=0" },
    { "qmv_ysyfk_dj", "k_fkfs", "k_check=0" },
    { "qmv_yyfy", "fy_kmmc", "fy_chk='0'" },
    { "qmv_pzzc", "pz_kmmc", "pz_flag=0" },
    { "qmv_wxd", "wx_kmmc", "wx_status=0" },
    { "qmv_wfshd", "ws_kmmc", "ws_status=0" },
};

QString cleanedText(const QString& typed)
{
    return toSafeName(typed.trimmed());
}

} // namespace

CashAccounts::CashAccounts(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

bool CashAccounts::hasBusiness(const QString& name) const
{
    return !session_.db()
                .value(QStringLiteral("select 1 from qmv_xjyh where xj_kmmc=? and xj_dlx<>? limit 1"),
                    { name, kOpeningKind })
                .isEmpty();
}

ComboList CashAccounts::names() const
{
    return setComList(
        session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

bool CashAccounts::checkFields(const Fields& f, qint64 exceptId)
{
    if (f.name.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("账户名称必须填写！"));
        return false;
    }
    if (f.type.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("账户类型必须填写！"));
        return false;
    }
    // The type is compared as typed (trimmed). The name is compared as it
    // will be stored, cleaned: compared as typed, a name whose cleaned form
    // is already an account's name would pass, and the two accounts would
    // then share their journal rows, which know an account by its name only.
    const QString name = cleanedText(f.name), type = f.type.trimmed();
    if (!session_.db()
             .value(QStringLiteral("select 1 from qmv_yhzh where (yh_name=? or yh_type=?) and id<>? limit 1"),
                 { name, type, exceptId })
             .isEmpty()) {
        prompt_.info(QStringLiteral("账户名称或账户类型不能重复！"));
        return false;
    }
    return true;
}

bool CashAccounts::add(const Fields& f)
{
    if (!checkFields(f, 0))
        return false;
    const QString name = cleanedText(f.name), note = cleanedText(f.note);
    const QString date = f.date.toString(QStringLiteral("yyyy-MM-dd"));
    Db& db = session_.db();
    // One transaction: an account without its opening row would keep its
    // opening amount out of every balance.
    Transaction tx(db);
    db.exec(QStringLiteral("insert into qmv_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values (?,?,?,?,?)"),
        { getNewSn(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_sn")), cleanedText(f.type), name, f.amount,
            note });
    db.exec(QStringLiteral("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,"
                           "ck_name,xj_kmmc,xj_note,a_name) values (?,'',?,?,?,'1','','','','',?,?,?)"),
        { date, kOpeningKind, f.amount, f.amount, name, note, session_.login.a_name });
    // Rows may already stand under this name: a document approved under an
    // account's old name, un-approved and approved again after the rename,
    // posts under the old name. Left as they are, their
    // balances would not hold the opening amount, and the account's current
    // balance would be short of it; so they join the new chain.
    recalcXjyhLjje(session_, name, date);
    tx.commit();
    return true;
}

bool CashAccounts::mayModify(qint64 id)
{
    if (session_.db().value(QStringLiteral("select yh_name from qmv_yhzh where id=?"), { id }) == kCash) {
        prompt_.info(QStringLiteral("“现金”不能修改！"));
        return false;
    }
    return true;
}

void CashAccounts::renameInPendingDocuments(const QString& oldName, const QString& newName)
{
    Db& db = session_.db();
    for (const auto& c : kPendingAccountColumns)
        db.exec(QStringLiteral("update %1 set %2=? where %2=? and %3")
                    .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.column), QString::fromUtf8(c.pending)),
            { newName, oldName });
}

bool CashAccounts::namedByPendingDocument(const QString& name) const
{
    Db& db = session_.db();
    for (const auto& c : kPendingAccountColumns)
        if (!db.value(QStringLiteral("select 1 from %1 where %2=? and %3 limit 1")
                          .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.column), QString::fromUtf8(c.pending)),
                   { name })
                 .isEmpty())
            return true;
    return false;
}

ShownRow CashAccounts::shownAccount(qint64 id) const
{
    return readShown(session_.db(), QStringLiteral("qmv_yhzh"), id,
        { QStringLiteral("yh_type"), QStringLiteral("yh_name"), QStringLiteral("yh_note"), QStringLiteral("yh_zje") });
}

bool CashAccounts::refuseStale(const QString& text)
{
    prompt_.info(text);
    reread_ = true;
    return false;
}

bool CashAccounts::modify(qint64 id, const Fields& f)
{
    const ShownRow account = shownAccount(id);
    return modify(account, f, !hasBusiness(account.value(QStringLiteral("yh_name"))));
}

bool CashAccounts::modify(const ShownRow& account, const Fields& f, bool amountShown)
{
    reread_ = false;
    const qint64 id = account.key.toLongLong();
    if (!mayModify(id) || !checkFields(f, id))
        return false;
    const QString name = cleanedText(f.name), note = cleanedText(f.note);
    ColumnValues values { { QStringLiteral("yh_type"), cleanedText(f.type) }, { QStringLiteral("yh_name"), name },
        { QStringLiteral("yh_note"), note } };
    if (amountShown)
        values.push_back({ QStringLiteral("yh_zje"), f.amount });
    const QStringList mine = columnsChangedBy(account, values);
    const bool renamed = mine.contains(QStringLiteral("yh_name"));
    const bool amountChanged = mine.contains(QStringLiteral("yh_zje"));
    Db& db = session_.db();
    // One transaction: written step by step, a failure part way would leave
    // the account renamed while its journal rows and documents still name
    // the old account, or its opening amount changed without its balances.
    Transaction tx(db);
    if (rowState(db, account) == RowState::Gone)
        return refuseStale(kRowGone);
    const QString old = account.value(QStringLiteral("yh_name"));
    // The opening amount may change here only while the account has no
    // business: an entry another PC saved on it since the dialog opened
    // would be left on a balance chain whose start moved under it.
    if (amountChanged && hasBusiness(old))
        return refuseStale(kOpeningLocked);
    if (!mayWrite(db, account, values, nullptr))
        return refuseStale(kRowChanged);
    // A name or type another PC gave an account meanwhile is not given twice.
    if ((renamed || mine.contains(QStringLiteral("yh_type"))) && !checkFields(f, id))
        return false;
    updateChanged(db, account, values);
    const Rows opening
        = db.rows(QStringLiteral("select id,xj_rq from qmv_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1"),
            { old, kOpeningKind });
    if (!opening.empty() && (mine.contains(QStringLiteral("yh_note")) || amountChanged)) {
        const qint64 openingId = opening.integer(0, QStringLiteral("id"));
        db.exec(QStringLiteral("update qmv_xjyh set xj_note=?,a_name=? where id=?"),
            { note, session_.login.a_name, openingId });
        if (amountChanged)
            db.exec(QStringLiteral("update qmv_xjyh set xj_je=? where id=?"), { f.amount, openingId });
    }
    // The journal and the pending documents follow only this operator's
    // rename, from the name shown.
    if (renamed) {
        db.exec(QStringLiteral("update qmv_xjyh set xj_kmmc=? where xj_kmmc=?"), { name, old });
        renameInPendingDocuments(old, name);
    }
    if (!opening.empty())
        recalcXjyhLjje(session_, renamed ? name : old, opening.text(0, QStringLiteral("xj_rq")));
    tx.commit();
    return true;
}

bool CashAccounts::remove(const ShownRow& account)
{
    if (account.isNull())
        return false;
    Db& db = session_.db();
    const QString name = account.value(QStringLiteral("yh_name"));
    if (name == kCash) {
        prompt_.info(QStringLiteral("“现金”不能删除！"));
        return false;
    }
    // A pending receipt, payment, expense or document that names the account
    // counts as business: its approval would post money to an account that
    // no longer exists, outside every balance.
    const QString used = QStringLiteral("该账户已发生过业务，不能删除！");
    if (hasBusiness(name) || namedByPendingDocument(name)) {
        prompt_.info(used);
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该银行账户吗！")))
        return false;
    Transaction tx(db);
    // Read again inside the transaction: the account another PC deleted,
    // renamed or replaced meanwhile is not this one, and an entry or a
    // document saved on it since the question keeps it.
    const ShownRow same = onlyColumns(account, { QStringLiteral("yh_name") });
    if (!rowStillShown(db, same, &prompt_))
        return false;
    if (hasBusiness(name) || namedByPendingDocument(name)) {
        prompt_.info(used);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_xjyh where xj_kmmc=?"), { name });
    db.exec(QStringLiteral("delete from qmv_yhzh where id=?"), { account.key });
    tx.commit();
    return true;
}

bool CashAccounts::confirmOpeningChange(qint64 id)
{
    const QString name = session_.db().value(QStringLiteral("select yh_name from qmv_yhzh where id=?"), { id });
    if (!hasBusiness(name))
        return true;
    return prompt_.ask(
        QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？"));
}

bool CashAccounts::setOpeningAmount(const ShownRow& account, double amount, bool asked)
{
    reread_ = false;
    Db& db = session_.db();
    // One transaction: step by step, a failure part way would leave the new
    // opening amount on the account or its opening row while the balances
    // after it still rest on the old one.
    Transaction tx(db);
    // The account the dialog shows, under its name: its journal rows are
    // found by it.
    const ShownRow same = onlyColumns(account, { QStringLiteral("yh_name") });
    if (!rowStillShown(db, same, &prompt_)) {
        reread_ = true;
        return false;
    }
    const QString name = same.values.first();
    // Business another PC entered since the window looked: the operator was
    // not asked whether the balances may move.
    if (!asked && hasBusiness(name))
        return refuseStale(kOpeningLocked);
    db.exec(QStringLiteral("update qmv_yhzh set yh_zje=? where id=?"), { amount, account.key });
    const Rows opening
        = db.rows(QStringLiteral("select id,xj_rq from qmv_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1"),
            { name, kOpeningKind });
    if (!opening.empty()) {
        db.exec(QStringLiteral("update qmv_xjyh set xj_je=? where id=?"),
            { amount, opening.integer(0, QStringLiteral("id")) });
        recalcXjyhLjje(session_, name, opening.text(0, QStringLiteral("xj_rq")));
    }
    tx.commit();
    return true;
}

} // namespace kav
