/*
 * Turns goods codes into JPEG paths under the program's picture folder, and stores, renames, tests
 * and deletes those files. Photo paths are built in fileOfStem, which passes the name through
 * safeStem first, so typed text becomes a single file name. savePic takes an image file and
 * converts it when needed, while saveImage takes an image already in memory. A photo stored under
 * tempName waits there until adoptTempPhoto moves it to its goods code. Nothing is cached: each
 * question is answered from the disk.
 */
#include "masterdata/goods/goods_photos.h"

#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace kav {

namespace {

const QString kJpg = QStringLiteral(".jpg");

bool isPlainFileChar(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return false;
    // The percent sign is listed because it starts an escape: code "%2F" becomes "%252F" and
    // cannot meet code "/", which becomes "%2F".
    static const QString special = QStringLiteral("/\\:*?\"<>|%");
    return !special.contains(c);
}

} // namespace

GoodsPhotos::GoodsPhotos(Session& session)
    : session_(session)
{ }

QString GoodsPhotos::folder() const
{
    return QDir(session_.programDir()).filePath(QStringLiteral("picture"));
}

QString GoodsPhotos::safeStem(const QString& code)
{
    QString out;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // A leading dot would make "." or ".." (or a hidden file).
        if (isPlainFileChar(c) && !(i == 0 && c == QLatin1Char('.'))) {
            out += c;
            continue;
        }
        // Code "A/B" gives "A%2FB" and ".." gives "%2E.", as only a dot in first place is escaped.
        for (char b : QString(c).toUtf8())
            out += QStringLiteral("%%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString GoodsPhotos::fileOfStem(const QString& name) const
{
    return QDir(folder()).filePath(safeStem(name) + kJpg);
}

QString GoodsPhotos::photoPath(const QString& code) const
{
    return fileOfStem(code);
}

QString GoodsPhotos::fileOfName(const QString& picName) const
{
    if (picName.isEmpty())
        return {};
    QString stem = picName;
    // Without this cut "A1.JPG" would end up as "A1.JPG.jpg"; with it the result is "A1.jpg".
    if (stem.endsWith(kJpg, Qt::CaseInsensitive))
        stem.chop(kJpg.size());
    return fileOfStem(stem);
}

bool GoodsPhotos::hasPhoto(const QString& code) const
{
    return !code.isEmpty() && QFileInfo::exists(photoPath(code));
}

QString GoodsPhotos::tempName() const
{
    return QStringLiteral("qmv");
}

bool GoodsPhotos::ensureFolder() const
{
    return QDir().mkpath(folder());
}

bool GoodsPhotos::savePic(const QString& sourcePath, const QString& destName) const
{
    const QString ext = QFileInfo(sourcePath).suffix().toLower();
    if (destName.isEmpty() || !ensureFolder())
        return false;
    // Storing comes before the clean-up below because the source may be qmv.bmp itself.
    const bool stored = storePic(sourcePath, destName, ext);
    // The folder's conversion file qmv.bmp never stays after a conversion:
    // it goes after every kind but a JPEG, which is stored as it is.
    if (ext != QLatin1String("jpg"))
        QFile::remove(QDir(folder()).filePath(QStringLiteral("qmv.bmp")));
    return stored;
}

bool GoodsPhotos::storePic(const QString& sourcePath, const QString& destName, const QString& ext) const
{
    static const QStringList known { QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("gif"),
        QStringLiteral("png") };
    if (!known.contains(ext))
        return false;
    const QString target = fileOfName(destName);
    // When source and target are one file, the removal below would destroy the picture before it
    // is copied.
    if (QFileInfo(sourcePath).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true;
    QImageReader reader(sourcePath);
    // Both suffix and content must be JPEG: a PNG named .jpg is decoded and written anew.
    if (ext == QLatin1String("jpg") && reader.format() == "jpeg") {
        // A JPEG is kept as it is.
        QFile::remove(target);
        return QFile::copy(sourcePath, target);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // Transparent parts of a PNG or GIF show white, as on paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must precede the drawing.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.save(target, "JPG");
}

QString GoodsPhotos::saveImage(const QImage& image, const QString& name) const
{
    if (image.isNull() || name.isEmpty() || !ensureFolder())
        return {};
    const QString target = fileOfStem(name);
    if (!image.convertToFormat(QImage::Format_RGB32).save(target, "JPG"))
        return {};
    return target;
}

bool GoodsPhotos::adoptTempPhoto(const QString& code) const
{
    const QString temp = fileOfStem(tempName());
    if (!QFileInfo::exists(temp) || code.isEmpty())
        return false;
    const QString target = photoPath(code);
    // QFile::rename does not overwrite, so an earlier photo of this code has to go first.
    QFile::remove(target);
    return QFile::rename(temp, target);
}

bool GoodsPhotos::removePhoto(const QString& code) const
{
    return removeFile(code);
}

bool GoodsPhotos::removeFile(const QString& name) const
{
    // False covers both a file that was not there and one that could not be deleted.
    const QString f = fileOfStem(name);
    return QFileInfo::exists(f) && QFile::remove(f);
}

} // namespace kav
