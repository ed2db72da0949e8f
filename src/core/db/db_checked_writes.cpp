// Writes into an account set wait for its whole check: a session can read a
// large set while the check still runs in the background, but nothing of it
// (a log row included) reaches the file before the check has passed, and a
// set the check finds damaged gets no write at all.
#include "core/db/checked_writes.h"
#include "core/db/db.h"
#include "core/db/db_faults.h"
#include "core/db/set_check.h"
#include "core/db/write_gate.h"

#include <sqlite3.h>

#include <QDebug>
#include <QHash>

#include <mutex>

namespace kav {

namespace {

struct Gates {
    std::mutex lock;
    QHash<const Db*, WriteGate*> byDb;
};

Gates& gates()
{
    static Gates g;
    return g;
}

WriteGate* gateOf(const Db& db)
{
    Gates& g = gates();
    std::lock_guard guard(g.lock);
    return g.byDb.value(&db, nullptr);
}

} // namespace

void registerWriteGate(const Db* db, WriteGate* gate)
{
    Gates& g = gates();
    std::lock_guard guard(g.lock);
    g.byDb.insert(db, gate);
}

void unregisterWriteGate(const Db* db)
{
    Gates& g = gates();
    std::lock_guard guard(g.lock);
    g.byDb.remove(db);
}

void WriteGate::opened(const QString& path, bool journalLeft)
{
    // A set found damaged while in use takes no more writes, on any
    // connection of this process.
    stopped = writesStoppedFlag(path);
    running = setCheckRunningFlag(path);
    walPending = journalLeft;
    deferred.clear();
}

void WriteGate::closed()
{
    deferred.clear();
    walPending = false;
    stopped.reset();
    running.reset();
}

bool WriteGate::holdsBack() const
{
    if (!db || !db->handle() || flushing)
        return false;
    return (running && *running) || isStopped() || walPending || !deferred.empty();
}

void WriteGate::await()
{
    if (!db || !db->handle() || flushing)
        return;
    const QString path = db->path();
    if (isRunning()) {
        waitForSetCheck(path);
        // A check that ended without a verdict (another program kept the
        // file locked throughout) is begun once more; the set is not known
        // sound before one has passed.
        if (isRunning()) {
            checkSetInBackground(path);
            waitForSetCheck(path);
        }
        if (isRunning())
            throw DbError(kAccountSetBusy, SQLITE_BUSY);
    }
    if (isStopped()) {
        deferred.clear();
        throw DbError(unusableSetText(path, SetFault::Damaged, true), SQLITE_CONSTRAINT_COMMITHOOK);
    }
    if (walPending) {
        char* msg = nullptr;
        sqlite3_exec(db->handle(), "pragma journal_mode=wal", nullptr, nullptr, &msg);
        sqlite3_free(msg);
        // Whatever the answer: a set that stays in its rollback journal
        // (another copy has it open in that mode) is written safely all the
        // same.
        walPending = false;
    }
    if (deferred.empty())
        return;
    std::vector<std::function<void()>> writes;
    writes.swap(deferred);
    flushing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done { flushing };
    for (const auto& write : writes) {
        try {
            write();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("A write kept until the account set was checked failed:")
                                 << QString::fromUtf8(e.what());
        }
    }
}

// Every commit that writes into the set itself (a commit of the connection's
// own temporary tables writes nothing of it) is refused once the set was
// found damaged. It does not wait for a check still running: holding its
// locks, the connection could keep the check from reading (a set in
// exclusive locking mode); the program's writes waited for the verdict
// before they took the write lock (await).
int WriteGate::commitHook(void* p)
{
    auto* gate = static_cast<WriteGate*>(p);
    if (sqlite3_txn_state(gate->db->handle(), "main") != SQLITE_TXN_WRITE)
        return 0;
    return gate->isStopped() ? 1 : 0;
}

void whenChecked(Db& db, std::function<void()> write)
{
    WriteGate* gate = db.isServer() ? nullptr : gateOf(db);
    if (gate && db.handle() && ((gate->running && *gate->running) || !gate->deferred.empty())) {
        gate->deferred.push_back(std::move(write));
        return;
    }
    write();
}

void runDeferredWrites(Db& db)
{
    WriteGate* gate = db.isServer() ? nullptr : gateOf(db);
    if (!gate || !db.handle() || db.inTransaction() || gate->flushing)
        return;
    if (gate->isStopped()) {
        gate->deferred.clear();
        throw DbError(unusableSetText(db.path(), SetFault::Damaged, true), SQLITE_CONSTRAINT_COMMITHOOK);
    }
    if (gate->isRunning())
        return;
    gate->await();
}

} // namespace kav
