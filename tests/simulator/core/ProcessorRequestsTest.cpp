// The register window's requests, answered by the simulator's model, and its settings section.
#include "instructions/core/NumberDisplay.h"
#include "support/SettingsSections.h"
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Sends numbered requests to the simulator through core.CallForm and checks the answers in the
// processor state, in the texts of the register window and in the attached view. Arguments travel
// in a CallArgs, counted from 1, as text or as character codes, and a request can write its
// results back into the same object. Changing the processor directly does not update the texts by
// itself in the task tests; they follow at the next RefreshRegisters. The settings test goes
// through the same requests and also through the section helpers.
class ProcessorRequestsTest : public SimulatorTest {
protected:
    ProcessorRequestsTest() { core.Registers().AttachView(&view); }

    // Keeps a copy of the arguments in lastArgs, because CallForm may change them and the tests
    // read the results there after the call.
    int Request(int code, CallArgs args = CallArgs())
    {
        lastArgs = args;
        return core.CallForm(code, lastArgs);
    }
    CallArgs CharArg(int code)
    {
        CallArgs args;
        args.setCharCode(1, code);
        return args;
    }

    FakeRegisterView view;
    CallArgs lastArgs;
};

TEST_F(ProcessorRequestsTest, SubStackSizeKeepsAtLeastTwoLevelsAndResetsTheDepthOnAChange)
{
    ProcessorState& p = core.Processor();
    // A depth other than 0 makes the reset visible. The requested size of 1 is raised to 2, which
    // still counts as a change.
    p.GosubDepth = 3;
    Request(VpSetSubStackSize, CharArg(1));
    EXPECT_EQ(p.SubStackSize(), 2);
    EXPECT_EQ(p.GosubDepth, 0);

    p.GosubDepth = 1;
    Request(VpSetSubStackSize, CharArg(2));
    EXPECT_EQ(p.GosubDepth, 1) << "the size in force leaves the depth alone";

    Request(VpSetSubStackSize, CharArg(6));
    EXPECT_EQ(p.GosubDepth, 0);
    // The stack text shows the depth in use, then the size.
    EXPECT_EQ(core.Registers().Texts().stack, QStringLiteral("0 / 6"));

    // An identification can send any byte: the stack never grows past 255 levels.
    Request(VpSetSubStackSize, CharArg(1000));
    EXPECT_EQ(p.SubStackSize(), ProcessorState::MaxSubStackSize);
    // Writes every level at the largest size, so the storage has to reach as far as the size
    // claims. The last index is 255 - 1 = 254.
    for (int i = 0; i < p.SubStackSize(); ++i)
        p.ReturnEntry(i) = QString::number(i);
    EXPECT_EQ(p.ReturnEntry(254), QStringLiteral("254"));
}

TEST_F(ProcessorRequestsTest, PopXAnswersXAndPopsTheStack)
{
    SetStack(1, 2, 3, 4);
    // The answer is X from before the pop; the next level, 2, is then what VpGetX finds.
    EXPECT_EQ(Request(VpPopX), 1);
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));
    EXPECT_EQ(Request(VpGetX), 2);
    EXPECT_EQ(Request(VpRememberVisibility), 2) << "other codes answer the last result";
}

TEST_F(ProcessorRequestsTest, CountInput7EdgeStopsAtZero)
{
    CallArgs c;
    c[1] = QStringLiteral("2");
    Request(VpSetCounterC, c);
    EXPECT_EQ(core.Processor().C(), 2);
    // One edge more than the count: 2, 1, 0, and then it stays at 0 instead of going negative.
    for (int edge = 0; edge < 3; ++edge)
        Request(VpCountInput7Edge);
    EXPECT_EQ(core.Processor().C(), 0);
    EXPECT_EQ(core.Registers().Texts().registers[RegC], QStringLiteral("  0"));
}

TEST_F(ProcessorRequestsTest, ResetClearsTheProcessorButKeepsScaleShadowAndJ)
{
    ProcessorState& p = core.Processor();
    // Gives each field a value other than its reset value, so that both the cleared and the kept
    // ones can be recognised afterwards.
    SetStack(1, 2, 3, 4);
    p.C() = 5;
    p.R() = 1;
    p.GosubDepth = 2;
    p.StTicks = 99;
    p.TimeMark = 7;
    p.TaskQueueNow = 8;
    p.InstructionsSinceYield = 9;
    p.TimeScale = 20;
    p.ShadowMemory[3] = 77;
    p.JRegister() = 4;
    p.Tick10Accumulator = 150;
    Doubles().clock.now = QDateTime(QDate(2025, 1, 1), QTime(8, 9, 10));

    Request(VpResetProcessor);
    EXPECT_EQ(Stack(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(p.C(), 0);
    EXPECT_EQ(p.R(), 0);
    EXPECT_EQ(p.GosubDepth, 0);
    EXPECT_EQ(p.StTicks, 0);
    EXPECT_EQ(p.TimeMark, 0);
    EXPECT_EQ(p.TaskQueueNow, 0);
    EXPECT_EQ(p.InstructionsSinceYield, 0);
    EXPECT_EQ(p.TimeScale, 20);
    EXPECT_EQ(p.ShadowMemory[3], 77);
    EXPECT_EQ(p.JRegister(), 4);
    EXPECT_EQ(p.Tick10Accumulator, 150);
    EXPECT_EQ(ports.rtc.Clock().hour, 8) << "the clock is set from the PC";
    EXPECT_EQ(ports.rtc.Clock().second, 10);

    const RegisterTexts texts = core.Registers().Texts();
    // The depth is back to 0 while the size of 4 stays in force, and the window texts already show
    // it without a separate refresh.
    EXPECT_EQ(texts.stack, QStringLiteral("0 / 4"));
    EXPECT_EQ(texts.st, QStringLiteral("0"));
}

TEST_F(ProcessorRequestsTest, ExecuteInstructionReturnsTheOutcomeAndTheFields)
{
    CallArgs args{QStringLiteral("4"), QString(), QStringLiteral("loadi"), QStringLiteral("300"),
                  QStringLiteral("300"), QStringLiteral("0")};
    // 300 does not fit in a byte, so the instruction is refused. The outcome is the return value,
    // and the message comes back in field 1 of the same arguments.
    EXPECT_EQ(Request(VpExecuteInstruction, args), OutcomeError);
    EXPECT_EQ(lastArgs.at(1), QStringLiteral("Invalid argument!"));
    EXPECT_EQ(lastArgs.at(6), QStringLiteral("0"));
}

TEST_F(ProcessorRequestsTest, TaskContextShowsJAndTheTimeMark)
{
    CallArgs args;
    // Argument 1 carries J and argument 6 the time mark. Both texts change with the request
    // itself, with no refresh in between.
    args[1] = QStringLiteral("12");
    args[6] = QStringLiteral("345");
    Request(VpSetTaskContext, args);
    EXPECT_EQ(core.Processor().JRegister(), 12);
    EXPECT_EQ(core.Processor().TimeMark, 345);
    RegisterTexts texts = core.Registers().Texts();
    EXPECT_EQ(texts.j, QStringLiteral("12"));
    EXPECT_EQ(texts.tt, QStringLiteral("345"));

    // Outside the task queue a refresh shows ST and blanks TT and J; inside it only TT moves.
    core.Processor().StTicks = 50;
    core.Registers().RefreshRegisters();
    texts = core.Registers().Texts();
    EXPECT_EQ(texts.st, QStringLiteral("50"));
    EXPECT_EQ(texts.tt, QString());
    EXPECT_EQ(texts.j, QString());

    core.Processor().SetInTaskQueue(true);
    core.Processor().StTicks = 60;
    core.Processor().TimeMark = 9;
    core.Registers().RefreshRegisters();
    texts = core.Registers().Texts();
    // StTicks is 60 by now, but inside the queue the text keeps the 50 of the earlier refresh.
    EXPECT_EQ(texts.st, QStringLiteral("50"));
    EXPECT_EQ(texts.tt, QStringLiteral("9"));
}

TEST_F(ProcessorRequestsTest, LinkStateHidesAndRestoresTheWindow)
{
    view.window.visible = true;
    Request(VpLinkStateChanged, CallArgs{QStringLiteral("1")});
    EXPECT_FALSE(view.window.visible);
    // A second hiding state arrives while the window is already hidden. It must not replace the
    // remembered visibility, or state 2 would have nothing to bring back.
    Request(VpLinkStateChanged, CallArgs{QStringLiteral("3")});
    EXPECT_FALSE(view.window.visible);
    Request(VpLinkStateChanged, CallArgs{QStringLiteral("2")});
    EXPECT_TRUE(view.window.visible);

    // The window is now remembered as hidden, so the next link state must not make it appear.
    view.window.visible = false;
    Request(VpRememberVisibility);
    Request(VpLinkStateChanged, CallArgs{QStringLiteral("0")});
    EXPECT_FALSE(view.window.visible);
}

TEST_F(ProcessorRequestsTest, RowsFitTheDialect)
{
    // The pairs sit on both sides of each limit: 3 and 4, 5 and 6, 15 and 16. The dialect travels
    // as a character code, so 0xFFFF tries its upper end.
    const struct {
        int dialect;
        RegisterRows rows;
    } cases[] = {{0, RegisterRows::Stack},      {3, RegisterRows::Stack},  {4, RegisterRows::UpToC},
                 {5, RegisterRows::UpToC},      {6, RegisterRows::UpToIndex}, {15, RegisterRows::UpToIndex},
                 {16, RegisterRows::All},       {0xFFFF, RegisterRows::All}};
    for (const auto& c : cases) {
        Request(VpFitRegisterRows, CharArg(c.dialect));
        EXPECT_EQ(view.rows, c.rows) << c.dialect;
    }
}

TEST_F(ProcessorRequestsTest, AnUnknownCodeIsAnInternalError)
{
    Request(13);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains(QStringLiteral("The error number is.33")));
}

TEST_F(ProcessorRequestsTest, TheFormatButtonCyclesTheRadixOfTheStack)
{
    SetStack(10, 0, 0, 0);
    core.Processor().I() = 10;
    // The steps are in the order the button takes them. The window starts in the truth format, so
    // the first press gives decimal and the fourth closes the circle. X = 10 shows as T in the
    // truth format because it is not zero.
    const struct {
        int format;
        const char* x;
    } cycle[] = {{RadixDecimal, " 10"}, {RadixHex, "'0A"}, {RadixBinary, "%0000 1010"}, {RadixTruth, " T"}};
    EXPECT_EQ(core.Registers().DisplayFormat(), RadixTruth);
    for (const auto& step : cycle) {
        core.Registers().ToggleDisplayFormat();
        EXPECT_EQ(core.Registers().DisplayFormat(), step.format);
        EXPECT_EQ(core.Registers().Texts().registers[RegX], QString::fromLatin1(step.x));
        EXPECT_EQ(core.Registers().Texts().registers[RegI], QStringLiteral(" 10")) << "I is always decimal";
    }
}

// One FORMAT value as stored in the settings, and the format expected after loading it.
struct FormatCase {
    const char* stored;
    int format;
};

TEST_F(ProcessorRequestsTest, SettingsRoundTripTheFormatAndTheStackSize)
{
    // A section as it is written: the six placement lines, then the window's own items.
    RegisterWindowModel& model = core.Registers();
    QStringList lines;
    const auto section = [&](const QStringList& items) {
        // The placement lines come from a real save, so they hold the window's position at the
        // moment of this call. The caller supplies the remaining items.
        lines = SaveSection(model).mid(0, 6) + items;
    };
    // Requests 1 and 2 reach the model with the section as their arguments.
    const auto load = [&] {
        CallArgs args = SectionReader(lines).Lines();
        core.CallForm(VpLoadSettings, args);
    };

    // Each display format comes back as itself; anything else as decimal.
    const FormatCase cases[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"16", 16}, {"3", 1}, {"0", 1}, {"-16", 1}, {"x", 1}};
    for (const FormatCase& c : cases) {
        section({QStringLiteral("FORMAT=") + QString::fromLatin1(c.stored)});
        // Marks the shadow memory anew for each case, so that every load has to clear it.
        core.Processor().ShadowMemory[5] = 1;
        load();
        EXPECT_EQ(core.Registers().DisplayFormat(), c.format) << c.stored;
        EXPECT_EQ(core.Processor().ShadowMemory[5], 0) << "loading clears the shadow memory";
    }

    // The position is saved into the section as 1200 and then set to 0, so the 1200 found after
    // loading can only have come from the section.
    view.window.top = 1200;
    section({QStringLiteral("SUBSTACKSIZE=-6"), QStringLiteral("COLOUR=7")});
    view.window.top = 0;
    // An unknown item is reported by its whole line, but the items before it still take effect: -6
    // is taken as a size of 6.
    EXPECT_EQ(LoadSection(model, lines).InvalidItem(), QStringLiteral("COLOUR=7"));
    EXPECT_EQ(core.Processor().SubStackSize(), 6);
    EXPECT_EQ(view.window.top, 1200);

    // A hand-edited size is kept within what the return stack holds.
    section({QStringLiteral("SUBSTACKSIZE=-2147483648")});
    load();
    EXPECT_EQ(core.Processor().SubStackSize(), ProcessorState::MaxSubStackSize);
    section({QStringLiteral("SUBSTACKSIZE=6")});
    load();

    for (int format : {1, 2, 4, 16}) {
        // The button steps through all four formats in a circle, so the loop ends for each of
        // them.
        while (core.Registers().DisplayFormat() != format)
            core.Registers().ToggleDisplayFormat();
        CallArgs saved;
        core.CallForm(VpSaveSettings, saved);
        // The window's own items follow the six placement lines, which puts them at 7 and 8.
        EXPECT_EQ(saved.at(7), QStringLiteral("FORMAT=") + QString::number(format));
        EXPECT_EQ(saved.at(8), QStringLiteral("SUBSTACKSIZE=6"));

        // Moves away from the saved format first, so that the load and not the earlier toggling
        // has to bring it back. For format 1 there is nothing to move.
        while (core.Registers().DisplayFormat() != 1)
            core.Registers().ToggleDisplayFormat();
        core.CallForm(VpLoadSettings, saved);
        EXPECT_EQ(core.Registers().DisplayFormat(), format);
    }
}

} // namespace
} // namespace morva::test
