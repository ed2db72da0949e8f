// How the server engine words its faults: a failed statement in the
// server's words with the codes the handlers know, a failed connection and
// a lost one in the operator's words.
#include "core/db/db_faults.h"
#include "core/db/server_internal.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kav {

namespace {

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

bool contains(const QString& text, const char* what)
{
    return text.contains(QString::fromUtf8(what), Qt::CaseInsensitive);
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

namespace pgsql {

[[noreturn]] void throwResult(const PGresult* res, pg_conn* conn, const QString& sql)
{
    const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed();
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    constexpr int kBusy = 5; // the embedded engine's busy code
    // Another connection held what the statement waited for.
    if (isBusyState(state))
        throw DbError(kAccountSetBusy, kBusy);
    // A restore on another PC made the set's types anew under statements
    // this connection had prepared: the action met a set being replaced, as
    // a busy one, and the next try prepares them again.
    if (state == "XX000" && msg.contains(QLatin1String("cache lookup failed for type")))
        throw DbError(kAccountSetRestored, kBusy);
    const int code = isMissingState(state) ? kServerMissingObject : 1;
    if (!sql.isEmpty())
        msg += QStringLiteral("\nSQL: ") + sql.left(500);
    throw DbError(msg, code);
}

QString stateOf(const QString& why)
{
    static const QRegularExpression state(QStringLiteral(":  ([0-9A-Z]{5}): "));
    return state.match(why).captured(1);
}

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

} // namespace pgsql

using namespace pgsql;

QString shownLocation(const QString& location)
{
    if (!Db::isServerLocation(location))
        return location;
    const QUrl url(location);
    if (url.isValid())
        return url.toDisplayString(QUrl::RemovePassword | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // A location mistyped past what a URL allows (a port of 99999, an
    // unclosed bracket) is shown as it was typed, for the operator to find
    // the mistake in, but without its password, options and fragment.
    QString shown = location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    const qsizetype start = shown.indexOf(QLatin1String("://")) + 3;
    qsizetype end = shown.indexOf(QLatin1Char('/'), start);
    if (end < 0)
        end = shown.size();
    const qsizetype at = shown.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at >= start) {
        const qsizetype colon = shown.indexOf(QLatin1Char(':'), start);
        if (colon >= 0 && colon < at)
            shown.remove(colon, at - colon);
    }
    return shown;
}

QString locationFaultText(const QString& why, const QString& shown)
{
    // The client library's words for a location it cannot read, before it
    // tries any server.
    static const QRegularExpression port(
        QStringLiteral("invalid port number|invalid integer value \"[^\"]*\" for connection option \"port\""));
    static const QRegularExpression option(
        QStringLiteral("invalid URI query parameter: \"([^\"]*)\"|invalid connection option \"([^\"]*)\""));
    static const QRegularExpression other(QStringLiteral(
        "in URI\\b|invalid URI|invalid percent-encoded token|forbidden value %00|invalid integer value "
        "\"[^\"]*\" for connection option|invalid [a-z_]+ value: \"|missing \"=\" after"));
    if (port.match(why).hasMatch())
        return kServerBadPort.arg(shown);
    const QRegularExpressionMatch m = option.match(why);
    if (m.hasMatch())
        return kServerUnknownOption.arg(shown, m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    if (other.match(why).hasMatch())
        return kServerBadLocation.arg(shown);
    return {};
}

QString connectFaultText(const QString& why, const QString& shown)
{
    const QString state = stateOf(why);
    if (const QString location = locationFaultText(why, shown); !location.isEmpty())
        return location;
    // Every session of the server, or of the location's user, in use
    // (another PC's copies, a tool, the server's reserve).
    if (state == QLatin1String("53300") || contains(why, "too many connections for")
        || contains(why, "too many clients already") || contains(why, "remaining connection slots are reserved"))
        return kServerFull.arg(shown);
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
    if (contains(why, "server does not support SSL, but SSL was required"))
        return kServerNoSsl.arg(shown);
    // The library's words for an answer no database server gives: to its
    // request for encryption, or to its first message.
    if (contains(why, "received invalid response to SSL negotiation")
        || contains(why, "expected authentication request from server")
        || contains(why, "invalid response to GSSAPI negotiation") || contains(why, "received invalid protocol negotiation"))
        return kServerNotADatabase.arg(shown);
    return kServerOtherFault.arg(shown, plainText(why));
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

} // namespace kav
