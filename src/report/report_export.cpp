#include "report/report_export.h"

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
    for (const auto& f : files_)
        QFile::remove(f.first);
}

QString ExportFiles::tempFor(const QString& path)
{
    // Beside its name, so the rename stays on one file system.
    const QFileInfo fi(path);
    const QString temp = fi.dir().filePath(QStringLiteral(".%1.%2.part")
                                               .arg(fi.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    files_.emplace_back(temp, path);
    return temp;
}

void ExportFiles::write(const QString& path, const QByteArray& data)
{
    QFile f(tempFor(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.flush())
        throw ReportError(cannotWrite(path));
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw ReportError(cannotWrite(path));
}

void ExportFiles::commit()
{
    while (!files_.empty()) {
        const auto [temp, name] = files_.front();
        std::error_code ec;
        // Replaces a file of that name in one step.
        std::filesystem::rename(
            std::filesystem::path(temp.toStdU16String()), std::filesystem::path(name.toStdU16String()), ec);
        if (ec)
            throw ReportError(cannotWrite(name));
        files_.erase(files_.begin());
    }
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
    img.fill(Qt::white);
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

QImage objectImage(const PrintedObject& po, const PageSettings& page, int dpi)
{
    const double scale = dpi / 25.4;
    const QSize size(std::max(1, int(std::ceil(std::abs(po.box.width()) * scale))),
        std::max(1, int(std::ceil(std::abs(po.box.height()) * scale))));
    QImage img = blankImage(size, dpi);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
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
    return fi.dir().filePath(QStringLiteral("%1_%2%3").arg(fi.completeBaseName()).arg(page).arg(suffix));
}

} // namespace kav::exportdetail
