#include "core/rights.h"

#include "core/session.h"

namespace kav {

namespace {

QString roleColumn(const QString& module)
{
    // The module names a column; only a plain identifier is composed into SQL.
    if (!isSafeIdentifier(module))
        throw DbError(QStringLiteral("invalid rights column: %1").arg(module));
    return module;
}

bool flagAt(const QString& flags, int position)
{
    return position >= 1 && position <= flags.size() && flags.at(position - 1) == QLatin1Char('1');
}

} // namespace

bool isOperatorInAnyWarehouse(Session& session)
{
    // A substring test of the operator code in the warehouse's list of codes.
    return !session.db()
                .value(QStringLiteral("select ck_sn from qmv_ckxx where instr(ck_asn, ?) > 0"), { session.login.a_sn })
                .isEmpty();
}

bool hasRight(Session& session, const QString& module, int position)
{
    const QString col = roleColumn(module);
    if (session.settings.warehouseBinding() && !session.isAdminRole() && !isOperatorInAnyWarehouse(session))
        return false;
    const QString flags
        = session.db().value(QStringLiteral("select %1 from qmv_role where r_sn=?").arg(col), { session.login.r_sn });
    return flagAt(flags, position);
}

bool hasUserRight(Session& session, const QString& module, int position, const QString& operatorName)
{
    const QString col = roleColumn(module);
    const QString flags = session.db().value(
        QStringLiteral("select a.%1 from qmv_role a,qmv_admin b where a.r_sn=b.r_sn and b.a_name=?").arg(col),
        { operatorName });
    return flagAt(flags, position);
}

} // namespace kav
