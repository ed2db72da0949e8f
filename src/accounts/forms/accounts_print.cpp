#include "accounts/forms/accounts_print.h"

#include "core/session.h"
#include "masterdata/forms/list_print.h"

namespace kav {

void previewVoucher(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const Voucher& v)
{
    previewListReport(session, prompt, parent, file, Rows(), v.variables(session.settings.cs_hbfh()));
}

void previewPeriodList(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const SqlQuery& query,
    const QDate& from, const QDate& to)
{
    Rows rows = session.db().rows(query.sql, query.params);
    if (rows.empty())
        return;
    previewListReport(session, prompt, parent, file, std::move(rows),
        { { QStringLiteral("date1"), from.toString(QStringLiteral("yyyy-MM-dd")) },
            { QStringLiteral("date2"), to.toString(QStringLiteral("yyyy-MM-dd")) } });
}

} // namespace kav
