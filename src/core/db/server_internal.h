#pragma once

// What the files of the server engine share among themselves: the results
// and steps of a round trip and the helpers each file lends the others.
// Only the server engine includes this header.

#include "core/db/server_engine.h"

#include <libpq-fe.h>

#include <utility>

namespace kav {

namespace pgsql {

inline bool failed(const PGresult* res)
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

// Fault texts (server_faults.cpp).

// A failed statement as a DbError in the server's words, with the busy and
// missing-object codes the handlers know from the embedded engine.
[[noreturn]] void throwResult(const PGresult* res, pg_conn* conn, const QString& sql);
// The error state in a message of the verbose form ("FATAL:  57P03: ..."),
// "" in one without.
QString stateOf(const QString& why);
// The operator's text of a failed connection attempt.
QString connectFault(pg_conn* conn, const QString& shown, int connectSeconds, bool timedOut);
// Error states that end the session.
bool isSessionEndState(const QByteArray& state);

// Prepared statements (server_prepared.cpp).

// A prepared statement whose tables changed shape under it, or one the
// server no longer knows: prepared anew, the statement may run as it is.
bool isStalePlan(const pg_result* res);

} // namespace pgsql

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
    const pg_result* outcome() const
    {
        return prepareResult && pgsql::failed(prepareResult) ? prepareResult : result;
    }
    bool ok() const { return sync || !pgsql::failed(outcome()); }
};

} // namespace kav
