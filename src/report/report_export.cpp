/*
 * Holds what the exports share: the handling of their output files, pictures of single objects,
 * and names for files of one page. An export asks for a temporary or has its data written to one,
 * and commit() at the end gives the files their names. Until then the two lists of ExportFiles
 * record what its destructor has to delete, so an exception thrown on the way cleans up by itself.
 */
#include "report/report_export.h"

#include "core/free_name.h"
#include "report/report_painter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <filesystem>

namespace kav::exportdetail {

ExportFiles::~ExportFiles()
{
    // After commit() both lists are empty and nothing is removed; after place() alone, the files
    // already renamed go too.
    for (const Pending& f : files_)
        QFile::remove(f.temp);
    for (const QString& f : placed_)
        QFile::remove(f);
}

QString ExportFiles::tempFor(const QString& path, Name name)
{
    // Beside its name, so the rename stays on one file system.
    const QFileInfo fi(path);
    const QString temp = fi.dir().filePath(QStringLiteral(".%1.%2.part")
                                               .arg(fi.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    // Listed before anything is written, so the destructor also removes a file that failed
    // halfway.
    files_.push_back({ temp, path, name });
    return temp;
}

void ExportFiles::write(const QString& path, const QByteArray& data, Name name)
{
    QFile f(tempFor(path, name));
    // A short write, as on a full disk, counts as a failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.flush())
        throw ReportError(cannotWrite(path));
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw ReportError(cannotWrite(path));
}

QStringList ExportFiles::place()
{
    QStringList taken;
    while (!files_.empty()) {
        // A copy, because the entry is erased below while its path is still needed.
        const Pending f = files_.front();
        QString name = f.path;
        if (f.name == Name::Beside) {
            // Written beside the chosen file without a question: an
            // operator's file of that name (a page of an earlier export, a
            // picture of its own) was replaced without a word.
            name = claimFreeName(f.temp, f.path);
            if (name.isEmpty())
                throw ReportError(cannotWrite(f.path));
        } else {
            // QFile::rename refuses to overwrite an existing file, while this rename replaces it.
            // The UTF-16 paths keep Chinese names intact.
            std::error_code ec;
            // The save dialog asked about this name: replaced in one step.
            std::filesystem::rename(
                std::filesystem::path(f.temp.toStdU16String()), std::filesystem::path(f.path.toStdU16String()), ec);
            if (ec)
                throw ReportError(cannotWrite(f.path));
        }
        // An entry changes lists only after its rename succeeded, so when a later one throws, the
        // destructor still finds every file under the name it has.
        files_.erase(files_.begin());
        placed_ << name;
        taken << name;
    }
    return taken;
}

void ExportFiles::commit()
{
    place();
    // Not reached when place() throws, which leaves the placed files to the destructor.
    placed_.clear();
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
}

QImage blankImage(QSize size, int dpi)
{
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::white);
    // QImage counts dots per metre and an inch is 0.0254 m: 300 dpi becomes 11811.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

QImage objectImage(const PrintedObject& po, const PageSettings& page, int dpi)
{
    const double scale = dpi / 25.4;
    // Millimetres become pixels at 25.4 mm to the inch, rounded up so no edge is lost: 30 mm at
    // 300 dpi is 354.3, hence 355 pixels. A line may have a zero or negative side, so the size is
    // taken absolute and is at least 1.
    const QSize size(std::max(1, int(std::ceil(std::abs(po.box.width()) * scale))),
        std::max(1, int(std::ceil(std::abs(po.box.height()) * scale))));
    QImage img = blankImage(size, dpi);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A copy moved to the corner of the picture; the template's object keeps its place.
    ReportObject o = *po.object;
    o.x = 0;
    o.y = 0;
    ReportPainter(p, page, scale, QPointF()).paint(o, QPointF(), po.text);
    p.end();
    return img;
}

QString pageFileName(const QString& path, int page, const QString& suffix)
{
    const QFileInfo fi(path);
    // Only the last suffix is dropped: "a.b.html" with page 2 and ".html" gives "a.b_2.html".
    return fi.dir().filePath(QStringLiteral("%1_%2%3").arg(fi.completeBaseName()).arg(page).arg(suffix));
}

} // namespace kav::exportdetail
