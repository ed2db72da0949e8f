#include "core/db/server_engine.h"

#include "core/db/db_faults.h"
#include "core/db/server_functions.h"
#include "core/db/server_sql.h"
#include "core/db/stored_number.h"
#include "core/rounding.h"

#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace kav {

namespace {

// Type ids of the server's built-in types the results carry.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

QString databaseOf(const QString& location)
{
    QString path = QUrl(location).path();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// Error states that mean another connection held what we waited for: the
// same meaning as a busy embedded database, so handlers need no second rule.
bool isBusyState(const QByteArray& state)
{
    return state == "55P03" || state == "40P01" || state == "40001";
}

bool isMissingState(const QByteArray& state)
{
    return state == "42P01" || state == "42703";
}

[[noreturn]] void throwResult(const PGresult* res, pg_conn* conn, const QString& sql)
{
    const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed();
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    int code = 1;
    // A restore on another PC made the set's types anew under statements
    // this connection had prepared: the action met a set being replaced, as
    // a busy one, and the next try prepares them again.
    const bool remade = state == "XX000" && msg.contains(QLatin1String("cache lookup failed for type"));
    if (isBusyState(state) || remade) {
        msg = QStringLiteral("database is locked (%1)").arg(msg);
        code = 5; // the embedded engine's busy code
    } else if (isMissingState(state)) {
        code = kServerMissingObject;
    }
    if (!sql.isEmpty())
        msg += QStringLiteral("\nSQL: ") + sql.left(500);
    throw DbError(msg, code);
}

bool failed(const PGresult* res)
{
    const ExecStatusType s = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
}

struct Result {
    PGresult* r = nullptr;
    Result() = default;
    explicit Result(PGresult* p)
        : r(p)
    { }
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& o) noexcept
        : r(o.r)
    {
        o.r = nullptr;
    }
    Result& operator=(Result&& o) noexcept
    {
        std::swap(r, o.r);
        return *this;
    }
};

// Parameters as the server's text form; byte arrays go as binary. Numbers
// computed by the program go as doubles, so that arithmetic on two
// parameters is well defined; every other value goes untyped and takes the
// type of what it meets (a text compared with a number column, a whole
// number with a text column), as the embedded engine's affinities do.
struct Bound {
    std::vector<QByteArray> values;
    std::vector<const char*> ptrs;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    explicit Bound(const Params& params)
    {
        const size_t n = params.size();
        values.resize(n);
        ptrs.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params[i];
            formats[i] = 0;
            types[i] = 0;
            if (!v.isValid() || v.isNull()) {
                ptrs[i] = nullptr;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                values[i] = v.toBool() ? "1" : "0";
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                values[i] = QByteArray::number(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // As the embedded engine binds them: the value a numeric(28,8) column keeps.
                values[i] = numberText(storedNumber(v.toDouble())).toUtf8();
                types[i] = kFloat8;
                break;
            case QMetaType::QByteArray:
                values[i] = v.toByteArray();
                formats[i] = 1;
                break;
            default:
                values[i] = v.toString().toUtf8();
            }
            ptrs[i] = values[i].constData();
            lengths[i] = int(values[i].size());
        }
    }
};

QVariant cell(const PGresult* res, int row, int col, Oid type)
{
    if (PQgetisnull(res, row, col))
        return QVariant();
    const char* v = PQgetvalue(res, row, col);
    const int len = PQgetlength(res, row, col);
    switch (type) {
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArray(v, len).toDouble());
    case kBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case kBytea: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(v, len));
    }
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

bool contains(const QString& text, const char* what)
{
    return text.contains(QString::fromUtf8(what), Qt::CaseInsensitive);
}

// The error state in a message of the verbose form ("FATAL:  57P03: ..."),
// "" in one without.
QString stateOf(const QString& why)
{
    static const QRegularExpression state(QStringLiteral(":  ([0-9A-Z]{5}): "));
    return state.match(why).captured(1);
}

// The message as the client library gives it by default: no state, no
// place in the server's source.
QString plainText(QString why)
{
    static const QRegularExpression state(QStringLiteral("(:  )[0-9A-Z]{5}: "));
    static const QRegularExpression place(QStringLiteral("\\n?LOCATION:  [^\\n]*"));
    return why.replace(state, QStringLiteral("\\1")).remove(place).trimmed();
}

} // namespace

QString connectFaultText(const QString& why, const QString& shown)
{
    const QString state = stateOf(why);
    if (contains(why, "timeout expired"))
        return kServerTimedOut.arg(shown).arg(std::max(2, dbTimeouts().connectSeconds));
    if (contains(why, "password authentication failed") || contains(why, "no password supplied")
        || contains(why, "authentication failed") || (contains(why, "role \"") && contains(why, "does not exist"))
        || state == QLatin1String("28P01") || state == QLatin1String("28000"))
        return kServerBadLogin.arg(shown);
    if ((contains(why, "database \"") && contains(why, "does not exist")) || state == QLatin1String("3D000"))
        return kServerNoDatabase.arg(shown);
    // The server is there but not taking sessions: starting, recovering,
    // or on its way down (one state for all; the text tells them apart).
    if (contains(why, "the database system is shutting down"))
        return kServerShuttingDown.arg(shown);
    if (state == QLatin1String("57P03") || contains(why, "the database system is starting up")
        || contains(why, "the database system is in recovery mode")
        || contains(why, "the database system is not yet accepting connections"))
        return kServerStartingUp.arg(shown);
    if (state == QLatin1String("57P01") || state == QLatin1String("57P02"))
        return kServerShuttingDown.arg(shown);
    if (contains(why, "Connection refused") || why.contains(QStringLiteral("拒绝连接"))
        || contains(why, "No such file or directory"))
        return kServerRefused.arg(shown);
    if (contains(why, "No route to host") || contains(why, "Network is unreachable")
        || contains(why, "Host is unreachable"))
        return kServerNoRoute.arg(shown);
    if (contains(why, "server closed the connection unexpectedly") || contains(why, "Connection reset by peer"))
        return kServerClosed.arg(shown);
    if (contains(why, "could not translate host name") || contains(why, "Name or service not known"))
        return kServerUnknownHost.arg(shown);
    return kServerOtherFault.arg(shown, plainText(why));
}

namespace {

// The operator's text of a failed connection attempt. The client library's
// texts are English (or the system's language); the ones an operator meets
// (wrong port, server down, starting or stopping, wrong password, no such
// database, no route, no answer) get their own words; any other keeps the
// library's text after ours.
QString connectFault(pg_conn* conn, const QString& shown, int connectSeconds, bool timedOut)
{
    if (timedOut)
        return kServerTimedOut.arg(shown).arg(connectSeconds);
    if (conn && PQconnectionNeedsPassword(conn))
        return kServerBadLogin.arg(shown);
    return connectFaultText(conn ? QString::fromUtf8(PQerrorMessage(conn)) : QStringLiteral("out of memory"), shown);
}

// Error states that end the session: the server shut down or restarted, an
// administrator ended it, or it kept a transaction open too long.
bool isSessionEndState(const QByteArray& state)
{
    return state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03" || state == "25P03"
        || state == "57P05";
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
        throw DbError(QStringLiteral("Cannot open database %1: a password must not stand in the location; "
                                     "give it in PGPASSWORD or the password file")
                          .arg(name));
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

bool Db::Server::serverAnswers() const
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
        if (!serverAnswers()) {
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

void Db::Server::fail(const PGresult* res, const QString& sql, bool mayHaveCommitted)
{
    const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    if (!conn || lost || PQstatus(conn) == CONNECTION_BAD || isSessionEndState(state) || !endState.isEmpty()) {
        lost = true;
        // The server's own answer that it ended the session (to this
        // statement, or before it was sent) means the open transaction was
        // rolled back; without an answer a commit may or may not have been
        // done.
        const bool answered = (!state.isEmpty() && !state.startsWith("08")) || !endState.isEmpty();
        const QString& text = mayHaveCommitted && !answered ? kServerLostUnknown : kServerLostNotSaved;
        throw DbError(text.arg(shownLocation(location)), kServerConnectionLost);
    }
    throwResult(res, conn, sql);
}

Db::Server::~Server()
{
    if (conn)
        PQfinish(conn);
}

void Db::Server::script(const QString& sql)
{
    // What waits to be sent comes first.
    flush();
    if (!conn || lost)
        fail(nullptr, sql, false);
    if (!PQsendQuery(conn, sql.toUtf8().constData()))
        fail(nullptr, sql, false);
    Result r(answer(sql, true));
    if (failed(r.r)) {
        if (PQtransactionStatus(conn) == PQTRANS_INERROR && PQsendQuery(conn, "rollback"))
            PQclear(answer(sql, false));
        fail(r.r, sql, true);
    }
}

// One statement of a round trip: the program's own, or a transaction
// statement of the layer (a control, never prepared), or the end of a
// segment of the pipeline (a sync: what failed before it does not keep the
// statements after it from running).
struct Db::Server::Step {
    QString sql; // as the program wrote it, for messages
    QByteArray text; // as the server takes it
    Params params;
    bool control = false;
    bool sync = false;
    QByteArray key; // text and parameter types: the prepared statement's identity
    QByteArray name; // the prepared statement it runs, if any
    bool preparing = false; // prepared in this round trip
    pg_result* prepareResult = nullptr;
    pg_result* result = nullptr;

    Step() = default;
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    Step(Step&& o) noexcept { *this = std::move(o); }
    Step& operator=(Step&& o) noexcept
    {
        sql = std::move(o.sql);
        text = std::move(o.text);
        params = std::move(o.params);
        control = o.control;
        sync = o.sync;
        key = std::move(o.key);
        name = std::move(o.name);
        preparing = o.preparing;
        std::swap(prepareResult, o.prepareResult);
        std::swap(result, o.result);
        return *this;
    }
    ~Step()
    {
        PQclear(prepareResult);
        PQclear(result);
    }
    // The answer that tells whether it worked: a failed preparation, else
    // the statement's own.
    const pg_result* outcome() const { return prepareResult && failed(prepareResult) ? prepareResult : result; }
    bool ok() const { return sync || !failed(outcome()); }
};

namespace {

using Step = Db::Server::Step;

Step controlStep(const char* sql)
{
    Step s;
    s.sql = QString::fromUtf8(sql);
    s.text = QByteArray(sql);
    s.control = true;
    return s;
}

Step syncStep()
{
    Step s;
    s.sync = true;
    return s;
}

// A restore made the account set's types anew (the case-insensitive text
// type among them): every statement prepared before names types that are gone.
bool typesRemade(const pg_result* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "XX000") == 0
        && QByteArray(PQresultErrorMessage(res)).contains("cache lookup failed for type");
}

// A prepared statement whose tables changed shape under it, or one the
// server no longer knows: prepared anew, the statement may run as it is.
bool isStalePlan(const pg_result* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return false;
    return qstrcmp(state, "26000") == 0
        || (qstrcmp(state, "0A000") == 0
            && QByteArray(PQresultErrorMessage(res)).contains("cached plan must not change result type"))
        || typesRemade(res);
}

// So many statements stay prepared per connection at most: the program
// sends a few hundred distinct statements again and again; texts built for
// one report or search are not prepared twice.
constexpr int kMostPrepared = 400;
// Queued statements are sent at the latest in blocks of this many.
constexpr size_t kMostQueued = 256;

} // namespace

int Db::Server::roundTrip(std::vector<Step>& steps, bool mayHaveCommitted)
{
    const QString& shown = steps.empty() ? QString() : steps.back().sql;
    if (!conn || lost)
        fail(nullptr, shown, false);
    if (!PQenterPipelineMode(conn))
        fail(nullptr, shown, false);
    bool sent = true;
    for (Step& s : steps) {
        if (!sent)
            break;
        if (s.sync) {
            sent = PQpipelineSync(conn);
            continue;
        }
        const Bound b(s.params);
        const int n = int(s.params.size());
        if (!s.control) {
            s.key = s.text;
            s.key.append('\0');
            s.key.append(reinterpret_cast<const char*>(b.types.data()), qsizetype(b.types.size() * sizeof(Oid)));
            s.name = prepared.value(s.key);
            if (s.name.isEmpty() && prepared.size() < kMostPrepared) {
                int& times = sentUnnamed[s.key];
                if (++times >= 2) {
                    // Known as prepared from here on: later statements of
                    // this round trip run it too.
                    s.name = "kav_" + QByteArray::number(++lastName);
                    s.preparing = true;
                    sentUnnamed.remove(s.key);
                    prepared.insert(s.key, s.name);
                } else if (sentUnnamed.size() > 8 * kMostPrepared) {
                    sentUnnamed.clear();
                }
            }
        }
        if (s.preparing)
            sent = PQsendPrepare(conn, s.name.constData(), s.text.constData(), n, b.types.data());
        if (sent && !s.name.isEmpty())
            sent = PQsendQueryPrepared(
                conn, s.name.constData(), n, b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
        else if (sent)
            sent = PQsendQueryParams(
                conn, s.text.constData(), n, b.types.data(), b.ptrs.data(), b.lengths.data(), b.formats.data(), 0);
    }
    if (sent && (steps.empty() || !steps.back().sync))
        sent = PQpipelineSync(conn);
    if (!sent) {
        lost = PQstatus(conn) == CONNECTION_BAD;
        PQexitPipelineMode(conn);
        fail(nullptr, shown, false);
    }
    ++roundTrips;
    auto next = [&] {
        if (!awaitAnswer()) {
            lost = true;
            fail(nullptr, shown, mayHaveCommitted);
        }
        return PQgetResult(conn);
    };
    // Each command answers with its result and then nothing; a sync answers
    // with its mark.
    auto read = [&](pg_result** into) {
        while (PGresult* r = next()) {
            if (!*into)
                *into = r;
            else
                PQclear(r);
        }
    };
    auto readSync = [&] {
        int empty = 0;
        for (;;) {
            PGresult* r = next();
            if (!r) {
                if (PQstatus(conn) == CONNECTION_BAD) {
                    lost = true;
                    fail(nullptr, shown, mayHaveCommitted);
                }
                // Only a sync's mark is left to come; nothing more would
                // mean the answers were miscounted.
                if (++empty > 2)
                    return;
                continue;
            }
            const bool mark = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (mark)
                return;
        }
    };
    int failedAt = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (s.sync) {
            readSync();
            continue;
        }
        if (s.preparing)
            read(&s.prepareResult);
        read(&s.result);
        if (PQstatus(conn) == CONNECTION_BAD) {
            lost = true;
            fail(s.outcome(), s.sql, mayHaveCommitted);
        }
        if (s.preparing && failed(s.prepareResult))
            prepared.remove(s.key);
        if (!s.ok() && failedAt < 0)
            failedAt = int(i);
        if (!s.ok() && !s.name.isEmpty() && isStalePlan(s.outcome())) {
            prepared.remove(s.key);
            // None of the others would run either: all are prepared anew.
            if (typesRemade(s.outcome()))
                prepared.clear();
        }
    }
    if (steps.empty() || !steps.back().sync)
        readSync();
    PQexitPipelineMode(conn);
    return failedAt;
}

Rows Db::Server::rowsOf(const pg_result* res, const QString& sql)
{
    Rows out;
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        return out;
    const int cols = PQnfields(res);
    const int count = PQntuples(res);
    std::vector<Oid> types(size_t(cols), 0);
    out.bitColumn_.resize(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        const QString name = QString::fromUtf8(PQfname(res, c));
        out.columns_ << name;
        if (!out.index_.contains(name.toLower()))
            out.index_.insert(name.toLower(), c);
        types[size_t(c)] = PQftype(res, c);
        const Oid table = PQftable(res, c);
        if (table != InvalidOid) {
            auto bits = bitColumns.find(table);
            if (bits == bitColumns.end()) {
                // The domain is looked up each time: a restore makes it anew.
                const QByteArray t = QByteArray::number(table);
                const char* values[1] = { t.constData() };
                if (!PQsendQueryParams(conn,
                        "select attnum from pg_catalog.pg_attribute where attrelid = $1::oid "
                        "and atttypid = to_regtype('yesno') and not attisdropped",
                        1, nullptr, values, nullptr, nullptr, 0))
                    fail(nullptr, sql, false);
                Result a(answer(sql, false));
                QSet<int> set;
                if (!failed(a.r))
                    for (int i = 0; i < PQntuples(a.r); ++i)
                        set.insert(std::atoi(PQgetvalue(a.r, i, 0)));
                bits = bitColumns.insert(table, set);
            }
            out.bitColumn_[size_t(c)] = bits->contains(PQftablecol(res, c));
        }
    }
    out.data_.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            row[size_t(c)] = cell(res, r, c, types[size_t(c)]);
        out.data_.push_back(std::move(row));
    }
    return out;
}

QByteArray Db::Server::translated(const QString& sql, const Params& params)
{
    auto it = texts.find(sql);
    if (it == texts.end()) {
        int n = 0;
        const QString text = serverSql(sql, &n);
        it = texts.insert(sql, { text.toUtf8(), n });
    }
    if (it->second != int(params.size())) {
        throw DbError(QStringLiteral("statement expects %1 parameters, got %2\nSQL: %3")
                          .arg(it->second)
                          .arg(params.size())
                          .arg(sql.left(500)));
    }
    return it->first;
}

std::vector<Rows> Db::Server::reads(const std::vector<std::pair<QString, Params>>& statements)
{
    throwQueuedFailure();
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    const size_t first = steps.size();
    for (const auto& [sql, params] : statements) {
        Step s;
        s.sql = sql;
        s.text = translated(sql, params);
        s.params = params;
        steps.push_back(std::move(s));
    }
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[size_t(failedAt)].outcome(), steps[size_t(failedAt)].sql, false);
    std::vector<Rows> out;
    for (size_t i = first; i < steps.size(); ++i)
        out.push_back(rowsOf(steps[i].result, steps[i].sql));
    return out;
}

void Db::Server::throwQueuedFailure()
{
    if (!queuedFailure)
        return;
    const DbError e = *queuedFailure;
    queuedFailure.reset();
    throw e;
}

Rows Db::Server::run(const QString& sql, const Params& params, bool inTransaction, bool wantRows, bool mayReconnect)
{
    if (!inTransaction && mayReconnect)
        ready();
    if (inTransaction)
        throwQueuedFailure();
    const QByteArray text = translated(sql, params);
    // A commit, or a write on its own, may have been done when the
    // connection broke under it.
    // (Not the statements that begin or end a transaction, the commit
    // aside: they hold no work of their own.)
    const bool mayCommit = (!inTransaction && !wantRows && mayReconnect) || sql == QLatin1String("commit");
    // Found broken before it is sent, the statement certainly did nothing.
    if (!conn || lost || (mayCommit && !stillOpen()))
        fail(nullptr, sql, false);
    Step step;
    step.sql = sql;
    step.text = text;
    step.params = params;
    if (inTransaction && whole && !wantRows) {
        // Its answer is not waited for: it goes with the next statement
        // whose answer is needed, and a failure fails the transaction then.
        queued.push_back(std::move(step));
        if (queued.size() >= kMostQueued)
            flush();
        return {};
    }
    // Inside a transaction that goes on after a failed statement, a
    // savepoint around the statement undoes it alone, as the embedded engine
    // does; savepoint, statement and release make one round trip.
    const bool guarded = inTransaction && !whole;
    for (int attempt = 0;; ++attempt) {
        std::vector<Step> steps = std::move(queued);
        queued.clear();
        if (guarded)
            steps.push_back(controlStep("savepoint kav_statement"));
        const size_t at = steps.size();
        steps.push_back(std::move(step));
        if (guarded)
            steps.push_back(controlStep("release savepoint kav_statement"));
        const int failedAt = roundTrip(steps, mayCommit);
        Step& done = steps[at];
        if (failedAt < 0) {
            const char* affected = PQcmdTuples(done.result);
            changes = affected && *affected ? std::atoi(affected) : 0;
            return wantRows ? rowsOf(done.result, sql) : Rows();
        }
        const Step& bad = steps[size_t(failedAt)];
        if (size_t(failedAt) != at)
            fail(bad.outcome(), bad.sql, !inTransaction && mayCommit);
        const bool retry = attempt == 0 && !done.name.isEmpty() && isStalePlan(done.outcome());
        if (guarded) {
            if (PQstatus(conn) == CONNECTION_BAD)
                fail(done.outcome(), sql, false);
            if (PQsendQuery(conn, "rollback to savepoint kav_statement; release savepoint kav_statement"))
                PQclear(answer(sql, false));
        } else if (inTransaction) {
            fail(done.outcome(), sql, false);
        }
        if (!retry)
            fail(done.outcome(), sql, mayCommit);
        // Prepared anew with the tables as they are now.
        Step again;
        again.sql = sql;
        again.text = done.text;
        again.params = params;
        step = std::move(again);
    }
}

void Db::Server::flush()
{
    throwQueuedFailure();
    if (queued.empty())
        return;
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[size_t(failedAt)].outcome(), steps[size_t(failedAt)].sql, false);
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (!s->control) {
            const char* affected = PQcmdTuples(s->result);
            changes = affected && *affected ? std::atoi(affected) : 0;
            break;
        }
    }
}

void Db::Server::begin(const QString& lockSql)
{
    queued.clear();
    queuedFailure.reset();
    if (!conn || lost)
        fail(nullptr, QStringLiteral("begin"), false);
    std::vector<Step> steps;
    steps.push_back(controlStep("begin"));
    Step lock;
    lock.sql = lockSql;
    lock.text = lockSql.toUtf8();
    steps.push_back(std::move(lock));
    const int failedAt = roundTrip(steps, false);
    if (failedAt == 0)
        fail(steps[0].outcome(), steps[0].sql, false);
    if (failedAt == 1) {
        if (PQstatus(conn) != CONNECTION_BAD && PQsendQuery(conn, "rollback"))
            PQclear(answer(lockSql, false));
        fail(steps[1].outcome(), lockSql, false);
    }
}

void Db::Server::commit()
{
    const QString sql = QStringLiteral("commit");
    if (queuedFailure) {
        const DbError e = *queuedFailure;
        try {
            rollback();
        } catch (const DbError&) { }
        throw e;
    }
    // Found broken before it is sent, the commit certainly did nothing.
    if (!conn || lost || !stillOpen())
        fail(nullptr, sql, false);
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    steps.push_back(controlStep("commit"));
    const int failedAt = roundTrip(steps, true);
    if (failedAt < 0)
        return;
    const Step& bad = steps[size_t(failedAt)];
    if (size_t(failedAt) + 1 == steps.size())
        fail(bad.outcome(), sql, true);
    // Queued work failed and the commit was never run: the transaction is
    // ended without it, and nothing of it is saved.
    if (PQstatus(conn) != CONNECTION_BAD && PQsendQuery(conn, "rollback"))
        PQclear(answer(sql, false));
    fail(bad.outcome(), bad.sql, false);
}

void Db::Server::rollback()
{
    // Queued work of a transaction rolled back never needs to be done.
    queued.clear();
    queuedFailure.reset();
    std::vector<Step> steps;
    steps.push_back(controlStep("rollback"));
    const int failedAt = roundTrip(steps, false);
    if (failedAt >= 0)
        fail(steps[0].outcome(), steps[0].sql, false);
}

void Db::Server::savepoint(const QString& name)
{
    Step s = controlStep("");
    s.text = "savepoint " + name.toUtf8();
    s.sql = QString::fromUtf8(s.text);
    queued.push_back(std::move(s));
}

namespace {

bool isSavepointOf(const std::vector<Step>& queued, const QString& name)
{
    return !queued.empty() && queued.back().control && queued.back().text == "savepoint " + name.toUtf8();
}

} // namespace

void Db::Server::release(const QString& name)
{
    // A nested transaction that sent nothing needs no savepoint.
    if (isSavepointOf(queued, name)) {
        queued.pop_back();
        return;
    }
    Step s = controlStep("");
    s.text = "release " + name.toUtf8();
    s.sql = QString::fromUtf8(s.text);
    queued.push_back(std::move(s));
}

void Db::Server::rollbackTo(const QString& name)
{
    if (isSavepointOf(queued, name)) {
        queued.pop_back();
        return;
    }
    // The queued work first, up to a sync, so that a failure in it does not
    // keep the rollback from running.
    const QByteArray mark = "savepoint " + name.toUtf8();
    size_t inside = 0; // the queued steps from here on lie inside the savepoint
    for (size_t i = queued.size(); i-- > 0;) {
        if (queued[i].control && queued[i].text == mark) {
            inside = i;
            break;
        }
    }
    std::vector<Step> steps = std::move(queued);
    queued.clear();
    if (!steps.empty())
        steps.push_back(syncStep());
    const size_t undo = steps.size();
    Step to = controlStep("");
    to.text = "rollback to " + name.toUtf8();
    to.sql = QString::fromUtf8(to.text);
    steps.push_back(std::move(to));
    Step rel = controlStep("");
    rel.text = "release " + name.toUtf8();
    rel.sql = QString::fromUtf8(rel.text);
    steps.push_back(std::move(rel));
    if (roundTrip(steps, false) < 0)
        return;
    // A failure inside the savepoint is undone with it; one before it stays
    // the transaction's failure, thrown by its next statement.
    const Step* before = nullptr;
    const Step* undoing = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].ok())
            continue;
        if (i < inside && !before)
            before = &steps[i];
        if (i >= undo && !undoing)
            undoing = &steps[i];
    }
    const Step* bad = before ? before : undoing;
    if (!bad)
        return;
    try {
        fail(bad->outcome(), bad->sql, false);
    } catch (const DbError& e) {
        if (!undoing && !queuedFailure)
            queuedFailure = e;
        if (undoing)
            throw;
    }
}

qint64 Db::Server::lastInsertId(bool inTransaction)
{
    // Queued work fails on its own account, not as a missing id.
    if (inTransaction)
        flush();
    const int kept = changes;
    qint64 id = 0;
    try {
        const Rows r = run(QStringLiteral("select lastval()"), {}, inTransaction, true);
        id = r.empty() ? 0 : r.raw(0, 0).toLongLong();
    } catch (const DbError&) { }
    changes = kept;
    return id;
}

} // namespace kav
