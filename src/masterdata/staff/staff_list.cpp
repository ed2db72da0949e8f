/*
 * Builds the query and filters of the staff list and carries out disabling and deleting on a
 * listed member. Both commands take the row as it was read and compare it with the database inside
 * the writing transaction, so a stale row stops them before anything is written. The filters only
 * describe conditions and run no query themselves.
 */
#include "masterdata/staff/staff_list.h"

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

StaffList::StaffList(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery StaffList::listQuery() const
{
    SqlQuery q;
    const QString scope = warehouseScope(session_, QStringLiteral("ck_sn"), q.params);
    // There is no space between %1 and "order by", so a scope has to end with its own; its values
    // travel in q.params.
    q.sql = QStringLiteral("select * from qmv_user %1order by id")
                .arg(scope.isEmpty() ? QString() : QStringLiteral("where ") + scope);
    return q;
}

bool StaffList::warehouseShown() const
{
    return session_.settings.cs_shtc();
}

FilterGroup StaffList::quickSearch(const QString& key)
{
    return FilterGroup::search({ QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                   QStringLiteral("u_tele"), QStringLiteral("u_address") },
        key.trimmed());
}

FilterGroup StaffList::criteriaFilter(const StaffCriteria& c)
{
    FilterGroup g;
    // One matching item is enough, so filling in a second field widens the result instead of
    // narrowing it.
    g.any = true;
    const std::pair<const char*, QString> items[] = { { "u_name", c.name }, { "u_jm", c.name }, { "u_duty", c.duty },
        { "u_tele", c.tele }, { "u_address", c.address } };
    // An empty value is contained in every text and, with any set, would let unrelated rows
    // through. A name alone gives two items, u_name and u_jm.
    for (const auto& [field, value] : items)
        if (!value.isEmpty())
            g.items.push_back({ QString::fromUtf8(field), FilterItem::Op::Contains, value });
    return g;
}

const QStringList& StaffList::listColumns()
{
    // deleteStaff reads the code and name from these columns, and setDisabled needs u_jy here to
    // notice a flag changed meanwhile.
    static const QStringList cols { QStringLiteral("u_sn"), QStringLiteral("u_name"), QStringLiteral("u_jy") };
    return cols;
}

ShownRow StaffList::shownMember(qint64 id) const
{
    return readShown(session_.db(), QStringLiteral("qmv_user"), id, listColumns());
}

bool StaffList::setDisabled(const ShownRow& member, bool disabled)
{
    Db& db = session_.db();
    Transaction tx(db);
    // The menu's mark showed the flag as read.
    if (!rowStillShown(db, member, &prompt_))
        return false;
    db.exec(QStringLiteral("update qmv_user set u_jy=? where id=?"), { disabled ? 1 : 0, member.key });
    tx.commit();
    return true;
}

bool StaffList::deleteStaff(const ShownRow& member)
{
    Db& db = session_.db();
    // An id without a row ends here, with no message and no question.
    if (member.isNull())
        return false;
    const QString code = member.value(QStringLiteral("u_sn"));
    const QString name = member.value(QStringLiteral("u_name"));
    if (code == QLatin1String("100001")) {
        prompt_.info(QStringLiteral("系统内置员工，不能删除！"));
        return false;
    }
    if (hasBusiness(code, name)) {
        prompt_.info(QStringLiteral("该员工已发生过业务，不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除当前员工吗！")))
        return false;
    // Another copy of the program may have deleted the member, renamed him
    // or given him business while the question was open: the deleting
    // transaction looks again.
    Transaction tx(db);
    // The disabled flag is left out of the comparison: a change to it elsewhere does not stop the
    // deletion.
    const ShownRow same = onlyColumns(member, { QStringLiteral("u_sn"), QStringLiteral("u_name") });
    if (!rowStillShown(db, same, &prompt_))
        return false;
    // Must follow the row check: that confirms the code and name still belong to this member, and
    // the search below relies on both.
    if (hasBusiness(code, name)) {
        prompt_.info(QStringLiteral("该员工已发生过业务，不能删除！"));
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_user where id=?"), { member.key });
    tx.commit();
    return true;
}

// The parameters follow the order of the five selects, and one row found is enough. The three
// tables searched by name are those StaffEditor::carryRename updates; one missing there would hide
// a renamed member's business here.
bool StaffList::hasBusiness(const QString& code, const QString& name) const
{
    // Ledgers, accounts, assets, expenses and cash rows keep the member by
    // name or by code; pending documents do not count.
    return !session_.db()
                .value(QStringLiteral("select 1 from qmv_goodslist where u_name=? "
                                      "union all select 1 from qmv_ysyfk where u_sn=? "
                                      "union all select 1 from qmv_zcmx where u_name=? "
                                      "union all select 1 from qmv_yyfy where u_sn=? "
                                      "union all select 1 from qmv_xjyh where u_name=? limit 1"),
                    { name, code, name, code, name })
                .isEmpty();
}

} // namespace kav
