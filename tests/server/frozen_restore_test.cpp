// A PC frozen in the middle of a restore of a server account set: the other
// PCs wait no longer than the server's timeouts allow, and the set is either
// restored whole or left as it was, with nothing the others wrote meanwhile
// lost. These run only against the test server (ctest label pgsql).
#include "account_set.h"
#include "child_process.h"
#include "frozen_pc.h"
#include "test_server.h"

#include "core/db/db_copy.h"
#include "core/db/db_faults.h"
#include "core/prompt.h"
#include "masterdata/sets/backup_service.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

// A copy restoring the account set from a backup. args: program folder,
// account set, backup file, and "copy" to stay once the safety copy is
// written (the test freezes it there) until the file "go-on" appears in the
// program folder. Says "copied" there, then "restored" or "refused" with the
// message the operator got.
int restoreSet(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    s.login.a_sn = QStringLiteral("100001");
    s.login.a_name = QStringLiteral("admin");
    QTextStream out(stdout);
    const QString goOn = QDir(args.value(0)).filePath(QStringLiteral("go-on"));
    if (args.value(3) == QLatin1String("copy"))
        setCopyWrittenHook([&out, goOn](const QString&) {
            out << "copied" << Qt::endl;
            waitForFile(goOn);
        });
    ScriptedPrompt prompt;
    const bool done = BackupService(s, &prompt)
                          .restoreDatabase(args.value(1), QStringLiteral("帐套一"), args.value(2),
                              QDateTime::currentDateTime());
    out << (done ? QStringLiteral("restored") : QStringLiteral("refused ") + prompt.last().simplified()) << Qt::endl;
    return 0;
}

const bool registered = registerChild(QStringLiteral("frozen-restore"), restoreSet);

class FrozenRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql";
        ASSERT_TRUE(registered);
    }
};

// Frozen while the safety copy is written (the set's write lock held) and
// while the restore script runs (tables already dropped in the restore's
// transaction): another PC's write gets through once the server has ended
// the frozen PC's session, within its idle timeout; woken, the frozen PC is
// told that nothing was restored, and the set is as it was before the
// restore, with the other PC's write in it.
TEST_F(FrozenRestore, OthersWaitNoLongerThanTheServersTimeoutAndNothingIsLost)
{
    const struct {
        const char* phase;
        const char* mode; // where the restoring PC is frozen
        bool withTools; // the server's tools it runs stop with it
    } cases[] = {
        { "the PC, while the safety copy is written", "copy", true },
        { "the PC, in the middle of the restore script", "script", true },
        { "the program alone, in the middle of the restore script", "script", false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        ++n;
        AccountSet prog;
        Db& db = prog.db();
        prog.session().login.a_sn = QStringLiteral("100001");
        prog.session().login.a_name = QStringLiteral("admin");
        auto count = [&db](const char* code) {
            return db.value(QStringLiteral("select count(*) from qmv_goods where g_sn=?"), { QString::fromUtf8(code) });
        };
        db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('OLD','旧')"));
        const QString backup = prog.path(QStringLiteral("backup.DAT"));
        ScriptedPrompt prompt;
        ASSERT_TRUE(BackupService(prog.session(), &prompt).copyOpenDatabase(backup)) << prompt.last().toStdString();
        db.exec(QStringLiteral("delete from qmv_goods where g_sn='OLD'"));
        db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('NEW','新')"));
        const QString tables = db.value(QStringLiteral("select count(*) from pg_tables where schemaname='public'"));

        auto child = startChild(QStringLiteral("frozen-restore"),
            { prog.dir(), db.path(), backup, QString::fromUtf8(c.mode) });
        QStringList seen;
        std::unique_ptr<FrozenPc> frozen;
        const pid_t pc = pid_t(child->processId());
        if (QByteArray(c.mode) == "copy") {
            ASSERT_TRUE(waitForLine(*child, QStringLiteral("copied"), 120000, &seen))
                << seen.join(QLatin1Char('/')).toStdString();
            frozen = std::make_unique<FrozenPc>(pc, c.withTools);
        } else {
            // A reader of another PC holds the goods table, so the restore
            // waits in the middle of its script; it is frozen there, and goes
            // on to the end of that statement once the reader is done.
            Db reader;
            reader.open(db.path());
            reader.exec(QStringLiteral("begin"));
            reader.value(QStringLiteral("select count(*) from qmv_goods"));
            QDeadlineTimer deadline(120000);
            while (!deadline.hasExpired()
                && db.value(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() "
                                           "and wait_event_type='Lock'"))
                    == "0")
                QThread::msleep(20);
            ASSERT_FALSE(deadline.hasExpired());
            frozen = std::make_unique<FrozenPc>(pc, c.withTools);
            reader.exec(QStringLiteral("rollback"));
        }
        // Another PC's write waits for the lock or is refused as busy, and
        // gets through once the server has ended the frozen PC's session.
        const WriteBehind w = writeBehindFrozenPc(
            db, QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('AFTER','后')"), 150000);
        const qint64 wait = w.waitedMs;
        frozen->thaw();
        QFile(prog.path(QStringLiteral("go-on"))).open(QIODevice::WriteOnly);
        seen << finishChild(*child, 120000);
        EXPECT_TRUE(w.written) << w.lastError.toStdString();
        if (!w.written)
            continue;
        std::printf("%s: the other PC's write waited %.1f s behind the frozen restore\n", c.phase, double(wait) / 1000);
        RecordProperty("frozen_restore_wait_ms_" + std::to_string(n), int(wait));
        // The aim is about a minute (the server's idle timeout of 45 s and a
        // lock wait); far above it, so that a loaded machine does not fail.
        EXPECT_LT(wait, 120000);

        // Woken, the frozen PC learns that nothing was restored.
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(),
            (QStringLiteral("refused 恢复失败，原数据保持不变！\r\n\r\n")
                + kServerLostNotSaved.arg(shownLocation(db.path())).section(QLatin1Char('\n'), 0, 0))
                .simplified())
            << seen.join(QLatin1Char('/')).toStdString();
        // The set is whole and as before the restore, the other PC's write in it.
        EXPECT_EQ(db.value(QStringLiteral("select count(*) from pg_tables where schemaname='public'")), tables);
        EXPECT_EQ(count("OLD"), "0");
        EXPECT_EQ(count("NEW"), "1");
        EXPECT_EQ(count("AFTER"), "1");
    }
}

} // namespace
} // namespace kavtest
