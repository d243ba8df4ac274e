/*
 * Marks a running copy by an flock on a file, held for as long as the descriptor stays open. The
 * file's mere presence therefore means nothing: only a lock that can't be taken does.
 */
#include "shell/core/startup/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace morva {

QString InstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Morva32.lock");
}

SingleInstanceLock::SingleInstanceLock() = default;

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstanceLock::TryAcquire()
{
    // A second open would get its own lock claim and be refused by the one already held here.
    if (Held())
        return true;
    const QByteArray path = QFile::encodeName(InstanceLockPath());
    // Never through a link another user may have planted where the folder is shared.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool SingleInstanceLock::Held() const
{
    return fd_ >= 0;
}

} // namespace morva
