/*
 * Opens both ends of a pseudo-terminal and holds them until Vanish or the destructor closes them.
 * The test's bytes go through the master end both ways; the slave end is queried for unread input
 * and line speed. The waiting loops run Qt events, so a port on the same thread can read and
 * answer meanwhile.
 */
#include "PtyPair.h"
#include "support/RawPty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace morva::test {

PtyPair::PtyPair()
{
    const RawPty pty = OpenRawPty();
    master_ = pty.master;
    slave_ = pty.slave;
    path_ = pty.path;
}

PtyPair::~PtyPair()
{
    Vanish();
}

void PtyPair::Vanish()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    // The destructor comes here again after an explicit call; -1 stops it closing a descriptor
    // number reused since.
    master_ = slave_ = -1;
}

void PtyPair::Write(const QByteArray& bytes)
{
    if (master_ >= 0 && ::write(master_, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qWarning("short write to the pty");
}

bool PtyPair::Feed(const QByteArray& bytes, int mostMs)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size() && timer.elapsed() < mostMs) {
        // Pieces of at most 4096 bytes let events run in between: 10000 bytes, if taken whole, go
        // as 4096, 4096 and 1808.
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(qMin<qsizetype>(bytes.size() - done, 4096)));
        if (n > 0)
            done += n;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done == bytes.size();
}

QByteArray PtyPair::ReadFromProgram(qsizetype least, int mostMs)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < least && timer.elapsed() < mostMs) {
        char buffer[256];
        // One read may bring more than was asked for; with the master closed, the loop runs events
        // until time is up.
        const ssize_t n = master_ >= 0 ? ::read(master_, buffer, sizeof buffer) : -1;
        if (n > 0)
            got.append(buffer, n);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return got;
}

QByteArray PtyPair::ReadWaiting()
{
    QByteArray got;
    char buffer[4096];
    ssize_t n = 0;
    while (master_ >= 0 && (n = ::read(master_, buffer, sizeof buffer)) > 0)
        got.append(buffer, n);
    return got;
}

bool PtyPair::TakenByProgram(int mostMs)
{
    QElapsedTimer empty;
    return WaitUntil(
        [&] {
            int waiting = -1;
            // Waiting bytes or a failed query restart the quiet period, so the 100 ms must be
            // unbroken.
            if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0 || waiting != 0) {
                empty.invalidate();
                return false;
            }
            if (!empty.isValid())
                empty.start();
            return empty.elapsed() >= 100;
        },
        mostMs);
}

int PtyPair::LineSpeed() const
{
    termios t{};
    // 0 means the speed could not be read, unlike -1 for one not in the table.
    if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0)
        return 0;
    const struct {
        speed_t code;
        int baud;
    } speeds[] = {{B300, 300}, {B600, 600}, {B1200, 1200}, {B2400, 2400}, {B4800, 4800},
                  {B9600, 9600}, {B19200, 19200}, {B38400, 38400}};
    for (const auto& s : speeds) {
        if (cfgetospeed(&t) == s.code)
            return s.baud;
    }
    return -1;
}

} // namespace morva::test
