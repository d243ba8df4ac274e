#pragma once
// A pseudo-terminal pair for the tests of the serial ports: the program opens the returned device
// path, the test works the master end. Both ends are non-blocking on the master, closed on exec,
// and the line is raw from the start, so nothing is echoed or changed before the program opens it.
#include <QString>

namespace morva::test {

struct RawPty {
    int master = -1;
    int slave = -1;
    QString path;
};

// speed: a termios speed constant, or 0 to leave the line speed as it is.
RawPty OpenRawPty(unsigned speed = 0);

} // namespace morva::test
