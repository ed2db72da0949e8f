#pragma once

#include <QString>

class QImage;

namespace kav {

class Session;

// Goods photos: one JPEG per goods item, picture/<goods code>.jpg beside the
// program. No table holds a photo; the files are the only storage.
//
// A goods code is operator text, so it is mapped to a file name that stays
// inside picture/: path separators, "..", drive colons and the other
// characters a file system treats specially are written as %XX (the '%' too),
// so two different codes never share a file and an ordinary code (digits and
// letters) keeps its plain name.
class GoodsPhotos {
public:
    explicit GoodsPhotos(Session& session);

    QString folder() const; // <program>/picture
    static QString safeStem(const QString& code);
    // The photo file of a goods item.
    QString photoPath(const QString& code) const;
    // The file of a photo name as the viewer gets it ("<code>.jpg"); empty
    // when the name is empty.
    QString fileOfName(const QString& picName) const;
    bool hasPhoto(const QString& code) const;

    // The base name under which a camera photo taken before the goods exists
    // waits for its goods code: picture/qmv.jpg.
    QString tempName() const;

    // Stores an image file (.jpg, .bmp, .gif, .png) as JPEG under
    // picture/<dest> (dest ends in ".jpg"). Any other extension, or a file that
    // cannot be read, stores nothing and answers false.
    bool savePic(const QString& sourcePath, const QString& destName) const;
    // Stores a captured image as picture/<name>.jpg; answers the file's path,
    // empty when it could not be written.
    QString saveImage(const QImage& image, const QString& name) const;
    // Renames the waiting camera photo (tempName) to the goods' photo.
    bool adoptTempPhoto(const QString& code) const;
    bool removePhoto(const QString& code) const;
    bool removeFile(const QString& name) const; // picture/<name>.jpg

private:
    QString fileOfStem(const QString& name) const;
    bool ensureFolder() const;
    bool storePic(const QString& sourcePath, const QString& destName, const QString& ext) const;

    Session& session_;
};

} // namespace kav
