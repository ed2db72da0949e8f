#pragma once

#include "core/db/db.h"
#include "report/report_context.h"
#include "report/report_layout.h"
#include "report/report_template.h"
#include "report/report_variables.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace kav {

// One object as a page prints it: its band, its box on the paper (mm from the
// paper's top left corner) and its expanded text (texts and barcodes).
struct PrintedObject {
    const ReportObject* object = nullptr;
    BandType band = BandType::MasterData;
    QRectF box;
    QString text;
};

// Told after each page an export wrote (done of total); false stops the
// export, which then leaves no file behind.
using ExportProgress = std::function<bool(int done, int total)>;

// One report: a template, its variables, its data sets, and the pages made
// from them. A printing form loads a template, sets the variables, binds the
// line data set and then previews, prints or exports:
//
//     Report rep;
//     rep.loadFromFile(reportTemplatePath(programDir, "cgjh.fr3"));
//     rep.applyVariables(vars);                 // or setVariable(name, text)
//     bindPrintRows(rep, db.rows(sql));         // posting/print/print_data_sets.h: the names it reads
//     previewReport(rep, this);                 // or printReport(rep, this, true), rep.exportPdf(path)
//
// The windows (preview, print dialog, designer) are in widgets/report/report_windows.h.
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
    // A template edited in the designer replaces this one; the file name stays.
    void replaceTemplate(const ReportTemplate& tpl);
    const ReportTemplate& reportTemplate() const { return tpl_; }
    // The file the template came from (empty when set in code).
    const QString& fileName() const { return fileName_; }
    // The name an export offers for its file: the number of the document
    // printed; empty for a list, which offers its template's title.
    void setExportName(const QString& name) { exportName_ = name; }
    const QString& exportName() const { return exportName_; }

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

    // Which fields of the data sets print: a field `shows` refuses is empty
    // in every data set, bound before or after, whatever the template does
    // with it (a sum of it is 0). The print binding decides, not the
    // template: figures the operator may not see (posting/print).
    using FieldGate = std::function<bool(const QString& field)>;
    void setFieldGate(FieldGate shows);
    bool hasFieldGate() const { return bool(gate_); }
    // The same for variables: one `shows` refuses prints empty, set before
    // or after.
    void setVariableGate(FieldGate shows);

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
    // Every object of one page, in band order: what the exports write.
    std::vector<PrintedObject> pageObjects(int page);
    // The expanded texts of one page's text objects that do not show whole in
    // their boxes when the page is drawn on `device` at pixelsPerMm (a text
    // longer than its box is cut at the box's edge).
    QStringList cutTexts(int page, QPaintDevice& device, double pixelsPerMm);
    // How many rows of a data set the master bands printed, over every page.
    int printedRows(const QString& dataSet);

    // Writes every page to a PDF file with the fonts embedded (throws
    // ReportError). The file appears under its name only when complete;
    // false when progress stopped it.
    bool exportPdf(const QString& path, const ExportProgress& progress = {});
    // The other exports (Excel, HTML, JPEG, RTF) are in report/report_export.h.
    // Prints to the given printer (as chosen in a print dialog) on the
    // template's paper; pages are 1-based, 0 for all.
    void print(QPrinter& printer, int fromPage = 0, int toPage = 0);
    // Sets the printer's paper to the template's page.
    void setupPrinter(QPrinter& printer) const;

private:
    void invalidate() { pages_.reset(); }
    PrintContext contextFor(const PlacedBand& pb, int page);

    ReportTemplate tpl_;
    QString fileName_;
    QString exportName_;
    VariableList vars_;
    DataSetMap data_;
    FieldGate gate_;
    FieldGate variableGate_;
    CapitalsFunction capitals_;
    std::optional<QDateTime> printTime_;
    QDateTime preparedAt_;
    std::optional<std::vector<LaidOutPage>> pages_;
};

} // namespace kav
