#pragma once
// Whether another copy of the program is running for this user: the running copy holds a lock on
// a file in the user's runtime folder for as long as it runs. The system lock goes with the
// process, so a copy that ended without unlocking (a crash) does not count. Taking it writes
// nothing: start-up waits for no disk.
#include <QString>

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
    int fd_ = -1;
};

} // namespace morva
