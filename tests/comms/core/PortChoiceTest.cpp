// The port list, the choice read back from the box, and OK moving the link to the chosen port.
#include "comms/core/ComPortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morva {
namespace {

const QList<PresentPort> Present{
    {"USB Serial", "/dev/ttyUSB1"},  {"", "/dev/ttyS1"},       {"Bluetooth link", "/dev/rfcomm0"},
    {"USB Serial", "/dev/ttyUSB10"}, {"Modem", "/dev/ttyACM0"},
};

TEST(PortList, FilterAndPreselection)
{
    struct Row {
        const char* why;
        QList<PresentPort> present;
        QString inUse;
        bool hideBluetooth;
        QStringList names;
        int selected;
    } rows[] = {
        {"port 1 is not port 10", Present, "/dev/ttyUSB1", true,
         {"USB Serial (ttyUSB1)", "Serial port (ttyS1)", "USB Serial (ttyUSB10)", "Modem (ttyACM0)"}, 0},
        {"port 10", Present, "/dev/ttyUSB10", true,
         {"USB Serial (ttyUSB1)", "Serial port (ttyS1)", "USB Serial (ttyUSB10)", "Modem (ttyACM0)"}, 2},
        {"Bluetooth shown", Present, "/dev/rfcomm0", false,
         {"USB Serial (ttyUSB1)", "Serial port (ttyS1)", "Bluetooth link (rfcomm0)", "USB Serial (ttyUSB10)",
          "Modem (ttyACM0)"},
         2},
        {"port in use hidden or absent", Present, "/dev/rfcomm0", true,
         {"USB Serial (ttyUSB1)", "Serial port (ttyS1)", "USB Serial (ttyUSB10)", "Modem (ttyACM0)"}, -1},
        {"two matches: the later one", {{"A", "/dev/ttyS0"}, {"B", "/dev/ttyS0"}}, "/dev/ttyS0", true, {"A (ttyS0)", "B (ttyS0)"}, 1},
        {"one entry: selected though not in use", {{"Only", "/dev/ttyUSB0"}}, "/dev/pts/3", true, {"Only (ttyUSB0)"}, 0},
        {"none", {}, "/dev/ttyUSB0", true, {}, -1},
        {"none but Bluetooth, hidden", {{"BT", "/dev/rfcomm1"}}, "", true, {}, -1},
    };
    for (const Row& row : rows) {
        const PortListFill fill = ComPortListFill(row.present, row.inUse, row.hideBluetooth);
        EXPECT_EQ(fill.names, row.names) << row.why;
        EXPECT_EQ(fill.selected, row.selected) << row.why;
    }
}

TEST(PortList, ChoiceTextToPortAndCaption)
{
    const PortListFill fill = ComPortListFill(Present, "", true);
    struct Row {
        QString text;
        QString port;
        QString caption;
    } rows[] = {
        {"USB Serial (ttyUSB10)", "/dev/ttyUSB10", "COM:ttyUSB10"},
        {"/dev/pts/40004", "/dev/pts/40004", "COM:pts/40004"}, // absent: its name as given, as when present
        {" ttyUSB3 ", "/dev/ttyUSB3", "COM:ttyUSB3"},
        {"Something (ttyUSB7)", "/dev/ttyUSB7", "COM:ttyUSB7"},
        {SelectComPortText, "", "COM:?"},
        {"", "", "COM:?"},
        {"two words", "", "COM:?"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PortFromChoiceText(row.text, fill), row.port) << row.text.toStdString();
        EXPECT_EQ(PortNames().ButtonCaption(row.port), row.caption) << row.text.toStdString();
    }
}

// A port given by a link (the stable names under /dev/serial/by-id/ are links) is shown by the
// device it leads to, so that the button and the speed caption keep to a short name.
TEST(PortList, DeviceNameOfALinkIsTheDeviceItLeadsTo)
{
    // Beside the test program rather than in the private home, which may lie in /dev/shm: the
    // file the second link leads to must be no device.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/links-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString toDevice = dir.filePath("usb-Maker_Serial_Adapter_A1B2C3-if00-port0");
    const QString toFile = dir.filePath("ttyBOARD");
    ASSERT_TRUE(QFile::link("/dev/null", toDevice));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), toFile));
    QFile(dir.filePath("elsewhere")).open(QIODevice::WriteOnly);
    struct Row {
        QString path;
        QString name;
    } rows[] = {
        {toDevice, "null"},
        {toFile, "ttyBOARD"},
        {"/dev/serial/by-id/usb-gone-if00-port0", "usb-gone-if00-port0"},
        {"/dev/ttyUSB0", "ttyUSB0"},
    };
    PortNames names;
    for (const Row& row : rows) {
        EXPECT_EQ(names.DeviceName(row.path), row.name) << row.path.toStdString();
        EXPECT_EQ(names.ButtonCaption(row.path), "COM:" + row.name) << row.path.toStdString();
    }
    // Unplugged: the link is gone, and the port keeps the name of the device it led to; a holder
    // that never named it while present has only the link's own name.
    ASSERT_TRUE(QFile::remove(toDevice));
    EXPECT_EQ(names.DeviceName(toDevice), "null");
    EXPECT_EQ(PortNames().DeviceName(toDevice), "usb-Maker_Serial_Adapter_A1B2C3-if00-port0");
}

} // namespace
} // namespace morva
