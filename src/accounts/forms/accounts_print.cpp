/*
 * Turns a voucher or the rows a grid shows into the arguments of previewListReport, where both
 * functions end. A voucher travels as variables with an empty row set; a list travels as rows plus
 * its period.
 */
#include "accounts/forms/accounts_print.h"

#include "core/session.h"
#include "masterdata/forms/list_print.h"

namespace kav {

void previewVoucher(
    Session& session, Prompt& prompt, QWidget* parent, const QString& file, const Voucher& v, bool companyVariables,
    const QByteArray& builtInDesign)
{
    previewListReport(session, prompt, parent, file, Rows(), v.variables(session.settings.cs_hbfh()), {},
        companyVariables, builtInDesign);
}

void previewPeriodList(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const DataGrid& grid,
    const QDate& from, const QDate& to, const QString& dataSet, std::vector<std::pair<QString, QString>> variables,
    const QByteArray& builtInDesign)
{
    Rows rows = shownRows(grid);
    if (rows.empty())
        return;
    // Inserted at the front, so the caller's own variables follow date1 and date2 in their given
    // order.
    variables.insert(variables.begin(),
        { { QStringLiteral("date1"), from.toString(QStringLiteral("yyyy-MM-dd")) },
            { QStringLiteral("date2"), to.toString(QStringLiteral("yyyy-MM-dd")) } });
    previewListReport(
        session, prompt, parent, file, std::move(rows), variables, dataSet, true, builtInDesign, PrintFigures::of(grid));
}

} // namespace kav
