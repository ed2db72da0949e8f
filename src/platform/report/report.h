#pragma once

#include "core/db/db.h"
#include "platform/report/report_context.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"
#include "platform/report/report_variables.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace kav {

// One report: a template, its variables, its data sets, and the pages made
// from them. A printing form loads a template, sets the variables, binds the
// line data set and then previews, prints or exports:
//
//     Report rep;
//     rep.loadFromFile(reportTemplatePath(programDir, "cgjh.fr3"));
//     rep.applyVariables(vars);                 // or setVariable(name, text)
//     rep.setDataSet(Report::kLineDataSet, db.rows(sql));
//     rep.preview(this);                        // or print(this, true), exportPdf(path)
class Report {
public:
    // The name document templates read their lines from.
    static inline const QString kLineDataSet = QStringLiteral("frxDBDataset1");

    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Loading replaces the variables with the template's own ones (throws ReportError).
    void loadFromFile(const QString& path);
    void setTemplate(const ReportTemplate& tpl);
    const ReportTemplate& reportTemplate() const { return tpl_; }
    // The file the template came from (empty when set in code).
    const QString& fileName() const { return fileName_; }

    // Variables hold plain text that is printed as it is.
    void clearVariables();
    void setVariable(const QString& name, const QString& value);
    void applyVariables(const ReportVariables& vars);
    bool hasVariable(const QString& name) const;
    QString variable(const QString& name) const;
    const VariableList& variables() const { return vars_; }

    // The report keeps its own copy of a data set until it is replaced or cleared.
    void setDataSet(const QString& name, Rows rows);
    void clearDataSets();

    // Amounts in capitals: JEDX() calls this function instead of the
    // program's getJeDx.
    void setCapitals(CapitalsFunction fn);
    // The time [Date] and [Time] print; the current time when not set.
    void setPrintTime(const QDateTime& at);

    // Lays the pages out (again when anything changed); returns the page count.
    int prepare();
    int pageCount();
    QSizeF pageSizeMm() const { return { tpl_.page.width, tpl_.page.height }; }
    // Draws one page (0-based) with its top left corner at origin (pixels).
    void renderPage(QPainter& p, int page, double pixelsPerMm, QPointF origin = QPointF());
    // The printed texts of one page (texts and barcodes, in band order).
    QStringList pageTexts(int page);

    // Writes every page to a PDF file with the fonts embedded (throws ReportError).
    void exportPdf(const QString& path);
    // Prints to the given printer (as chosen in a print dialog) on the
    // template's paper; pages are 1-based, 0 for all.
    void print(QPrinter& printer, int fromPage = 0, int toPage = 0);
    // Prints to the default printer, after the print dialog when asked.
    // False when the operator cancels the dialog; ReportError when there is no printer.
    bool print(QWidget* parent, bool showDialog);
    // The preview window (modal): pages, zoom, print and PDF export.
    void preview(QWidget* parent);
    // The designer (modal) on this report's template file; true when it was saved.
    bool design(QWidget* parent);
    // The designer on a template file, which need not exist yet (it starts
    // blank then); true when it was saved.
    static bool designFile(const QString& path, QWidget* parent);

    // Sets the printer's paper to the template's page.
    void setupPrinter(QPrinter& printer) const;

private:
    friend class ReportPreview;
    void invalidate() { pages_.reset(); }
    PrintContext contextFor(const PlacedBand& pb, int page);

    ReportTemplate tpl_;
    QString fileName_;
    VariableList vars_;
    DataSetMap data_;
    CapitalsFunction capitals_;
    std::optional<QDateTime> printTime_;
    QDateTime preparedAt_;
    std::optional<std::vector<LaidOutPage>> pages_;
};

} // namespace kav
