#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace kav {

// Lets one copy of the program run per program folder. A lock left behind by a
// killed process is taken over.
class InstanceGuard {
public:
    InstanceGuard(const QString& folder, const QString& name);
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace kav
