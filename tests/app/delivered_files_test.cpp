// The build delivers the program folder's files (report templates, import
// templates, the skin, help pages) as it delivers the databases: ./run.sh
// after an update writes what is missing and keeps what the shop changed,
// such as a template saved from the report designer.
#include "platform/delivered_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kShipped = QStringLiteral(KAV_SOURCE_DIR "/resources/program");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

int run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The relative paths of every file below a folder.
QStringList filesBelow(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

void copyTree(const QString& from, const QString& to)
{
    for (const QString& rel : filesBelow(from))
        writeBytes(QDir(to).filePath(rel), bytesOf(QDir(from).filePath(rel)));
}

// The build's steps for the program folder: the import templates generated
// into the delivery stage, then resources/program and the stage delivered.
class DeliveredFiles : public ::testing::Test {
protected:
    void build(const QString& shipped = kShipped)
    {
        ASSERT_EQ(run(QStringLiteral(KAV_MAKE_TEMPLATES), { stage.filePath("模板文件"), stage.filePath("stamp") }), 0);
        QFile::remove(stage.filePath("stamp"));
        ASSERT_EQ(run(QStringLiteral(KAV_DELIVER_FILES), { prog.path(), shipped, stage.path() }), 0);
    }
    QString at(const QString& rel) const { return prog.filePath(rel); }

    QTemporaryDir prog;
    QTemporaryDir stage;
};

TEST_F(DeliveredFiles, ARebuildKeepsTheShopsEditsAndBringsBackWhatIsMissing)
{
    build();
    QStringList delivered = filesBelow(kShipped);
    ASSERT_TRUE(delivered.contains("report/pzmb.fr3"));
    const QStringList imports = filesBelow(stage.filePath("模板文件"));
    ASSERT_FALSE(imports.isEmpty());
    for (const QString& rel : delivered)
        EXPECT_EQ(bytesOf(at(rel)), bytesOf(QDir(kShipped).filePath(rel))) << rel.toStdString();
    for (const QString& rel : imports)
        EXPECT_EQ(bytesOf(at("模板文件/" + rel)), bytesOf(stage.filePath("模板文件/" + rel))) << rel.toStdString();

    // The shop edits a print template in the designer, fills in an import
    // template, saves a grid layout, and loses a help page.
    const QString importTemplate = "模板文件/" + imports.first();
    const QByteArray template1 = bytesOf(at("report/pzmb.fr3")).replace("电脑装机配置单", "本店装机配置单");
    writeBytes(at("report/pzmb.fr3"), template1);
    const QByteArray import1 = bytesOf(at(importTemplate)) + QByteArray("the shop's rows");
    writeBytes(at(importTemplate), import1);
    writeBytes(at("Layout/TF_Spxs_cxGrid1.ini"), "[grid]\ncolumns=g_name,sl\n");
    ASSERT_TRUE(QFile::remove(at("readme.htm")));

    build();
    EXPECT_EQ(bytesOf(at("report/pzmb.fr3")), template1);
    EXPECT_EQ(bytesOf(at(importTemplate)), import1);
    EXPECT_EQ(bytesOf(at("Layout/TF_Spxs_cxGrid1.ini")), "[grid]\ncolumns=g_name,sl\n");
    EXPECT_EQ(bytesOf(at("readme.htm")), bytesOf(kShipped + "/readme.htm"));
}

TEST_F(DeliveredFiles, AnUpdateReplacesOnlyTheTemplatesTheShopLeftAsDelivered)
{
    build();
    // The shop changes one template; an update then ships both it and
    // another one anew.
    const QByteArray shopOwn = bytesOf(at("report/pzmb.fr3")).replace("电脑装机配置单", "本店装机配置单");
    writeBytes(at("report/pzmb.fr3"), shopOwn);
    QTemporaryDir update;
    copyTree(kShipped, update.path());
    const QByteArray newPzmb = bytesOf(update.filePath("report/pzmb.fr3")).replace("保修说明", "保修期限");
    const QByteArray newCgjh = bytesOf(update.filePath("report/cgjh.fr3")).replace("采购进货单", "采购入库单");
    writeBytes(update.filePath("report/pzmb.fr3"), newPzmb);
    writeBytes(update.filePath("report/cgjh.fr3"), newCgjh);

    build(update.path());
    EXPECT_EQ(bytesOf(at("report/pzmb.fr3")), shopOwn);
    EXPECT_EQ(bytesOf(at("report/cgjh.fr3")), newCgjh);
    EXPECT_EQ(bytesOf(at("report/xsd.fr3")), bytesOf(kShipped + "/report/xsd.fr3"));
}

TEST_F(DeliveredFiles, AFolderFilledBeforeTheManifestKeepsEveryFileThatDiffers)
{
    // A program folder of an earlier build: the files are there, but nothing
    // tells which of them the shop changed.
    copyTree(kShipped, prog.path());
    const QByteArray older = bytesOf(at("report/cgjh.fr3")).replace("采购进货单", "进货单");
    writeBytes(at("report/cgjh.fr3"), older);
    build();
    EXPECT_EQ(bytesOf(at("report/cgjh.fr3")), older);
    EXPECT_EQ(bytesOf(at("report/xsd.fr3")), bytesOf(kShipped + "/report/xsd.fr3"));
    // Files found as delivered are known from now on: a newer one replaces them.
    QTemporaryDir update;
    copyTree(kShipped, update.path());
    const QByteArray newXsd = bytesOf(update.filePath("report/xsd.fr3")) + "<!-- newer -->\n";
    writeBytes(update.filePath("report/xsd.fr3"), newXsd);
    build(update.path());
    EXPECT_EQ(bytesOf(at("report/xsd.fr3")), newXsd);
    EXPECT_EQ(bytesOf(at("report/cgjh.fr3")), older);
}

} // namespace
