// A server account set under faults: a server restart (stopped and started
// again), a server that accepts a connection and never answers, the client
// library's refusals in the operator's words, and a copy frozen in the
// middle of an approval that must not keep the others' writes waiting. These
// run only against test servers (ctest label pgsql).
#include "account_set.h"
#include "approval_fixture.h"
#include "child_process.h"
#include "frozen_pc.h"
#include "tcp_relay.h"
#include "test_server.h"

#include "core/db/db_faults.h"
#include "core/exception_text.h"
#include "core/progress.h"
#include "posting/approval/approve_trade.h"
#include "posting/ledger/stock_ledger.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <poll.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

// A listening socket on 127.0.0.1 that nobody serves: the system completes
// every connection and nothing is ever said on it. Closed, its port refuses.
class SilentPort {
public:
    SilentPort()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 16) == 0
            && getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { close(); }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }
    // The socket of the next connection, -1 when none comes within `ms`.
    int takeOne(int ms)
    {
        pollfd p { fd_, POLLIN, 0 };
        return ::poll(&p, 1, ms) > 0 ? accept(fd_, nullptr, nullptr) : -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The error an attempt ends with ("" when it did not fail).
template <typename Fn> DbError failureOf(Fn&& fn)
{
    try {
        fn();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QString());
}

// An action that writes: a goods item of its own.
void addKeyboard(Db& db, const QString& code)
{
    Transaction tx(db);
    db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values (?,'键盘')"), { code });
    tx.commit();
}

class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql"; }
    void TearDown() override { setDbTimeouts(DbTimeouts {}); }
};

TEST_F(ServerFaults, TheDefaultsReleaseADeadPcsLockWithinAMinute)
{
    const DbTimeouts t;
    EXPECT_EQ(t.lockMilliseconds, 5000);
    // A frozen copy's transaction ends by the server's idle timeout, well
    // within a minute; a peer gone silent is found dead by the keepalives
    // and by data left unacknowledged within seconds, and a server that
    // does not answer a connection is given up as soon.
    EXPECT_LT(t.idleInTransactionSeconds, 60);
    EXPECT_LE(t.keepaliveIdleSeconds + t.keepaliveIntervalSeconds * t.keepaliveCount, 5);
    EXPECT_LE(t.connectSeconds, 5);
    EXPECT_LE(2 * t.answerSeconds, 5);

    // The program's sessions run with them on the server.
    AccountSet prog;
    Db& db = prog.db();
    const QString unacknowledged
        = QString::number(1000 * (t.keepaliveIdleSeconds + t.keepaliveIntervalSeconds * t.keepaliveCount));
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('lock_timeout')")), "5s");
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('idle_in_transaction_session_timeout')")), "45s");
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('tcp_keepalives_idle')")),
        QString::number(t.keepaliveIdleSeconds));
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('tcp_keepalives_interval')")),
        QString::number(t.keepaliveIntervalSeconds));
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('tcp_keepalives_count')")),
        QString::number(t.keepaliveCount));
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('tcp_user_timeout')")), unacknowledged);
    EXPECT_EQ(db.value(QStringLiteral("select current_setting('application_name')")), "kavrend");
}

namespace {

// Works slowly between the steps of a long task.
class SlowProgress : public Progress {
public:
    void begin(const QString&, int) override { }
    void advance(int) override { QThread::msleep(1000); }
    void end() override { }
};

// `count` goods G0, G1... with a stock row each in the first warehouse, and
// `rows` purchase rows of 2 pieces at 5 spread over them, without running
// figures; one statement each, however many.
void ledgerWithoutFigures(Db& db, int count, int rows)
{
    db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name,g_pjjj) select 'G'||i,'G'||i,0 "
                           "from generate_series(0,%1) i")
                .arg(count - 1));
    db.exec(QStringLiteral("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) "
                           "select 'G'||i,'100001',0,0,0,0,0 from generate_series(0,%1) i")
                .arg(count - 1));
    db.exec(QStringLiteral("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,"
                           "gl_zcb) select 'cj','CJ'||i,'2026-03-01 09:00','G'||mod(i,%2),'100001',2,5,10,10,0 "
                           "from generate_series(1,%1) i")
                .arg(rows)
                .arg(count));
}

} // namespace

// A recomputation that takes longer than the server's idle timeout, its
// steps each shorter than it, is not ended: the work tells the server that
// it goes on. (A PC that stops altogether is ended; see FrozenRecomputation.)
TEST_F(ServerFaults, ALongRecomputationIsNotEndedByTheIdleTimeout)
{
    DbTimeouts t;
    t.idleInTransactionSeconds = 2;
    setDbTimeouts(t);
    AccountSet prog;
    Db& db = prog.db();
    // A progress step comes every 64 cards: five slow steps of a second.
    ledgerWithoutFigures(db, 330, 330);
    SlowProgress slow;
    EXPECT_EQ(replayStockCardsFrom(prog.session(), QStringLiteral("2000-01-01"), QString(), &slow), 330);
    EXPECT_EQ(db.value(QStringLiteral("select kc_zcb from qmv_kcsp where g_sn='G329'")), "10");
}

// With the program's own timeouts: the login to a server that takes the
// connection and never answers (a link that swallows everything) is given
// up within seconds.
TEST_F(ServerFaults, ConnectingToAServerThatNeverAnswersTimesOut)
{
    SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    const QString location = QStringLiteral("postgresql://kav@127.0.0.1:%1/shop").arg(silent.port());
    QElapsedTimer clock;
    clock.start();
    Db db;
    const DbError e = failureOf([&] { db.open(location); });
    const qint64 ms = clock.elapsed();
    RecordProperty("login_given_up_ms", int(ms));
    // Bounds far above the aim (4 s) so a loaded machine does not fail them;
    // they still catch a login that waits out the old 10 s or hangs.
    EXPECT_LT(ms, 9000);
    EXPECT_TRUE(isConnectionFault(e));
    EXPECT_EQ(e.message(), kServerTimedOut.arg(location).arg(dbTimeouts().connectSeconds));
    EXPECT_EQ(describeException(e.message()).text, e.message().toLower());
}

// A server that takes the connection and closes it at once (a crashing or
// restarting server, a firewall that resets): said in Chinese.
TEST_F(ServerFaults, AServerThatClosesTheConnectionIsSaidInChinese)
{
    SilentPort closing;
    ASSERT_NE(closing.port(), 0);
    // Every attempt is closed (the client library may try twice: with and
    // without encryption).
    std::atomic<bool> done { false };
    std::thread closer([&] {
        while (!done) {
            const int fd = closing.takeOne(100);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const QString location = QStringLiteral("postgresql://kav@127.0.0.1:%1/shop").arg(closing.port());
    Db db;
    const DbError e = failureOf([&] { db.open(location); });
    done = true;
    closer.join();
    EXPECT_TRUE(isConnectionFault(e));
    EXPECT_EQ(e.message(), kServerClosed.arg(location));
}

// A location whose port belongs to another service (a web server): the
// library would say "received invalid response to SSL negotiation: H".
TEST_F(ServerFaults, AnotherServiceOnThePortIsSaidInChinese)
{
    SilentPort web;
    ASSERT_NE(web.port(), 0);
    std::atomic<bool> done { false };
    std::thread answerer([&] {
        while (!done) {
            const int fd = web.takeOne(100);
            if (fd < 0)
                continue;
            const char answer[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
            [[maybe_unused]] const ssize_t n = ::write(fd, answer, sizeof answer - 1);
            ::usleep(100000);
            ::close(fd);
        }
    });
    for (const char* mode : { "prefer", "disable" }) {
        SCOPED_TRACE(mode);
        const QString location = QStringLiteral("postgresql://kav@127.0.0.1:%1/shop?sslmode=%2").arg(web.port()).arg(QString::fromUtf8(mode));
        Db db;
        const DbError e = failureOf([&] { db.open(location); });
        EXPECT_TRUE(isConnectionFault(e));
        EXPECT_EQ(e.message(), kServerNotADatabase.arg(shownLocation(location)));
    }
    done = true;
    answerer.join();
}

// The link to the server swallows everything while the program is open
// (the cable pulled behind a switch): the operator's next action is told
// within seconds that the connection is lost and nothing was saved, the one
// after it that the server does not answer; once the link carries again
// the next action works at once.
TEST_F(ServerFaults, ASilentLinkIsToldWithinSecondsAndTheNextActionWorksOnceItCarries)
{
    const QString direct = newServerAccountSet();
    Relay relay(QUrl(direct).port());
    ASSERT_NE(relay.port(), 0);
    const QString location = relay.through(direct);
    {
        TempProgram prog;
        prog.session().dm().connectDb(location);
        Db& db = prog.db();
        auto addGoods = [&](const QString& code) { addKeyboard(db, code); };
        auto timed = [&](const QString& code, qint64* ms) {
            QElapsedTimer clock;
            clock.start();
            const DbError e = failureOf([&] { addGoods(code); });
            *ms = clock.elapsed();
            return e;
        };
        addGoods(QStringLiteral("K1"));

        relay.swallow(true);
        qint64 lostMs = 0, unreachableMs = 0, backMs = 0;
        const DbError lost = timed(QStringLiteral("K2"), &lostMs);
        EXPECT_TRUE(isConnectionFault(lost));
        EXPECT_EQ(lost.message(), kServerLostNotSaved.arg(location));
        EXPECT_LT(lostMs, 15000); // the aim is 4 s; the fault was 25 s or a hang
        const DbError unreachable = timed(QStringLiteral("K3"), &unreachableMs);
        EXPECT_TRUE(isConnectionFault(unreachable));
        EXPECT_EQ(unreachable.message(),
            kServerLostNotSaved.arg(location) + QStringLiteral("\r\n\r\n")
                + kServerTimedOut.arg(location).arg(dbTimeouts().connectSeconds));
        EXPECT_LT(unreachableMs, 15000);

        relay.swallow(false);
        const DbError none = timed(QStringLiteral("K4"), &backMs);
        EXPECT_TRUE(none.message().isEmpty()) << none.message().toStdString();
        EXPECT_LT(backMs, 10000);
        RecordProperty("lost_told_ms", int(lostMs));
        RecordProperty("unreachable_told_ms", int(unreachableMs));
        RecordProperty("next_action_after_link_back_ms", int(backMs));
        std::printf("told lost after %lld ms, unreachable after %lld ms; back after %lld ms\n",
            static_cast<long long>(lostMs), static_cast<long long>(unreachableMs), static_cast<long long>(backMs));

        for (const auto& [code, count] : { std::pair { "K1", "1" }, { "K2", "0" }, { "K3", "0" }, { "K4", "1" } })
            EXPECT_EQ(db.value(QStringLiteral("select count(*) from qmv_goods where g_sn=?"), { QString::fromUtf8(code) }),
                QString::fromUtf8(count))
                << code;
    }
    dropServerDatabase(direct);
}

// A statement that works long (a year's report) is silent for longer than
// the server is given to answer, and is not ended for it.
TEST_F(ServerFaults, ALongStatementIsNotEndedByTheLivenessCheck)
{
    const QString direct = newServerAccountSet();
    Relay relay(QUrl(direct).port());
    {
        Db db;
        db.open(relay.through(direct));
        EXPECT_EQ(db.value(QStringLiteral("select 7 from (select pg_sleep(6)) s")), "7");
    }
    dropServerDatabase(direct);
}

TEST_F(ServerFaults, TheDriversRefusalsAreSaidInChineseWithoutThePassword)
{
    const QString base = serverLocation(QStringLiteral("postgres"));
    const QString port = QUrl(base).port() > 0 ? QString::number(QUrl(base).port()) : QString();
    SilentPort closed;
    closed.close(); // nothing listens there any more
    const QString wrongPort = QStringLiteral("postgresql://kav@127.0.0.1:%1/shop").arg(closed.port());
    const QString noDatabase = serverLocation(QStringLiteral("kav_no_such_database"));
    const QString passwordRole = QStringLiteral("postgresql://kav_pw@127.0.0.1:%1/postgres").arg(port);
    const struct {
        QString location, password, text;
    } cases[] = {
        { wrongPort, {}, kServerRefused.arg(wrongPort) },
        { noDatabase, {}, kServerNoDatabase.arg(noDatabase) },
        { passwordRole, QStringLiteral("kav-wrong"), kServerBadLogin.arg(passwordRole) },
        { passwordRole, {}, kServerBadLogin.arg(passwordRole) },
    };
    const QByteArray kept = qgetenv("PGPASSWORD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString() + " " + c.password.toStdString());
        qputenv("PGPASSWORD", c.password.toUtf8());
        if (c.password.isEmpty())
            qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", "/nonexistent/kav-pgpass");
        Db db;
        const DbError e = failureOf([&] { db.open(c.location); });
        EXPECT_TRUE(isConnectionFault(e));
        EXPECT_EQ(e.message(), c.text);
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(e.message().contains(c.password));
        }
        EXPECT_EQ(describeException(e.message()).text, c.text.toLower());
    }
    // The same role with its right password gets in: the refusal was the password.
    qputenv("PGPASSWORD", "kav-right");
    Db db;
    EXPECT_NO_THROW(db.open(passwordRole));
    if (kept.isEmpty())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", kept);
    qunsetenv("PGPASSFILE");
}

// A location with its password in it (a registry edited by hand) is
// refused in Chinese, naming the database and not the password.
TEST_F(ServerFaults, ALocationHoldingAPasswordIsRefusedInChinese)
{
    for (const QString& location : { QStringLiteral("postgresql://kav:secret@127.0.0.1:5432/shop"),
             QStringLiteral("postgresql://kav@127.0.0.1:5432/shop?password=secret") }) {
        SCOPED_TRACE(location.toStdString());
        Db db;
        const DbError e = failureOf([&] { db.open(location); });
        EXPECT_EQ(e.message(), kServerPasswordInLocation.arg(QStringLiteral("shop")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("secret")));
    }
}

TEST_F(ServerFaults, AfterAServerRestartTheNextActionConnectsAgain)
{
    PrivateServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const QString location = server.newAccountSet();
    TempProgram prog;
    prog.session().dm().connectDb(location);
    Db& db = prog.db();
    auto addGoods = [&](const QString& code) { addKeyboard(db, code); };
    auto count = [&](const QString& code) {
        return db.value(QStringLiteral("select count(*) from qmv_goods where g_sn=?"), { code });
    };
    addGoods(QStringLiteral("K1"));

    // Stopped while the program is idle: the next action says the connection
    // is lost and nothing was saved, as long as the server is down.
    ASSERT_TRUE(server.halt()) << server.error().toStdString();
    const DbError down = failureOf([&] { addGoods(QStringLiteral("K2")); });
    EXPECT_TRUE(isConnectionFault(down));
    EXPECT_TRUE(down.message().startsWith(kServerLostNotSaved.arg(location))) << down.message().toStdString();
    EXPECT_EQ(describeException(down.message()).text, down.message().toLower());

    // Started again: the next action connects again by itself and works.
    ASSERT_TRUE(server.resume()) << server.error().toStdString();
    EXPECT_NO_THROW(addGoods(QStringLiteral("K3")));
    EXPECT_EQ(count(QStringLiteral("K1")), "1");
    EXPECT_EQ(count(QStringLiteral("K2")), "0");
    EXPECT_EQ(count(QStringLiteral("K3")), "1");

    // Restarted while an action's transaction is open: that action fails as
    // a whole, is said not saved and is not tried again; the next one works.
    {
        const DbError lost = failureOf([&] {
            Transaction tx(db);
            db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('K4','鼠标')"));
            if (!server.halt() || !server.resume())
                throw std::runtime_error(server.error().toStdString());
            db.exec(QStringLiteral("insert into qmv_goods (g_sn,g_name) values ('K5','鼠标')"));
            tx.commit();
        });
        EXPECT_TRUE(isConnectionFault(lost));
        EXPECT_EQ(lost.message(), kServerLostNotSaved.arg(location));
    }
    EXPECT_EQ(count(QStringLiteral("K4")), "0");
    EXPECT_EQ(count(QStringLiteral("K5")), "0");
    EXPECT_NO_THROW(addGoods(QStringLiteral("K6")));
    EXPECT_EQ(count(QStringLiteral("K6")), "1");
}

// A copy that is frozen while its approval holds the write lock. args:
// program folder, account set, receipt number, idle timeout in seconds.
// Says "holding" with the approval done but not committed, waits for a line
// on its standard input, then commits and says how that ended.
int frozenApproval(const QStringList& args)
{
    DbTimeouts t;
    t.idleInTransactionSeconds = args.value(3).toInt();
    setDbTimeouts(t);
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    ApprovalTest::useTestSettings(s);
    ScriptedPrompt prompt;
    QTextStream out(stdout);
    try {
        Transaction tx(s.db());
        if (checkCgjh(s, prompt, args.value(2)) != ApproveResult::Posted) {
            out << "not posted" << Qt::endl;
            return 0;
        }
        out << "holding" << Qt::endl;
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 0;
        tx.commit();
        out << "committed" << Qt::endl;
    } catch (const DbError& e) {
        out << "error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool frozenRegistered = registerChild(QStringLiteral("frozen-approval"), frozenApproval);

class FrozenCopy : public ApprovalTest { };

TEST_F(FrozenCopy, AFrozenCopysWriteLockIsReleasedByTheServer)
{
    ASSERT_TRUE(frozenRegistered);
    ASSERT_TRUE(onServer());
    const QString frozenDoc
        = purchase(QStringLiteral("CJ"), QStringLiteral("2025-03-01 09:00"), { { QStringLiteral("A"), 4, 3 } }, 0);
    const QString otherDoc
        = purchase(QStringLiteral("CJ"), QStringLiteral("2025-03-01 10:00"), { { QStringLiteral("B"), 2, 5 } }, 0);
    auto child
        = startChild(QStringLiteral("frozen-approval"), { prog.dir(), db().path(), frozenDoc, QStringLiteral("2") });
    QStringList seen;
    ASSERT_TRUE(waitForLine(*child, QStringLiteral("holding"), 120000, &seen))
        << seen.join(QLatin1Char('/')).toStdString();
    ::kill(pid_t(child->processId()), SIGSTOP);

    // This copy's approval waits for the lock or is refused as busy, and gets
    // through once the server has ended the frozen copy's session.
    QDeadlineTimer deadline(90000);
    ApproveResult r = ApproveResult::NotFound;
    QString lastError;
    while (!deadline.hasExpired()) {
        try {
            r = checkCgjh(s(), prompt, otherDoc);
            break;
        } catch (const DbError& e) {
            lastError = e.message();
            if (!e.isBusy())
                break;
        }
    }
    EXPECT_EQ(r, ApproveResult::Posted) << lastError.toStdString();
    EXPECT_EQ(stock(QStringLiteral("B")), 5);

    // Woken, the frozen copy learns that its approval was not saved.
    ::kill(pid_t(child->processId()), SIGCONT);
    child->write("go\n");
    child->closeWriteChannel();
    seen << finishChild(*child, 60000);
    EXPECT_EQ(seen.last(), QStringLiteral("error ") + kServerLostNotSaved.arg(db().path()).simplified())
        << seen.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select j_status from qmv_jhd where gl_djh=?"), { frozenDoc }), "0");
    EXPECT_EQ(text(QStringLiteral("select count(*) from qmv_goodslist where gl_djh=?"), { frozenDoc }), "0");
    EXPECT_EQ(stock(QStringLiteral("A")), 0);
}


// Says "computing" at its first step and stays there until the file `goOn`
// appears, so that the test can freeze the copy in the middle of the work.
class TellingProgress : public Progress {
public:
    explicit TellingProgress(QString goOn)
        : goOn_(std::move(goOn))
    {
    }
    void begin(const QString&, int) override { }
    void advance(int) override
    {
        if (told_)
            return;
        told_ = true;
        QTextStream(stdout) << "computing" << Qt::endl;
        waitForFile(goOn_);
    }
    void end() override { }

private:
    QString goOn_;
    bool told_ = false;
};

// A copy recomputing every stock card. args: program folder, account set.
// Says "done" or the error its work ended with.
int recomputeAll(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    ApprovalTest::useTestSettings(s);
    QTextStream out(stdout);
    TellingProgress progress(QDir(args.value(0)).filePath(QStringLiteral("go-on")));
    try {
        replayStockCardsFrom(s, QStringLiteral("2000-01-01"), QString(), &progress);
        out << "done" << Qt::endl;
    } catch (const DbError& e) {
        out << "error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool recomputeRegistered = registerChild(QStringLiteral("recompute-all"), recomputeAll);

// A PC frozen during the recomputation of a large ledger keeps the others'
// writes waiting no longer than about a minute (the program's defaults), and
// none of its work stays. Frozen in the middle of the work, the server's idle
// timeout ends its transaction; frozen in its first big read, while the
// server sends it the ledger, the server gives up on a peer that takes none
// of the data (its tcp_user_timeout), or, once all of it is sent, ends the
// idle transaction.
TEST_F(ServerFaults, FrozenRecomputation)
{
    ASSERT_TRUE(recomputeRegistered);
    const struct {
        const char* phase;
        int rows;
        bool inTheRead;
    } cases[] = { { "in the middle of the work", 100000, false }, { "in its first big read", 300000, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        AccountSet prog;
        Db& db = prog.db();
        ledgerWithoutFigures(db, 1000, c.rows);
        auto child = startChild(QStringLiteral("recompute-all"), { prog.dir(), db.path() });
        QStringList seen;
        if (c.inTheRead) {
            const QString reading = QStringLiteral(
                "select count(*) from pg_stat_activity where pid<>pg_backend_pid() and datname=current_database() "
                "and state='active' and position('from qmv_goodslist where gl_kdrq>=' in query)>0");
            QDeadlineTimer deadline(120000);
            bool read = false;
            while (!deadline.hasExpired() && !(read = db.value(reading) != "0"))
                ;
            ASSERT_TRUE(read);
        } else {
            ASSERT_TRUE(waitForLine(*child, QStringLiteral("computing"), 120000, &seen))
                << seen.join(QLatin1Char('/')).toStdString();
        }
        FrozenPc frozen(pid_t(child->processId()), false);

        // Another PC's write waits for the lock or is refused as busy, and
        // gets through once the server has ended the frozen copy's session.
        const WriteBehind w = writeBehindFrozenPc(db,
            QStringLiteral("insert into qmv_log (log_time,a_name,log_note) values ('2026-03-02 10:00:00','admin','x')"),
            150000);
        frozen.thaw();
        QFile(prog.path(QStringLiteral("go-on"))).open(QIODevice::WriteOnly);
        seen << finishChild(*child, 120000);
        ASSERT_TRUE(w.written) << w.lastError.toStdString();
        std::printf("%s: the write waited %.1f s behind the frozen recomputation\n", c.phase, double(w.waitedMs) / 1000);
        RecordProperty(c.inTheRead ? "frozen_recomputation_read_wait_ms" : "frozen_recomputation_wait_ms",
            int(w.waitedMs));
        // The aim is about a minute; far above it, so that a loaded machine
        // does not fail.
        EXPECT_LT(w.waitedMs, 120000);
        // Woken, the frozen copy learns that its work was not saved; nothing
        // of it is in the ledger or the stock rows.
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(), QStringLiteral("error ") + kServerLostNotSaved.arg(db.path()).simplified())
            << seen.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(db.value(QStringLiteral("select count(*) from qmv_goodslist where coalesce(gl_kc,0)<>0 "
                                          "or coalesce(gl_pjjj,0)<>0 or coalesce(gl_kczje,0)<>0")),
            "0");
        EXPECT_EQ(db.value(QStringLiteral("select count(*) from qmv_kcsp where kc_zcb<>0 or kc_cbj<>0")), "0");
    }
}

} // namespace
} // namespace kavtest
