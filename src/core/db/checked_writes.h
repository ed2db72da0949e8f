#pragma once

#include <functional>

namespace kav {

class Db;

// Writes held back until the account set is known sound. While the whole
// check of the set's file still runs in the background (a large set, see
// checkSetInBackground) nothing reaches the file: the operator reads as
// usual, and a write waits for the check's verdict (refused as the set's
// damage when the check finds one). `write` runs at once when no check is
// running (and always on a server); otherwise it is kept and runs before
// the connection's next write, or through runDeferredWrites, once the check
// has passed. A set found damaged or closed first drops it. A kept write
// that fails is written to the program's log and leaves the others.
void whenChecked(Db& db, std::function<void()> write);

// Runs the writes kept by whenChecked once the check has passed, outside a
// transaction; nothing while the check still runs. Throws the damaged set's
// refusal when the check found the set damaged (the kept writes are dropped).
void runDeferredWrites(Db& db);

} // namespace kav
