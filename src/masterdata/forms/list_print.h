#pragma once

#include "core/db/db.h"
#include "core/figure_rights.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// What a list print holds back besides the figures the rights hide by field:
// how its rows are priced and the columns its list holds back.
struct PrintFigures {
    PriceBasis basis = PriceBasis::Mixed;
    QStringList heldBack;
    // As the grid shows its rows.
    static PrintFigures of(const DataGrid& grid);
};

// Previews a list report of the goods catalogue: the template report/<file>
// over `rows` bound under the data sets the template reads (bindPrintRows),
// with the company's data and any further variables; `dataSet` is the rows'
// name for a template of the operator's own. A missing template is told to
// the operator unless the window carries a design of its own (`builtInDesign`,
// template XML), which then previews; an unreadable one is told.
// Every list print holds back the figures the operator may not see
// (guardPrintFigures, posting/print/print_data_sets.h), with `figures`.
void previewListReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file, Rows rows,
    const std::vector<std::pair<QString, QString>>& variables = {}, const QString& dataSet = {},
    bool companyVariables = true, const QByteArray& builtInDesign = {}, const PrintFigures& figures = {});

// The rows a list grid shows, in its order and with every filter it applies
// (a find, the filter row), for a print of exactly what the operator sees.
Rows shownRows(const DataGrid& grid);

// `rows` with the values of `fields` emptied: a print binds the rows a list
// shows, and its template may print a field the window holds back from the
// operator (a cost without the cost-price right); emptied, it prints nothing.
Rows withoutFields(Rows rows, const QStringList& fields);

// The fields of the columns `grid` holds back by the rights or settings
// (DataGrid::heldBackFields), which a print of its rows leaves empty as the
// grid and its export do.
QStringList heldBackFields(const DataGrid& grid);

// Previews a list template over the rows the grid shows (see shownRows) under
// `dataSet`; nothing is printed for an empty grid.
void previewGridReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const DataGrid& grid,
    const std::vector<std::pair<QString, QString>>& variables = {}, const QString& dataSet = {});

// The same with the report's data sets named as its template names them.
// The company's data (comName, comTele, comLxr, comNote, comAddress) is set
// first unless `companyVariables` is false.
void previewReport(Session& session, Prompt& prompt, QWidget* parent, const QString& file,
    std::vector<std::pair<QString, Rows>> dataSets, const std::vector<std::pair<QString, QString>>& variables = {},
    bool companyVariables = true, const QByteArray& builtInDesign = {}, const PrintFigures& figures = {});

} // namespace kav
