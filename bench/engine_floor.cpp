/*
 * Runs SQL straight on the SQLite interface and returns the elapsed seconds. The two statement
 * timers cover preparing, binding, stepping and finalizing; commitSeconds wraps a caller's body in
 * a write transaction and times the whole, so a body may call the statement timers inside it.
 */
#include "engine_floor.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace kavbench {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

sqlite3_stmt* prepare(sqlite3* db, const QString& sql, const std::vector<QByteArray>& params)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // SQLite numbers parameters from 1, and SQLITE_TRANSIENT makes it copy the bytes during the
    // call.
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, int(i) + 1, params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
    return st;
}

void run(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

double readFloorSeconds(sqlite3* db, const QString& sql, const std::vector<QByteArray>& params)
{
    const Clock::time_point t0 = Clock::now();
    sqlite3_stmt* st = prepare(db, sql, params);
    const int columns = sqlite3_column_count(st);
    // Summing gives the column reads a result that is used: text adds its byte length, other types
    // their value as a double, NULL counting as 0.
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                sink += double(sqlite3_column_bytes(st, c));
            else
                sink += sqlite3_column_double(st, c);
        }
    }
    sqlite3_finalize(st);
    const double s = since(t0);
    return sink == -1 ? 0 : s; // keeps the reads
}

double execSeconds(sqlite3* db, const QString& sql, const std::vector<QByteArray>& params)
{
    const Clock::time_point t0 = Clock::now();
    sqlite3_stmt* st = prepare(db, sql, params);
    while (sqlite3_step(st) == SQLITE_ROW) { }
    sqlite3_finalize(st);
    return since(t0);
}

double commitSeconds(sqlite3* db, double (*body)(sqlite3*, void*), void* arg)
{
    const Clock::time_point t0 = Clock::now();
    run(db, "begin immediate");
    // The body's own return value is dropped; the result is the wall time from begin to the end of
    // the commit.
    body(db, arg);
    run(db, "commit");
    return since(t0);
}

} // namespace kavbench
