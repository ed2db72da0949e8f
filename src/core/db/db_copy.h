#pragma once

#include "core/db/db.h"

#include <QString>

#include <functional>

namespace kav {

// A copy that was written but did not pass SQLite's integrity check: it is
// removed, and the backup counts as failed.
class CopyCheckFailed : public DbError {
public:
    using DbError::DbError;
};

// Writes a consistent snapshot of the database `db` has open to `target`,
// even while other copies of the program write to it, then opens the copy on
// its own and runs SQLite's integrity check on it. The checked copy takes the
// name `target` only while no file holds it, else the next free name
// (claimFreeName): it never replaces a file. Answers the file written.
// Throws DbError when the copy cannot be written and CopyCheckFailed when it
// is damaged; nothing is left of the copy in both cases.
QString writeVerifiedCopy(Db& db, const QString& target);

// "ok", or the first fault SQLite's integrity check finds in the file (or
// why the file cannot be read as a database). The file is opened read-only
// and left as it was.
QString checkDatabaseFile(const QString& path);

// Replaces the content of the database file `livePath` by the content of
// the database file `sourcePath` through SQLite's online backup: the pages
// are written inside one write transaction of the live file, so every
// connection to it, in this process or in another copy of the program, sees
// either the former or the restored content and no file is pulled from under
// anyone. A writer in another copy waits for the restore (up to its busy
// timeout) and is refused when it waited too long.
//
// `whileHeld` runs once the restore holds the write lock and before anything
// is replaced: a connection that reads the live file then sees exactly what
// the restore replaces. When it throws, nothing is replaced and the error
// goes on to the caller.
//
// A server set is restored by restoreServerDatabase, with `serverWriter`
// holding the write lock.
void restoreInto(const QString& livePath, const QString& sourcePath, const std::function<void()>& whileHeld,
    Db* serverWriter = nullptr);

// Called with the path of every copy just written, before it is checked.
// Tests damage a copy through it; the program leaves it empty.
void setCopyWrittenHook(std::function<void(const QString& path)> hook);

} // namespace kav
