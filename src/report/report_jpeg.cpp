/*
 * Renders report pages to images and writes one JPEG per page. exportJpeg() encodes a page in
 * memory, hands the bytes to ExportFiles and calls commit() after the last one; a stop through
 * progress or a failed page leaves before commit().
 */
#include "report/report_export.h"

#include "report/report_painter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kav {

using namespace exportdetail;

QStringList jpegFileNames(const QString& path, int pages)
{
    QStringList out;
    for (int i = 1; i <= pages; ++i)
        out << pageFileName(path, i, QStringLiteral(".jpg"));
    return out;
}

QImage renderPageImage(Report& report, int page, int dpi)
{
    // Pixels per millimetre: at 300 dpi this is 11.811, so a page 210 mm wide becomes 2480 pixels.
    const double scale = dpi / 25.4;
    const QSizeF mm = report.pageSizeMm();
    QImage img = blankImage(QSize(int(std::lround(mm.width() * scale)), int(std::lround(mm.height() * scale))), dpi);
    // QPainter cannot paint on a null image; exportJpeg() turns it into an error.
    if (img.isNull())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    report.renderPage(p, page, scale);
    p.end();
    return img;
}

bool exportJpeg(Report& report, const QString& path, int dpi, const ExportProgress& progress)
{
    // A dpi out of range is pulled to the nearest limit, not refused.
    dpi = std::clamp(dpi, kJpegMinDpi, kJpegMaxDpi);
    const int n = report.pageCount();
    const QStringList names = jpegFileNames(path, n);
    ExportFiles files;
    for (int i = 0; i < n; ++i) {
        const QImage img = renderPageImage(report, i, dpi);
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        QImageWriter writer(&buf, "jpg");
        writer.setQuality(90);
        if (img.isNull() || !writer.write(img))
            throw ReportError(cannotWrite(names[i]));
        files.write(names[i], data, ExportFiles::Name::Beside);
        if (progress && !progress(i + 1, n))
            return false;
    }
    files.commit();
    return true;
}

} // namespace kav
