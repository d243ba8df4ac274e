// The serial port window offscreen: typing into the entry boxes in ASCII and hex, "Rx!" and the
// receive display, switching the format, the transmitted view and freeze switch, and the
// registration.
#include "peripherals/devices/core/SimSerialRequests.h"
#include "peripherals/devices/ui/frmSIO.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/SettingsSections.h"
#include "support/ui/ToolWindowReadAtStart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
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

// 1920 x 1080 at twice the scale (960 x 540): the window, higher than the room below the main
// window's menu bar, was cut to that room and written so. Read back, it shows at the size it was
// cut to, where it was, its controls in a view that scrolls so that each can be reached, and it
// writes back the place and size it read (kept at its own size, it showed past the foot of the
// work area, or over the menu bar where a window manager moved it onto the screen).
TEST(SimSerialWindowOnASmallScreen, ReadAtTheSizeItWasCutToItShowsSoAndWritesItBack)
{
    SimSerialPort sio;
    ToolWindowReadAtStart start(QRect(0, 0, 960, 540), QRect(0, 0, 960, 540));
    QSize own;
    {
        SimSerialPort other;
        frmSIO designed(other);
        own = designed.size();
    }
    ASSERT_GT(own.height(), 200);
    const QRect cut(400, 540 - (own.height() - 60), own.width(), own.height() - 60);
    const auto twips = [](int px) { return QString::number(px * 15); };
    const QStringList lines = {"TOP=" + twips(cut.top()), "LEFT=" + twips(cut.left()), "HEIGHT=" + twips(cut.height()),
                               "WIDTH=" + twips(cut.width()), "VISIBLE=True", "WINDOWSTATE=0"};
    QWidget* window = start.Show<frmSIO>(SimSerialWindowName, sio, lines);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry(), cut) << window->frameGeometry().y() << " " << window->frameGeometry().height();
    auto* view = window->findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr) << "the window is cut with no view that scrolls";
    for (QWidget* control : window->findChildren<QPushButton*>()) {
        if (!control->isVisibleTo(window) || !view->widget()->rect().contains(control->mapTo(view->widget(), QPoint(0, 0))))
            continue; // the test buttons, past the window's own size
        view->ensureWidgetVisible(control, 0, 0);
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size())))
            << control->objectName().toStdString() << " cannot be reached";
    }
    SettingsWriter written;
    sio.SaveSettings(written);
    EXPECT_EQ(written.Written().mid(0, 4).join(u' ').toStdString(), lines.mid(0, 4).join(u' ').toStdString());
}

} // namespace
} // namespace morva::test
