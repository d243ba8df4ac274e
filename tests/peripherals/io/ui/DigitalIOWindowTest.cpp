// The I/O window offscreen: the mouse on switches, LEDs and labels, hover captions and tooltips,
// scrolling by columns, and its section through the registry.
#include "DigitalIOTestSupport.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/ui/frmIOsim.h"
#include "support/SettingsSections.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/windows/Twips.h"
#include "support/Doubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {
namespace {

// Plays mouse events on the panel of the I/O window and checks what they do to the inputs, the
// outputs, the window's caption and the data pushed to the board. The base fixture supplies the
// simulated I/O, the run state, the links and the requests; this class adds the window over them.
// The places to click come from the window's own rectangles, so the tests follow the layout. Waits
// run on a fake clock: each pass of the message pump calls the test back, which moves the time on
// and can click in the middle of a wait.
class DigitalIOWindowTest : public DigitalIOTest {
protected:
    DigitalIOWindowTest()
    {
        window = RegisterDigitalIOWindow(io);
        // The panel is built before the window is shown, and the pending events are handled after
        // that, so the rectangles the tests ask for belong to a finished layout.
        io.RebuildPanel();
        window->show();
        QApplication::processEvents();
    }
    // The destructor of a derived class runs before that of its base, so the window is deleted
    // while the I/O object it shows still exists.
    ~DigitalIOWindowTest() override { delete window; }

    QWidget* Panel() const { return window->picIOContainer(); }
    void Press(const QRect& part, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Panel(), button, keys, part.center());
    }
    void Release(const QRect& part, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(Panel(), button, keys, part.center());
    }
    void Click(const QRect& part, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Panel(), button, keys, part.center());
    }
    void Hover(const QRect& part)
    {
        // The event is sent directly to the panel, so the result does not depend on where the real
        // pointer is and can be checked at once.
        QMouseEvent move(QEvent::MouseMove, part.center(), Panel()->mapToGlobal(part.center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Panel(), &move);
    }
    bool Input(int i) const { return io.IoState().InputState[size_t(i)]; }

    frmIOsim* window = nullptr;
};

TEST_F(DigitalIOWindowTest, MouseOnSwitches)
{
    // A click toggles; Shift makes a push-button, on only while the button is down.
    Click(window->SwitchRect(4));
    EXPECT_TRUE(Input(4));
    Click(window->SwitchRect(4));
    EXPECT_FALSE(Input(4));
    // Press and release are sent apart here because the state between them is what matters: the
    // input is on after the press and off after the release.
    Press(window->SwitchRect(4), Qt::ShiftModifier);
    EXPECT_TRUE(Input(4));
    EXPECT_TRUE(io.Picture(4).switchOn);
    Release(window->SwitchRect(4), Qt::ShiftModifier);
    EXPECT_FALSE(Input(4));
    Click(window->SwitchRect(4), Qt::ControlModifier);
    EXPECT_FALSE(Input(4)) << "other keys: nothing";

    // The right button fails a timed wait, not a plain one.
    run.SetIsRunning(-1);
    Doubles().pump.onPump = [&] {
        // Each pass adds 10 ms. The comparisons below test for an exact time, so the step has to
        // divide 500 and 1000, or the events would never happen.
        Doubles().clock.Advance(10);
        if (Doubles().clock.elapsed == 500)
            Click(window->SwitchRect(6), {}, Qt::RightButton);
        if (Doubles().clock.elapsed == 1000)
            io.SetInput(2, true);
    };
    EXPECT_EQ(Request(IoWaitInput, {"2", "ON"}), WaitMatched);
    EXPECT_EQ(Doubles().clock.elapsed, 1000) << "a right-click leaves a plain wait waiting";
}

TEST_F(DigitalIOWindowTest, RightClickFailsATimedWait)
{
    run.SetIsRunning(-1);
    Doubles().pump.onPump = [&] {
        Doubles().clock.Advance(10);
        if (Doubles().clock.elapsed == 500)
            Click(window->SwitchRect(6), {}, Qt::RightButton);
    };
    // The wait would allow 3000 ms, so ending at 500 can only come from the click, and the result
    // differs from that of a match.
    EXPECT_EQ(Request(IoTimedWaitInput, {"2", "3000", "ON"}), WaitEnded);
    EXPECT_EQ(Doubles().clock.elapsed, 500) << "ended in the pass of the click";
    EXPECT_FALSE(Input(6)) << "the switch itself does not change";
}

TEST_F(DigitalIOWindowTest, SwitchesOfALinkedBoardDoNotAnswer)
{
    Request(IoLinkStateChanged, {"2"});
    Click(window->SwitchRect(4));
    EXPECT_FALSE(Input(4));
    Hover(window->SwitchRect(4));
    EXPECT_EQ(Panel()->cursor().shape(), Qt::ForbiddenCursor);
    Hover(window->LedRect(4));
    EXPECT_EQ(Panel()->cursor().shape(), Qt::ArrowCursor);

    // LEDs answer in every link state, and the board is sent the change.
    links.Clear();
    Click(window->LedRect(4));
    EXPECT_TRUE(Output(4));
    // Output 4 is bit 4 of the first byte, 1 << 4 = 0x10. The length is given because a string
    // with zero bytes would otherwise end at the first of them.
    EXPECT_EQ(Pushed().last(), QByteArray("\x10\x00\x00", 3));
}

TEST_F(DigitalIOWindowTest, MouseOnLeds)
{
    // Gives the LED a running pulse, so the first click has something to end: the output stays on
    // and the count is 0. The second click then works as a plain toggle and switches it off.
    io.StartPulse(3, 40);
    links.Clear();
    Click(window->LedRect(3));
    EXPECT_TRUE(Output(3));
    EXPECT_EQ(io.IoState().PulseCount[3], 0) << "a click ends a pulse";
    Click(window->LedRect(3));
    EXPECT_FALSE(Output(3));
    // Two clicks are two presses and two releases, hence 4, although a release changes nothing
    // here.
    EXPECT_EQ(Pushed().size(), 4) << "a push on every press and every release";

    Press(window->LedRect(5), Qt::ShiftModifier);
    EXPECT_TRUE(Output(5));
    EXPECT_TRUE(io.Picture(5).ledOn);
    Release(window->LedRect(5), Qt::ShiftModifier);
    EXPECT_FALSE(Output(5));
    Click(window->LedRect(5), Qt::ControlModifier);
    EXPECT_FALSE(Output(5));
    EXPECT_EQ(Pushed().last(), QByteArray(3, '\0'));
}

TEST_F(DigitalIOWindowTest, HoverCaptionsAndTooltips)
{
    test::SessionLabels().SetOutputSymbolName(3, QStringLiteral("Pump"));
    test::SessionLabels().SetInputSymbolName(2, QStringLiteral("Door"));
    const IoPanelHit led3{IoPanelPart::Led, 3};
    const IoPanelHit led4{IoPanelPart::Led, 4};
    // Asked before any hover, the LED answers with the general explanation, although output 3
    // already has a name.
    EXPECT_EQ(window->ToolTipOf(led3), QStringLiteral("The LEDs represent outputs, which may be driving relays, valves, motors etc"));
    // The caption at rest is kept here, since each hover replaces it and leaving the panel has to
    // bring it back.
    const QString resting = window->windowTitle();

    struct Case {
        QRect part;
        QString caption;
    };
    const Case cases[] = {
        {window->LedRect(3), QStringLiteral("Output: Pump")},
        {window->LedRect(4), QStringLiteral("Output 4")},
        {window->SwitchRect(2), QStringLiteral("Input: Door")},
        {window->SwitchRect(12), QStringLiteral("Input 12")},
        {window->PointLabelRect(7), QStringLiteral("KEX732")},
        {window->CaptionRect(IoPanelRow::Inputs, 1), QStringLiteral("Dbl-Clk for help")},
    };
    for (const Case& c : cases) {
        Hover(c.part);
        EXPECT_EQ(window->windowTitle(), c.caption);
        // Once the pointer leaves the panel, the caption it replaced comes back.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Panel(), &leave);
        EXPECT_EQ(window->windowTitle(), resting);
    }
    // The same LED now answers with its name and an unnamed one with an empty text. The switch,
    // asked for the first time, still gives the general explanation.
    EXPECT_EQ(window->ToolTipOf(led3), QStringLiteral("Pump"));
    EXPECT_EQ(window->ToolTipOf(led4), QString());
    EXPECT_EQ(window->ToolTipOf({IoPanelPart::Switch, 5}),
              QStringLiteral("The switches represent inputs to the controller from on/off sensors, limit switches, etc."));
    // Four of the six places above are LEDs or switches; the point label and the row caption add
    // nothing.
    EXPECT_EQ(links.symbolRefreshes, 4) << "the program's symbols are refreshed on every LED and switch";

    // A timed wait's countdown stays in the caption; a marked board name shows without its mark.
    board.SetCurrentBoardName(QStringLiteral("^Test rig"));
    Hover(window->PointLabelRect(0));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test rig"));
    run.SetIsRunning(-1);
    Doubles().pump.onPump = [&] {
        Doubles().clock.Advance(10);
        if (Doubles().clock.elapsed == 200) {
            Hover(window->SwitchRect(2));
            // This has to be checked from within the pump, because the countdown stands in the
            // caption only while the wait lasts. Clearing the run state afterwards lets the wait
            // end before its 300 ms are over.
            EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" R-click=fail")));
            run.SetIsRunning(0);
        }
    };
    Request(IoTimedWaitInput, {"2", "300", "ON"});
}

TEST_F(DigitalIOWindowTest, DoubleClicks)
{
    // The double-click leaves a press that can still be read afterwards: the latch is already
    // released, yet reading key 3 gives 1.
    QTest::mouseDClick(Panel(), Qt::LeftButton, {}, window->PointLabelRect(3).center());
    EXPECT_EQ(Latch(3), KeyLatch::Released);
    EXPECT_EQ(io.Picture(3).labelColour, LabelColour::Red);
    EXPECT_EQ(io.ReadKeyInput(3).value, 1) << "a press posted by hand";

    QTemporaryDir program;
    State().shell.ProgramFolderPath = program.path();
    QDir(program.path()).mkpath(QStringLiteral("help"));
    QFile page(program.path() + QStringLiteral("/help/2500.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QTest::mouseDClick(Panel(), Qt::LeftButton, {}, window->CaptionRect(IoPanelRow::Inputs, 1).center());
    ASSERT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_TRUE(Doubles().shell.opened.first().toLocalFile().endsWith(QStringLiteral("/help/2500.html")));
}

TEST_F(DigitalIOWindowTest, ScrollingByWholeColumns)
{
    // A larger board: the window keeps its width and scrolls.
    const int column = TwipsToPixels(IoPanelLayout::ColumnPitch);
    EXPECT_EQ(window->width(), 22 * column);
    SetBoard(40, 40, 0, 0, QStringLiteral("^Forty"));
    QApplication::processEvents();
    EXPECT_EQ(window->width(), 22 * column);
    EXPECT_EQ(Panel()->width(), 40 * column);
    // The 40 columns of the board less the 22 that the window shows leave 18 to scroll.
    EXPECT_EQ(window->HScroll1()->maximum(), 18);

    window->resize(400, window->height());
    QApplication::processEvents();
    QScrollBar* bar = window->HScroll1();
    // At 400 pixels 16 whole columns fit, so 40 - 16 = 24 remain. A column that is only partly
    // visible counts as not fitting.
    EXPECT_EQ(bar->maximum(), 24) << "the columns that do not fit";
    EXPECT_EQ(window->height(), Panel()->height() + bar->height());
    EXPECT_EQ(bar->geometry().top(), Panel()->height());
    bar->setValue(5);
    // The bar counts in columns, so the value 5 moves the panel left by five column widths.
    EXPECT_EQ(Panel()->x(), -5 * column);

    window->resize(2000, window->height());
    QApplication::processEvents();
    // The width stops at the 40 columns of the board. With everything in view, the scroll of 5
    // columns from before must go back to 0.
    EXPECT_EQ(window->width(), 40 * column);
    EXPECT_EQ(window->height(), Panel()->height()) << "the scroll bar falls outside";
    EXPECT_EQ(Panel()->x(), 0);
}

TEST_F(DigitalIOWindowTest, SettingsThroughTheRegistry)
{
    CallArgs lines{"TOP=0", "LEFT=0", "HEIGHT=1590", "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=0",
                   "INPUTS=8", "OUTPUTS=12", "BOARDNAME=TB573"};
    Windows().CallForm(IOWindowName, IoLoadSettings, lines);
    // The panel is laid out by this second request, after the board's numbers have been loaded.
    // The width then follows the longer row, 12 outputs against 8 inputs, and not the WIDTH line.
    Windows().CallForm(IOWindowName, IoRefreshPanel);
    QApplication::processEvents();
    EXPECT_EQ(window->width(), 12 * TwipsToPixels(IoPanelLayout::ColumnPitch));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("TB573"));

    Windows().CallForm(IOWindowName, IoSaveSettings, lines);
    // The first eleven lines are the section: six for the placement and five for the board.
    // KEYCOUNT and FIRSTKEY were not in the lines loaded but are written all the same.
    const QStringList saved = lines.list().mid(0, 11);
    // The comparison starts at index 4 and so leaves out the position and the size, which need not
    // come back as they were loaded.
    EXPECT_EQ(saved.mid(4, 7), (QStringList{"VISIBLE=True", "WINDOWSTATE=0", "INPUTS=8", "OUTPUTS=12", "KEYCOUNT=19",
                                            "FIRSTKEY=0", "BOARDNAME=TB573"}));
    Windows().CallForm(IOWindowName, IoLoadSettings, lines);
    CallArgs again;
    Windows().CallForm(IOWindowName, IoSaveSettings, again);
    // Loading what was just saved and saving it again must give the same lines, position and size
    // included.
    EXPECT_EQ(again.list().mid(0, 11), saved);
}

} // namespace
} // namespace morva::test
