/*
 * Opens a pseudo-terminal pair and sets its line raw through the slave end; a failed open ends the
 * process, so callers get no error to check.
 */
#include "support/RawPty.h"

#include <QtGlobal>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

namespace morva::test {

RawPty OpenRawPty(unsigned speed)
{
    RawPty pty;
    char name[128] = {};
    if (openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0)
        qFatal("openpty failed");
    pty.path = QString::fromLatin1(name);
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    ::fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    ::fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
    termios t{};
    ::tcgetattr(pty.slave, &t);
    cfmakeraw(&t);
    // Zero is also B0, which means hang up, so it is not passed on.
    if (speed != 0)
        cfsetspeed(&t, speed_t(speed));
    ::tcsetattr(pty.slave, TCSANOW, &t);
    return pty;
}

} // namespace morva::test
