#include "shell/core/text/SaveInPlaceHold.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

SaveInPlaceHold::SaveInPlaceHold(const QString& path) : path_(path)
{
    Take();
}

SaveInPlaceHold::~SaveInPlaceHold()
{
    Release();
}

bool SaveInPlaceHold::Take()
{
    if (fd_ < 0) {
        // Only a plain file is opened: opening a device can act on it.
        const QByteArray name = QFile::encodeName(path_);
        struct stat named {};
        if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
            return !(busy_ = false);
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            return !(busy_ = false);
    }
    // Where the system keeps no locks, none is waited for.
    busy_ = ::flock(fd_, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return !busy_;
}

void SaveInPlaceHold::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    busy_ = false;
}

} // namespace morva
