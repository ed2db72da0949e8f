#include "system_tools_fixture.h"

#include "core/db/db_copy.h"
#include "core/schema/schema_ops.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"
#include "test_server.h"

#include <QFileInfo>

namespace kavtest {

class BackupRestoreTest : public SystemToolsTest {
protected:
    kav::BackupRestore logic() { return kav::BackupRestore(session(), prompt); }
    const QDateTime at { QDate(2024, 3, 7), QTime(14, 5, 9) };

    // A backup file of this program dated `daysAgo` days before `at`.
    QString oldCopy(const QString& dir, const QString& name, int daysAgo)
    {
        const QString path = QDir(dir).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        f.open(QIODevice::ReadWrite);
        f.setFileTime(at.addDays(-daysAgo), QFileDevice::FileModificationTime);
        f.close();
        return path;
    }

    // A backup in the folder bk holding goods G1; G2 is added after it.
    QString backupThenChange()
    {
        addGoods("G1", "备份前的商品", 5, 2);
        kav::BackupOptions o;
        o.path = folder("bk");
        const QString copy = logic().backup(o, at).written;
        EXPECT_FALSE(copy.isEmpty());
        addGoods("G2", "备份后的商品", 1, 1);
        return copy;
    }

    // Damages every copy the moment it is written, as a failing disk would,
    // while it lives.
    struct DamagedCopies {
        DamagedCopies()
        {
            kav::setCopyWrittenHook([](const QString& path) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.seek(4096);
                f.write(QByteArray(f.size() - 4096, '\xff'));
            });
        }
        ~DamagedCopies() { kav::setCopyWrittenHook({}); }
    };
};

// The restore page's chooser offers the two filters of the window: the
// backup files and every file.
TEST_F(BackupRestoreTest, TheRestoreChooserOffersBackupFilesAndEveryFile)
{
    EXPECT_EQ(kav::BackupRestore::restoreFileFilter().split(QStringLiteral(";;")),
        QStringList({ QStringLiteral("(*.dat)"), QStringLiteral("(*.*)") }));
}

// The backup window's folder chooser and its restore file chooser open in
// the folder typed, else in the set's backup folder: the stored one, else
// 数据备份 beside the program (neither the working folder nor home).
TEST_F(BackupRestoreTest, TheChoosersOpenInTheSetsBackupFolder)
{
    const QString dbName = session().login.zt_dbname;
    kav::BackupService service(session());
    const QString backups = QDir(programFile(QString::fromUtf8("数据备份"))).absolutePath();
    const QString bk = QDir(folder("bk")).absolutePath();
    const QString typed = QDir(folder("typed")).absolutePath();
    QFile copy(QDir(typed).filePath("A24_03_01_10_00_00.DAT"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    const QString missing = programFile("none such");
    struct Case {
        const char* what;
        QString stored; // back_path; null: no row
        QString typed;
        QString opens;
    };
    const Case cases[] = {
        { "a set never configured", QString(), QString(), backups },
        { "an empty stored folder", QString(""), QString(), backups },
        { "the stored folder", QDir::toNativeSeparators(bk) + QDir::separator(), QString(), bk },
        { "a stored folder that is gone", missing, QString(), backups },
        { "a typed folder", QDir::toNativeSeparators(bk), typed, typed },
        { "a typed backup file", QString(), copy.fileName(), typed },
        { "a typed folder that is gone", QDir::toNativeSeparators(bk), missing, bk },
        { "blanks typed", QString(), QString("  "), backups },
    };
    for (const Case& c : cases) {
        db().exec("delete from qmv_backup");
        if (!c.stored.isNull())
            db().exec("insert into qmv_backup (back_auto,back_exit,back_sj,back_days,back_path) values (0,0,3,5,?)",
                { c.stored });
        EXPECT_EQ(service.chooserFolder(dbName, c.typed), c.opens) << c.what;
    }
}

TEST_F(BackupRestoreTest, SettingsAreStoredAndTheCopyIsMadeInTheChosenFolder)
{
    // The window shows what is stored: nothing on a fresh set, and a row
    // with both boxes off as it stands.
    db().exec("delete from qmv_backup");
    kav::BackupOptions o = logic().load();
    EXPECT_EQ(o.path, "");
    EXPECT_FALSE(o.autoBackup);
    EXPECT_FALSE(o.exitBackup);
    EXPECT_EQ(o.hours, 1);
    EXPECT_EQ(o.days, "7");
    db().exec("insert into qmv_backup (back_auto,back_exit,back_sj,back_days,back_path) values (0,0,3,5,' y')");
    o = logic().load();
    EXPECT_EQ(o.path, " y");
    EXPECT_FALSE(o.exitBackup);
    EXPECT_EQ(o.hours, 3);
    EXPECT_EQ(o.days, "5");

    o.path.clear();
    EXPECT_FALSE(logic().backup(o, at).saved);
    EXPECT_EQ(prompt.last(), kav::kBackupPathRequired);

    const QString dir = folder("bk");
    const QString eightDays = oldCopy(dir, "A24_02_28_10_00_00.DAT", 8);
    const QString sixDays = oldCopy(dir, "A24_03_01_10_00_00.DAT", 6);
    // A copy that found its second's name taken ages out like any other.
    const QString eightDaysSecond = oldCopy(dir, "A24_02_28_10_00_00(2).DAT", 8);
    const QString sixDaysSecond = oldCopy(dir, "A24_03_01_10_00_00(2).DAT", 6);
    o.path = dir; // typed without the closing separator
    o.autoBackup = true;
    o.hours = 3;
    o.days = "7";
    o.exitBackup = true;
    const kav::BackupRestore::BackupResult res = logic().backup(o, at);
    EXPECT_TRUE(res.saved);
    EXPECT_EQ(res.written, dir + QString::fromUtf8("/默认帐套24_03_07_14_05_09.DAT"));
    EXPECT_EQ(prompt.last(), kav::kBackupDone);
    EXPECT_EQ(valueIn(readableBackup(res.written), "select a_name from qmv_admin"), "admin");
    EXPECT_EQ(kav::BackupRestore::timerIntervalMs(o), 10800000);
    EXPECT_EQ(session().settings.backup.back_auto, "1");
    EXPECT_EQ(session().settings.backup.back_exit, "1");
    EXPECT_EQ(rowsText(db(), "select back_auto,back_exit,back_sj,back_days,back_path from qmv_backup"),
        "True/True/3/7/" + dir);
    // Copies older than the days to keep go; younger ones stay.
    EXPECT_FALSE(QFileInfo::exists(eightDays));
    EXPECT_TRUE(QFileInfo::exists(sixDays));
    EXPECT_FALSE(QFileInfo::exists(eightDaysSecond));
    EXPECT_TRUE(QFileInfo::exists(sixDaysSecond));

    kav::BackupOptions back = logic().load();
    EXPECT_EQ(back.path, dir);
    EXPECT_TRUE(back.autoBackup);
    EXPECT_EQ(back.hours, 3);
    db().exec("update qmv_backup set back_days=30");
    EXPECT_EQ(logic().load().days, "7");
}

// A program folder as delivered has no backup folder: the start makes the
// one the backup window offers, so the first backup on request is made there.
TEST_F(BackupRestoreTest, TheFirstBackupOnAFreshProgramFolderIsMade)
{
    const QString backups = programFile(QString::fromUtf8("数据备份"));
    QDir(backups).removeRecursively();
    session().dm().create();
    kav::BackupOptions o = logic().load();
    o.path = QDir::toNativeSeparators(backups) + QDir::separator();
    const kav::BackupRestore::BackupResult res = logic().backup(o, at);
    EXPECT_EQ(prompt.last(), kav::kBackupDone);
    EXPECT_EQ(res.written, backups + QString::fromUtf8("/默认帐套24_03_07_14_05_09.DAT"));
}

// A folder of more than 128 characters is stored whole, so the backups on
// exit go on finding it; one longer than the column holds is refused before
// anything is stored or copied.
TEST_F(BackupRestoreTest, LongPathIsStoredWholeAndAMissingFolderIsRefused)
{
    QString dir = programFile("");
    while (dir.size() <= 128)
        dir += "/abcdefghij";
    ASSERT_LE(dir.size(), kav::kBackupPathStored);
    QDir().mkpath(dir);
    kav::BackupOptions o;
    o.path = dir;
    o.exitBackup = true;
    EXPECT_FALSE(logic().backup(o, at).written.isEmpty());
    EXPECT_EQ(db().value("select back_path from qmv_backup"), dir);
    // The next login leaves the row as saved.
    kav::upgradeDatabase(session().dm());
    EXPECT_EQ(db().value("select back_path from qmv_backup"), dir);

    QString longer = dir;
    while (longer.size() <= kav::kBackupPathStored)
        longer += "/abcdefghij";
    QDir().mkpath(longer);
    o.path = longer;
    const kav::BackupRestore::BackupResult refused = logic().backup(o, at);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.written, "");
    EXPECT_EQ(prompt.last(), kav::kBackupPathTooLong);
    EXPECT_EQ(db().value("select back_path from qmv_backup"), dir);

    o.path = programFile("missing");
    const kav::BackupRestore::BackupResult res = logic().backup(o, at);
    EXPECT_TRUE(res.saved);
    EXPECT_EQ(res.written, "");
    EXPECT_EQ(prompt.last(), kav::kBackupNoFolder);
    EXPECT_EQ(db().value("select back_path from qmv_backup"), programFile("missing"));
}

TEST_F(BackupRestoreTest, RestoreGivesBackTheDataOfTheCopy)
{
    const QString copy = backupThenChange();
    ASSERT_FALSE(copy.isEmpty());
    db().exec("delete from qmv_goods where g_sn='G1'");
    // Settings changed after the copy, and in effect.
    db().exec("update qmv_xtcs set cs_cgdj=1");
    reloadSettings();
    EXPECT_FALSE(logic().restore(" "));
    EXPECT_EQ(prompt.last(), kav::kRestorePathRequired);

    kav::BackupRestore restoring = logic();
    ASSERT_TRUE(restoring.restore(copy)) << prompt.texts().join("|").toStdString();
    const QString safety = restoring.safetyCopy();
    EXPECT_EQ(prompt.last(), kav::restoreDoneText(safety));
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%'"), "G1");
    EXPECT_EQ(db().value("select kc_sl from qmv_kcsp where g_sn='G1'"), "5");
    // The restore reads no settings: those in effect stay until they are
    // next loaded, the restored row is the copy's.
    EXPECT_EQ(db().value("select cs_cgdj from qmv_xtcs"), "2");
    EXPECT_EQ(session().settings.cs_cgdj(), 1);
    // The account set is open again and takes writes.
    db().exec("insert into qmv_log (log_note) values ('x')");
    EXPECT_TRUE(db().path().endsWith("data/qmv.mdb"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv.mdb.old")));
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv.mdb.restore")));

    // The data the restore replaced is kept beside the set's backups, named
    // like them, and is itself a sound account set.
    EXPECT_EQ(QFileInfo(safety).absolutePath(), QFileInfo(copy).absolutePath());
    EXPECT_TRUE(QFileInfo(safety).fileName().startsWith(QString::fromUtf8("默认帐套")));
    EXPECT_NE(safety, copy);
    EXPECT_EQ(kav::checkDatabaseFile(safety), "ok");
    EXPECT_EQ(valueIn(safety, "select group_concat(g_sn) from qmv_goods where g_sn like 'G%'"), "G2");
    // The restored set is the backup: the restore writes no log row into it.
    EXPECT_EQ(db().value("select count(*) from qmv_log where log_note like '恢复数据%'"), "0");
}

TEST_F(BackupRestoreTest, ABackupFailingItsCheckIsAFailedBackup)
{
    kav::BackupOptions o;
    o.path = folder("bk");
    o.days = "5";
    o.exitBackup = true;
    const QString old = oldCopy(o.path, "A24_02_01_10_00_00.DAT", 30);
    kav::BackupRestore::BackupResult res;
    {
        DamagedCopies damaged;
        res = logic().backup(o, at);
    }
    EXPECT_EQ(res.written, "");
    EXPECT_EQ(prompt.last(), kav::kBackupCheckFailed);
    EXPECT_EQ(db().value("select log_note from qmv_log order by id desc limit 1"), kav::kBackupCheckFailed);
    // The damaged copy is gone and the retention did not run.
    EXPECT_EQ(QDir(o.path).entryList({ "*.DAT" }), QStringList { "A24_02_01_10_00_00.DAT" });
    EXPECT_TRUE(QFileInfo::exists(old));

    // The program's own backups (on exit, by the timer) are checked alike.
    {
        DamagedCopies damaged;
        EXPECT_EQ(kav::BackupService(session(), &prompt).backupDatabase(at), "");
    }
    EXPECT_EQ(prompt.last(), kav::kBackupCheckFailed);
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST_F(BackupRestoreTest, ARestoreWhoseSafetyCopyFailsChangesNothing)
{
    const QString copy = backupThenChange();
    {
        DamagedCopies damaged;
        EXPECT_FALSE(logic().restore(copy));
    }
    EXPECT_EQ(prompt.last(), kav::kRestoreNoSafetyCopy);
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%' order by g_sn"), "G1,G2");
    EXPECT_EQ(QDir(folder("bk")).entryList({ "*.DAT" }).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv.mdb.restore")));
}

TEST_F(BackupRestoreTest, ARestoreWaitsForNoWriterAndIsRefusedWhenTheSetStaysBusy)
{
    const QString copy = backupThenChange();
    // Another copy holds a write transaction on the set longer than anyone waits.
    kav::Db other;
    other.open(dataFile("qmv.mdb"));
    other.exec("begin immediate");
    other.exec("insert into qmv_log (log_note) values ('other copy')");
    EXPECT_FALSE(logic().restore(copy));
    EXPECT_EQ(prompt.last(), kav::kRestoreBusy);
    other.exec("commit");
    // Nothing was replaced, and the other copy's work is in the file.
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%' order by g_sn"), "G1,G2");
    EXPECT_EQ(db().value("select count(*) from qmv_log where log_note='other copy'"), "1");
    ASSERT_TRUE(logic().restore(copy));
    EXPECT_EQ(db().value("select group_concat(g_sn) from qmv_goods where g_sn like 'G%'"), "G1");
}

TEST_F(BackupRestoreTest, AFileThatIsNoAccountSetLeavesTheCurrentOneInPlace)
{
    addGoods("G1", "留下的商品", 5, 2);
    const QString text = programFile("notes.DAT");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some text that happens to end in .DAT");
    }
    const QString otherDb = programFile("other.DAT");
    {
        kav::Db other;
        other.open(otherDb, false);
        other.exec("create table t (x)");
    }
    struct Case {
        QString file;
        QString refusal;
    } cases[] = { { text, kav::kRestoreNotAccountSet }, { otherDb, kav::kRestoreNotAccountSet },
        { programFile("missing.DAT"), kav::kRestoreMissingFile } };
    for (const Case& c : cases) {
        prompt.clear();
        EXPECT_FALSE(logic().restore(c.file)) << c.file.toStdString();
        EXPECT_EQ(prompt.log.front().text, c.refusal);
        EXPECT_EQ(db().value("select g_name from qmv_goods where g_sn='G1'"), QString::fromUtf8("留下的商品"));
    }
    db().exec("insert into qmv_log (log_note) values ('x')");
    EXPECT_FALSE(QFileInfo::exists(dataFile("qmv.mdb.restore")));
}

TEST(BackupServiceNames, FileNamesStayInTheirFolder)
{
    EXPECT_EQ(kav::BackupService::backupFileName("a/../b", QDateTime(QDate(2024, 1, 31), QTime(17, 5, 9))),
        "a_.._b24_01_31_17_05_09.DAT");
    for (const char* bad : { "", "../qmv.mdb", "x/qmv.mdb", "..", "c:qmv.mdb" })
        EXPECT_FALSE(kav::BackupService::isPlainFileName(bad)) << bad;
    EXPECT_TRUE(kav::BackupService::isPlainFileName("qmv_100002.mdb"));
}

} // namespace kavtest
