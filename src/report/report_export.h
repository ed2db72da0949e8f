#pragma once

#include "report/report.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kav {

// The exports of a report beside PDF (Report::exportPdf). Each writes its
// files beside their names and renames them when all are complete, so a
// failed or stopped export leaves nothing half-written under a chosen name.
// They throw ReportError with the message the operator is shown when a file
// cannot be written, and return false when progress stopped them.

// Excel workbook (.xlsx): every text object in a cell placed by its position
// on the page (objects with one top share a row; the columns come from the
// objects' left edges), numbers as numbers in the object's format, a cell
// merged over the columns its object spans. One worksheet holds the whole
// report with its page header, column header and page footer once; with
// sheetPerPage each page is a worksheet of its own, as printed.
bool exportXlsx(Report& report, const QString& path, bool sheetPerPage = false, const ExportProgress& progress = {});

// HTML (UTF-8): every page with its texts as text where the page has them,
// lines and frames drawn, barcodes as embedded pictures. With filePerPage
// each page is a file of its own (htmlPageFileNames, or the next free name
// where a file holds one) and path is an index linking them.
bool exportHtml(Report& report, const QString& path, bool filePerPage = false, const ExportProgress& progress = {});
QStringList htmlPageFileNames(const QString& path, int pages);

// JPEG: one picture per page at dpi (96-600) dots per inch, named
// <name>_<page>.jpg beside path (jpegFileNames), or the next free name where
// a file holds one.
constexpr int kJpegMinDpi = 96;
constexpr int kJpegMaxDpi = 600;
bool exportJpeg(Report& report, const QString& path, int dpi, const ExportProgress& progress = {});
QStringList jpegFileNames(const QString& path, int pages);
// One page drawn on white paper at dpi.
QImage renderPageImage(Report& report, int page, int dpi);

// RTF: every page with its texts in frames where the page has them (fonts,
// Chinese included), lines and frames as drawing shapes, barcodes as
// pictures, a page break after every page but the last.
bool exportRtf(Report& report, const QString& path, const ExportProgress& progress = {});

// What the exports share.
namespace exportdetail {

// The files of one export: each is written to a temporary beside its name
// (tempFor) and every one is given its name by place() or commit(). A file
// the operator chose in the save dialog replaces one of its name; a file
// written beside it (a page of its own) was asked about by no one, so it
// takes its name only while no file holds it, else the next free one
// (claimFreeName). Temporaries not placed are removed, and so are the files
// placed by an export that was not committed.
class ExportFiles {
public:
    enum class Name { Chosen, Beside };

    ExportFiles() = default;
    ~ExportFiles();
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    QString tempFor(const QString& path, Name name = Name::Chosen);
    // Gives every file written so far its name; answers the names taken, in
    // the order written (throws ReportError).
    QStringList place();
    // place(), and the export is complete: its files stay.
    void commit();
    // Writes data to the temporary of path (throws ReportError).
    void write(const QString& path, const QByteArray& data, Name name = Name::Chosen);

private:
    struct Pending {
        QString temp;
        QString path;
        Name name;
    };
    std::vector<Pending> files_;
    QStringList placed_;
};

// "无法写入文件：<path>"
QString cannotWrite(const QString& path);
// A white picture of `size` pixels that says it has `dpi` dots per inch
// (null when it cannot be made).
QImage blankImage(QSize size, int dpi);
// A barcode (or any object) drawn alone on white at dpi.
QImage objectImage(const PrintedObject& po, const PageSettings& page, int dpi);
// path without its suffix + "_<page>" + suffix.
QString pageFileName(const QString& path, int page, const QString& suffix);

} // namespace exportdetail

} // namespace kav
