#pragma once
// What the engine itself needs for the work a benchmark times: a plain loop
// over the SQLite C interface on the same file, with no program logic. The
// benchmarks print these floors beside their own figures and the ratio.
#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;

namespace kavbench {

// Seconds to step through every row of `sql` (its parameters bound as texts),
// reading each column once as the program reads it.
double readFloorSeconds(sqlite3* db, const QString& sql, const std::vector<QByteArray>& params);

// Seconds to run `sql` once (an UPDATE), parameters bound as texts.
double execSeconds(sqlite3* db, const QString& sql, const std::vector<QByteArray>& params);

// Seconds of an empty commit's worth of work: BEGIN IMMEDIATE ... COMMIT
// around `body`, the commit included.
template <typename Body> double inTransaction(sqlite3* db, Body&& body);

double commitSeconds(sqlite3* db, double (*body)(sqlite3*, void*), void* arg);

template <typename Body> double inTransaction(sqlite3* db, Body&& body)
{
    return commitSeconds(
        db, [](sqlite3* h, void* a) { return (*static_cast<Body*>(a))(h); }, &body);
}

} // namespace kavbench
