// The simulated real-time clock: set from the PC at reset, its seconds following the PC's, the
// RTC instructions with their wrap rules, the event boxes and the clock texts for U and the
// display. The PC's time comes from the test clock.
#include "display/core/LcdRequests.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/RtcInstructions.h"
#include "support/StandInWindow.h"

namespace morva::test {
namespace {

// Days of the test clock: 1 January 2025 is a Wednesday.
const QDate Wednesday(2025, 1, 1);
// The clock counts days from Monday = 0 to Sunday = 6, so Wednesday is 2 and the step from Sunday
// to Monday is the wrap from 6 to 0.
const QDate Monday(2024, 12, 30);
const QDate Sunday(2024, 12, 29);

// Drives the clock through resets, timer ticks and RTC instructions. The staging registers stand
// between the stack and the clock: a read instruction copies the clock into them, the INC, DEC,
// POP and day-mask instructions change them there, and a write instruction copies them back. Their
// hh, mm and ss hold hour, minute and second in time mode, and year, month and day in date mode.
class RealTimeClockTest : public SimulatorTest {
protected:
    RealTimeClockTest() { ports.rtc.AttachView(&view); }
    // The view is a member of this class and is destroyed before the base class's ports, so the
    // clock must let go of it here.
    ~RealTimeClockTest() override { ports.rtc.AttachView(nullptr); }

    // Counts the two kinds of notice, so a test can tell whether an instruction caused a redraw
    // and how many.
    class CountingView : public RtcClockView {
    public:
        void ClockFrameChanged() override { ++frames; }
        void EventBoxesChanged() override { ++boxes; }
        int frames = 0;
        int boxes = 0;
    };

    // Reset with the PC at that moment.
    void ResetAt(const QDate& date, const QTime& time)
    {
        // The PC time has to be in place before the reset, because the reset copies it into the
        // clock.
        Doubles().clock.now = QDateTime(date, time);
        Doubles().clock.elapsed = 0;
        core.Registers().ResetProcessor();
    }
    // Stops at a failed outcome and prints the message from FieldLine. The ASSERT ends this helper
    // only, so the calling test continues.
    void Run(const QString& mnemonic, const QString& operand = QString())
    {
        ASSERT_EQ(Execute(mnemonic, operand), OutcomeNext) << mnemonic.toStdString() << ": "
                                                           << record.at(FieldLine).toStdString();
    }
    // FieldLine holds the message after a refusal. After a successful jump the same field holds
    // the target label.
    QString Failure(const QString& mnemonic, const QString& operand = QString())
    {
        EXPECT_EQ(Execute(mnemonic, operand), OutcomeError) << mnemonic.toStdString();
        return record.at(FieldLine);
    }
    // Returns the live registers, so tests can set them directly as well as read them.
    RtcStaging& Staging() { return ports.rtc.Registers().staging; }
    QString ClockTime() const
    {
        const RtcTime& c = ports.rtc.Clock();
        return TwoDigits(c.hour) + u':' + TwoDigits(c.minute) + u':' + TwoDigits(c.second);
    }
    // U from index 0 as far as V counts.
    QByteArray UToV() const { return uv.ReadU(0, uv.GetV()); }
    // The requests that reached the display (its stand-in sends them by name).
    QList<RecordedCall> DisplayCalls() const
    {
        QList<RecordedCall> calls;
        for (const RecordedCall& call : windows.Calls()) {
            if (call.window == DisplayWindowName)
                calls.append(call);
        }
        return calls;
    }

    CountingView view;
    StandInWindows windows;
};

TEST_F(RealTimeClockTest, ResetTakesThePcTimeAndTheClockGainsASecondWhenThePcSecondChanges)
{
    // Starting at 300 ms, three timer intervals stay within the second and the fourth passes it.
    // This fits an interval of at least 175 and less than 234 ms.
    ResetAt(Wednesday, QTime(12, 34, 5, 300));
    EXPECT_EQ(ClockTime(), QStringLiteral("12:34:05"));
    EXPECT_EQ(ports.rtc.Clock().dayNumber, 2);
    EXPECT_EQ(ports.rtc.Clock().year, 25);
    EXPECT_EQ(ports.rtc.Clock().month, 1);
    EXPECT_EQ(ports.rtc.Clock().day, 1);
    EXPECT_GE(view.frames, 1) << "the reset redraws the frame";

    // The first ticks fall in the same PC second: nothing moves.
    for (int tick = 0; tick < 3; ++tick) {
        Doubles().clock.Advance(RtcClock::TimerIntervalMs);
        ports.rtc.ClockTimerTick();
    }
    EXPECT_EQ(ClockTime(), QStringLiteral("12:34:05"));
    Doubles().clock.Advance(RtcClock::TimerIntervalMs);
    ports.rtc.ClockTimerTick();
    EXPECT_EQ(ClockTime(), QStringLiteral("12:34:06"));
    // A tick without any PC time passing adds nothing, so the clock follows changes of the PC
    // second and not the number of ticks.
    ports.rtc.ClockTimerTick();
    EXPECT_EQ(ClockTime(), QStringLiteral("12:34:06"));
}

TEST_F(RealTimeClockTest, MidnightOnSundayTurnsToMondayAndTheDateStays)
{
    ResetAt(Sunday, QTime(23, 59, 59));
    Doubles().clock.Advance(1000);
    ports.rtc.ClockTimerTick();
    EXPECT_EQ(ClockTime(), QStringLiteral("00:00:00"));
    // The day number wraps from 6 to 0, while day 29 and month 12 stay as they were: midnight does
    // not carry into the date.
    EXPECT_EQ(ports.rtc.Clock().dayNumber, 0);
    EXPECT_EQ(ports.rtc.Clock().day, 29);
    EXPECT_EQ(ports.rtc.Clock().month, 12);
}

TEST_F(RealTimeClockTest, ReadTimeOnAWednesdayShowsTheTimeWithColons)
{
    ResetAt(Wednesday, QTime(12, 34, 5));
    // The reset has already redrawn the frame, so the count starts again to measure this
    // instruction alone.
    view.frames = 0;
    Run(QStringLiteral("RTCREADTIME"));
    EXPECT_EQ(Staging().dn, 2);
    // The mask has one bit for each day number: 1 shifted left by 2 is 4, shown as the third
    // letter of the mask text.
    EXPECT_EQ(Staging().dm, 4);
    const RtcFrameTexts texts = ports.rtc.FrameTexts();
    EXPECT_EQ(texts.time, QStringLiteral("12:34:05"));
    EXPECT_EQ(texts.dayNumber, QStringLiteral("2"));
    EXPECT_EQ(texts.dayMask, QStringLiteral("--W----"));
    EXPECT_EQ(view.frames, 1);

    Run(QStringLiteral("RTCREADDATE"));
    EXPECT_EQ(ports.rtc.FrameTexts().time, QStringLiteral("25-01-01")) << "date mode joins with dashes";
    // A date applies to no single weekday, so all seven mask bits are set.
    EXPECT_EQ(Staging().dm, 127);
}

TEST_F(RealTimeClockTest, LeapFebruaryFromTheDateRegisters)
{
    struct Case {
        QDate date;
        const char* mnemonic;
        int day;
    };
    // In date mode ss is the day, and it wraps by the length of the month held in mm. Going down
    // from 1 therefore gives the last day of the same month: 1 March 2024 becomes 31, not 29.
    const Case cases[] = {
        {QDate(2024, 2, 29), "RTCINCSS", 1},  // year 24 has 29 days in February
        {QDate(2023, 2, 28), "RTCINCSS", 1},  // year 23 only 28
        {QDate(2024, 2, 28), "RTCINCSS", 29},
        {QDate(2024, 4, 30), "RTCINCSS", 1},
        {QDate(2024, 2, 1), "RTCDECSS", 29},
        {QDate(2023, 2, 1), "RTCDECSS", 28},
        {QDate(2000, 2, 1), "RTCDECSS", 29},  // year 00 counts as a leap year
        {QDate(2024, 3, 1), "RTCDECSS", 31},
    };
    for (const Case& c : cases) {
        ResetAt(c.date, QTime(9, 0, 0));
        // Loads year, month and day and switches to date mode, in which ss moves at all; in time
        // mode the same instructions leave it alone.
        Run(QStringLiteral("RTCREADDATE"));
        Run(QString::fromLatin1(c.mnemonic));
        EXPECT_EQ(Staging().ss, c.day) << c.date.toString(Qt::ISODate).toStdString() << " " << c.mnemonic;
    }
}

TEST_F(RealTimeClockTest, WrapRulesByMode)
{
    struct Case {
        const char* mnemonic;
        bool timeMode;
        int start;
        int result;
        // A pointer to member lets each row name the register it sets and checks, so one loop
        // serves all of them.
        int RtcStaging::*field;
    };
    // In date mode mm is a month from 1 to 12 and hh a year from 0 to 99, so 23 goes on to 24
    // there but turns to 0 in time mode. The day number wraps between 0 and 6 in both.
    const Case cases[] = {
        {"RTCINCMM", true, 59, 0, &RtcStaging::mm},   {"RTCINCMM", false, 12, 1, &RtcStaging::mm},
        {"RTCDECMM", true, 0, 59, &RtcStaging::mm},   {"RTCDECMM", false, 1, 12, &RtcStaging::mm},
        {"RTCINCHH", true, 23, 0, &RtcStaging::hh},   {"RTCINCHH", false, 23, 24, &RtcStaging::hh},
        {"RTCINCHH", false, 99, 0, &RtcStaging::hh},  {"RTCDECHH", true, 0, 23, &RtcStaging::hh},
        {"RTCDECHH", false, 0, 99, &RtcStaging::hh},  {"RTCINCDN", true, 6, 0, &RtcStaging::dn},
        {"RTCDECDN", false, 0, 6, &RtcStaging::dn},   {"RTCINCSS", true, 30, 30, &RtcStaging::ss},
        {"RTCDECSS", true, 30, 30, &RtcStaging::ss},
    };
    for (const Case& c : cases) {
        // Starts from fresh registers so that no value or mode is left over from the row before.
        Staging() = RtcStaging();
        Staging().timeMode = c.timeMode;
        Staging().*c.field = c.start;
        Run(QString::fromLatin1(c.mnemonic));
        EXPECT_EQ(Staging().*c.field, c.result) << c.mnemonic << (c.timeMode ? " time" : " date") << " from "
                                                << c.start;
    }
}

TEST_F(RealTimeClockTest, StagingRegistersFromAndToTheStack)
{
    SetStack(9, 200, 7, 8);
    Run(QStringLiteral("RTCPOPDN"));
    EXPECT_EQ(Staging().dn, 0) << "a day number above 6 becomes 0";
    EXPECT_EQ(Stack(), (QList<int>{200, 7, 8, 8}));
    Run(QStringLiteral("RTCPOPDM"));
    // The mask has seven bits, so the top bit of 200 is dropped: 200 - 128 = 72.
    EXPECT_EQ(Staging().dm, 200 & 127);
    Run(QStringLiteral("RTCPOPHH"));
    Run(QStringLiteral("RTCPUSHHH"));
    // After the mask is popped the stack is 7, 8, 8, 8. Popping hh takes the 7 and pushing hh puts
    // it back, so the stack looks the same again.
    EXPECT_EQ(Stack(), (QList<int>{7, 8, 8, 8}));
    Run(QStringLiteral("RTCPUSHDM"));
    EXPECT_EQ(core.Processor().X(), 72);

    // The day-mask bit of the staging day number.
    Staging().dm = 0;
    Staging().dn = 3;
    Run(QStringLiteral("RTCSETDM"));
    // Day number 3 stands for bit 3, value 8. Setting adds that bit, NOT flips it back to 0, and
    // CLR takes it out of 127 without touching the other six.
    EXPECT_EQ(Staging().dm, 8);
    Run(QStringLiteral("RTCNOTDM"));
    EXPECT_EQ(Staging().dm, 0);
    Staging().dm = 127;
    Run(QStringLiteral("RTCCLRDM"));
    EXPECT_EQ(Staging().dm, 127 - 8);
}

TEST_F(RealTimeClockTest, WritingTheClockFromTheStagingRegisters)
{
    ResetAt(Wednesday, QTime(12, 34, 5));
    // The values are hh, mm, ss, dn, dm and the mode. The 30 in ss must not reach the clock, whose
    // seconds become 0.
    Staging() = RtcStaging{7, 45, 30, 5, 0, true};
    view.frames = 0;
    Run(QStringLiteral("RTCWRITETIME"));
    // Writing the time does not cover the day number, which has its own instruction; writing the
    // date below takes it along.
    Run(QStringLiteral("RTCWRITEDN"));
    EXPECT_EQ(ClockTime(), QStringLiteral("07:45:00")) << "the seconds start again";
    EXPECT_EQ(ports.rtc.Clock().dayNumber, 5);

    Staging() = RtcStaging{26, 2, 14, 6, 0, false};
    Run(QStringLiteral("RTCWRITEDATE"));
    EXPECT_EQ(ports.rtc.Clock().year, 26);
    EXPECT_EQ(ports.rtc.Clock().month, 2);
    EXPECT_EQ(ports.rtc.Clock().day, 14);
    EXPECT_EQ(ports.rtc.Clock().dayNumber, 6);
    EXPECT_EQ(view.frames, 0) << "writing the clock leaves the frame";
}

TEST_F(RealTimeClockTest, EventsAndTheirBoxes)
{
    ResetAt(Wednesday, QTime(12, 34, 5));
    // An event keeps hour, minute and day mask. The 17 in ss, day number 4 and date mode are there
    // to show that they do not come back when it is read.
    Staging() = RtcStaging{6, 30, 17, 4, 0x1F, false};
    Run(QStringLiteral("RTCWRITEEVENT"), QStringLiteral("5"));
    // Clears the registers so that the values read next must come from the event.
    Staging() = RtcStaging();
    Run(QStringLiteral("RTCREADEVENT"), QStringLiteral("5"));
    EXPECT_EQ(Staging().hh, 6);
    EXPECT_EQ(Staging().mm, 30);
    EXPECT_EQ(Staging().ss, 0);
    EXPECT_EQ(Staging().dm, 0x1F);
    EXPECT_EQ(Staging().dn, 2) << "the clock's day number";
    EXPECT_TRUE(Staging().timeMode);

    // Only the user ticks a box; the instruction that finds it ticked unticks it.
    ports.rtc.SetEventBox(3, true);
    Run(QStringLiteral("RTCTESTEVENT"), QStringLiteral("3"));
    EXPECT_EQ(core.Processor().X(), 255);
    EXPECT_FALSE(ports.rtc.EventBox(3));
    // Ticking and unticking together give one notice, so the view is not told twice about the same
    // box.
    EXPECT_EQ(view.boxes, 1);
    Run(QStringLiteral("RTCTESTEVENT"), QStringLiteral("3"));
    EXPECT_EQ(core.Processor().X(), 0);

    ports.rtc.SetEventBox(7, true);
    Run(QStringLiteral("GOIFRTCEVENT"), QStringLiteral("7,Alarm"));
    // A jump that is taken leaves its label in FieldLine; one that is not taken leaves it empty.
    // The outcome is OutcomeNext both times.
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("Alarm"));
    Run(QStringLiteral("GOIFRTCEVENT"), QStringLiteral("7,Alarm"));
    EXPECT_EQ(record.at(FieldLine), QString()) << "the box was unticked by the first jump";
}

TEST_F(RealTimeClockTest, EventNumbersOutOfRangeAndBadOperands)
{
    const QString nonExistent = QStringLiteral("Attempting to access a non-existent RTC Event");
    // Event 7 is accepted in the tests above and 8 is the first number refused. The jump
    // instruction has its own wording for the same limit.
    EXPECT_EQ(Failure(QStringLiteral("RTCWRITEEVENT"), QStringLiteral("8")), nonExistent);
    EXPECT_EQ(Failure(QStringLiteral("RTCTESTEVENT"), QStringLiteral("200")), nonExistent);
    EXPECT_EQ(Failure(QStringLiteral("GOIFRTCEVENT"), QStringLiteral("8,L")),
              QStringLiteral("You have attempted to exceed the permitted number of RTC Events"));
    EXPECT_EQ(Failure(QStringLiteral("GOIFRTCEVENT"), QStringLiteral("t,L")),
              QStringLiteral("You may not refer to an input number as \"T\" or \"F\". Those are reserved for special "
                             "Boolean values True and False."));
    // The apostrophe marks hexadecimal. '1FF is 511, more than a byte holds, so it is refused as
    // an argument and not as an event number out of range.
    EXPECT_EQ(Failure(QStringLiteral("GoIfRTCEvent"), QStringLiteral("'1FF,L")),
              QStringLiteral("GoIfRTCEvent requires two arguments separated by comma. The first must be an input "
                             "number. The second must be a target line label."));
    EXPECT_EQ(Failure(QStringLiteral("GoIfRTCEvent"), QStringLiteral("2,")),
              QStringLiteral("GoIfRTCEvent instruction should have two arguments."));
    EXPECT_EQ(Failure(QStringLiteral("RTCFAILFLAG")), QStringLiteral("Unknown instruction"));

    // Inside the task queue J offsets the number: below 0 is no event either (no box is read).
    core.Processor().SetInTaskQueue(true);
    // Operand 0 plus J = -1 gives event -1, so the lower end has to be checked after J is added,
    // not on the operand alone.
    core.Processor().JRegister() = -1;
    record = LineRecord();
    record[FieldLine] = QStringLiteral("0");
    record[FieldMnemonic] = QStringLiteral("RTCTESTEVENT");
    record[FieldOperand] = QStringLiteral("0");
    record[FieldStepState] = QStringLiteral("1");
    EXPECT_EQ(core.Executor().ExecuteInstruction(record), OutcomeError);
    EXPECT_EQ(record.at(FieldLine), nonExistent);
}

TEST_F(RealTimeClockTest, ClockTextsIntoUAndOnTheDisplay)
{
    ResetAt(Monday, QTime(7, 8, 9));
    Run(QStringLiteral("RTCREADTIME"));
    // Forgets earlier requests so that the list checked below covers just the three instructions
    // that follow.
    windows.ClearCalls();
    Run(QStringLiteral("RTCDMTOUV"));
    // The explicit length keeps the second byte, which is zero and would otherwise end the text.
    EXPECT_EQ(UToV(), QByteArray("\x01\x00", 2)) << "Monday: mask 1, day 0";
    Run(QStringLiteral("RTCHHMMTOUV"));
    EXPECT_EQ(UToV(), QByteArray("07:08"));
    Run(QStringLiteral("RTCHHMMSSTOUV"));
    EXPECT_EQ(UToV(), QByteArray("07:08:09"));
    EXPECT_TRUE(DisplayCalls().isEmpty()) << "no display writes without the display flag";

    // The display instructions add the display flag.
    Staging() = RtcStaging{25, 12, 31, 2, 0x55, false};
    ClockDateToUV(core.Ports(), true);
    EXPECT_EQ(UToV(), QByteArray("25/12/31"));
    ClockDayMaskToUV(core.Ports(), true);
    EXPECT_EQ(UToV(), QByteArray("\x55\x02", 2));
    const QList<RecordedCall> calls = DisplayCalls();
    ASSERT_EQ(calls.size(), 2);
    // Requests are recorded in the order they were made: first the date as text, then the day mask
    // with the mask and the day number as character codes 1 and 2.
    EXPECT_EQ(calls[0].code, LcdWriteTextRequest);
    EXPECT_EQ(calls[0].args.at(1), QStringLiteral("25/12/31"));
    EXPECT_EQ(calls[1].code, LcdWriteDayMaskRequest);
    EXPECT_EQ(calls[1].args.charCode(1), 0x55);
    EXPECT_EQ(calls[1].args.charCode(2), 2);
}

} // namespace
} // namespace morva::test
