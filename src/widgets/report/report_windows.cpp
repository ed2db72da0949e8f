/*
 * Opens the print, preview and design windows for a report and carries their outcome back to the
 * caller. The print and preview entries pass through guarded before the report is put to use, so
 * its figures have a gate by then. The design entries run a ReportDesigner and go by its saved()
 * flag, not by the dialog's result code.
 */
#include "widgets/report/report_windows.h"

#include "posting/print/print_data_sets.h"
#include "report/report.h"
#include "widgets/report/report_designer.h"
#include "widgets/report/report_preview.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kav {

namespace {

// A print whose binding named no operator's rights shows no figure behind a
// right: a print path that forgot them leaks nothing.
void guarded(Report& report)
{
    // A gate already present is left alone, which matters when the preview's print button brings
    // the same report through here again.
    if (!report.hasFieldGate())
        guardPrintFigures(report, FigureRights::none());
}

} // namespace

bool printReport(Report& report, QWidget* parent, bool showDialog)
{
    guarded(report);
    QPrinter printer(QPrinter::HighResolution);
    report.setupPrinter(printer);
    if (showDialog) {
        QPrintDialog dlg(&printer, parent);
        dlg.setMinMax(1, report.pageCount());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // The dialog's pages count from 1, as set by setMinMax: choosing 2 to 3 prints just those
        // two.
        if (printer.printRange() == QPrinter::PageRange) {
            report.print(printer, printer.fromPage(), printer.toPage());
            // Only the silent path checks for a device, and only for native output; a printer
            // writing to a file needs none.
            return true;
        }
    } else if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty()) {
        throw ReportError(QStringLiteral("无法打印：没有可用的打印机。"));
    }
    report.print(printer);
    return true;
}

void printReportOn(Report& report, QPrinter& printer)
{
    guarded(report);
    // The caller's range is read before setupPrinter works on the printer, so the choice holds
    // whatever the setup changes there.
    const QPrinter::PrintRange range = printer.printRange();
    const int from = printer.fromPage(), to = printer.toPage();
    report.setupPrinter(printer);
    if (range == QPrinter::PageRange)
        report.print(printer, from, to);
    else
        report.print(printer);
}

void previewReport(Report& report, QWidget* parent)
{
    guarded(report);
    ReportPreview dlg(report, parent);
    dlg.exec();
}

bool designReport(Report& report, QWidget* parent)
{
    ReportDesigner dlg(report.reportTemplate(), report.fileName(), parent);
    dlg.exec();
    if (!dlg.saved())
        return false;
    // The designer works on a template of its own, so the report keeps its old one unless the
    // operator saved.
    report.replaceTemplate(dlg.editedTemplate());
    return true;
}

bool designReportFile(const QString& path, QWidget* parent)
{
    ReportTemplate tpl;
    if (QFileInfo::exists(path)) {
        tpl = ReportTemplate::load(path);
    } else {
        // A path with no file yet starts an empty template titled after the file, for example
        // "sales" for "sales.x".
        tpl.title = QFileInfo(path).completeBaseName();
    }
    ReportDesigner dlg(tpl, path, parent);
    dlg.exec();
    return dlg.saved();
}

} // namespace kav
