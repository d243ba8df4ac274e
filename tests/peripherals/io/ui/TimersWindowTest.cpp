// The timers window and the pause window offscreen: the panels follow the bank, typing into a
// value box holds the timers until Enter, the requests reach the bank by name; the pause window
// shows its count and a double-click or the close box unloads it.
#include "peripherals/io/core/TimerRequests.h"
#include "peripherals/io/ui/frmPauseTime.h"
#include "peripherals/io/ui/frmTimers.h"
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "support/Doubles.h"
#include "support/simulator/StandInPorts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class KnownDocument : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return true; }
};

class TimersWindowTest : public testing::Test {
protected:
    TimersWindowTest() { window = RegisterTimersWindow(bank); }
    ~TimersWindowTest() override { delete window; }

    KnownDocument document;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    TimerBank bank{document, operands};
    frmTimers* window = nullptr;
};

TEST_F(TimersWindowTest, PanelsFollowTheBankAndRequestsReachItByName)
{
    CallArgs groups(2);
    groups.setCharCode(1, 3);
    groups.setCharCode(2, 2);
    Windows().CallForm(TimersWindowName, TimerSetGroups, groups);
    CallArgs set{QStringLiteral("4"), QStringLiteral("1234")};
    EXPECT_EQ(Windows().CallForm(TimersWindowName, TimerSet, set), 0);
    window->Flush();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("5 Timers"));
    EXPECT_EQ(window->PanelAt(3).Frame1->title(), QStringLiteral("3: x10mS"));
    EXPECT_FALSE(window->PanelAt(5).Frame1->isVisibleTo(window));
    EXPECT_TRUE(window->VScroll1()->isVisibleTo(window));
    EXPECT_EQ(window->PanelAt(4).txtTime->text(), QStringLiteral("1234"));
}

TEST_F(TimersWindowTest, TypingHoldsTheTimersUntilEnter)
{
    window->show();
    bank.SetTimer(0, 50);
    QLineEdit* box = window->PanelAt(0).txtTime;
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("'1F"));
    for (int i = 0; i < 5; ++i)
        bank.TickTimers();
    window->Flush();
    EXPECT_EQ(box->text(), QStringLiteral("'1F")) << "no tick overwrites a box being typed into";
    QTest::keyClick(box, Qt::Key_Return);
    window->Flush();
    EXPECT_EQ(bank.ValueText(0), QStringLiteral("31"));
    EXPECT_EQ(box->text(), QStringLiteral("31"));
    EXPECT_TRUE(bank.TickingEnabled());
    window->hide();
}

// A value refused on Enter shows its box once: the box takes the focus from the value box, and
// that loss of focus takes nothing again. The same for the step box's two refusals.
TEST_F(TimersWindowTest, ARefusedEntryShowsOneBox)
{
    window->show();
    QApplication::setActiveWindow(window);
    QLineEdit* focused = nullptr;
    // As a real box does, the box takes the focus while it is up.
    const auto takeFocus = [&focused](const ShownBox&) {
        if (focused)
            focused->clearFocus();
    };
    Doubles().errorBox.whileShown = takeFocus;
    Doubles().messages.whileShown = takeFocus;
    const auto enter = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        focused = box;
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        focused = nullptr;
        window->Flush();
    };

    enter(window->PanelAt(0).txtTime, QStringLiteral("40000"));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown[0].text, QStringLiteral("Timers must have count values between 0 and 32767.  Please try again."));
    EXPECT_EQ(window->PanelAt(0).txtTime->text(), QStringLiteral("1"));

    enter(window->PanelAt(0).txtStep, QStringLiteral("Steps"));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 2);
    EXPECT_EQ(Doubles().errorBox.shown[1].text, QStringLiteral("The timer step cannot be a symbol name."));

    enter(window->PanelAt(0).txtStep, QStringLiteral("0"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, QStringLiteral("Illegal Step Value"));
    EXPECT_EQ(window->PanelAt(0).txtStep->text(), QStringLiteral("1"));

    // Leaving a box after a refusal takes its text once, without a box.
    QLineEdit* value = window->PanelAt(1).txtTime;
    value->setFocus();
    QTest::keyClicks(value, QStringLiteral("99999"));
    window->PanelAt(0).txtTime->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Doubles().errorBox.shown.size(), 3) << "the focus leaving the box takes it";
    Doubles().errorBox.whileShown = nullptr;
    Doubles().messages.whileShown = nullptr;
    window->hide();
}

TEST(PauseWindowTest, ShowsTheCountAndEndsWhenTheUserClosesIt)
{
    PauseWindow pause;
    pause.ShowPause();
    ASSERT_NE(pause.Window(), nullptr);
    EXPECT_TRUE(pause.PauseVisible());
    EXPECT_EQ(pause.Window()->windowTitle(), QStringLiteral("Pause"));
    pause.ShowCount(QStringLiteral(" 5"));
    EXPECT_EQ(pause.Window()->Label1()->text(), QStringLiteral(" 5"));

    QTest::mouseDClick(pause.Window()->Label1(), Qt::LeftButton);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pause.PauseVisible()) << "unloaded: the pause ends";
    EXPECT_EQ(pause.Window(), nullptr);

    // The next pause loads it again; the close box unloads it as well.
    pause.ShowPause();
    EXPECT_TRUE(pause.PauseVisible());
    pause.Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pause.PauseVisible());
    pause.ShowPause();
    pause.HidePause();
    EXPECT_FALSE(pause.PauseVisible());
}

} // namespace
} // namespace morva::test
