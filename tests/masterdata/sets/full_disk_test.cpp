// A full disk under the account set, under the backup folder and under the
// data folder a restore writes into: the operator is told in Chinese that
// the disk is full and where, and nothing is taken for done. The disks are
// small tmpfs mounts (root only; the tests skip elsewhere).
#include "small_disk.h"
#include "test_server.h"
#include "system_tools_fixture.h"

#include "core/db/disk_full.h"
#include "core/exception_text.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"

#include <QFileInfo>

namespace kavtest {

class FullDiskTest : public SystemToolsTest {
protected:
    const QDateTime at { QDate(2024, 3, 7), QTime(14, 5, 9) };
    kav::BackupRestore logic() { return kav::BackupRestore(session(), prompt); }

    // The account set's data folder moved onto a disk of its own, the set
    // opened again from there.
    std::unique_ptr<SmallDisk> dataOnSmallDisk(int megabytes)
    {
        db().close();
        auto disk = std::make_unique<SmallDisk>(programFile("data"), megabytes);
        session().dm().connectDb(QStringLiteral("qmv.mdb"));
        return disk;
    }

    // A backup into `dir` from the window, then one the program makes by
    // itself: both refused with the full-disk text that names the folder.
    void expectBackupsRefusedAsFull(const QString& dir)
    {
        kav::BackupOptions o;
        o.path = dir;
        o.days = "7";
        o.exitBackup = true;
        EXPECT_EQ(logic().backup(o, at).written, "");
        EXPECT_EQ(prompt.last(), kav::backupDiskFullText(dir));
        EXPECT_TRUE(prompt.last().contains(QDir::toNativeSeparators(dir)));
        db().exec("update qmv_backup set back_path=?", { dir });
        EXPECT_EQ(kav::BackupService(session(), &prompt).backupDatabase(at), "");
        EXPECT_EQ(prompt.last(), kav::backupDiskFullText(dir));
    }

    int goods(const QString& like) { return value("select count(*) from qmv_goods where g_sn like ?", { like }).toInt(); }
};

#define SKIP_WITHOUT(disk)                                                                                             \
    if (!(disk).mounted())                                                                                             \
        GTEST_SKIP() << (disk).error().toStdString();

TEST_F(FullDiskTest, ASaveOnAFullDiskSaysSoAndNamesTheAccountSet)
{
    auto disk = dataOnSmallDisk(4);
    SKIP_WITHOUT(*disk);
    disk->fill();
    QString shown;
    try {
        kav::Transaction tx(db());
        for (int i = 0; i < 200; ++i)
            db().exec("insert into qmv_goods (g_sn,g_name) values (?,?)",
                { QStringLiteral("F%1").arg(i), QString(2000, QChar(u'货')) });
        tx.commit();
    } catch (const kav::DbError& e) {
        EXPECT_TRUE(kav::isDiskFull(e));
        const kav::ExceptionOutcome o = kav::describeException(e.message());
        EXPECT_FALSE(o.quit); // a full disk is no damaged set
        shown = o.text;
    }
    EXPECT_EQ(shown, kav::diskFullText(dataFile("qmv.mdb")));
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(dataFile("qmv.mdb"))));
    EXPECT_EQ(goods("F%"), 0);
}

TEST_F(FullDiskTest, ABackupIntoAFullFolderSaysSoAndNamesTheFolder)
{
    const QString dir = folder("bk");
    SmallDisk disk(dir, 1); // smaller than the account set
    SKIP_WITHOUT(disk);
    // A server's archive of a fresh set is compressed and would fit: the
    // room left takes the copy's lock file but not the archive.
    if (onServer())
        disk.fill(8192);
    expectBackupsRefusedAsFull(dir);
    EXPECT_EQ(QDir(dir).entryList({ "*.DAT" }), QStringList());
}

// A disk so full that not even the copy's lock file can be made: the same
// text names the folder, not the engine's "unable to open database file".
TEST_F(FullDiskTest, ABackupOntoADiskWithNoRoomAtAllSaysSoAndNamesTheFolder)
{
    const QString dir = folder("Shop2");
    SmallDisk disk(dir, 1);
    SKIP_WITHOUT(disk);
    disk.fill();
    expectBackupsRefusedAsFull(dir);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { ".filler" });
}

TEST_F(FullDiskTest, ARestoreWithoutRoomForTheCopySaysSoAndChangesNothing)
{
    addGoods("G1", "备份前的商品", 5, 2);
    kav::BackupOptions o;
    o.path = folder("bk");
    const QString copy = logic().backup(o, at).written;
    ASSERT_FALSE(copy.isEmpty());
    addGoods("G2", "备份后的商品", 1, 1);

    auto disk = dataOnSmallDisk(4);
    SKIP_WITHOUT(*disk);
    disk->fill(QFileInfo(copy).size() / 2);
    prompt.clear();
    EXPECT_FALSE(logic().restore(copy));
    EXPECT_EQ(prompt.log.front().text, kav::restoreDiskFullText(dataFile("qmv.mdb.restore")));
    EXPECT_TRUE(prompt.log.front().text.contains(QDir::toNativeSeparators(programFile("data"))));
    EXPECT_EQ(value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%' order by g_sn"), "G1,G2");
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv.mdb.restore")));
}

} // namespace kavtest
