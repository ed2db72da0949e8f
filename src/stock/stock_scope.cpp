/*
 * Limits stock lists and queries to the warehouses an operator may see, and runs long stock work
 * as one unit. A single test of setting and role drives both the list and the SQL condition, so
 * the two follow the same rule.
 */
#include "stock/stock_scope.h"

#include "core/like_pattern.h"
#include "core/progress.h"
#include "core/session.h"

namespace kav {

bool stockWarehousesBound(Session& session)
{
    return session.settings.warehouseBinding() && !session.isAdminRole();
}

ComboList stockWarehouseList(Session& session, AllWarehousesItem allItem)
{
    const bool bound = stockWarehousesBound(session);
    const bool withAll = allItem == AllWarehousesItem::Always || (allItem == AllWarehousesItem::UnlessBound && !bound);
    const QString first = withAll ? kAllWarehouses : QString();
    if (!bound)
        return setComList(session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), first);
    return setComListWhere(session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), QStringLiteral("where instr(ck_asn,?)>0"), first, { session.login.a_sn });
}

QString boundWarehouseCondition(Session& session, const QString& column, Params& params)
{
    if (!stockWarehousesBound(session))
        return {};
    // The value goes in with its "?", so the caller must append the returned text at the matching
    // place in its SQL; unbound, neither changes.
    params.push_back(session.login.a_sn);
    return QStringLiteral(" and %1 in (select ck_sn from qmv_ckxx where instr(ck_asn,?)>0) ").arg(column);
}

bool isAllWarehouses(const QString& warehouse)
{
    return warehouse.isEmpty() || warehouse == kExtraItemCode;
}

bool runInOneTransaction(Session& session, Progress* progress, const std::function<void()>& work)
{
    // Declared outside the try, so the transaction is committed or rolled back before the progress
    // ends, even when an error passes through.
    struct EndProgress {
        Progress* p;
        ~EndProgress()
        {
            if (p)
                p->end();
        }
    } endProgress { progress };
    try {
        Transaction tx(session.db());
        work();
        // A cancel that `work` did not notice still prevents the commit here.
        checkCancelled(progress);
        tx.commit();
    } catch (const ProgressCancelled&) {
        return false;
    }
    return true;
}

} // namespace kav
