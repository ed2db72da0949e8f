#pragma once

#include "core/db/db.h"

#include <QString>

#include <sys/types.h>
#include <vector>

namespace kavtest {

// A PC that stops without a word (frozen): the program's process, and with
// `withTools` the processes it started as well (the server's tools a backup
// or a restore runs), stopped by SIGSTOP. thaw() (or the destructor) lets
// them go on.
class FrozenPc {
public:
    FrozenPc(pid_t program, bool withTools);
    ~FrozenPc();
    FrozenPc(const FrozenPc&) = delete;
    FrozenPc& operator=(const FrozenPc&) = delete;
    void thaw();

private:
    pid_t program_;
    std::vector<pid_t> tools_;
    bool frozen_ = true;
};

// Another PC's write behind a frozen one: `sql` in a transaction of its own,
// tried again while it waits for the write lock or is refused as busy, for up
// to `deadlineMs`.
struct WriteBehind {
    bool written = false;
    qint64 waitedMs = 0;
    QString lastError;
};
WriteBehind writeBehindFrozenPc(kav::Db& db, const QString& sql, int deadlineMs);

} // namespace kavtest
