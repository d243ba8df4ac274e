// The panel's buttons and data entry in the terminal window: a button that the board defines
// stands on the screen and clicking it answers the board; the data-entry frame takes digits
// only and sends what was typed.
#include "SeenWhole.h"
#include "TerminalWindowDoubles.h"
#include "PanelObjectsSupport.h"
#include "comms/core/ComPortList.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/frmTerminal.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Each test feeds control frames to the emulator, then reads the result from the window's widgets
// and from the replies in the sink. The window is never shown except in the last test, so the
// others ask isVisibleTo and isHidden, which do not need a shown window.
class PanelButtonsWindowTest : public ::testing::Test {
protected:
    PanelButtonsWindowTest()
        : window(RegisterTerminalWindow(session, panel, sio, ports, link))
    {
        panel.AttachReplies(&sink);
        panel.AttachCanvas(&canvas);
        // Both lookups give null when no child has that name. A fatal assertion cannot be used in
        // a constructor, so tests check the pointers themselves.
        screen = window->findChild<QWidget*>(QStringLiteral("picHMI1"));
        frame = window->findChild<QGroupBox*>(QStringLiteral("fraUserDataInput"));
    }
    // The window goes first, while the session, panel and ports it was given still exist; the
    // members are destroyed only after this body.
    ~PanelButtonsWindowTest() override { delete window; }

    // In these tests a frame starts with \x01 and a letter, separates its fields with \x02 and
    // ends with \x03. A literal is split where a hex digit follows an escape, since "\x022" would
    // be read as one escape.
    void receive(const QByteArray& bytes) { Receive(panel, bytes); }

    RecordingReplies sink;
    RecordingCanvas canvas;
    // The panel must stay above the session, whose initializer calls panel.Reader(), and both
    // above the window, which is built from them.
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    frmTerminal* window;
    QWidget* screen = nullptr;
    QGroupBox* frame = nullptr;
};

TEST_F(PanelButtonsWindowTest, AButtonFromTheBoardStandsOnTheScreenAndAnswersClicks)
{
    ASSERT_NE(screen, nullptr);
    // Button 5 at row 2, column 3, 3 rows by 5 columns, code 14.
    receive("\x01O5\x02" "2\x02" "3\x02" "3\x02" "5\x02Go\x02\x02\x14\x03");
    // Control names count from zero, so the board's button 5 is control 4.
    auto* button = screen->findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_4"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), screen);
    EXPECT_TRUE(button->isVisibleTo(screen));
    EXPECT_EQ(button->text(), QStringLiteral("Go"));
    // The divisions are exact: x 26, y 40, width 36 and height 32.
    EXPECT_EQ(button->geometry(), QRect(390 / 15, 600 / 15, 540 / 15, 480 / 15));
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 9.75);

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::RightButton);
    // The right click answers just as the left one does: the button's code \x14 followed by \x04.
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x14\x04", "\x14\x04"}));

    // A repeat button runs the window's timer while it is held.
    receive("\x01O5\x02\x02\x02\x02\x02\x02R\x03");
    // The second frame for button 5 fills only the field with R. The pointer found earlier is
    // pressed again, so the control has to be reused, not replaced.
    auto* timer = window->findChild<QTimer*>(QStringLiteral("tmrHMIButtons"));
    ASSERT_NE(timer, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(timer->isActive());

    // The button is hidden but must not be deleted, as the pointer is still read afterwards.
    receive("\x01U\x03");
    EXPECT_FALSE(button->isVisibleTo(screen));
}

TEST_F(PanelButtonsWindowTest, TheResetShowsF1ToF8)
{
    panel.ResetButtons();
    for (int i = 0; i < 8; ++i) {
        auto* button = screen->findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), QStringLiteral("F%1").arg(i + 1));
        EXPECT_TRUE(button->isVisibleTo(screen));
    }
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_8")), nullptr)
        << "a button never shown needs no control";
}

TEST_F(PanelButtonsWindowTest, TheDataEntryFrameTakesDigitsAndSendsThem)
{
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Data entry"));
    EXPECT_TRUE(frame->isHidden());
    auto* box = frame->findChild<QLineEdit*>(QStringLiteral("txtHMIDataEntry"));
    auto* prompt = frame->findChild<QLabel*>(QStringLiteral("lblHMIDataEntryPrompt"));
    auto* ok = frame->findChild<QPushButton*>(QStringLiteral("cmdHMIDataOK"));
    auto* cancel = frame->findChild<QPushButton*>(QStringLiteral("cmdHMIDataEntryCancel"));
    ASSERT_TRUE(box && prompt && ok && cancel);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->shortcut(), QKeySequence(Qt::Key_Escape));

    receive("\x01TSpeed\x02" "10\x02" "20\x02\x15\x03");
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(prompt->text(), QStringLiteral("Speed\r\nMinimum 10     Maximum 20"));
    // The minus, the letter and the point are dropped, leaving 15. Backspace leaves 1, the 2 makes
    // 12, and Return sends it between \x15\x05 and \x04.
    QTest::keyClicks(box, QStringLiteral("-1a5."));
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x15\x05"
                                               "12\x04"}));
    EXPECT_TRUE(frame->isHidden());

    // Outside the limits: a box, the entry is emptied and the frame stays.
    receive("\x01TSpeed\x02" "10\x02" "20\x02\x15\x03");
    // 25 can be typed although the maximum is 20; the limits are checked on OK.
    QTest::keyClicks(box, QStringLiteral("25"));
    ok->click();
    // One box in total also means that the accepted 12 raised none.
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(frame->isHidden());
    QTest::keyClicks(box, QStringLiteral("7"));
    cancel->click();
    // Cancel sends the same reply with nothing typed in it, so the 7 is lost.
    EXPECT_EQ(sink.replies.last(), QByteArray("\x15\x05\x04"));
    EXPECT_TRUE(frame->isHidden());
}

// The panel as a user sees it: a board's button stands whole on the screen with its caption,
// and the data-entry frame with its prompt shows whole in the window.
TEST_F(PanelButtonsWindowTest, AButtonAndTheDataEntryShowWhole)
{
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(frame, nullptr);
    panel.ResetButtons();
    receive("\x01O\x02" "3\x02" "C-5\x02" "3\x02" "10\x02Start\x02H\x02\x16\x03");
    receive("\x01TSet the speed\x02" "10\x02" "20\x02\x15\x03");
    window->show();
    // A tab widget hides the pages that are not current, so the panel's page must be chosen before
    // anything on it can be seen.
    window->SSTab1()->setCurrentIndex(1);

    // The frame left the button number blank, so the control is found by its caption instead of
    // its name.
    QPushButton* start = nullptr;
    for (QPushButton* button : screen->findChildren<QPushButton*>())
        start = button->text() == QStringLiteral("Start") ? button : start;
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(SeenWhole(start, window));
    EXPECT_TRUE(SeenWhole(frame, window));
    // Without this flag the loop would pass even if no label carried the prompt.
    bool promptShown = false;
    for (const QLabel* label : frame->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Set the speed\r\nMinimum 10"))) {
            promptShown = true;
            EXPECT_TRUE(SeenWhole(label, window));
        }
    }
    EXPECT_TRUE(promptShown);
}

} // namespace
} // namespace morva::test
