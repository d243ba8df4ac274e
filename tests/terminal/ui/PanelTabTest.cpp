// The "PanelTalk (tm)" tab: messages that arrive on the terminal draw into the screen, the tool
// buttons drive it, and a board program's enables hide controls that Shift and a click on the
// title bring back.
#include "SeenWhole.h"
#include "TerminalWindowDoubles.h"
#include "comms/core/ComPortList.h"
#include "hash/core/PanelTalk.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/PanelScreenWidget.h"
#include "terminal/ui/PanelTab.h"
#include "terminal/ui/frmTerminal.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Drives the panel tab of a real terminal window with test doubles in place of its ports, and
// checks the widgets and the drawn picture. A test feeds encoded messages into the session, whose
// reader belongs to the emulator, then reads the result from the emulator's screen state or the
// image's pixels. The members are built in the order they are declared: the session needs the
// emulator's reader, the window needs the five objects before it, and tab and screen are taken
// from the window. The window is deleted in the destructor's body, while the objects it was given
// still exist.
class PanelTabTest : public ::testing::Test {
protected:
    PanelTabTest()
        : window(RegisterTerminalWindow(session, panel, sio, ports, link))
        , tab(window->panelTab())
        , screen(*tab->picHMI1())
    {
    }
    ~PanelTabTest() override { delete window; }

    // Encodes the letter and its fields as one message and hands it to the session as terminal
    // input, so a test covers the way from the session to the picture and not just the drawing.
    void receive(PanelLetter letter, const QList<QByteArray>& fields = {})
    {
        session.AddThisLot(PanelTalkMessage{char(letter), fields}.Encode());
    }

    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    frmTerminal* window;
    PanelTab* tab;
    PanelScreenWidget& screen;
};

// Turns a rectangle in the screen's own units into picture pixels, 15 units to a pixel. Each value
// is cut to a whole number by itself, so x = 50 gives pixel 3, and a width below 15 gives an empty
// rectangle; callers check for that before they look at pixels.
QRect pixelsOf(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

TEST_F(PanelTabTest, TheWindowLoadsTheScreenAt40ColumnsOf3To2)
{
    EXPECT_EQ(panel.Screen().PanelWidth(), 40);
    EXPECT_EQ(panel.Screen().PanelRows(), 26);
    EXPECT_EQ(tab->lblHMITitle()->text(), QStringLiteral("--"));
    EXPECT_EQ(tab->lblHMITitle()->width(), screen.width());
    EXPECT_EQ(window->picHMI1(), &screen);
    EXPECT_TRUE(tab->optAspectRatio(1)->isChecked());
    // The rows fill the room down to the tab's bottom without passing it, clear of the tools.
    const int bottom = screen.y() + screen.height();
    EXPECT_LE(bottom, PanelTab::RoomBottom / 15);
    // The lower bound: the space left under the screen must be less than two character heights, so
    // a screen with far too few rows fails here although it passes the check above.
    EXPECT_GT(bottom, PanelTab::RoomBottom / 15 - 2 * panel.Screen().CharHeight() / 15);
    EXPECT_LT(screen.x() + screen.width(), tab->cmdShowTrace()->x());
    EXPECT_EQ(screen.Image().pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(PanelTabTest, MessagesOnTheTerminalDrawIntoThePicture)
{
    receive(PanelLetter::ScreenWidth, {"20", "\x14"});
    // The border is added in the screen's units, before the division by 15, and the sum is rounded
    // once; rounding the parts separately could be a pixel off.
    EXPECT_EQ(screen.width(), qRound((20 * panel.Screen().CharWidth() + screen.BorderWidth()) / 15));
    receive(PanelLetter::Background, {"255", "0", "0"});
    receive(PanelLetter::Cursor, {"2", "3"});
    receive(PanelLetter::Print, {"MM"});

    const PanelScreen& s = panel.Screen();
    // Printing has moved the cursor two characters on, so the box starts two character widths back
    // from it. The 15 units taken off the height keep the box one pixel short of the full
    // character.
    const QRect box = pixelsOf(s.CursorX() - int(2 * s.CharWidth()), s.CursorY(), int(2 * s.CharWidth()),
                               int(s.CharHeight()) - 15);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(screen.Image().pixelColor(box.topLeft()), QColor(Qt::red));
    // One pixel up and left of the text is still black: the new background colour applies to what
    // is printed after it and does not repaint the screen.
    EXPECT_EQ(screen.Image().pixelColor(box.topLeft() - QPoint(1, 1)), QColor(Qt::black));
    // One pure white pixel is enough, as the edges of a letter may be blended with the red behind
    // it.
    bool letterDrawn = false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            letterDrawn = letterDrawn || screen.Image().pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(letterDrawn);

    // Clearing takes the current background, so the corner that was black until now turns red.
    tab->cmdHMICLS()->click();
    EXPECT_EQ(screen.Image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PanelTabTest, ToolButtonsDriveTheScreen)
{
    tab->txtSetWidth()->setText(QStringLiteral("500"));
    tab->cmdHMISetWidth()->click();
    // Checked with ASSERT because the next line takes the first box, which an empty list does not
    // have.
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.first().title, QStringLiteral("Limit exceeded"));
    // The 500 asked for is cut to 107 columns, and the text box is rewritten to the width in
    // force.
    EXPECT_EQ(panel.Screen().PanelWidth(), 107);
    EXPECT_EQ(tab->txtSetWidth()->text(), QStringLiteral("107"));

    tab->optAspectRatio(3)->click();
    EXPECT_TRUE(tab->optAspectRatio(3)->isChecked());
    EXPECT_FALSE(tab->optAspectRatio(1)->isChecked());
    // Another aspect ratio leaves the width alone and changes the number of rows, here to 77.
    EXPECT_EQ(panel.Screen().PanelWidth(), 107);
    EXPECT_EQ(panel.Screen().PanelRows(), 77);

    tab->cmdHMIRulers()->click();
    EXPECT_EQ(screen.Image().pixelColor(0, 0), QColor(Qt::cyan));
    tab->cmdHMIReset()->click();
    EXPECT_EQ(screen.Image().pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(PanelTabTest, EnablesHideControlsAndShiftClickOnTheTitleShowsThemAgain)
{
    QGroupBox* comms = window->findChild<QGroupBox*>(QStringLiteral("fraCommsParameters"));
    QGroupBox* comPort = window->findChild<QGroupBox*>(QStringLiteral("fraCommPort"));
    QLineEdit* hexLog = window->txtHexLogFileName();
    // The controls that an enables value of 0 must hide. The clock button is not among them: it is
    // checked separately below, as it stays.
    QWidget* tools[] = {tab->cmdHMIConnect(), tab->cmdHMIReset(), tab->cmdHMICLS(),     tab->cmdHMIRulers(),
                        tab->fraAspectRatio(), tab->txtSetWidth(),  tab->cmdHMISetWidth(), tab->cmdShowTrace()};

    receive(PanelLetter::Enables, {"0"});
    // isHidden() tells whether the control itself is hidden. This test does not show the window,
    // so isVisible() would be false for every control and prove nothing.
    for (QWidget* tool : tools)
        EXPECT_TRUE(tool->isHidden()) << tool->objectName().toStdString();
    EXPECT_FALSE(tab->cmdSetRTC()->isHidden());
    EXPECT_FALSE(window->SSTab1()->isTabVisible(0));
    EXPECT_TRUE(comms->isHidden());
    EXPECT_TRUE(hexLog->isHidden());
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("txtHMITraceFileName"))->isHidden());

    // Only Shift, without Ctrl or Alt, counts.
    QTest::mouseClick(tab->lblHMITitle(), Qt::LeftButton);
    QTest::mouseClick(tab->lblHMITitle(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(tab->cmdHMIConnect()->isHidden());

    // Shown first so that the check at the end means something: the same click that brings the
    // tools back must hide this frame.
    comPort->show();
    QTest::mouseClick(tab->lblHMITitle(), Qt::LeftButton, Qt::ShiftModifier);
    for (QWidget* tool : tools)
        EXPECT_FALSE(tool->isHidden()) << tool->objectName().toStdString();
    EXPECT_TRUE(window->SSTab1()->isTabVisible(0));
    EXPECT_FALSE(comms->isHidden());
    EXPECT_FALSE(hexLog->isHidden());
    EXPECT_TRUE(comPort->isHidden());

    // A new value replaces what the Shift click restored and is not added to it, so the reset
    // button is hidden again.
    receive(PanelLetter::Enables, {"41"}); // "Connect" and "Show trace"
    EXPECT_FALSE(tab->cmdHMIConnect()->isHidden());
    EXPECT_FALSE(tab->cmdShowTrace()->isHidden());
    EXPECT_TRUE(tab->cmdHMIReset()->isHidden());
}

// The panel as a user sees it: rulers, then two texts in their colours where the cursor put
// them, on a screen that the window shows whole.
TEST_F(PanelTabTest, TheTextsStandWhereTheCursorPutThemInTheirColours)
{
    const PanelScreen& s = panel.Screen();
    // The picture's pixels under the text just printed, the last `letters` characters before the
    // cursor.
    auto printedBox = [&](int letters) {
        // Reads the cursor at the moment of the call, so it must be called right after the print
        // and before the next cursor message. For the 18 characters of the pump text the box
        // starts 18 character widths left of the cursor.
        return pixelsOf(s.CursorX() - int(letters * s.CharWidth()), s.CursorY(), int(letters * s.CharWidth()),
                        int(s.CharHeight()) - 15);
    };
    // Collects the distinct colours in a box, so that a test can ask for a colour without knowing
    // which pixels a font fills.
    auto colours = [&](const QRect& box) {
        QSet<QRgb> seen;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                seen.insert(screen.Image().pixel(x, y));
        return seen;
    };
    receive(PanelLetter::Rulers);
    receive(PanelLetter::Cursor, {"3", "4"});
    receive(PanelLetter::Colours, {"'FFFF00", "'0000A0"});
    const QString pump = QStringLiteral("Pump 3: 42.5 l/min");
    receive(PanelLetter::Print, {pump.toLatin1()});
    const QRect pumpBox = printedBox(int(pump.size()));
    receive(PanelLetter::Cursor, {"C0", "C-5"});
    receive(PanelLetter::Foreground, {"0", "255", "0"});
    receive(PanelLetter::Print, {"Running"});
    const QRect runningBox = printedBox(7);
    // SeenWhole fails for a control that is not visible, so the panel's page must be the current
    // one and the window shown.
    window->SSTab1()->setCurrentIndex(1);
    window->show();

    EXPECT_EQ(screen.Image().pixelColor(0, 0), QColor(Qt::cyan)) << "rulers";
    ASSERT_FALSE(pumpBox.isEmpty());
    ASSERT_FALSE(runningBox.isEmpty());
    // If the boxes overlapped, the green of the second text could turn up in the first box and the
    // colour checks below would mean nothing.
    EXPECT_FALSE(pumpBox.intersects(runningBox));
    for (const QRect& box : {pumpBox, runningBox})
        EXPECT_TRUE(screen.Image().rect().contains(box));
    const QSet<QRgb> underPump = colours(pumpBox);
    EXPECT_TRUE(underPump.contains(qRgb(0xFF, 0xFF, 0x00)) || underPump.contains(qRgb(0x00, 0x00, 0xA0)));
    // At least two colours are needed: a plain filled box without letters would pass the line
    // above.
    EXPECT_GE(underPump.size(), 2) << "letters on their background";
    EXPECT_TRUE(colours(runningBox).contains(qRgb(0, 255, 0))) << "the second text in green";
    EXPECT_FALSE(colours(pumpBox).contains(qRgb(0, 255, 0))) << "the first text keeps its colour";
    EXPECT_TRUE(SeenWhole(&screen, window));
    EXPECT_TRUE(SeenWhole(tab->lblHMITitle(), window));
}

// A board may ask for a button of any size: it is drawn inside the screen, and the window with it.
TEST_F(PanelTabTest, AButtonOfAnySizeIsDrawnInsideTheScreen)
{
    window->SSTab1()->setCurrentIndex(1);
    window->show();
    auto button = [&](int index) {
        // Object names count from 0 and the board's buttons from 1, so button 20 is
        // cmdHMIUserButton_19 and F2 is cmdHMIUserButton_1.
        return screen.findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_%1").arg(index));
    };
    // Button 20, then F2 redefined, each from row 1, column 1, as large as the fields can say.
    receive(PanelLetter::Button, {"20", "1", "1", "99999", "99999", "Huge", "", "\x15"});
    receive(PanelLetter::Button, {"2", "1", "1", "99999", "99999", "Big", "", "\x0b"});
    const QImage shown = window->grab().toImage();

    // F1 to F8, which exist without a message from the board, and button 20. Redefining F2 must
    // leave the other keys in place and visible.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 19}) {
        QPushButton* b = button(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->isVisible()) << i;
        EXPECT_FALSE(b->geometry().isEmpty()) << i;
        EXPECT_TRUE(screen.rect().contains(b->geometry())) << i;
    }
    EXPECT_EQ(button(0)->text(), QStringLiteral("F1"));
    EXPECT_EQ(button(7)->text(), QStringLiteral("F8"));
    EXPECT_EQ(button(1)->text(), QStringLiteral("Big"));
    // The last one defined lies in front, and it is drawn: not the screen's black.
    const QPoint middle = button(1)->mapTo(window, button(1)->rect().center());
    // childAt() gives the topmost widget at a point. Both huge buttons start at the same place, so
    // this proves that the later definition was raised above button 20, although its number is
    // lower.
    EXPECT_EQ(window->childAt(middle), button(1));
    EXPECT_NE(shown.pixelColor(middle), QColor(Qt::black));
}

} // namespace
} // namespace morva::test
