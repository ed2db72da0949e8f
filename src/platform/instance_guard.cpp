#include "platform/instance_guard.h"

#include <QDir>

namespace kav {

InstanceGuard::InstanceGuard(const QString& name)
    : InstanceGuard(machineFolder(), name)
{
}

InstanceGuard::InstanceGuard(const QString& folder, const QString& name)
    : lock_(std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock"))))
{
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    // tryLock removes a lock whose process is gone before it takes it.
    acquired_ = lock_->tryLock(0);
}

QString InstanceGuard::machineFolder()
{
    // Not the program folder: a second copy started from another folder
    // would not see the first one's lock.
    return QDir::tempPath();
}

}  // namespace kav
