#include "comms/core/ComPortList.h"
#include "comms/core/SerialPortControl.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/RawPty.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace morva {
namespace {

// The serial line comes from the module beside the program: a device opens through it with its
// settings, and with no module a port stays closed, no ports are listed and the log says why.
TEST(SerialLineModule, OpensThroughTheModuleAndWithoutItStaysClosed)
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

    QTemporaryDir folder; // a program folder without the module
    State().shell.ProgramFolderPath = folder.path();
    SerialPortControl port;
    ASSERT_TRUE(port.SetPortName(pty.path));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_TRUE(port.ReadInput().isEmpty());
    port.Write("lost"); // nothing to write to, and no fault
    EXPECT_TRUE(SystemPortLister().PresentPorts().isEmpty());
    bool ok = false;
    const QStringList log = ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.first().contains(QStringLiteral("serial line module could not be loaded")));
    ::close(pty.master);
    ::close(pty.slave);
}

} // namespace
} // namespace morva
