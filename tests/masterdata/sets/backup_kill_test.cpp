// A program killed while it backs up an account set leaves no file under the
// backup's name unless that file is a whole, checked copy; the next backup
// works and takes away what the killed one left.
#include "account_set.h"
#include "child_process.h"

#include "core/db/db_copy.h"
#include "masterdata/sets/backup_service.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace kavtest {

namespace {

int callsToStopAt = 0;

[[noreturn]] void stopHere()
{
    std::fputs("stopped\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// Backs the first account set of the program folder args[0] up into args[1]
// and stops for good at the moment args[2] names: "progress:N", the N-th
// time the engine reports progress while it writes the copy, or "written",
// once the copy is written and before it is checked.
int backUpAndStop(const QStringList& args)
{
    kav::Session session(args.value(0));
    session.dm().connectDb(QStringLiteral("qmv.mdb"));
    const QString moment = args.value(2);
    if (moment.startsWith(QLatin1String("progress:"))) {
        callsToStopAt = moment.mid(9).toInt();
        sqlite3_progress_handler(
            session.db().handle(), 100,
            [](void*) -> int {
                if (--callsToStopAt == 0)
                    stopHere();
                return 0;
            },
            nullptr);
    } else {
        kav::setCopyWrittenHook([](const QString&) { stopHere(); });
    }
    const bool copied = kav::BackupService(session).copyOpenDatabase(args.value(1));
    std::fputs(copied ? "done\n" : "failed\n", stdout);
    return 0;
}

const bool registered = registerChild(QStringLiteral("back-up-and-stop"), backUpAndStop);

} // namespace

TEST(BackupKilled, NoFileUnderTheBackupsNameUnlessItIsWholeAndTheNextBackupCleansUp)
{
    AccountSet acc;
    acc.db().exec("with recursive n(i) as (select 1 union all select i+1 from n where i<40000) "
                  "insert into qmv_log (log_time, a_name, log_note) select '2024-01-01', 'admin', "
                  "printf('%08d 备份时被中止的程序不能留下半个备份文件', i) from n");
    const QString rows = acc.db().value("select count(*) from qmv_log");
    const QDir folder(acc.path(QString::fromUtf8("数据备份")));
    ASSERT_TRUE(folder.mkpath("."));

    const QStringList moments { "progress:1", "progress:40", "progress:400", "progress:2000", "written" };
    int killed = 0;
    for (int i = 0; i < moments.size(); ++i) {
        SCOPED_TRACE(moments[i].toStdString());
        const QString target = folder.filePath(QStringLiteral("默认帐套24_03_07_14_05_%1.DAT").arg(i, 2, 10, QChar('0')));
        auto child = startChild(QStringLiteral("back-up-and-stop"), { acc.dir(), target, moments[i] });
        QStringList seen;
        const bool stopped = waitForLine(*child, QStringLiteral("stopped"), 60000, &seen);
        if (stopped) {
            child->kill();
            ++killed;
        } else {
            EXPECT_TRUE(seen.contains("done")) << seen.join(' ').toStdString();
        }
        child->waitForFinished(60000);
        if (QFileInfo::exists(target)) {
            EXPECT_EQ(kav::checkDatabaseFile(target), "ok");
            kav::Db copy;
            copy.open(target);
            ASSERT_TRUE(copy.tableExists("qmv_log"));
            EXPECT_EQ(copy.value("select count(*) from qmv_log"), rows);
        }
        EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
    }
    // The moments before the copy was written whole and the one before its
    // check were all reached.
    EXPECT_GE(killed, 4);
    EXPECT_GT(folder.entryList(QDir::Files | QDir::Hidden).filter(".unfinished").size(), 0);

    const QString next = folder.filePath(QString::fromUtf8("默认帐套24_03_08_09_00_00.DAT"));
    ASSERT_TRUE(kav::BackupService(acc.session()).copyOpenDatabase(next));
    EXPECT_EQ(kav::checkDatabaseFile(next), "ok");
    for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.endsWith(".DAT")) << f.toStdString();
}

} // namespace kavtest
