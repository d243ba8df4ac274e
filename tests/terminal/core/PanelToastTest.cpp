// The toast's count of 100 ms ticks (driven by hand), speech shown as a toast, and the clock
// reply for a clock request.
#include "PanelTestMessages.h"
#include "support/Doubles.h"
#include "terminal/core/PanelClock.h"
#include "terminal/core/PanelEmulator.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Stands in for the toast's window. It keeps the last text and visibility and counts the timer
// starts without running a timer, so the toast's count moves only when a test calls Tick.
class FakeToastView : public ToastView {
public:
    void ShowToastText(const QString& t) override { text = t; }
    void ShowToastFrame(bool s) override { shown = s; }
    void StartToastTimer() override { ++timerStarts; }
    QString text;
    bool shown = false;
    int timerStarts = 0;
};

class PanelToastTest : public ::testing::Test {
protected:
    PanelToastTest()
    {
        panel.Toast().AttachView(&view);
        panel.AttachReplies(&sink);
    }
    PanelToast& toast() { return panel.Toast(); }
    // Ticks until the toast hides; the ticks it took, or -1 when it stays past the limit.
    int ticksUntilHidden(int limit = 500)
    {
        for (int n = 1; n <= limit; ++n) {
            toast().Tick();
            if (!view.shown)
                return n;
        }
        return -1;
    }
    void receive(const QByteArray& bytes)
    {
        // The splitter takes its buffer by non-const reference, hence the copy. The copy is gone
        // after the call, so a test has to pass whole messages here: the rest of a split one would
        // not be joined to its start.
        QByteArray input = bytes;
        panel.Reader().SplitPanelMessages(input);
    }

    PanelEmulator panel;
    FakeToastView view;
    RecordingReplies sink;
};

TEST_F(PanelToastTest, AToastHidesAboutTenSecondsAfterItsCountStarts)
{
    toast().ShowToast(QStringLiteral("hello"));
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.text, QStringLiteral("hello"));
    EXPECT_EQ(view.timerStarts, 1);
    // The first tick starts the count of 100; the hundredth after it hides the toast.
    EXPECT_EQ(ticksUntilHidden(), 101);
    EXPECT_FALSE(toast().Counting());
}

TEST_F(PanelToastTest, ASecondToastGetsNoFreshCount)
{
    toast().ShowToast(QStringLiteral("first"));
    for (int n = 0; n < 30; ++n)
        toast().Tick();
    toast().ShowToast(QStringLiteral("second"));
    EXPECT_EQ(view.text, QStringLiteral("second"));
    // The first of the 30 ticks started the count and the other 29 used it up to 29, which leaves
    // 71 of the 100. Showing the second text replaced the first but left the count running.
    EXPECT_EQ(ticksUntilHidden(), 71); // about seven more seconds
}

TEST_F(PanelToastTest, AToastAfterADismissedOneStaysTheWholeTime)
{
    toast().ShowToast(QStringLiteral("first"));
    for (int n = 0; n < 30; ++n)
        toast().Tick();
    toast().Dismiss();
    EXPECT_FALSE(view.shown);
    toast().Tick(); // sees the toast gone and ends the count
    EXPECT_FALSE(toast().Counting());
    toast().ShowToast(QStringLiteral("second"));
    // The full 101 again, one tick to start the count and 100 to run it down, because the tick
    // after Dismiss had ended the old count.
    EXPECT_EQ(ticksUntilHidden(), 101);
}

TEST_F(PanelToastTest, WithNoToastTheTicksOnlySwitchTheCount)
{
    // With nothing shown, a tick that finds no count running starts one, and the next tick finds
    // no toast and ends it. The state therefore alternates, and the view is never told to show
    // anything.
    for (int n = 0; n < 5; ++n) {
        toast().Tick();
        EXPECT_TRUE(toast().Counting());
        toast().Tick();
        EXPECT_FALSE(toast().Counting());
    }
    EXPECT_FALSE(view.shown);
}

TEST_F(PanelToastTest, SpeechShowsTheTextInQuotes)
{
    struct Case {
        QByteArray message;
        QString shown;
    };
    // Only the first field is spoken: the language, country and last field of the 'p' message
    // leave no mark in the text. A message without fields still gives the heading, with empty
    // quotes.
    const Case cases[] = {
        {PanelMessage('q', {"42"}), QStringLiteral("Speaks:\r\n\r\n\"42\"")},
        {PanelMessage('p', {"Hello there", "en", "GB", "1"}), QStringLiteral("Speaks:\r\n\r\n\"Hello there\"")},
        {PanelMessage('q'), QStringLiteral("Speaks:\r\n\r\n\"\"")},
    };
    for (const Case& c : cases) {
        receive(c.message);
        EXPECT_EQ(view.text, c.shown) << c.message.toStdString();
        EXPECT_TRUE(view.shown);
    }
}

TEST(PanelClockTest, TheReplyCarriesTheDateTimeAndWeekday)
{
    struct Case {
        QDateTime when;
        QByteArray reply;
    };
    // The reply is 07 05, then two digits each for year, month, day, hour, minute and second, then
    // the weekday from 0 for Monday to 6 for Sunday, then 04. The literals are split after \x05
    // because a hex escape would take the digits that follow as part of itself.
    const Case cases[] = {
        {QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7)), QByteArray("\x07\x05" "250203090507" "0\x04")},  // Monday
        {QDateTime(QDate(2025, 2, 9), QTime(23, 59, 58)), QByteArray("\x07\x05" "250209235958" "6\x04")}, // Sunday
        {QDateTime(QDate(2024, 7, 9), QTime(15, 30, 45)), QByteArray("\x07\x05" "240709153045" "1\x04")}, // Tuesday
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockReply(c.when), c.reply) << c.when.toString().toStdString();
}

TEST_F(PanelToastTest, AClockRequestAnswersWithThePresentTime)
{
    Doubles().clock.now = QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7));
    receive(PanelMessage('r'));
    panel.SendClockReply(); // "Set RTC"
    // One reply comes from the 'r' message itself and one from the direct call. The clock double
    // stands still, so both carry the same time.
    ASSERT_EQ(sink.replies.size(), 2);
    EXPECT_EQ(sink.replies[0], QByteArray("\x07\x05" "250203090507" "0\x04"));
    // Two leading bytes, twelve digits of date and time, the weekday and the closing byte: 2 + 12
    // + 1 + 1.
    EXPECT_EQ(sink.replies[0].size(), 16);
    EXPECT_EQ(sink.replies[1], sink.replies[0]);
}

} // namespace
} // namespace morva::test
