// The digital I/O model: the reading rules, the key latches, the byte requests, the output image
// sent to the board, the traffic from the board, the pulse and the settings section.
#include "DigitalIOTestSupport.h"
#include "instructions/core/CurrentBoard.h"
#include "support/SessionInstructions.h"
#include "instructions/core/MemoryLabels.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "support/SettingsSections.h"
#include "shell/core/startup/AppState.h"
#include "support/Doubles.h"
#include "support/StateResets.h"

namespace morva::test {
namespace {

const QString Tip =
    QStringLiteral("\r\n\r\nTip: The I/O window will automatically adjust to your board when you connect to the board.");

TEST_F(DigitalIOTest, EffectiveInputsOnSharedTerminals)
{
    SetBoard(28, 24, 0, 0, QStringLiteral("VIX72")); // points 8 to 23 share their terminal
    struct Case {
        int point;
        bool input;
        bool output;
        int read;       // ReadInput
        bool switchOn;  // what the switch shows
        int switchTop;
    };
    // On shared point 12 an output that is on reads as an input, and the switch is drawn raised
    // only when the output alone holds it on. Point 5 has a terminal of its own, so its output
    // never reaches the input.
    const Case cases[] = {
        {12, false, true, 1, true, IoPanelLayout::SwitchTopRaised}, // the output reads as its input
        {12, true, false, 1, true, IoPanelLayout::SwitchTop},
        {12, false, false, 0, false, IoPanelLayout::SwitchTop},
        {5, false, true, 0, false, IoPanelLayout::SwitchTop},       // not shared
        {5, true, false, 1, true, IoPanelLayout::SwitchTop},
    };
    for (const Case& c : cases) {
        io.WriteOutput(c.point, c.output);
        io.SetInput(c.point, c.input);
        EXPECT_EQ(io.ReadInput(c.point).value, c.read) << c.point << c.input << c.output;
        EXPECT_EQ(io.Picture(c.point).switchOn, c.switchOn) << c.point << c.input << c.output;
        EXPECT_EQ(io.Picture(c.point).switchTop, c.switchTop) << c.point << c.input << c.output;
        // The mirroring goes one way: an input that is on does not make the output read as on.
        EXPECT_EQ(io.ReadOutput(c.point).value, c.output ? 1 : 0);
    }

    // An input on a shared terminal lights the LED a little lower.
    io.WriteOutput(9, false);
    // The output is off, so the LED can be lit only by the input.
    io.SetInput(9, true);
    EXPECT_TRUE(io.Picture(9).ledOn);
    EXPECT_EQ(io.Picture(9).ledTop, IoPanelLayout::LedTopShifted);

    // A stopped board linked while the simulator runs: its own report holds the output, so the
    // switch does not mirror it.
    io.LinkStateChanged(2);
    run.SetIsRunning(-1);
    // The input is cleared so that the output alone drives the terminal. Reading and picture then
    // part ways: ReadInput still returns 1 while the switch is drawn off.
    io.SetInput(12, false);
    io.WriteOutput(12, true);
    EXPECT_FALSE(io.Picture(12).switchOn);
    EXPECT_EQ(io.ReadInput(12).value, 1);
}

TEST_F(DigitalIOTest, RefusalsAndTheirMessages)
{
    // Dialect 11 still refuses byte access from points such as 4; from dialect 12 on that access
    // is allowed and the address cases below would not fail.
    test::SessionInstructions().SetCurrentDialect(11);
    struct Case {
        int code;
        std::initializer_list<QString> args;
        QString message;
    };
    // The fixture's board has 19 inputs and 22 outputs, so 19 and 22 are the first points that do
    // not exist. The timed waits on input 2 fail for their timeout of 0 or less; the one on input
    // 40 has a usable timeout and fails for its point.
    const Case cases[] = {
        {IoReadInput, {"19"}, "You have attempted to get input 19, which does not exist." + Tip},
        {IoReadInput, {" -1"}, "You have attempted to get input -1, which does not exist." + Tip},
        {IoReadKeyInput, {"19"}, "You have attempted to get input 19, which does not exist." + Tip},
        {IoWriteOutput, {"22", "1"}, "You have attempted to output to 22, which does not exist." + Tip},
        {IoReadOutput, {"22"}, "You have attempted to read back data (InputO) from output 22, which does not exist." + Tip},
        {IoReadOutputByte, {"24"}, "You have attempted to read back data (InputOM) from output 24, which does not exist." + Tip},
        {IoReadInputByte, {"4"}, "Illegal input address"},
        {IoReadInputByte, {"24"}, "Illegal input address"},
        {IoWriteOutputByte, {"3", "1", "1"}, "Illegal output address"},
        {IoWaitInput, {"40", "ON"}, "You have attempted to get input 40, which does not exist." + Tip},
        {IoTimedWaitInput, {"2", "0", "ON"}, TimedWaitTimeoutMessage()},
        {IoTimedWaitInput, {"2", "-5", "ON"}, TimedWaitTimeoutMessage()},
        {IoTimedWaitInput, {"40", "100", "ON"}, "You have attempted to get input 40, which does not exist." + Tip},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Request(c.code, c.args), UserError) << c.code;
        EXPECT_EQ(args.at(1), c.message) << c.code;
        // The next request has a result of its own.
        EXPECT_EQ(Request(IoResetKeyLatches, {}), 0);
    }
    // A refused request must not send an output image to the board.
    EXPECT_TRUE(Pushed().isEmpty());
}

TEST_F(DigitalIOTest, KeyLatchTransitions)
{
    EXPECT_TRUE(io.KeyBeep()) << "key reads beep as the program starts";
    io.SetKeyBeep(true);
    enum Action { Press, Release, Read, Click, Reset };
    // Drives the latch to the wanted state through the public calls only. After the reset the
    // input is released so that the next press is a real change; a read then gives Read, a release
    // gives Released. The ASSERT leaves only this lambda on failure, so the case that called it
    // still runs on.
    const auto reach = [&](KeyLatch from) {
        io.ResetKeyLatches();
        io.SetInput(3, false);
        if (from != KeyLatch::Idle)
            io.SetInput(3, true);
        if (from == KeyLatch::Read)
            io.ReadKeyInput(3);
        if (from == KeyLatch::Released)
            io.SetInput(3, false);
        ASSERT_EQ(Latch(3), from);
    };
    struct Case {
        KeyLatch from;
        Action action;
        KeyLatch to;
        int read = 0; // the ReadKeyInput result of a read
    };
    using K = KeyLatch;
    // A press is reported once: reading Pressed returns 1 and moves to Read, where further reads
    // return 0. A press released before it was read waits in Released and still returns 1. A
    // double click flips between pending and not pending, Idle with Released and Pressed with
    // Read, leaving the input level alone.
    const Case cases[] = {
        {K::Idle, Press, K::Pressed}, {K::Idle, Release, K::Idle}, {K::Idle, Read, K::Idle, 0},
        {K::Idle, Click, K::Released}, {K::Pressed, Press, K::Pressed}, {K::Pressed, Release, K::Released},
        {K::Pressed, Read, K::Read, 1}, {K::Pressed, Click, K::Read}, {K::Pressed, Reset, K::Idle},
        {K::Read, Press, K::Read}, {K::Read, Release, K::Idle}, {K::Read, Read, K::Read, 0},
        {K::Read, Click, K::Pressed}, {K::Released, Press, K::Pressed}, {K::Released, Release, K::Released},
        {K::Released, Read, K::Idle, 1}, {K::Released, Click, K::Idle}, {K::Released, Reset, K::Idle},
    };
    for (const Case& c : cases) {
        reach(c.from);
        const int beeps = Doubles().sounds.beeps;
        switch (c.action) {
        case Press:
            io.SetInput(3, true);
            break;
        case Release:
            io.SetInput(3, false);
            break;
        case Read:
            EXPECT_EQ(io.ReadKeyInput(3).value, c.read) << int(c.from);
            // The beep count rises by exactly the value read, so a read that finds no press stays
            // silent.
            EXPECT_EQ(Doubles().sounds.beeps - beeps, c.read) << "a press read beeps";
            break;
        case Click:
            io.PointLabelDoubleClick(3);
            break;
        case Reset:
            io.ResetKeyLatches();
            break;
        }
        EXPECT_EQ(Latch(3), c.to) << int(c.from) << " action " << c.action;
        // Red marks a press the program has not read yet, whether or not the key is still held.
        const bool pending = c.to == K::Pressed || c.to == K::Released;
        EXPECT_EQ(io.Picture(3).labelColour, pending ? LabelColour::Red : LabelColour::Blue);
    }

    // Dialects 0 to 2 have no key inputs: the read is the level.
    test::SessionInstructions().SetCurrentDialect(2);
    io.SetInput(4, true);
    io.SetInput(4, false);
    // The unread press is lost once the input falls, and repeated reads of a held input keep
    // returning 1; with latches both would differ.
    EXPECT_EQ(io.ReadKeyInput(4).value, 0);
    io.SetInput(4, true);
    EXPECT_EQ(io.ReadKeyInput(4).value, 1);
    EXPECT_EQ(io.ReadKeyInput(4).value, 1);
}

TEST_F(DigitalIOTest, PulseReadBackAndByteAccessByDialect)
{
    // The pulse is not ticked in this test, so it is still running for all the dialects below.
    io.StartPulse(0, 10);
    struct Case {
        int dialect;
        int readOutput0;   // a running pulse counts as on below dialect 19
        bool input4Byte;   // a byte access from point 4
    };
    // Dialect -1 behaves like 19: a pulse does not count as on, and byte access from point 4 is
    // allowed.
    const Case cases[] = {{5, 1, false}, {11, 1, false}, {12, 1, true}, {18, 1, true}, {19, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        test::SessionInstructions().SetCurrentDialect(c.dialect);
        EXPECT_EQ(io.ReadOutput(0).value, c.readOutput0) << c.dialect;
        EXPECT_EQ(io.ReadOutputByte(0).value & 1, c.readOutput0) << c.dialect;
        EXPECT_EQ(io.ReadInputByte(4).ok(), c.input4Byte) << c.dialect;
        // A mask of 0 selects no output, so this probe of the address rule changes nothing for the
        // next case.
        EXPECT_EQ(io.WriteOutputByte(4, 0, 0).ok(), c.input4Byte) << c.dialect;
    }
    io.WriteOutput(0, true);
    EXPECT_EQ(io.ReadOutput(0).value, 1) << "the output itself is on";

    // Inputs 4 to 11 in bits 0 to 7; past the last input the bits are 0.
    test::SessionInstructions().SetCurrentDialect(12);
    for (int i : {4, 6, 11, 16, 18})
        io.SetInput(i, true);
    // Inputs 4, 6 and 11 land in bits 0, 2 and 7: 1 + 4 + 128 = 0x85. From 16 on, inputs 16 and 18
    // give 1 + 4, and points 19 to 23 do not exist.
    EXPECT_EQ(io.ReadInputByte(4).value, 0x85);
    EXPECT_EQ(io.ReadInputByte(16).value, 0x05);
}

TEST_F(DigitalIOTest, WriteOutputByteWritesTheMaskedBitsOrNothing)
{
    // Output 12 lies outside the mask and must stay on; output 9 lies inside it with a 0 in the
    // value and must go off.
    io.WriteOutput(12, true);
    io.WriteOutput(9, true);
    links.Clear();
    EXPECT_EQ(Request(IoWriteOutputByte, {"8", "15", "5"}), 0); // mask 0F, value 05
    const QList<bool> expected = {true, false, true, false, true, false, false, false};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Output(8 + k), expected[k]) << 8 + k;
    // Outputs 8, 10 and 12 make the middle byte 1 + 4 + 16 = 0x15. One image goes out for the
    // whole request, not one for each bit.
    EXPECT_EQ(Pushed(), (QList<QByteArray>{QByteArray("\x00\x15\x00", 3)}));

    // A selected output that does not exist refuses the whole byte, also when a lower one follows.
    links.Clear();
    // Mask 255 from 16 selects 16 to 23, of which 22 and 23 do not exist. The message names the
    // higher one, and the check comes before the first write, so outputs 16 to 21 stay off.
    EXPECT_EQ(Request(IoWriteOutputByte, {"16", "255", "255"}), UserError);
    EXPECT_EQ(args.at(1), "You have attempted to output to 23, which does not exist." + Tip);
    for (int i = 16; i < 22; ++i)
        EXPECT_FALSE(Output(i)) << i;
    EXPECT_TRUE(Pushed().isEmpty());

    // A mask of 0 writes nothing and still sends the image.
    EXPECT_EQ(Request(IoWriteOutputByte, {"16", "0", "255"}), 0);
    EXPECT_EQ(Pushed().size(), 1);
}

TEST_F(DigitalIOTest, OutputImagePacking)
{
    io.RebuildPanel();
    io.WriteOutput(9, true);
    io.WriteOutput(21, true);
    io.StartPulse(0, 3);
    // Output n goes to byte n / 8, bit n % 8: 9 gives 0x02 in byte 1 and 21 gives 0x20 in byte 2.
    // The running pulse on 0 is packed as if the output were on. Twenty-two outputs need three
    // bytes.
    EXPECT_EQ(Pushed().last(), QByteArray("\x01\x02\x20", 3));

    SetBoard(8, 0, 0, 0, QStringLiteral("KEX732"));
    io.ResetPeripheral();
    EXPECT_EQ(Pushed().last(), QByteArray()) << "no outputs: an empty image, sent anyway";
}

TEST_F(DigitalIOTest, OutputsFromTheBoardAreTakenOnceAfterEachResync)
{
    io.RebuildPanel();
    io.StartPulse(1, 20);
    // Link state 2 asks for a resync, so the next output report is accepted.
    Request(IoLinkStateChanged, {"2"});
    links.Clear();
    // 0x81 sets bits 0 and 7. The report also ends the pulse started on output 1, because the
    // board's state replaces the local one.
    Request(IoOutputsFromBoard, {QString(QChar(0x81))});
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Output(i), i == 0 || i == 7) << i;
    EXPECT_EQ(io.IoState().PulseCount[1], 0);
    Request(IoOutputsFromBoard, {QString(QChar(0x02))});
    EXPECT_TRUE(Output(0)) << "a second report is ignored";
    EXPECT_TRUE(Pushed().isEmpty()) << "the board's outputs are not sent back";

    // Inputs follow every report; the switches are the board's while it is linked and stopped.
    Request(IoInputsFromBoard, {QString(QChar(0x05))});
    Request(IoInputsFromBoard, {QString(QChar(0x06))});
    // The second report replaces the first: input 0 goes off again and inputs 1 and 2 are on.
    EXPECT_EQ(io.ReadInputByte(0).value, 0x06);
    EXPECT_FALSE(io.IoState().Clickable[0]);

    io.RebuildPanel();
    Request(IoOutputsFromBoard, {QString(QChar(0x02))});
    EXPECT_TRUE(Output(1)) << "a rebuild resyncs";
}

TEST_F(DigitalIOTest, Input7EdgeCountedOnceWhateverMakesIt)
{
    SetBoard(16, 16, 0, 0, QStringLiteral("VD31")); // points 0 to 7 share their terminal
    io.WriteOutput(7, true);
    // The output raises the shared terminal, and input 7 counts that as a rising edge. Writing it
    // again, or switching the input on as well, adds no edge because the level is already high.
    EXPECT_EQ(Input7Edges(), 1);
    io.WriteOutput(7, true);
    io.SetInput(7, true);
    EXPECT_EQ(Input7Edges(), 1);
    // Both sources must go off before the level falls; otherwise the analog request below would
    // find it high and count no second edge.
    io.WriteOutput(7, false);
    io.SetInput(7, false);
    // The text holds pairs of characters, a point number and its level: point 7 on, then point 101
    // on.
    Request(IoSetInputsFromAnalog, {QString(QChar(7)) + QChar(1) + QChar(101) + QChar(1)});
    EXPECT_EQ(Input7Edges(), 2);
    EXPECT_FALSE(io.IoState().InputState[100]) << "points past 100 are ignored";
}

TEST_F(DigitalIOTest, PulseRunsItsLengthAndFiveAndTheBoardSeesItsEnd)
{
    io.RebuildPanel();
    Request(IoStartPulse, {"0", "10"});
    EXPECT_EQ(Pushed().last(), QByteArray("\x01\x00\x00", 3));
    int steps = 0;
    // The bound of 100 steps keeps a pulse that fails to end from hanging the test.
    while (io.Picture(0).ledOn && steps < 100) {
        Request(IoTickPulse, {});
        ++steps;
    }
    // A length of 10 lasts 10 + 5 = 15 ticks. The tick that ends it also sends the image with the
    // output off, without a separate write.
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(Pushed().last(), QByteArray("\x00\x00\x00", 3));
    EXPECT_EQ(io.ReadOutput(0).value, 0);

    // A length of 0 or less starts no pulse, yet an image is still sent.
    for (const char* length : {"0", "-5"}) {
        Request(IoStartPulse, {"0", QString::fromLatin1(length)});
        EXPECT_EQ(io.IoState().PulseCount[0], 0) << length;
        EXPECT_FALSE(io.Picture(0).ledOn);
        EXPECT_EQ(Pushed().last(), QByteArray("\x00\x00\x00", 3)) << length;
    }
    Request(IoStartPulse, {"101", "10"});
    Request(IoStartPulse, {"-1", "10"}); // ignored, not a crash
}

TEST_F(DigitalIOTest, SettingsSection)
{
    const QStringList lines = SaveSection(io);
    // The first six lines are the window placement, checked elsewhere; the panel's own keys start
    // after them.
    EXPECT_EQ(lines.mid(6), (QStringList{"INPUTS=19", "OUTPUTS=22", "KEYCOUNT=19", "FIRSTKEY=0", "BOARDNAME=KEX732"}));

    // DONE among the keys neither ends the section nor counts as an invalid item: OUTPUTS and the
    // lines after it still take effect.
    const SettingsReader read =
        LoadSection(io, {"TOP=0", "LEFT=0", "HEIGHT=1590", "WIDTH=5280", "VISIBLE=True", "WINDOWSTATE=0", "INPUTS=8",
                         "DONE", "OUTPUTS=12", "KEYCOUNT=500", "FIRSTKEY=-3", "BOARDNAME=vix72", "COLOUR=3"});
    EXPECT_EQ(read.InvalidItem(), QStringLiteral("COLOUR=3"));
    // The panel takes the larger of 8 inputs and 12 outputs as its column count.
    EXPECT_EQ(io.PanelLayout().ColumnCount(), 12);
    // Out-of-range key settings are clamped, not refused: 500 becomes 100 and -3 becomes 0. The
    // clamped values are the ones saved in the round trip below.
    EXPECT_EQ(io.IoState().KeyCount, 100);
    EXPECT_EQ(io.IoState().FirstKey, 0);
    EXPECT_TRUE(io.RememberedVisible());
    EXPECT_EQ(board.CurrentBoardName(), QStringLiteral("vix72"));
    io.RebuildPanel();
    EXPECT_EQ(io.PanelLayout().ShownInputCount(), 8);
    EXPECT_EQ(io.PanelLayout().ShownOutputCount(), 12);
    EXPECT_EQ(io.PanelLayout().ShownColumnCount(), 12);

    // Round trip.
    EXPECT_EQ(SaveSection(io).mid(6), (QStringList{"INPUTS=8", "OUTPUTS=12", "KEYCOUNT=100", "FIRSTKEY=0", "BOARDNAME=vix72"}));
}

TEST_F(DigitalIOTest, NoIOSwitchKeepsTheWindowHidden)
{
    State().shell.CommandArguments = {"prog.mvt", "/NoIO"};
    // The switch wins over the saved VISIBLE=True, and the remembered state is cleared too. The
    // user is told with one beep and one message box.
    Request(IoLoadSettings, {"VISIBLE=True"});
    EXPECT_FALSE(io.Placement()->Visible());
    EXPECT_FALSE(io.RememberedVisible());
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.first().text,
              QStringLiteral("The IO window is being supressed to prevent a crash in debug mode. See Command$ switch /NoIO"));
}

TEST_F(DigitalIOTest, LinkStatesHideAndRestoreTheWindow)
{
    // The window has to be visible before state 1 hides it, so that state 2 has something to
    // restore.
    io.Placement()->SetVisible(true);
    Request(IoLinkStateChanged, {"1"});
    EXPECT_FALSE(io.Placement()->Visible());
    Request(IoLinkStateChanged, {"2"});
    EXPECT_TRUE(io.Placement()->Visible());
    // State 2 does more than show the window: it asks for the outputs to be taken from the board
    // and locks the switches, which state 0 unlocks.
    EXPECT_TRUE(io.ResyncOutputs());
    EXPECT_FALSE(io.IoState().Clickable[3]);
    Request(IoLinkStateChanged, {"0"});
    EXPECT_TRUE(io.IoState().Clickable[3]);
}

TEST_F(DigitalIOTest, SymbolNamesFromTheProgram)
{
    io.NameInput(4, QStringLiteral("Door"));
    io.NameOutput(100, QStringLiteral("Lamp"));
    // Point 100 is the highest that takes a name; the name for 101 must be dropped without harm.
    io.NameOutput(101, QStringLiteral("Nowhere"));
    EXPECT_EQ(test::SessionLabels().InputSymbolName(4), QStringLiteral("Door"));
    EXPECT_EQ(test::SessionLabels().OutputSymbolName(100), QStringLiteral("Lamp"));
}

} // namespace
} // namespace morva::test
