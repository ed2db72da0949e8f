#pragma once

#include "core/db/db.h"
#include "core/figure_rights.h"
#include "report/report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

class Session;

// The data sets a template reads. A print binds its rows under these names:
// rows bound under a name the template does not read print nothing.
struct TemplateDataSets {
    const char* file; // in report/, e.g. "cgjh.fr3"
    std::vector<const char*> dataSets;
};

// Every shipped template with the data sets it reads.
const std::vector<TemplateDataSets>& shippedTemplateDataSets();

// The entry of a template file (a name or a path; case does not matter), or
// null for a template the program does not ship.
const TemplateDataSets* templateDataSets(const QString& file);

// The names a print of `file` binds its rows under: the table's, or for a
// template of the operator's own the line data set, the data sets of the
// loaded template's master bands and the name the caller knows the rows by.
QStringList printDataSets(const QString& file, const ReportTemplate& loaded, const QString& callerName = {});

// Binds the rows of a print of one data set under every name its loaded
// template reads. Every print of one row set goes through here.
void bindPrintRows(Report& report, const Rows& rows, const QString& callerName = {});

// Every print shows only the figures its operator may see: the fields the
// rights over figures hide (core/figure_rights.h; `basis`: how the printed
// rows and the document are priced) and the fields the window holds back
// (`heldBack`: the columns its list does not show by the rights) print empty
// in every data set, and for a document (`basis` Cost or Sale) the figure
// variables of its header with them, whatever template names them, the shop's own included. Set before or
// after binding the rows. A report previewed or printed without it prints
// no figure behind any right (widgets/report/report_windows.h).
void guardPrintFigures(
    Report& report, const FigureRights& rights, PriceBasis basis = PriceBasis::Mixed, const QStringList& heldBack = {});
void guardPrintFigures(
    Report& report, const Session& session, PriceBasis basis = PriceBasis::Mixed, const QStringList& heldBack = {});

} // namespace kav
