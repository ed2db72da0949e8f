#pragma once

class QPrinter;
class QString;
class QWidget;

namespace kav {

class Report;

// The windows of the report engine: the print dialog, the preview and the
// designer. The engine itself (src/report) draws and prints without them.

// Prints to the default printer, after the print dialog when asked.
// False when the operator cancels the dialog; ReportError when there is no printer.
bool printReport(Report& report, QWidget* parent, bool showDialog);
// Prints on the printer the operator chose in a print dialog shown before the
// report was prepared: its printer, copies and page range are kept, the
// template sets the paper.
void printReportOn(Report& report, QPrinter& printer);
// The preview window (modal): pages, zoom, print and PDF export.
void previewReport(Report& report, QWidget* parent);
// The designer (modal) on the report's template file; true when it was saved.
bool designReport(Report& report, QWidget* parent);
// The designer on a template file, which need not exist yet (it starts
// blank then); true when it was saved.
bool designReportFile(const QString& path, QWidget* parent);

} // namespace kav
