#pragma once

#include "core/db/db.h"
#include "core/db/db_faults.h"

#include <chrono>

namespace kav {

// For a transaction that works long between its statements: on a server,
// says at most every quarter of the server's idle timeout that this copy is
// still at work, so that the timeout ends only the transactions of copies
// that stopped (a frozen PC). Cheap enough for every step of the work;
// nothing on a file.
class StillWorking {
public:
    explicit StillWorking(Db& db)
        : db_(db)
        , every_(std::chrono::milliseconds(250 * dbTimeouts().idleInTransactionSeconds))
        , said_(std::chrono::steady_clock::now())
    { }
    void say()
    {
        if (!db_.isServer() || every_.count() <= 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - said_ < every_)
            return;
        db_.value(QStringLiteral("select 1"));
        said_ = now;
    }

private:
    Db& db_;
    std::chrono::milliseconds every_;
    std::chrono::steady_clock::time_point said_;
};

} // namespace kav
