// What an operator is told of a server location the client library cannot
// read, of a server whose sessions are all taken, and of a PC without the
// server's client tools: Chinese texts that name the location (never its
// password) or the tool and the package that brings it. These run only
// against the test server (ctest label pgsql).
#include "account_set.h"
#include "test_server.h"

#include "core/db/db_faults.h"
#include "core/db/server_copy.h"
#include "core/exception_text.h"
#include "core/prompt.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_restore.h"
#include "masterdata/sets/backup_service.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

// The error an attempt ends with ("" when it did not fail).
template <typename Fn> QString failureOf(Fn&& fn)
{
    try {
        fn();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

class ServerTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql";
        s().login.zt_dbname = prog.accountSetName();
    }
    Session& s() { return prog.session(); }
    QString port() const { return QString::number(QUrl(serverLocation(QStringLiteral("postgres"))).port()); }

    AccountSet prog;
    ScriptedPrompt prompt;
};

// A port out of range, an option the library does not know, and SSL
// required of a server without it (the test server has none), typed into
// the location: the operator is told which location and what is wrong in
// it, in Chinese, when the account-set window registers it as when a set is
// opened.
TEST_F(ServerTexts, AMistypedPortAnUnknownOptionOrSslTheServerLacksIsSaidInChineseWithTheLocation)
{
    const QString unknownOption = serverLocation(QStringLiteral("postgres")) + QStringLiteral("?sslmod=require");
    const QString sslRequired = serverLocation(QStringLiteral("postgres")) + QStringLiteral("?sslmode=require");
    const struct {
        QString location;
        QString text;
    } cases[] = {
        { QStringLiteral("postgresql://kav@127.0.0.1:99999/shop"),
            kServerBadPort.arg(QStringLiteral("postgresql://kav@127.0.0.1:99999/shop")) },
        { unknownOption,
            kServerUnknownOption.arg(serverLocation(QStringLiteral("postgres")), QStringLiteral("sslmod")) },
        { sslRequired, kServerNoSsl.arg(serverLocation(QStringLiteral("postgres"))) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        Db db;
        EXPECT_EQ(failureOf([&] { db.open(c.location); }), c.text);
        EXPECT_EQ(describeException(c.text).text, c.text);
        AccountSets sets(s(), prompt);
        AccountSets::Fields f;
        f.name = QStringLiteral("门店");
        f.server = c.location;
        EXPECT_TRUE(sets.saveNew(f).isEmpty());
        EXPECT_EQ(prompt.last(), c.text);
    }
}

// A role whose connection limit is reached (the other PCs' copies hold
// every session it may have): told in Chinese, with the location.
TEST_F(ServerTexts, AServerAtItsConnectionLimitIsSaidInChinese)
{
    {
        Db admin;
        admin.open(serverLocation(QStringLiteral("postgres")));
        if (admin.value(QStringLiteral("select count(*) from pg_roles where rolname='kav_limited'")) == "0")
            admin.exec(QStringLiteral("create role kav_limited login connection limit 1"));
    }
    const QString location = QStringLiteral("postgresql://kav_limited@127.0.0.1:%1/postgres").arg(port());
    Db first;
    first.open(location);
    Db second;
    const QString said = failureOf([&] { second.open(location); });
    EXPECT_EQ(said, kServerFull.arg(location));
    EXPECT_EQ(describeException(said).text, said);
    EXPECT_FALSE(said.contains(QStringLiteral("too many"), Qt::CaseInsensitive));
}

// A PC without the server's client tools: a backup and a restore of a
// server set say which tool is missing and which package brings it.
TEST_F(ServerTexts, APcWithoutTheServersToolsSaysWhichPackageToInstall)
{
    const QString folder = prog.path(QStringLiteral("bk"));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("copy.DAT"));
    ASSERT_TRUE(BackupService(s(), &prompt).copyOpenDatabase(copy)) << prompt.last().toStdString();

    const QByteArray path = qgetenv("PATH");
    QTemporaryDir nothing;
    qputenv("PATH", QFile::encodeName(nothing.path()));
    setServerReleasesFolder(nothing.path());
    struct Back {
        QByteArray path;
        ~Back()
        {
            qputenv("PATH", path);
            setServerReleasesFolder(QStringLiteral("/usr/lib/postgresql"));
        }
    } back { path };

    EXPECT_EQ(failureOf([&] { dumpServerDatabase(s().login.zt_dbname, copy + QStringLiteral(".2")); }),
        kServerToolMissing.arg(QStringLiteral("pg_dump")));
    EXPECT_FALSE(BackupService(s(), &prompt).copyOpenDatabase(QDir(folder).filePath(QStringLiteral("two.DAT"))));
    // The backup's text shows the first line of the reason, which says all.
    const QString reason = kServerToolMissing.arg(QStringLiteral("pg_dump")).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(prompt.last().endsWith(QStringLiteral("\r\n\r\n") + reason)) << prompt.last().toStdString();

    QString told;
    try {
        BackupRestore window(s(), prompt);
        if (!window.restore(copy))
            told = prompt.last();
    } catch (const DbError& e) {
        told = describeException(e.message()).text;
    }
    const QString missing = kServerToolMissing.section(QStringLiteral("%1"), 0, 0);
    EXPECT_TRUE(told.contains(missing)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("postgresql-client"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("not found"))) << told.toStdString();
}

} // namespace
} // namespace kavtest
