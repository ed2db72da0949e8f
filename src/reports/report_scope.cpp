/*
 * Builds the pieces of where clause that the stock reports have in common. The add functions
 * append a condition to the statement's text and push its values at the same moment, so
 * placeholders and parameters stay in step. Each condition starts with " and", so the caller's
 * statement must already have a where clause open at that point.
 */
#include "reports/report_scope.h"

#include "core/like_pattern.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

QString ReportPeriod::fromText() const
{
    return from.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReportPeriod::toText() const
{
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:00");
}

ReportPeriod currentMonth()
{
    // Year and month come from one reading of the date, so a call around midnight cannot mix two
    // months.
    const QDate today = QDate::currentDate();
    return { QDate(today.year(), today.month(), 1), today };
}

QString cleanSearchKey(const QString& typed)
{
    return toSafeText(typed.trimmed());
}

bool reportsBindWarehouses(const Session& session)
{
    return session.settings.warehouseBinding() && !session.isAdminRole();
}

void addWarehouseScope(SqlQuery& q, const Session& session, const QString& alias, const QString& warehouse)
{
    // The subquery stays even without binding, so rows whose ck_sn is absent from qmv_ckxx drop
    // out for administrators too.
    q.sql += QStringLiteral(" and %1.ck_sn in (select ck_sn from qmv_ckxx").arg(alias);
    if (reportsBindWarehouses(session)) {
        q.sql += QStringLiteral(" where ck_asn like ? escape '\\'");
        q.params.push_back(likeContaining(session.login.a_sn));
    }
    q.sql += QStringLiteral(")");
    if (!warehouse.isEmpty() && warehouse != QLatin1String("-1")) {
        q.sql += QStringLiteral(" and %1.ck_sn=?").arg(alias);
        q.params.push_back(warehouse);
    }
}

void addSearch(SqlQuery& q, const QStringList& fields, const QString& key, bool exact)
{
    if (key.isEmpty() || fields.isEmpty())
        return;
    QStringList tests;
    // One value per field: three fields give three placeholders and three copies of the key.
    for (const QString& f : fields) {
        tests << (exact ? f + QStringLiteral("=?") : f + QStringLiteral(" like ? escape '\\'"));
        q.params.push_back(exact ? key : likeContaining(key));
    }
    q.sql += QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

void addCategory(SqlQuery& q, const QString& field, const QString& code, bool withSubcategories)
{
    if (code.isEmpty())
        return;
    // Code "01" is bound as "01%", which finds "01" and "0102".
    q.sql += withSubcategories ? QStringLiteral(" and %1 like ? escape '\\'").arg(field)
                               : QStringLiteral(" and %1=?").arg(field);
    q.params.push_back(withSubcategories ? code + QStringLiteral("%") : code);
}

// The kinds are written into the text, not bound, so pass only fixed codes.
QString kindIn(const QString& field, const QStringList& kinds)
{
    QStringList quoted;
    for (const QString& k : kinds)
        quoted << QLatin1Char('\'') + k.toLower() + QLatin1Char('\'');
    return QStringLiteral("lower(%1) in (%2)").arg(field, quoted.join(QLatin1Char(',')));
}

} // namespace kav
