// A backup or a restore of a server account set on a PC whose link to the
// server is lost in the middle of it (a cable pulled behind a switch): the
// server's tools would wait without a word until the link came back. These
// run only against the test server (ctest label pgsql).
#include "tcp_relay.h"
#include "temp_program.h"
#include "test_server.h"

#include "core/db/db_faults.h"
#include "core/prompt.h"
#include "masterdata/sets/backup_service.h"

#include <QDateTime>
#include <QDir>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

// Records when the operator is first told something.
class TimedPrompt : public ScriptedPrompt {
public:
    void warn(const QString& text) override
    {
        if (!toldAt)
            toldAt = std::chrono::steady_clock::now();
        ScriptedPrompt::warn(text);
    }
    std::optional<std::chrono::steady_clock::time_point> toldAt;
};

class LostLinkCopy : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql"; }
};

// Enough data that the tools are still at work well after the link is lost:
// tens of megabytes in the archive's script.
void manyGoods(Db& db)
{
    db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,g_bz) select 'W'||i, repeat('无线键盘',30), "
                           "repeat('备注',60) from generate_series(1,40000) i"));
}

// The link starts swallowing once a few megabytes of the backup's data came
// from the server, or of the restore's script went to it: the operator is
// told in Chinese within seconds that the connection is lost, no backup file
// is left under the backup's name, and the set is as it was before the
// restore (nothing of it half-done).
TEST_F(LostLinkCopy, ABackupOrRestoreCutOffMidwayIsToldInChineseWithinSeconds)
{
    const struct {
        const char* action;
        Relay::Direction lostWhile;
        QString told; // the head of the operator's text
    } cases[] = {
        { "backup", Relay::Direction::FromServer, QStringLiteral("数据备份失败：") },
        { "restore", Relay::Direction::ToServer, QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QString direct = newServerAccountSet();
        {
            Db setUp;
            setUp.open(direct);
            manyGoods(setUp);
        }
        Relay relay(QUrl(direct).port());
        ASSERT_NE(relay.port(), 0);
        const QString location = relay.through(direct);
        TempProgram prog;
        Session& s = prog.session();
        s.dm().connectDb(location);
        s.login.a_sn = QStringLiteral("100001");
        s.login.a_name = QStringLiteral("admin");
        s.login.zt_name = QStringLiteral("帐套一");
        s.login.zt_dbname = location;
        const QString folder = prog.path(QStringLiteral("bk"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QStringLiteral("copy.DAT"));

        TimedPrompt prompt;
        BackupService service(s, &prompt);
        bool done = false;
        if (QLatin1String(c.action) == QLatin1String("backup")) {
            relay.swallowAfter(c.lostWhile, 2'000'000);
            done = service.copyOpenDatabase(copy);
            EXPECT_FALSE(QFileInfo::exists(copy));
        } else {
            ASSERT_TRUE(service.copyOpenDatabase(copy)) << prompt.last().toStdString();
            prog.db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('AFTER','备份之后')"));
            relay.swallowAfter(c.lostWhile, 2'000'000);
            done = service.restoreDatabase(location, QStringLiteral("帐套一"), copy, QDateTime::currentDateTime());
        }
        EXPECT_FALSE(done);
        ASSERT_TRUE(relay.swallowing()) << "the link was not lost midway";
        ASSERT_TRUE(prompt.toldAt.has_value());
        const long long toldMs = std::chrono::duration_cast<std::chrono::milliseconds>(
            *prompt.toldAt - relay.swallowingSince())
                                     .count();
        RecordProperty(std::string(c.action) + "_told_ms", int(toldMs));
        std::printf("%s: told %lld ms after the link was lost\n", c.action, toldMs);
        // The aim is 5 s; the bound only catches a tool left waiting.
        EXPECT_LT(toldMs, 15000);
        const QString told = prompt.log.empty() ? QString() : prompt.log.front().text;
        EXPECT_EQ(told, c.told + kServerLostNotSaved.arg(shownLocation(location)).section(QLatin1Char('\n'), 0, 0));

        // Once the link carries again, the set is as it was.
        relay.swallow(false);
        Db check;
        check.open(direct);
        EXPECT_EQ(check.value(QStringLiteral("select count(*) from qmv_goods where g_sn like 'W%'")), "40000");
        if (QLatin1String(c.action) == QLatin1String("restore")) {
            EXPECT_EQ(check.value(QStringLiteral("select g_name from qmv_goods where g_sn='AFTER'")),
                QStringLiteral("备份之后"));
        }
        check.close();
        s.db().close();
        dropServerDatabase(direct);
    }
}

// The link is reset in the middle of a backup, or of the safety copy a
// restore writes first (a router or the server dropping the connection):
// told as a lost link in Chinese, as one that froze is, never in the dump
// tool's words ("PQgetCopyData() failed", "Connection reset by peer"), and
// nothing is left half-done.
TEST_F(LostLinkCopy, ABackupOrSafetyCopyWhoseLinkIsResetIsToldInChinese)
{
    const struct {
        const char* action;
        QString told; // the head of the operator's text
    } cases[] = {
        { "backup", QStringLiteral("数据备份失败：") },
        { "restore", QStringLiteral("恢复失败，原数据保持不变！\r\n\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QString direct = newServerAccountSet();
        {
            Db setUp;
            setUp.open(direct);
            manyGoods(setUp);
        }
        Relay relay(QUrl(direct).port());
        ASSERT_NE(relay.port(), 0);
        const QString location = relay.through(direct);
        TempProgram prog;
        Session& s = prog.session();
        s.dm().connectDb(location);
        s.login.a_sn = QStringLiteral("100001");
        s.login.a_name = QStringLiteral("admin");
        s.login.zt_name = QStringLiteral("帐套一");
        s.login.zt_dbname = location;
        const QString folder = prog.path(QStringLiteral("bk"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(QStringLiteral("copy.DAT"));

        ScriptedPrompt prompt;
        BackupService service(s, &prompt);
        bool done = false;
        if (QLatin1String(c.action) == QLatin1String("backup")) {
            relay.resetAfter(Relay::Direction::FromServer, 2'000'000);
            done = service.copyOpenDatabase(copy);
            EXPECT_FALSE(QFileInfo::exists(copy));
        } else {
            ASSERT_TRUE(service.copyOpenDatabase(copy)) << prompt.last().toStdString();
            prog.db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('AFTER','备份之后')"));
            relay.resetAfter(Relay::Direction::FromServer, 2'000'000);
            done = service.restoreDatabase(location, QStringLiteral("帐套一"), copy, QDateTime::currentDateTime());
        }
        EXPECT_FALSE(done);
        ASSERT_TRUE(relay.hasReset()) << "the link was not reset midway";
        const QString told = prompt.log.empty() ? QString() : prompt.log.front().text;
        EXPECT_EQ(told, c.told + kServerLostNotSaved.arg(shownLocation(location)).section(QLatin1Char('\n'), 0, 0));

        Db check;
        check.open(direct);
        EXPECT_EQ(check.value(QStringLiteral("select count(*) from qmv_goods where g_sn like 'W%'")), "40000");
        if (QLatin1String(c.action) == QLatin1String("restore")) {
            EXPECT_EQ(check.value(QStringLiteral("select g_name from qmv_goods where g_sn='AFTER'")),
                QStringLiteral("备份之后"));
        }
        check.close();
        s.db().close();
        dropServerDatabase(direct);
    }
}

// A restore from an archive whose SQL text is damaged: the operator is told
// in Chinese that the backup file cannot be used, with the file, and the set
// stays as it was. A bit flipped in a table's definition leaves the archive
// without the table, which the check against the definitions finds before
// anything runs; one flipped in an index's makes the server refuse the script.
TEST_F(LostLinkCopy, ARestoreFromAnArchiveWithDamagedSqlNamesTheArchiveInChinese)
{
    const QString location = newServerAccountSet();
    TempProgram prog;
    Session& s = prog.session();
    s.dm().connectDb(location);
    s.login.a_name = QStringLiteral("admin");
    s.login.zt_name = QStringLiteral("帐套一");
    s.login.zt_dbname = location;
    prog.db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('BEFORE','备份之前')"));
    const QString folder = prog.path(QStringLiteral("bk"));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("copy.DAT"));
    ScriptedPrompt prompt;
    BackupService service(s, &prompt);
    ASSERT_TRUE(service.copyOpenDatabase(copy)) << prompt.last().toStdString();
    prog.db().exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('AFTER','备份之后')"));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = f.readAll();
    f.close();
    struct Case {
        QByteArray sound;
        QByteArray damaged;
        QString toldFirst;
    };
    const Case cases[] = {
        // A table the archive's script cannot make: the server refuses the
        // script, in the transaction that would have replaced the data.
        { "CREATE TABLE public.qmv_goods ", "CREATE TABLX public.qmv_goods ", restoreRefusedText(copy, QString()) },
        { "CREATE INDEX ", "CREATE INDEY ", restoreRefusedText(copy, QString()) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged.constData());
        QByteArray bytes = soundBytes;
        ASSERT_TRUE(bytes.contains(c.sound));
        bytes.replace(c.sound, c.damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        prompt.clear();
        EXPECT_FALSE(service.restoreDatabase(location, QStringLiteral("帐套一"), copy, QDateTime::currentDateTime()));
        const QString told = prompt.log.empty() ? QString() : prompt.log.back().text;
        EXPECT_TRUE(told.startsWith(c.toldFirst)) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(copy))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("the restore of"))) << told.toStdString();
        EXPECT_EQ(
            prog.db().value(QStringLiteral("select count(*) from qmv_goods where g_sn in ('BEFORE','AFTER')")), "2");
    }
    s.db().close();
    dropServerDatabase(location);
}

} // namespace
} // namespace kavtest
