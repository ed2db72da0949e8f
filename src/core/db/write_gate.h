#pragma once

// Only the embedded engine's connection (db.cpp) and its writes held back
// for the set's check (db_checked_writes.cpp) include this header.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace kav {

class Db;

// What holds a connection's writes back until its account set is known
// sound (see checked_writes.h): the process-wide flags of the open file
// (set_check.h), the journal mode the opening left to the first write, and
// the writes kept meanwhile.
struct WriteGate {
    Db* db = nullptr;
    // Set when the file was found damaged while in use: commits are refused.
    std::shared_ptr<std::atomic<bool>> stopped;
    // Set while the file's background check has not yet given its verdict.
    std::shared_ptr<std::atomic<bool>> running;
    bool walPending = false; // the journal is switched to WAL after the check
    bool flushing = false; // the kept writes run
    std::vector<std::function<void()>> deferred;

    // The connection opened the file `path` (walPending: in its rollback
    // journal, while the check runs); it closed.
    void opened(const QString& path, bool journalLeft);
    void closed();
    bool isStopped() const { return stopped && *stopped; }
    bool isRunning() const { return running && *running && !isStopped(); }
    // Whether a write must first wait for the set's check or run kept writes.
    bool holdsBack() const;
    // Waits for the check of the set (begun once more when it ended without
    // a verdict), then turns the journal into a write-ahead log where the
    // opening left that to it, and runs the kept writes. Throws when the set
    // was found damaged.
    void await();
    // The connection's commit hook (its argument is the gate).
    static int commitHook(void* gate);
};

// The gate of a connection, for the functions of checked_writes.h.
void registerWriteGate(const Db* db, WriteGate* gate);
void unregisterWriteGate(const Db* db);

} // namespace kav
