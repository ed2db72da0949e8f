#include "platform/instance_guard.h"

#include <QDir>

namespace kav {

InstanceGuard::InstanceGuard(const QString& folder, const QString& name)
    : lock_(std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock"))))
{
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    acquired_ = lock_->tryLock(0);
    if (!acquired_ && lock_->error() == QLockFile::LockFailedError) {
        // tryLock already removes a lock whose process is gone; nothing else to do.
        acquired_ = false;
    }
}

}  // namespace kav
