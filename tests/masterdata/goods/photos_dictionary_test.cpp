/*
 * Runs the goods add logic, the photo folder and the name dictionaries on a fresh account set and
 * checks the files and rows they leave. A photo reaches a goods item in one of two ways: a browsed
 * file named in photoFile, or a camera shot saved beforehand under tempName() and announced by
 * setCameraPhoto(true). chooseCategory fills in the code and saveValue stores the photo under it,
 * so the tests that save goods copy f.code between the two calls.
 */
#include "goods_fixture.h"

#include "masterdata/goods/dictionary.h"
#include "masterdata/goods/goods_photos.h"
#include "masterdata/goods/spxxgl_add.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace kavtest {

TEST_F(GoodsTest, APngIsStoredAsJpegUnderTheGoodsCode)
{
    QImage png(40, 30, QImage::Format_ARGB32);
    png.fill(QColor(200, 30, 30));
    const QString source = set.path("photo.png");
    ASSERT_TRUE(png.save(source, "PNG"));

    kav::SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "带图商品");
    add.chooseCategory(defaultClassKey(), f);
    const QString code = f.code;
    f.photoFile = source;
    ASSERT_EQ(add.saveValue(f), kav::SpxxglAdd::SaveResult::SavedNext);

    kav::GoodsPhotos photos(session());
    const QString stored = set.path("picture/" + code + ".jpg");
    EXPECT_EQ(photos.photoPath(code), stored);
    // The format is told by the file's contents, so a PNG merely copied to a .jpg name would
    // answer png here.
    QImageReader reader(stored);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.read().size(), QSize(40, 30));
    // The exact list also shows that storing left no working file beside the photo.
    EXPECT_EQ(QDir(photos.folder()).entryList(QDir::Files), QStringList { code + ".jpg" });
}

TEST_F(GoodsTest, PhotoFileNamesStayInsideThePictureFolder)
{
    kav::GoodsPhotos photos(session());
    const QString folder = QFileInfo(photos.folder()).absoluteFilePath();
    for (const QString code : { "../../etc/x", "a/b", "a\\b", "..", ".hidden", "C:x", "a%2Fb" }) {
        // absolutePath() drops only the last part of the path, so a separator left in the name
        // would give another folder.
        const QFileInfo f(photos.photoPath(code));
        EXPECT_EQ(f.absolutePath(), folder) << code.toStdString();
        EXPECT_FALSE(f.fileName().startsWith('.')) << code.toStdString();
    }
    // Turning / into %2F without also changing % would give both codes one file, and two goods
    // would share a photo.
    EXPECT_NE(photos.photoPath("a/b"), photos.photoPath("a%2Fb"));
    EXPECT_EQ(photos.photoPath("20000001"), set.path("picture/20000001.jpg"));
    EXPECT_EQ(photos.fileOfName("../x.jpg"), photos.photoPath("../x"));
}

// A camera photo taken before the goods exists waits as picture/qmv.jpg.
TEST_F(GoodsTest, CameraPhotoWaitsAsQmvUntilTheGoodsIsSaved)
{
    kav::GoodsPhotos photos(session());
    QImage shot(8, 8, QImage::Format_RGB32);
    shot.fill(Qt::blue);
    EXPECT_EQ(photos.tempName(), "qmv");
    // Saved while there is no goods code yet; the answer is the full path, with .jpg added to the
    // temporary name.
    ASSERT_EQ(photos.saveImage(shot, photos.tempName()), set.path("picture/qmv.jpg"));

    kav::SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "拍照商品");
    add.chooseCategory(defaultClassKey(), f);
    const QString code = f.code;
    add.setCameraPhoto(true);
    ASSERT_EQ(add.saveValue(f), kav::SpxxglAdd::SaveResult::SavedNext);
    EXPECT_TRUE(photos.hasPhoto(code));
    EXPECT_FALSE(QFileInfo::exists(photos.fileOfName(photos.tempName())));
}

// A file browsed and then a camera photo taken: the camera photo, the later
// one, becomes the goods' photo and its waiting file goes.
TEST_F(GoodsTest, ACameraPhotoTakenAfterBrowsingIsTheGoodsPhoto)
{
    kav::GoodsPhotos photos(session());
    // The sizes tell the pictures apart afterwards: 10 x 10 is the browsed one, 20 x 20 the shot.
    // JPEG may shift colours but keeps the size.
    QImage browsed(10, 10, QImage::Format_RGB32);
    browsed.fill(Qt::red);
    const QString source = set.path("browsed.png");
    ASSERT_TRUE(browsed.save(source, "PNG"));
    QImage shot(20, 20, QImage::Format_RGB32);
    shot.fill(Qt::blue);
    ASSERT_FALSE(photos.saveImage(shot, photos.tempName()).isEmpty());

    kav::SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "两张照片");
    add.chooseCategory(defaultClassKey(), f);
    const QString code = f.code;
    f.photoFile = source;
    add.setCameraPhoto(true);
    ASSERT_EQ(add.saveValue(f), kav::SpxxglAdd::SaveResult::SavedNext);
    EXPECT_EQ(QImageReader(photos.photoPath(code)).read().size(), QSize(20, 20));
    EXPECT_FALSE(QFileInfo::exists(photos.fileOfName(photos.tempName())));
}

// The conversion file qmv.bmp of the picture folder goes after storing any
// kind of file but a JPEG.
TEST_F(GoodsTest, TheConversionFileGoesAfterEveryKindButAJpeg)
{
    kav::GoodsPhotos photos(session());
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString bmp = QDir(photos.folder()).filePath("qmv.bmp");
    const struct {
        // The format is passed apart from the name: d.gif and e.tif hold PNG data.
        const char* source;
        const char* format;
        bool bmpStays;
    } cases[] = { { "a.jpg", "JPG", true }, { "b.png", "PNG", false }, { "c.bmp", "BMP", false },
        { "d.gif", "PNG", false }, { "e.tif", "PNG", false } };
    for (const auto& c : cases) {
        const QString source = set.path(QString::fromUtf8(c.source));
        ASSERT_TRUE(image.save(source, c.format));
        ASSERT_TRUE(QDir().mkpath(photos.folder()));
        // Written anew for each case, since the one before may have removed it and a file missing
        // from the start would prove nothing.
        ASSERT_TRUE(image.save(bmp, "BMP"));
        photos.savePic(source, QStringLiteral("G1.jpg"));
        EXPECT_EQ(QFileInfo::exists(bmp), c.bmpStays) << c.source;
    }
}

TEST_F(GoodsTest, DictionaryEntries)
{
    kav::Dictionary units(session(), prompt, kav::Dictionary::Kind::Unit);
    // Outer blanks go and the ASCII comma becomes the full-width one; the answer is the name as
    // stored.
    EXPECT_EQ(units.add("  千克,kg "), QStringLiteral("千克，kg"));
    EXPECT_EQ(value("select dw_sn from qmv_dw where dw_name='千克，kg'"), "100006");
    const kav::ComboList items = units.comboItems();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].text, "增加新单位...");
    EXPECT_EQ(items[1].text, "千克，kg"); // newest first
    prompt.clear();
    EXPECT_FALSE(units.add("  "));
    EXPECT_EQ(prompt.last(), "单位名称必须填写！");
    // Only the typed name is tested: one the cleaning empties is stored so.
    prompt.clear();
    // The result tells two outcomes apart: the refused name above tests false, this accepted one
    // equals an empty string.
    EXPECT_EQ(units.add(" ^` "), QString());
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_EQ(value("select count(*) from qmv_dw where dw_name=''"), "1");

    prompt.yes();
    EXPECT_TRUE(units.remove("100001")); // units may lose their first entry
    kav::Dictionary shelves(session(), prompt, kav::Dictionary::Kind::Shelf);
    EXPECT_FALSE(shelves.remove("100001"));
    EXPECT_EQ(prompt.last(), "默认库位不能删除！");
    EXPECT_EQ(shelves.add("二号架"), QStringLiteral("二号架"));
    // Row 0 is the shelf that was there before; the new one follows it, unlike the units, whose
    // newest comes first.
    EXPECT_EQ(shelves.list().text(1, "hj_name"), "二号架"); // shelves by id
}

} // namespace kavtest
