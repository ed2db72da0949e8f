// What the operator reads when an engine's refusal reaches the application's
// handler: not the engine's English but a Chinese sentence (a text too long
// naming the column and what it holds). Other messages are shown as before.
#include "core/exception_text.h"

#include "core/db/db.h"
#include "logged_while.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(EngineRefusalText, ADatabaseRefusalIsShownInChinese)
{
    const struct {
        const char* message;
        QString shown;
    } cases[] = {
        { "value too long for column qmv_wxd.wx_spmc of type nvarchar (64)",
            kav::kTextTooLong.arg(QStringLiteral("wx_spmc"), QStringLiteral("qmv_wxd"), QStringLiteral("64")) },
        { "ERROR:  value too long for type character varying(32)",
            kav::kTextTooLongNoColumn.arg(QStringLiteral("32")) },
        { "该单据已经不存在！", QStringLiteral("该单据已经不存在！") },
    };
    for (const auto& c : cases) {
        const QString message = QString::fromUtf8(c.message);
        SCOPED_TRACE(c.message);
        const kav::ExceptionOutcome out = kav::describeException(message);
        EXPECT_EQ(out.text, c.shown);
        EXPECT_FALSE(out.quit);
    }
}

// The refusals an operator can meet, each provoked for real on the engine
// the suite runs on: what the engine says reaches the operator in Chinese,
// and the engine's own words reach the log.
TEST(EngineRefusalText, EveryRefusalTheEngineMakesIsToldInChinese)
{
    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    kav::Db& db = prog.db();
    const bool server = db.isServer();
    db.exec("create table kav_parent (id int not null primary key)");
    db.exec("create table kav_probe (id INTEGER PRIMARY KEY AUTOINCREMENT, code varchar(8) not null unique, "
            "qty int null, amount numeric(10,2) null, parent int null references kav_parent(id), "
            "check (qty is null or qty >= 0))");
    db.exec("insert into kav_parent (id) values (1)");
    db.exec("insert into kav_probe (code) values ('A1')");
    // The embedded engine leaves foreign keys off for the program's own
    // tables; turned on here to hear its words for one.
    if (!server)
        db.exec("pragma foreign_keys=on");
    const struct {
        const char* what;
        const char* sql;
        QString told;
        bool onServer = true;
        bool embedded = true;
    } cases[] = {
        { "duplicate", "insert into kav_probe (code) values ('A1')", kav::kDuplicateRefused },
        { "missing value", "insert into kav_probe (code) values (null)", kav::kMissingValueRefused },
        { "linked row", "insert into kav_probe (code,parent) values ('A2',9)", kav::kLinkedRowRefused },
        { "rule", "insert into kav_probe (code,qty) values ('A3',-1)", kav::kRuleRefused },
        // Numbers beyond what their column holds: the server's own checks;
        // the embedded engine's sum of whole numbers beyond 64 bits.
        { "integer range", "insert into kav_probe (code,qty) values ('A4',99999999999)", kav::kNumberRefused, true,
            false },
        { "numeric range", "insert into kav_probe (code,amount) values ('A5',1e12)", kav::kNumberRefused, true,
            false },
        { "sum overflow", "select sum(x) from (select 9223372036854775807 as x union all select 1 as x) t",
            kav::kNumberRefused, false, true },
        { "read-only", "insert into kav_probe (code) values ('A6')", kav::kReadOnly },
    };
    for (const auto& c : cases) {
        if ((server && !c.onServer) || (!server && !c.embedded))
            continue;
        SCOPED_TRACE(c.what);
        const bool readOnly = QLatin1String(c.what) == QLatin1String("read-only");
        if (readOnly)
            db.exec(server ? "set session characteristics as transaction read only" : "pragma query_only=1");
        QString engineSaid;
        try {
            db.exec(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "the engine took it";
            continue;
        } catch (const kav::DbError& e) {
            engineSaid = e.message();
        }
        if (readOnly)
            db.exec(server ? "set session characteristics as transaction read write" : "pragma query_only=0");
        kav::ExceptionOutcome out;
        const QStringList log = kavtest::loggedWhile([&] { out = kav::describeException(engineSaid); });
        EXPECT_EQ(out.text, c.told) << engineSaid.toStdString();
        EXPECT_FALSE(out.quit);
        EXPECT_FALSE(out.text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))));
        EXPECT_TRUE(log.join('\n').contains(engineSaid.section('\n', 0, 0))) << log.join('\n').toStdString();
    }
}

// The engines' words for a busy, locked or deadlocked database, a lost
// connection and a full disk, which the data layer words itself where it
// meets them, are told in Chinese when they reach the handler unworded.
TEST(EngineRefusalText, BusyLostAndFullDatabasesAreToldInChinese)
{
    const struct {
        const char* message;
        const QString& told;
    } cases[] = {
        { "database is locked\nSQL: update qmv_goods set g_kc=1", kav::kDatabaseBusy },
        { "database table is locked", kav::kDatabaseBusy },
        { "ERROR:  could not serialize access due to concurrent update", kav::kDatabaseBusy },
        { "ERROR:  deadlock detected\nDETAIL:  Process 1 waits for ShareLock on transaction 2", kav::kDatabaseBusy },
        { "ERROR:  55P03: could not obtain lock on row in relation \"qmv_goods\"", kav::kDatabaseBusy },
        { "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally",
            kav::kConnectionLost },
        { "FATAL:  terminating connection due to administrator command", kav::kConnectionLost },
        { "no connection to the server", kav::kConnectionLost },
        { "database or disk is full", kav::kDiskFull },
        { "ERROR:  could not extend file \"base/16384/2619\": No space left on device", kav::kDiskFull },
        { "ERROR:  cannot execute INSERT in a read-only transaction", kav::kReadOnly },
        { "attempt to write a readonly database\nSQL: insert into qmv_log", kav::kReadOnly },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(kav::describeException(QString::fromUtf8(c.message)).text, c.told);
    }
}

} // namespace
