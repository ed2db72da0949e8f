/*
 * Supplies the lookups, operator questions and balance replays that approval routines share. Table
 * names, column names and conditions are pasted into the SQL as given, while values are bound as
 * parameters. BalanceReplays depends on order: accounts are noted while their rows still exist,
 * the caller deletes the rows, and run() then recalculates from the earliest date noted for each
 * account.
 */
#include "posting/approval/approval_frame.h"

#include "core/prompt.h"
#include "core/session.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/running_balances.h"

#include <QDate>

namespace kav::approval {

QString todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

double num(const QString& text)
{
    // Parsing follows the C locale: " 12.5 " gives 12.5, but "12,5" is no number and gives 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

Go askShortage(Session& session, Prompt& prompt, const QString& shortage)
{
    if (shortage.isEmpty())
        return Go::On;
    if (PostingSettings::from(session).negativeStockAllowed)
        return prompt.ask(shortage) ? Go::On : Go::Declined;
    // Refused means the operator had no choice and has already seen the text; Declined means they
    // answered No to the question.
    prompt.info(shortage);
    return Go::Refused;
}

bool exists(Db& db, const QString& table, const QString& column, const QString& value)
{
    return !db.value(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), { value }).isEmpty();
}

QString missingGoods(Db& db, const QString& lineTable, const QString& djh, const QString& lineCondition)
{
    // The lines carry the alias b, which lineCondition must use. It cannot bring placeholders of
    // its own, since djh is the only value bound.
    QString sql = QStringLiteral("select b.g_sn from %1 b where b.gl_djh=? and not exists "
                                 "(select 1 from qmv_goods g where g.g_sn=b.g_sn)")
                      .arg(lineTable);
    if (!lineCondition.isEmpty())
        sql += QStringLiteral(" and ") + lineCondition;
    const Rows r = db.rows(sql + QStringLiteral(" order by b.id limit 1"), { djh });
    return r.empty() ? QString() : r.text(0, 0);
}

QString missingGoodsText(const QString& goods)
{
    return QStringLiteral("单据中的商品“%1”在商品资料中不存在，不能审核！").arg(goods);
}

bool shownDocumentHolds(Session& session, Prompt* prompt, const QString& table, const QString& statusCol,
    const QString& djh, qint64 shownId)
{
    if (shownId <= 0)
        return true;
    return docStillShown(session, { table, statusCol }, DocRef(djh, shownId), DocShown::Any, prompt);
}

void postingChanged(const QString& djh, const QString& what)
{
    // Being a DbError, this leaves the posting the same way a failed statement does.
    throw DbError(QStringLiteral("document %1 changed during its posting: %2").arg(djh, what));
}

void BalanceReplays::keepEarliest(QMap<Key, QString>& map, const Key& key, const QString& date)
{
    // Dates are compared as text, which follows the calendar only for the fixed-width yyyy-MM-dd
    // form: "2024-02-01" sorts before "2024-11-05", but "2024-2-1" would sort after it.
    auto it = map.find(key);
    if (it == map.end())
        map.insert(key, date);
    else if (date < it.value())
        it.value() = date;
}

void BalanceReplays::party(const QString& code, const QString& type, const QString& date)
{
    keepEarliest(parties_, { code, type }, date);
}

void BalanceReplays::invoice(const QString& code, const QString& type, const QString& date)
{
    keepEarliest(invoices_, { code, type }, date);
}

void BalanceReplays::cash(const QString& account, const QString& date)
{
    // Cash accounts have no type, so the second half of the key stays empty and run() ignores it.
    keepEarliest(cash_, { account, QString() }, date);
}

void BalanceReplays::partiesOf(Db& db, const QString& where, const Params& params)
{
    // Grouping returns one row per account with its earliest date, which party() merges with dates
    // noted before. An empty condition would leave invalid SQL, so where must always hold one. The
    // two methods below work the same way.
    const Rows r = db.rows(
        QStringLiteral("select k_ghskh,k_type,min(k_rq) from qmv_ysyfk where %1 group by k_ghskh,k_type").arg(where),
        params);
    for (int i = 0; i < r.size(); ++i)
        party(r.text(i, 0), r.text(i, 1), r.text(i, 2));
}

void BalanceReplays::invoicesOf(Db& db, const QString& where, const Params& params)
{
    const Rows r
        = db.rows(QStringLiteral("select fp_ghskh,fp_type,min(fp_rq) from qmv_fpdjb where %1 group by fp_ghskh,fp_type")
                      .arg(where),
            params);
    for (int i = 0; i < r.size(); ++i)
        invoice(r.text(i, 0), r.text(i, 1), r.text(i, 2));
}

void BalanceReplays::cashOf(Db& db, const QString& where, const Params& params)
{
    const Rows r = db.rows(
        QStringLiteral("select xj_kmmc,min(xj_rq) from qmv_xjyh where %1 group by xj_kmmc").arg(where), params);
    for (int i = 0; i < r.size(); ++i)
        cash(r.text(i, 0), r.text(i, 1));
}

void BalanceReplays::run(Session& session) const
{
    // Each account is replayed once, however many rows were noted for it. The maps are not
    // cleared, so a second run() would repeat all the work.
    for (auto it = parties_.begin(); it != parties_.end(); ++it)
        recalcYsyfkLjje(session, it.key().first, it.key().second, it.value());
    for (auto it = invoices_.begin(); it != invoices_.end(); ++it)
        recalcFpdjbLjje(session, it.key().first, it.key().second, it.value());
    for (auto it = cash_.begin(); it != cash_.end(); ++it)
        recalcXjyhLjje(session, it.key().first, it.value());
}

} // namespace kav::approval
