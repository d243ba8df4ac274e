#include "shell/core/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace morva {

QString InstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Morva32.lock");
}

SingleInstanceLock::SingleInstanceLock() = default;
SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::TryAcquire()
{
    if (Held())
        return true;
    auto lock = std::make_unique<QLockFile>(InstanceLockPath());
    // A running copy holds its lock however long it runs; only a dead owner frees it.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    return true;
}

bool SingleInstanceLock::Held() const
{
    return lock_ && lock_->isLocked();
}

} // namespace morva
