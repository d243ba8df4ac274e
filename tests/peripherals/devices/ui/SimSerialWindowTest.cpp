// The serial port window offscreen: typing into the entry boxes in ASCII and hex, "Rx!" and the
// receive display, switching the format, the transmitted view and freeze switch, and the
// registration.
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/devices/ui/frmSIO.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class SimSerialWindowTest : public testing::Test {
protected:
    SimSerialWindowTest()
    {
        window = RegisterSimSerialWindow(sio);
        window->show();
    }
    ~SimSerialWindowTest() override { delete window; }

    SimSerialPort sio;
    frmSIO* window = nullptr;
};

TEST_F(SimSerialWindowTest, EntryBoxesAndTheReceiveBuffer)
{
    QLineEdit* entry = window->txtRxDataEntry(2);
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("OK\t"));
    EXPECT_EQ(entry->text(), QStringLiteral("OK")) << "a tab is not in the ASCII set";
    QTest::mousePress(window->cmdRx(2), Qt::LeftButton);
    QTest::mouseRelease(window->cmdRx(2), Qt::LeftButton);
    window->Flush();
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("OK"));
    EXPECT_EQ(window->lblRxDataBuffer()->text(), QStringLiteral("OK"));

    // Hex: the boxes are rewritten from their bytes, typing keeps to hex digits and blanks.
    window->optHex()->setChecked(true);
    window->Flush();
    EXPECT_EQ(entry->text(), QStringLiteral("4F 4B "));
    EXPECT_EQ(window->lblRxDataBuffer()->text(), QStringLiteral("4F 4B "));
    QLineEdit* other = window->txtRxDataEntry(0);
    QTest::keyClicks(other, QStringLiteral("0dxg 0A"));
    EXPECT_EQ(other->text(), QStringLiteral("0d 0A"));
    EXPECT_EQ(sio.EntryData(0), QByteArray("\r\n"));
}

TEST_F(SimSerialWindowTest, TheTransmittedFrame)
{
    CallArgs args{QStringLiteral("Hi")};
    Windows().CallForm(SimSerialWindowName, SioTransmitText, args);
    window->Flush();
    EXPECT_EQ(window->txtTxHex()->text(), QStringLiteral("48 69 "));
    EXPECT_EQ(window->txtTxASCII()->text(), QStringLiteral(" H  i "));
    EXPECT_EQ(window->lblTxCount()->text(), QStringLiteral("2"));
    EXPECT_FALSE(window->scrTxDisp()->isEnabled());

    sio.TransmitText(QByteArray(40, 'z'));
    window->Flush();
    EXPECT_TRUE(window->scrTxDisp()->isEnabled());
    EXPECT_EQ(window->scrTxDisp()->value(), 42);
    window->scrTxDisp()->setValue(20); // the end of the 20 shown: the oldest
    window->Flush();
    EXPECT_EQ(window->txtTxASCII()->text().remove(u' '), QStringLiteral("Hi") + QString(18, u'z'));

    QTest::mouseClick(window->cmdFreeze(), Qt::LeftButton);
    EXPECT_TRUE(sio.Frozen());
    sio.TransmitText("held");
    window->Flush();
    EXPECT_EQ(window->lblTxCount()->text(), QStringLiteral("46"));
    QTest::mouseClick(window->cmdFreeze(), Qt::LeftButton);
    EXPECT_TRUE(sio.TxDisplay().endsWith("held"));

    window->grab().save(QStringLiteral("frmSIO.png"));
}

} // namespace
} // namespace morva::test
