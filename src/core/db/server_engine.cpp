// The connection of a server account set: made with the program's options,
// watched for a server that falls silent, and made anew after it broke.
#include "core/db/db_faults.h"
#include "core/db/server_functions.h"
#include "core/db/server_internal.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace kav {

using namespace pgsql;

namespace {

QString databaseOf(const QString& location)
{
    QString path = QUrl(location).path();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// Waits for a connection attempt begun by PQconnectStartParams, to the end
// or until `deadline`; answers false when the deadline came first. The
// client library's own connect timeout counts in whole seconds and starts
// again for each address of a name; the operator waits for one bound.
bool finishConnecting(pg_conn* conn, const QDeadlineTimer& deadline)
{
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        if (st == PGRES_POLLING_READING || st == PGRES_POLLING_WRITING) {
            pollfd p { PQsocket(conn), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0 };
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                return false;
            const int n = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
            if (n == 0 || (n < 0 && errno == EINTR))
                continue;
        }
        st = PQconnectPoll(conn);
    }
    return true;
}

// Starts a connection with the program's options beside the location, the
// server's errors with their states (the operator's words are chosen by
// them, whatever language the server speaks).
pg_conn* startConnecting(const QString& location, const DbTimeouts& t)
{
    const QByteArray loc = location.toUtf8();
    const QByteArray connect = QByteArray::number(std::max(2, t.connectSeconds));
    const QByteArray idle = QByteArray::number(t.keepaliveIdleSeconds);
    const QByteArray interval = QByteArray::number(t.keepaliveIntervalSeconds);
    const QByteArray count = QByteArray::number(t.keepaliveCount);
    const QByteArray user
        = QByteArray::number(1000 * (t.keepaliveIdleSeconds + t.keepaliveIntervalSeconds * t.keepaliveCount));
    // Later keywords override what the location says.
    const char* const keys[] = { "dbname", "connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
        "keepalives_count", "tcp_user_timeout", "fallback_application_name", nullptr };
    const char* const values[] = { loc.constData(), connect.constData(), "1", idle.constData(), interval.constData(),
        count.constData(), user.constData(), "kavrend", nullptr };
    pg_conn* conn = PQconnectStartParams(keys, values, 1);
    if (conn)
        PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    return conn;
}

// The connection's options: TCP keepalives and a bound on data left
// unacknowledged, so that a silent server (a cable pulled, a server PC
// switched off) is found dead within seconds instead of the system's two
// hours, whether the program sends or waits.
struct Opened {
    pg_conn* conn = nullptr;
    bool timedOut = false;
};

Opened openConnection(const QString& location, const DbTimeouts& t)
{
    Opened o;
    o.conn = startConnecting(location, t);
    if (!o.conn || PQstatus(o.conn) == CONNECTION_BAD)
        return o;
    o.timedOut = !finishConnecting(o.conn, QDeadlineTimer(1000LL * std::max(2, t.connectSeconds)));
    if (PQstatus(o.conn) == CONNECTION_OK)
        PQsetErrorVerbosity(o.conn, PQERRORS_DEFAULT);
    return o;
}

// What the server says outside a statement's result: warnings are not shown
// (the program has no place for them), and the reason of a session the
// server ends while the program is idle is kept.
void receiveNotice(void* server, const PGresult* res)
{
    const char* severity = PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0)) {
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        static_cast<Db::Server*>(server)->endState = state && *state ? QByteArray(state) : QByteArray("57P01");
    }
}

} // namespace

QString serverDatabaseName(const QString& location)
{
    return databaseOf(location);
}

std::unique_ptr<Db::Server> Db::Server::connect(const QString& location)
{
    const QString name = databaseOf(location);
    const QUrl url(location);
    if (!url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password")))
        throw DbError(kServerPasswordInLocation.arg(name));
    auto s = std::make_unique<Server>();
    s->location = location;
    s->start();
    return s;
}

void Db::Server::start()
{
    if (conn)
        PQfinish(conn);
    lost = false;
    endState.clear();
    // A new session knows none of the old one's prepared statements.
    prepared.clear();
    sentUnnamed.clear();
    queued.clear();
    queuedFailure.reset();
    const DbTimeouts t = dbTimeouts();
    const Opened opened = openConnection(location, t);
    conn = opened.conn;
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString text
            = connectFault(conn, shownLocation(location), std::max(2, t.connectSeconds), opened.timedOut);
        if (conn)
            PQfinish(conn);
        conn = nullptr;
        lost = true;
        throw DbError(text, kServerUnreachable);
    }
    PQsetClientEncoding(conn, "UTF8");
    PQsetNoticeReceiver(conn, receiveNotice, this);
    // The program's own functions come before the server's of the same name.
    // A write waits for another copy's lock as long as the embedded engine
    // waits when busy. The server ends a session that holds a transaction
    // open without a word (a copy frozen mid-posting), and finds a silent
    // client dead by its own keepalives, so that no PC keeps the others'
    // writes waiting for long.
    script(QStringLiteral("set search_path = public, pg_catalog; set lock_timeout = %1; "
                          "set idle_in_transaction_session_timeout = %2; set tcp_keepalives_idle = %3; "
                          "set tcp_keepalives_interval = %4; set tcp_keepalives_count = %5; "
                          "set tcp_user_timeout = %6; "
                          "set client_min_messages = warning; set extra_float_digits = 1")
               .arg(t.lockMilliseconds)
               .arg(1000 * t.idleInTransactionSeconds)
               .arg(t.keepaliveIdleSeconds)
               .arg(t.keepaliveIntervalSeconds)
               .arg(t.keepaliveCount)
               .arg(1000 * (t.keepaliveIdleSeconds + t.keepaliveIntervalSeconds * t.keepaliveCount)));
    const QString versionSql = QStringLiteral(
        "select case when to_regprocedure('kav_functions_version()') is null then 0 "
        "else kav_functions_version() end");
    if (!PQsendQuery(conn, versionSql.toUtf8().constData()))
        fail(nullptr, versionSql, false);
    Result v(answer(versionSql, false));
    const int version = failed(v.r) ? 0 : std::atoi(PQgetvalue(v.r, 0, 0));
    if (version < kServerFunctionsVersion) {
        // Two copies opening a new server set at once make the functions once.
        script(QStringLiteral("begin; select pg_advisory_xact_lock(73510001); ") + serverFunctionsScript()
            + QStringLiteral("; commit"));
    }
}

bool Db::Server::stillOpen()
{
    if (!conn || lost || PQstatus(conn) != CONNECTION_OK)
        return false;
    // A server that ended the session while the program was idle (a restart,
    // or a transaction left open too long) left its last words and the end
    // of the stream on the socket; reading them marks the connection broken.
    // No round trip: only what is already there is read.
    pollfd p { PQsocket(conn), POLLIN, 0 };
    for (int i = 0; i < 4 && ::poll(&p, 1, 0) > 0; ++i) {
        if (!PQconsumeInput(conn))
            break;
        // Parses what came: the server's last words go to the notice receiver.
        PQisBusy(conn);
        while (PGnotify* n = PQnotifies(conn))
            PQfreemem(n);
    }
    return PQstatus(conn) == CONNECTION_OK && endState.isEmpty();
}

void Db::Server::ready()
{
    if (stillOpen())
        return;
    try {
        start();
    } catch (const DbError& e) {
        // Nothing of this action reached the server.
        throw DbError(kServerLostNotSaved.arg(shownLocation(location)) + QStringLiteral("\r\n\r\n") + e.message(),
            kServerConnectionLost);
    }
}

bool serverAnswersAt(const QString& location)
{
    DbTimeouts t = dbTimeouts();
    t.connectSeconds = std::max(1, t.answerSeconds);
    pg_conn* probe = startConnecting(location, t);
    if (!probe)
        return true;
    const bool finished
        = PQstatus(probe) != CONNECTION_BAD && finishConnecting(probe, QDeadlineTimer(1000LL * t.connectSeconds));
    // Whatever the server says counts: a session, a refused password, a
    // full house. Only silence, or no way to it, does not.
    const bool answered = finished
        && (PQstatus(probe) == CONNECTION_OK || PQconnectionNeedsPassword(probe)
            || !stateOf(QString::fromUtf8(PQerrorMessage(probe))).isEmpty());
    PQfinish(probe);
    return answered;
}

bool Db::Server::awaitAnswer()
{
    // A link that swallows everything (a cable pulled behind a switch or a
    // router that still acknowledges, a tunnel that hangs) leaves the
    // socket open and silent for as long as the system's TCP timeouts, or
    // for ever; a statement that works long (a year's report) is silent as
    // well. A second connection tells them apart: the server answers it.
    const DbTimeouts t = dbTimeouts();
    QElapsedTimer quiet;
    quiet.start();
    qint64 askAt = 1000LL * std::max(1, t.answerSeconds);
    while (PQisBusy(conn)) {
        if (PQstatus(conn) == CONNECTION_BAD)
            return true; // the result says so
        pollfd p { PQsocket(conn), POLLIN, 0 };
        const int n = ::poll(&p, 1, int(std::clamp<qint64>(askAt - quiet.elapsed(), 0, 1000)));
        if (n > 0) {
            if (!PQconsumeInput(conn))
                return true;
            quiet.restart();
            askAt = 1000LL * std::max(1, t.answerSeconds);
            continue;
        }
        if (n < 0 && errno != EINTR)
            return true;
        if (quiet.elapsed() < askAt)
            continue;
        if (!serverAnswersAt(location)) {
            pollfd last { PQsocket(conn), POLLIN, 0 };
            if (::poll(&last, 1, 0) > 0)
                continue; // the answer came meanwhile
            return false;
        }
        // At work: asked again after a while, not at every pause.
        askAt = quiet.elapsed() + 5000;
    }
    return true;
}

pg_result* Db::Server::answer(const QString& sql, bool mayHaveCommitted)
{
    ++roundTrips;
    Result kept;
    for (;;) {
        if (!awaitAnswer()) {
            lost = true;
            fail(nullptr, sql, mayHaveCommitted);
        }
        PGresult* r = PQgetResult(conn);
        if (!r)
            break;
        if (kept.r && failed(kept.r))
            PQclear(r);
        else
            kept = Result(r);
    }
    PGresult* out = kept.r;
    kept.r = nullptr;
    return out;
}

Db::Server::~Server()
{
    if (conn)
        PQfinish(conn);
}

} // namespace kav
