#include "core/db/read_transaction.h"

#include "core/db/db.h"

namespace kav {

ReadTransaction::ReadTransaction(Db& db)
    : db_(db)
{
    // Inside a transaction already: its reads are one snapshot as they are.
    if (db_.inTransaction()) {
        done_ = true;
        return;
    }
    // On the embedded engine a deferred transaction: it takes no lock of the
    // set, and its first read fixes the snapshot of the write-ahead log.
    db_.exec(db_.isServer() ? QStringLiteral("begin isolation level repeatable read") : QStringLiteral("begin"));
}

void ReadTransaction::commit()
{
    if (done_)
        return;
    done_ = true;
    db_.exec(QStringLiteral("commit"));
}

ReadTransaction::~ReadTransaction()
{
    if (done_ || !db_.isOpen())
        return;
    try {
        db_.exec(QStringLiteral("rollback"));
    } catch (...) {
        // A rollback that fails leaves the engine to roll back on its own.
    }
}

} // namespace kav
