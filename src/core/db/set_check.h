#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace kav {

// What is wrong with a file that should hold an account set.
enum class SetFault {
    NoFault,
    Empty, // zero length: SQLite would take it for a new, empty database
    Foreign, // not an SQLite database at all
    Damaged, // an SQLite database whose pages do not hold together
};

// The operator's text for a file that cannot be used as an account set, with
// the file's full path. For a set found damaged while it was in use,
// `whileInUse` says that writes to it have stopped.
QString unusableSetText(const QString& path, SetFault fault, bool whileInUse = false);

// The operator's text for a damaged account set, named by its file's full
// path or its server location, with `details` (what is damaged, one line
// each) beneath the name; unusableSetText(path, Damaged) without details.
QString damagedSetText(const QString& location, const QStringList& details);

// Checks the account-set file `path` before a session writes into it,
// reading it only (SQLite's integrity check, which walks every page of every
// table and index and finds every index row that its table does not hold,
// and the reverse). The check stops after the time budget, so a login on a
// large set waits no longer than that; the answer is then false and the rest
// is left to a SetCheckInBackground. True when the whole file was checked.
// Throws DbError with unusableSetText when the file is empty, foreign or
// damaged.
bool checkSetBeforeWriting(const QString& path);

// Called with the path of every check checkSetBeforeWriting begins. Tests
// count the checks of a login through it; the program leaves it empty.
void setSetCheckHook(std::function<void(const QString& path)> hook);

// The time checkSetBeforeWriting may take, in milliseconds. The login's whole
// share, opening the file and stopping the scan included, stays under 0.4 s:
// the scan ends some milliseconds after its budget runs out.
constexpr int kLoginSetCheckMs = 380;

// Sets that time (kLoginSetCheckMs unless a test changes it). Tests set 0 to
// leave the whole check to the background.
void setSetCheckBudget(int milliseconds);

// Starts the whole check of the set `path` on a thread of its own, with a
// read-only connection of its own (a check of the same file still running is
// stopped first). When it finds the set damaged it stops writes to it: from
// then on every commit on any connection of this process to the file is
// refused with unusableSetText(path, Damaged, true). Checks still running
// when the process ends are stopped without a verdict.
void checkSetInBackground(const QString& path);
// Waits for the background check of `path`; true when there is none or it
// found the set sound.
bool waitForSetCheck(const QString& path);

// The process-wide flag that is set while a background check of the file
// `path` (by its canonical path) has not yet given its verdict. Until then
// nothing is written into the set: Db holds back its writes.
std::shared_ptr<std::atomic<bool>> setCheckRunningFlag(const QString& path);

// Called on the check's own thread when a background check gives its
// verdict (sound or not), with the path it was started with. The program
// hands it to its main thread, which then writes what waited for the check
// or tells the operator that the set is damaged. Empty by default.
void setSetCheckDoneHandler(std::function<void(const QString& path, bool sound)> handler);

// Called on the check's own thread before a background check begins to read.
// Tests hold it there to stand for a check that takes long; the program
// leaves it empty.
void setBackgroundCheckHook(std::function<void(const QString& path)> hook);

// The process-wide flag that stops writes to the file `path` (by its
// canonical path); every connection of Db to the file checks it at commit.
std::shared_ptr<std::atomic<bool>> writesStoppedFlag(const QString& path);

} // namespace kav
