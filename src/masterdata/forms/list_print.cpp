/*
 * Turns rows into a report preview. A grid print takes the grid's rows together with what the grid
 * holds back, the list print wraps rows as one named data set, and both end in the multi-set
 * preview, where the template is chosen, the figure guard applied, variables set and rows bound.
 * Row sets are passed by value and moved along the chain.
 */
#include "masterdata/forms/list_print.h"
#include "widgets/report/report_windows.h"

#include "core/prompt.h"
#include "core/session.h"
#include "posting/print/print_data_sets.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"

#include <QFileInfo>

namespace kav {

PrintFigures PrintFigures::of(const DataGrid& grid)
{
    return { grid.priceBasis(), grid.heldBackFields() };
}

void previewListReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file, Rows rows,
    const std::vector<std::pair<QString, QString>>& variables, const QString& dataSet, bool companyVariables,
    const QByteArray& builtInDesign, const PrintFigures& figures)
{
    std::vector<std::pair<QString, Rows>> sets;
    // Without a name of the caller's, the set goes under the report's standard line data set.
    sets.emplace_back(dataSet.isEmpty() ? Report::kLineDataSet : dataSet, std::move(rows));
    previewReport(session, prompt, parent, file, std::move(sets), variables, companyVariables, builtInDesign, figures);
}

Rows shownRows(const DataGrid& grid)
{
    return grid.model()->allRows();
}

Rows withoutFields(Rows rows, const QStringList& fields)
{
    // The columns stay and only their values become null, so column positions don't shift. A field
    // the rows lack gives index -1 and is skipped; one at index 2 has row[2] emptied in each row.
    for (const QString& f : fields) {
        const int c = rows.columnIndex(f);
        if (c < 0)
            continue;
        for (auto& row : rows.data_)
            row[size_t(c)] = QVariant();
    }
    return rows;
}

QStringList heldBackFields(const DataGrid& grid)
{
    return grid.heldBackFields();
}

void previewGridReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const DataGrid& grid,
    const std::vector<std::pair<QString, QString>>& variables, const QString& dataSet)
{
    if (grid.rowCount() == 0)
        return;
    previewListReport(session, prompt, parent, file, shownRows(grid), variables, dataSet, true, {},
        PrintFigures::of(grid));
}

void previewReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file,
    std::vector<std::pair<QString, Rows>> dataSets, const std::vector<std::pair<QString, QString>>& variables,
    bool companyVariables, const QByteArray& builtInDesign, const PrintFigures& figures)
{
    try {
        const QString path = reportTemplatePath(session.programDir(), file);
        Report report;
        guardPrintFigures(report, session, figures.basis, figures.heldBack);
        // A template on disk wins over the built-in design. With neither, the operator is told and
        // no preview opens.
        if (QFileInfo::exists(path)) {
            report.loadFromFile(path);
        } else if (!builtInDesign.isEmpty()) {
            report.setTemplate(ReportTemplate::fromXml(builtInDesign));
        } else {
            prompt.info(QStringLiteral("报表文件不存在：report/") + file);
            return;
        }
        if (companyVariables) {
            const CompanyInfo& c = session.settings.company;
            report.setVariable(QStringLiteral("comName"), c.c_name);
            report.setVariable(QStringLiteral("comTele"), c.c_tele);
            report.setVariable(QStringLiteral("comLxr"), c.c_lxr);
            report.setVariable(QStringLiteral("comNote"), c.c_note);
            report.setVariable(QStringLiteral("comAddress"), c.c_address);
        }
        // These follow the company's data, so a caller's comName is set after the company's own.
        for (const auto& [name, value] : variables)
            report.setVariable(name, value);
        // An empty list must not reach front(); it takes the other branch, whose loop then binds
        // nothing.
        if (dataSets.size() == 1) {
            bindPrintRows(report, dataSets.front().second, dataSets.front().first);
        } else {
            // Several row sets (a sheet with its services): each under the
            // name the template reads it by, which a test keeps in step.
            for (auto& [name, rows] : dataSets)
                report.setDataSet(name, std::move(rows));
        }
        // The two-argument overload, which opens the window; this is not a recursive call.
        previewReport(report, parent);
    } catch (const ReportError& e) {
        // Only report errors end here as a message; other exceptions pass on to the caller.
        prompt.info(QString::fromStdString(e.what()));
    }
}

} // namespace kav
