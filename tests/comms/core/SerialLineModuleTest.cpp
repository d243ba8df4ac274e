#include "comms/core/SerialPortControl.h"
#include "support/RawPty.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace morva {
namespace {

// The serial line opens the device with its settings, applies new ones at once and closes as it
// goes.
TEST(SerialLine, OpensWithItsSettingsAndClosesAsItGoes)
{
    const test::RawPty pty = test::OpenRawPty(B9600);
    ASSERT_FALSE(pty.path.isEmpty());
    {
        SerialPortControl port;
        ASSERT_TRUE(port.SetPortName(pty.path));
        ASSERT_TRUE(port.SetSettings(QStringLiteral("19200,e,7,2")));
        ASSERT_TRUE(port.Open());
        // A pseudo-terminal keeps eight data bits and no parity whatever it is told.
        termios line{};
        ASSERT_EQ(tcgetattr(pty.slave, &line), 0);
        EXPECT_EQ(cfgetospeed(&line), speed_t(B19200));
        EXPECT_TRUE(line.c_cflag & CSTOPB);
        ASSERT_TRUE(port.SetSettings(QStringLiteral("4800,n,8,1"))); // applied at once while open
        ASSERT_EQ(tcgetattr(pty.slave, &line), 0);
        EXPECT_EQ(cfgetospeed(&line), speed_t(B4800));
        EXPECT_FALSE(line.c_cflag & CSTOPB);
        EXPECT_FALSE(port.SetPortName(QStringLiteral("/dev/null"))); // not while open
        port.Close();
        EXPECT_FALSE(port.IsOpen());
    }
    {
        SerialPortControl goesWhileOpen; // closes as it goes
        ASSERT_TRUE(goesWhileOpen.SetPortName(pty.path));
        ASSERT_TRUE(goesWhileOpen.Open());
    }

    ::close(pty.master);
    ::close(pty.slave);
}

} // namespace
} // namespace morva
