// The panel's buttons: numbering, definition by letter O, the reset's F1 to F8, and the replies
// with their timing, on a timer that the test moves by hand.
#include "PanelObjectsSupport.h"
#include "terminal/core/PanelButtons.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// A timer on a test clock: Advance fires the ticks that fall due, in order.
class HandTimer : public PanelButtonTimer {
public:
    void Start(int intervalMs) override
    {
        starts.append(intervalMs);
        interval = intervalMs;
        due = now + intervalMs;
        active = true;
    }
    void Stop() override { active = false; }
    bool Active() const override { return active; }

    void Advance(int ms, PanelButtons& buttons)
    {
        const int end = now + ms;
        while (active && interval > 0 && due <= end) {
            now = due;
            due += interval;
            buttons.PanelButtonEvent(PanelButtonAction::Tick);
        }
        now = end;
    }

    int now = 0;
    int interval = 0;
    int due = 0;
    bool active = false;
    QList<int> starts;
};

// Every reply, and when it was sent on the timer's clock.
class TimedReplies : public PanelReplySink {
public:
    explicit TimedReplies(const HandTimer& clock)
        : clock_(clock)
    {
    }
    void SendPanelReply(const QByteArray& bytes) override
    {
        replies.append(bytes);
        times.append(clock_.now);
    }
    QList<QByteArray> replies;
    QList<int> times;

private:
    const HandTimer& clock_;
};

class RecordingButtonView : public PanelButtonView {
public:
    void ShowButton(int index, const PanelButton&) override { shown.append(index); }
    void RaiseButton(int index) override { raised.append(index); }
    QList<int> shown;
    QList<int> raised;
};

class PanelButtonsTest : public ::testing::Test {
protected:
    PanelButtonsTest()
    {
        buttons.AttachTimer(&timer);
        buttons.AttachView(&view);
    }
    void define(const QStringList& texts) { buttons.DoHMIButton(Fields(texts), canvas); }

    // Each row's message defines its button, which then stands where the row says, in twips.
    struct Placement {
        QStringList fields;
        int top, left, height, width;
    };
    void expectPlacements(const QList<Placement>& rows)
    {
        for (const Placement& row : rows) {
            define(row.fields);
            const PanelButton& b = buttons.Button(row.fields[0].toInt() - 1);
            EXPECT_TRUE(b.Defined) << qPrintable(row.fields.join(u','));
            EXPECT_EQ(QList<int>({b.Top, b.Left, b.Height, b.Width}), QList<int>({row.top, row.left, row.height, row.width}))
                << qPrintable(row.fields.join(u','));
        }
    }

    HandTimer timer;
    TimedReplies sink{timer};
    RecordingButtonView view;
    RecordingCanvas canvas;
    PanelButtons buttons{sink};
};

TEST_F(PanelButtonsTest, ButtonsWithoutANumberTakeTheHighestFreeOne)
{
    define({"", "1", "1", "2", "5", "A"});
    define({"", "1", "1", "2", "5", "B"});
    EXPECT_EQ(buttons.Button(99).Caption, QStringLiteral("A"));
    EXPECT_EQ(buttons.Button(98).Caption, QStringLiteral("B"));
    EXPECT_TRUE(buttons.Button(99).Defined && buttons.Button(99).Visible);
    EXPECT_EQ(view.raised, QList<int>({99, 98}));

    // U frees them all: the next one is 100 again.
    buttons.DoHMIHideAllButtons();
    EXPECT_FALSE(buttons.Button(99).Defined);
    EXPECT_FALSE(buttons.Button(99).Visible);
    EXPECT_TRUE(buttons.Button(99).Code.isEmpty());
    define({"", "", "", "", "", "C"});
    EXPECT_EQ(buttons.Button(99).Caption, QStringLiteral("C"));
    EXPECT_EQ(buttons.NextAvailableButton(), 98);
}

TEST_F(PanelButtonsTest, AMessageThatCannotBePlacedChangesNothing)
{
    for (int i = 1; i <= PanelButtonCount; ++i)
        define({QString::number(i)});
    EXPECT_EQ(buttons.NextAvailableButton(), -1);
    view.shown.clear();
    define({"", "1"});
    EXPECT_TRUE(view.shown.isEmpty()) << "no free button";
    buttons.DoHMIHideAllButtons();
    view.shown.clear();

    const QList<QStringList> refused = {
        {"0", "1"},        // numbers count from 1
        {"101", "1"},      // and end at 100
        {"99999", "1"},    // not a 16-bit number
        {"5", "1E12"},     // a row beyond 32 bits
        {"5", "", "1E12"}, // a column beyond 32 bits
        {"5", "", "", "", "1E12"},
        {"5", "", "", "", "", "", "R1E9"}, // a rate beyond 16 bits
        {"5", "", "", "0"},                // a height of no rows: less than nothing
        {"5", "", "", "", "0"},            // a width of no columns
    };
    for (const auto& texts : refused)
        define(texts);
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(buttons.NextAvailableButton(), 99);
    EXPECT_FALSE(buttons.Button(4).Defined);
}

TEST_F(PanelButtonsTest, PlacementKeepsAMarginInsideItsCells)
{
    // Cells of 240 twips by 120: half a row above and below, a quarter column at each side.
    expectPlacements({
        {{"1", "2", "3", "3", "5"}, 600, 390, 480, 540},
        // Fractions are of the screen, less the margins; -0 is the last column.
        {{"2", "0.5", "-0", "0.5", "1"}, 3120, 4710, 2760, 60},
        {{"4", "0.25", "0.5", "0.25", "0.25"}, 1620, 2430, 1260, 1140},
        // A button first defined without a place stands where the first one was designed.
        {{"3"}, 360, 720, 495, 1095},
    });
}

TEST_F(PanelButtonsTest, WhatReachesPastTheScreenIsCutAtItsEdges)
{
    // A screen of 4800 by 6000 twips in cells of 240 twips by 120.
    expectPlacements({
        // Any size: from its place to the far edges.
        {{"2", "1", "1", "99999", "99999", "Big"}, 360, 150, 5640, 4650},
        // The last column and a quarter of the screen.
        {{"3", "0.5", "-0", "0.5", "0.25"}, 3120, 4710, 2760, 90},
        // Placed beyond the far edges: nothing of it is left on the screen.
        {{"4", "200", "100", "2", "2"}, 6000, 4800, 0, 0},
        // Starting before the near edges: only what lies on the screen.
        {{"5", "-30", "-50", "10", "20"}, 0, 0, 840, 1050},
    });
}

TEST_F(PanelButtonsTest, RedefiningByNumberChangesOnlyWhatIsSent)
{
    define({"3", "2", "3", "3", "5", "Go", "IR10", "X"});
    const PanelButton before = buttons.Button(2);
    EXPECT_FALSE(before.Visible);
    EXPECT_EQ(before.ButtonType, PanelButtonType::Repeat);

    define({"3", "", "", "", "", "Stop"});
    const PanelButton& after = buttons.Button(2);
    EXPECT_EQ(after.Caption, QStringLiteral("Stop"));
    EXPECT_EQ(after.Top, before.Top);
    EXPECT_EQ(after.Left, before.Left);
    EXPECT_EQ(after.Height, before.Height);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Code, QStringLiteral("X"));
    EXPECT_EQ(after.ButtonType, PanelButtonType::Repeat);
    EXPECT_EQ(after.RepeatRate, 10);
    EXPECT_FALSE(after.Visible) << "a redefinition keeps the button hidden";

    define({"3", "", "", "", "", "", "1"});
    EXPECT_TRUE(buttons.Button(2).Visible);
    EXPECT_EQ(buttons.Button(2).ButtonType, PanelButtonType::Repeat) << "the mode 1 only shows it";
}

TEST_F(PanelButtonsTest, TheModeSetsVisibilityTypeAndRate)
{
    struct Row {
        const char* mode;
        bool visible;
        PanelButtonType type;
        int rate;
    };
    const Row rows[] = {
        {"", true, PanelButtonType::Plain, 5},
        {"1", true, PanelButtonType::Plain, 5},
        {"I", false, PanelButtonType::Plain, 5},
        {"R", true, PanelButtonType::Repeat, 5},
        {"R10", true, PanelButtonType::Repeat, 10},
        {"R0", true, PanelButtonType::Repeat, 5},
        {"R-3", true, PanelButtonType::Repeat, 5},
        {"Rx", true, PanelButtonType::Repeat, 5},
        {"IR3", false, PanelButtonType::Repeat, 3},
        {"H", true, PanelButtonType::Hold, 5},
        {"HR7", true, PanelButtonType::Repeat, 7}, // R comes first, wherever it stands
        {"h", true, PanelButtonType::Plain, 5},    // lower case letters do not count
        {"r", true, PanelButtonType::Plain, 5},
        {"i", true, PanelButtonType::Plain, 5},
    };
    for (const Row& row : rows) {
        buttons.DoHMIHideAllButtons();
        define({"", "", "", "", "", "", row.mode});
        const PanelButton& b = buttons.Button(99);
        EXPECT_EQ(b.Visible, row.visible) << row.mode;
        EXPECT_EQ(b.ButtonType, row.type) << row.mode;
        if (row.type == PanelButtonType::Repeat) {
            EXPECT_EQ(b.RepeatRate, row.rate) << row.mode;
        }
        EXPECT_TRUE(b.Defined) << row.mode;
    }
}

TEST_F(PanelButtonsTest, PlainAndHoldButtonsReplyOnPressAndRelease)
{
    define({"1", "", "", "", "", "", "", "\x14"});
    define({"2", "", "", "", "", "", "H", "\x15"});

    buttons.PanelButtonEvent(PanelButtonAction::Press, 0);
    EXPECT_TRUE(sink.replies.isEmpty()) << "a plain button sends on release";
    buttons.PanelButtonEvent(PanelButtonAction::Release, 0);
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x14\x04"}));
    EXPECT_EQ(buttons.PressedButton(), -1);

    sink.replies.clear();
    buttons.PanelButtonEvent(PanelButtonAction::Press, 1);
    buttons.PanelButtonEvent(PanelButtonAction::Release, 1);
    EXPECT_EQ(sink.replies, QList<QByteArray>({"\x15\x05"
                                               "1\x04",
                                               "\x15\x05"
                                               "0\x04"}));
    EXPECT_TRUE(timer.starts.isEmpty());
}

TEST_F(PanelButtonsTest, RepeatButtonsSendAt250MsThenAtTheirRate)
{
    struct Row {
        const char* mode;
        int heldMs;
        QList<int> replyTimes;
    };
    const Row rows[] = {
        {"R", 1000, {250, 450, 650, 850}},
        {"R10", 1000, {250, 350, 450, 550, 650, 750, 850, 950}},
        {"R3", 1000, {250, 583, 916}},   // 333 ms
        {"R10", 100, {100}},             // released early: once, on release
        {"R10", 250, {250}},             // the tick comes first; the release then sends nothing
        {"R2000", 3000, {250}},          // 0 ms: once, then silent until released
        {"R32767", 3000, {250}},
    };
    for (const Row& row : rows) {
        buttons.DoHMIHideAllButtons();
        define({"1", "", "", "", "", "", row.mode, "A"});
        sink.replies.clear();
        sink.times.clear();
        timer.starts.clear();
        timer.now = 0;

        buttons.PanelButtonEvent(PanelButtonAction::Press, 0);
        timer.Advance(row.heldMs, buttons);
        buttons.PanelButtonEvent(PanelButtonAction::Release, 0);
        EXPECT_EQ(sink.times, row.replyTimes) << row.mode << " held " << row.heldMs;
        EXPECT_EQ(sink.replies, QList<QByteArray>(row.replyTimes.size(), "A\x04")) << row.mode;
        EXPECT_FALSE(timer.Active()) << row.mode;
        EXPECT_FALSE(timer.starts.contains(0)) << row.mode << ": a 0 ms timer would flood the port";
        EXPECT_EQ(buttons.Button(0).ButtonState, PanelButtonState::Idle) << row.mode;
        EXPECT_EQ(buttons.PressedButton(), -1) << row.mode;
    }
}

TEST_F(PanelButtonsTest, ATickWithoutAPressedButtonStopsTheTimer)
{
    define({"1", "", "", "", "", "", "R", "A"});
    buttons.PanelButtonEvent(PanelButtonAction::Press, 0);
    ASSERT_TRUE(timer.Active());
    buttons.PanelButtonEvent(PanelButtonAction::Forget);
    timer.Advance(1000, buttons);
    EXPECT_FALSE(timer.Active());
    EXPECT_TRUE(sink.replies.isEmpty());
}

TEST_F(PanelButtonsTest, TheResetPutsF1ToF8AtTheBottomAndHidesTheRest)
{
    canvas.columns = 30; // quarters of 7.5 columns: the start columns round halves to even
    define({"9", "1", "1", "2", "5", "Nine", "", "N"});
    define({"1", "1", "1", "2", "5", "One", "H", "O"});
    buttons.PanelButtonEvent(PanelButtonAction::Press, 4);
    view.shown.clear();

    buttons.ResetButtons(canvas);
    EXPECT_EQ(buttons.PressedButton(), -1);
    EXPECT_EQ(view.shown.size(), PanelButtonCount) << "every button is brought up to date";

    const int lefts[] = {60, 905, 1871, 2836};
    for (int i = 0; i < 8; ++i) {
        const PanelButton& b = buttons.Button(i);
        EXPECT_EQ(b.Caption, QStringLiteral("F%1").arg(i + 1));
        EXPECT_EQ(b.Code, QString::number(i + 1));
        EXPECT_EQ(b.ButtonType, PanelButtonType::Plain);
        EXPECT_TRUE(b.Defined && b.Visible);
        EXPECT_EQ(b.Top, i < 4 ? 4207 : 5169) << i; // rows 18 and 22 of 25, less half a row
        EXPECT_EQ(b.Left, lefts[i % 4]) << i;
        EXPECT_EQ(b.Height, 541);
        EXPECT_EQ(b.Width, 785);
    }
    // Button 9 is hidden but keeps its definition, so it is not offered again.
    const PanelButton& nine = buttons.Button(8);
    EXPECT_FALSE(nine.Visible);
    EXPECT_TRUE(nine.Defined);
    EXPECT_EQ(nine.Code, QStringLiteral("N"));

    buttons.PanelButtonEvent(PanelButtonAction::Press, 0);
    buttons.PanelButtonEvent(PanelButtonAction::Release, 0);
    EXPECT_EQ(sink.replies, QList<QByteArray>({"1\x04"}));
}

} // namespace
} // namespace morva::test
