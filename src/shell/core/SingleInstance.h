#pragma once
// Whether another copy of the program is running for this user: the running copy holds a lock
// file in the user's runtime folder for as long as it runs. A copy that ended without removing
// it (a crash) does not count.
#include <QString>
#include <memory>

class QLockFile;

namespace morva {

QString InstanceLockPath();

class SingleInstanceLock {
public:
    SingleInstanceLock();
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock; false when another copy holds it.
    bool TryAcquire();
    bool Held() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace morva
