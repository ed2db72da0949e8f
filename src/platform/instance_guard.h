#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace kav {

// Lets one copy of the program run on the machine, whichever folder it was
// started from: the lock is named after the program and kept in the
// machine's temporary folder, which every copy shares. A lock left behind by
// a killed process is taken over.
class InstanceGuard {
public:
    explicit InstanceGuard(const QString& name);
    // The same lock kept in `folder` (tests keep theirs apart).
    InstanceGuard(const QString& folder, const QString& name);
    bool acquired() const { return acquired_; }

    // The folder every copy on this machine looks for the lock in.
    static QString machineFolder();

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace kav
