// The timers: ticking by the step, the stopped and unticked timers, no ticks while the user
// edits, the requests and their messages, the groups and the panels, and [TIMERS].
#include "instructions/core/FakeSymbols.h"
#include "support/SessionTranslator.h"
#include "peripherals/io/core/TimerBank.h"
#include "peripherals/io/core/TimerRequests.h"
#include "support/SettingsSections.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>
#include "translator/core/TranslatorFlags.h"

namespace morva::test {
namespace {

class KnownDocument : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return document; }
    // True lets a typed name go on to the symbol look-up. The test of corrected entries sets it to
    // false, so that a name is refused because nothing defines it.
    bool document = true;
};

// GoogleTest builds a new fixture for each test, so a bank starts with its step countdown not yet
// used. That is why the first tick call of a test does not lower a value.
class TimerBankTest : public testing::Test {
protected:
    int Request(int code, std::initializer_list<QString> items)
    {
        // The list is kept in the fixture because a request answers through it as well as by its
        // return value. A refused TimerSet puts its message in item 1, and TimerGetText puts its
        // text in item 2, after the timer number.
        args = CallArgs(items);
        return bank.CallForm(code, args);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            bank.TickTimers();
    }
    QStringList Values(int count)
    {
        // The texts are collected in timer order, so one comparison also shows that the neighbours
        // of a changed timer stayed as they were.
        QStringList values;
        for (int i = 0; i < count; ++i)
            values.append(bank.ValueText(i));
        return values;
    }

    // The document and the symbols stand before the bank because it is constructed from them.
    // Members are built in the order of declaration and destroyed in reverse, so both outlive the
    // bank.
    KnownDocument document;
    FakeSymbols symbols;
    TimerBank bank{document, symbols};
    CallArgs args;
};

TEST_F(TimerBankTest, StepOneTicksOnEveryCallAfterTheFirst)
{
    bank.SetTimer(0, 5);
    bank.SetTimer(4, 2);
    Ticks(1);
    EXPECT_EQ(Values(5), (QStringList{"5", "0", "0", "0", "2"})) << "the first call only counts the step down";
    Ticks(1);
    EXPECT_EQ(Values(5), (QStringList{"4", "0", "0", "0", "1"})) << "100 ms and 10 ms timers alike";
    Ticks(3);
    EXPECT_EQ(Values(5), (QStringList{"1", "0", "0", "0", "0"})) << "a timer stays at 0";
}

// With a step of 3 the ticks fall on calls 4, 7 and 10: the wait before the first tick is the step
// plus one call, and after that the step alone. The three stages below end at calls 4, 9 and 10,
// so the value 3 goes to 2, 1 and 0.
TEST_F(TimerBankTest, StepThreeTicksOnEveryThirdCall)
{
    bank.EditStepText(QStringLiteral("3"));
    bank.CommitStep();
    // Committing the step also rewinds the countdown to the new step. Later tests count on this
    // when they commit a step and then need two calls for one tick.
    EXPECT_EQ(bank.StepCountdown(), 3);
    bank.SetTimer(1, 3);
    Ticks(4);
    EXPECT_EQ(bank.ValueText(1), QStringLiteral("2")) << "three calls count the step down, the fourth ticks";
    Ticks(5);
    EXPECT_EQ(bank.ValueText(1), QStringLiteral("1"));
    Ticks(1);
    EXPECT_EQ(bank.ValueText(1), QStringLiteral("0")) << "2 reaches 0 at the sixth call after a tick";
}

TEST_F(TimerBankTest, StoppedAndUntickedTimersHoldTheirValues)
{
    for (int t : {0, 1, 2})
        bank.SetTimer(t, 10);
    bank.StopTimer(1);
    bank.SetTicked(2, false);
    // Four calls at step 1 are three ticks, so the running timer goes from 10 to 7 while the other
    // two hold for different reasons: one is stopped, the other is not ticked.
    Ticks(4);
    EXPECT_EQ(Values(3), (QStringList{"7", "10", "10"}));
    bank.StartTimer(1);
    EXPECT_EQ(bank.ValueText(1), QStringLiteral("10")) << "resumed without a change";
    bank.StopTimer(1);
    bank.SetTimer(1, 6);
    EXPECT_FALSE(bank.Stopped(1)) << "SetTimer runs a stopped timer";

    // Run > Reset zeroes the values and keeps the states.
    bank.StopTimer(2);
    EXPECT_EQ(Request(TimerResetPeripheral, {}), 0);
    EXPECT_EQ(Values(3), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(bank.Stopped(2));
}

TEST_F(TimerBankTest, NoTicksWhileTheUserEdits)
{
    bank.SetTimer(0, 9);
    // Uses up the first countdown before the edit begins. The single call after the commit must
    // then tick at once, from 31 to 30.
    Ticks(1);
    bank.BeginEdit();
    bank.EditValueText(0, QStringLiteral("'1"));
    // Without the hold, these five calls would overwrite the half-typed text with a number.
    Ticks(5);
    EXPECT_EQ(bank.ValueText(0), QStringLiteral("'1"));
    bank.EditValueText(0, QStringLiteral("'1F"));
    // The commit reads '1F as hex, 1 x 16 + 15 = 31, shows it in decimal and ends the hold on the
    // ticks.
    bank.CommitValue(0);
    EXPECT_EQ(bank.ValueText(0), QStringLiteral("31"));
    Ticks(1);
    EXPECT_EQ(bank.ValueText(0), QStringLiteral("30"));
}

// The counts are numbers; a value box's text typed but not taken (the step box's Enter lets the
// timers tick again) stands for its count: read as the start of the text, shown as typed until a
// tick changes it, then as the number. The requests read the same.
TEST_F(TimerBankTest, TextTypedButNotTakenTicksAsItsNumber)
{
    const struct {
        const char* typed;
        QString afterTick;
        int value; // GetTimer before the tick
    } cases[] = {
        {"12abc", QStringLiteral("11"), 12},
        {"0x", QStringLiteral("0x"), 0},      // 0 does not tick: the text stays
        {" 007", QStringLiteral("6"), 7},
        {"-5", QStringLiteral("-6"), -5},     // below 0 keeps counting, as the text did
        {"", QStringLiteral(""), 0},
    };
    for (const auto& c : cases) {
        bank.SetTimer(2, 30);
        bank.BeginEdit();
        bank.EditValueText(2, QString::fromLatin1(c.typed));
        bank.EditStepText(QStringLiteral("1"));
        bank.CommitStep(); // ticking again, the value box not taken
        EXPECT_EQ(bank.ValueText(2), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_EQ(bank.GetTimer(2).value, c.value) << c.typed;
        // The step commit above has rewound the countdown, so two calls are exactly one tick in
        // each pass: 12abc counts as 12 and becomes 11.
        Ticks(2);
        EXPECT_EQ(bank.ValueText(2), c.afterTick) << c.typed;
        QString text;
        bank.GetTimerText(2, text);
        EXPECT_EQ(text, c.afterTick) << c.typed;
    }
    bank.Zero(2);
    EXPECT_EQ(bank.ValueText(2), QStringLiteral("0"));
    // 32767 is the largest value a timer accepts. Neither Zero nor SetTimer rewinds the countdown,
    // so the single call that follows already ticks.
    bank.SetTimer(2, 32767);
    Ticks(1);
    EXPECT_EQ(Values(3), (QStringList{"0", "0", "32766"}));
}

TEST_F(TimerBankTest, ACorrectedEntryIsTakenAndTheTimersGoOn)
{
    bank.SetTimer(1, 9);
    Ticks(1);
    const struct {
        bool stepBox;
        const char* text;
        QString shown;
        QString corrected;
    } cases[] = {
        {false, "40000", QStringLiteral("Timers must have count values between 0 and 32767.  Please try again."), "1"},
        {false, "Speed", QStringLiteral("You can't use a symbol name for the timer value when none is defined. "
                                        "Timer has been set to 0"), "0"},
        {true, "0", QStringLiteral("The step value for timers must lie between 1 and 32000 instruction steps. "
                                   "Please try again."), "1"},
        {true, "Fast", QStringLiteral("The timer step cannot be a symbol name."), "1"},
    };
    // With no document to define names, Speed is refused as undefined. With one, the bank would go
    // on to look the name up.
    document.document = false;
    for (const auto& c : cases) {
        Doubles().messages.boxes.clear();
        Doubles().errorBox.shown.clear();
        bank.BeginEdit();
        if (c.stepBox) {
            bank.EditStepText(QString::fromLatin1(c.text));
            bank.CommitStep();
            EXPECT_EQ(bank.StepText(), c.corrected) << c.text;
        } else {
            bank.EditValueText(0, QString::fromLatin1(c.text));
            bank.CommitValue(0);
            EXPECT_EQ(bank.ValueText(0), c.corrected) << c.text;
        }
        // The step that is out of range is reported in a message box, the other three entries in
        // the error box. value(0) gives an empty entry when nothing was shown, so a missing box
        // fails the check and does not stop the program.
        const QString shown = c.stepBox && QLatin1String(c.text) == QLatin1String("0")
                                  ? Doubles().messages.boxes.value(0).text
                                  : Doubles().errorBox.shown.value(0).text;
        EXPECT_TRUE(shown.contains(c.shown)) << c.text << ": " << shown.toStdString();
        EXPECT_TRUE(bank.TickingEnabled()) << c.text;
    }
    bank.SetTimer(1, 9);
    // The last case committed a step, so the first call only counts down and the second takes 9 to
    // 8.
    Ticks(2);
    EXPECT_EQ(bank.ValueText(1), QStringLiteral("8")) << "ticking went on";
}

TEST_F(TimerBankTest, RequestsCheckTheTimerNumberAndTheValue)
{
    // The value is one above the limit. The refusal must leave nothing behind that would make the
    // next request fail too.
    EXPECT_EQ(Request(TimerSet, {"3", "32768"}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("The maximum allowable TIMER value is 32767"));
    EXPECT_EQ(Request(TimerStart, {"3"}), 0) << "a later request succeeds";
    EXPECT_EQ(Request(TimerGet, {"8"}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("Timer 8 does not exist\r\n\r\nTip: The Timer window will automatically "
                                         "adjust to your board when you connect to the board."));
    EXPECT_EQ(Request(TimerStop, {"-1"}), UserError);
    EXPECT_EQ(args.at(1), QStringLiteral("The timer number is not valid"));
    EXPECT_EQ(Request(TimerSet, {"2", "77"}), 0);
    EXPECT_EQ(Request(TimerGet, {"2"}), 77);
    EXPECT_EQ(Request(TimerGetText, {"2"}), 0);
    EXPECT_EQ(args.at(2), QStringLiteral("77"));
    EXPECT_EQ(Request(TimerGetCount, {}), 8);
}

TEST_F(TimerBankTest, GroupsLayOutThePanels)
{
    TranslatorStateFlags translator{test::SessionTranslator()};
    bank.SetTimerLimitSetting(&translator);
    Request(TimerRememberVisibility, {});
    EXPECT_EQ(test::SessionTranslator().TimerLimit, 8) << "the board's eight as the program starts";
    // The group sizes travel as character codes, one character for each group: code 3 gives three
    // 100 ms timers and code 2 two 10 ms timers. The numbers run on across the groups, so timers 3
    // and 4 are the 10 ms ones.
    EXPECT_EQ(Request(TimerSetGroups, {QString(QChar(3)), QString(QChar(2))}), 0);
    EXPECT_EQ(bank.TimerCount(), 5);
    EXPECT_EQ(test::SessionTranslator().TimerLimit, 5) << "the translator accepts the bank's timers";
    EXPECT_EQ(bank.Caption(), QStringLiteral("5 Timers"));
    EXPECT_EQ(bank.PanelCaption(0), QStringLiteral("0: x100mS"));
    EXPECT_EQ(bank.PanelCaption(2), QStringLiteral("2: x100mS"));
    EXPECT_EQ(bank.PanelCaption(3), QStringLiteral("3: x10mS"));
    EXPECT_EQ(bank.PanelCaption(4), QStringLiteral("4: x10mS"));
    EXPECT_TRUE(bank.PanelShown(4));
    EXPECT_FALSE(bank.PanelShown(5));
    EXPECT_TRUE(bank.ScrollBarShown());

    Request(TimerSetGroups, {QString(QChar(0)), QString(QChar(0))});
    EXPECT_EQ(bank.Caption(), QStringLiteral("No Timers"));
    EXPECT_FALSE(bank.Placement()->Visible());
    EXPECT_FALSE(bank.RememberedVisible());

    // Every timer has a panel: the groups are clamped to eleven in their order.
    Request(TimerSetGroups, {QString(QChar(9)), QString(QChar(9))});
    // The first group keeps its 9 and the second gets what is left of eleven, 11 - 9 = 2.
    EXPECT_EQ(bank.TimerCount(), 11);
    EXPECT_EQ(bank.GroupSize(1), 2);
}

TEST_F(TimerBankTest, SettingsRoundTrip)
{
    bank.SetTimerGroups(3, 1);
    const QStringList saved = SaveSection(bank);
    // The six lines before this one hold the placement of the window, so the bank's own settings
    // begin at index 6.
    EXPECT_EQ(saved.at(6), QStringLiteral("100MSTIMERS=3"));
    EXPECT_EQ(saved.at(7), QStringLiteral("10MSTIMERS=1"));

    KnownDocument otherDocument;
    TimerBank other(otherDocument, symbols);
    LoadSection(other, saved);
    EXPECT_EQ(other.TimerCount(), 4);
    EXPECT_EQ(other.PanelCaption(3), QStringLiteral("3: x10mS"));

    // Numbers from a file are clamped like the board's.
    const SettingsReader read = LoadSection(other, saved.mid(0, 6) + QStringList{"100MSTIMERS=-4", "SPEED=2"});
    EXPECT_EQ(other.TimerCount(), 1);
    EXPECT_EQ(read.InvalidItem(), QStringLiteral("SPEED=2"));
}

} // namespace
} // namespace morva::test
