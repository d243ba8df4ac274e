// The analog channels: requests and their messages, clamping and the commit rules by link state,
// the comparator into the digital inputs, board records and channel masks, the configuration
// table with its captions and links, the locks by link state, editing and the [ANALOG] section.
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "support/SettingsSections.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// The digital inputs and the board link, recording what they are told as the request codes of
// the I/O and communications windows with their text.
class RecordingInputs : public AnalogDrivenInputs {
public:
    void SetInputsFromAnalog(const QString& pairs) override { calls.append({IoSetInputsFromAnalog, pairs}); }
    void RelinkAnalogInputs() override { calls.append({IoRelinkAnalogInputs, QString()}); }
    QList<QPair<int, QString>> calls;
};

class RecordingBoard : public AnalogBoardOutputs {
public:
    void SetAnalogOutputs(const QString& records) override { calls.append({LinkSetAnalogOutputs, records}); }
    void SetAnalogModes(const QString& records) override { calls.append({LinkSetAnalogModes, records}); }
    QList<QPair<int, QString>> calls;
};

// Each code becomes one character, so channel numbers, byte values and zero codes can be written
// as plain integers, and a zero does not end the string.
QString Chr(std::initializer_list<int> codes)
{
    QString s;
    for (const int c : codes)
        s += QChar(c);
    return s;
}

// The fixture wires the channels to both recorders and loads them before each test. Requests go
// through CallForm as another window would send them, while direct method calls reach what has no
// request here.
class AnalogChannelsTest : public testing::Test {
protected:
    AnalogChannelsTest()
    {
        analog.Connect({.inputs = &io, .board = &comms});
        analog.Load();
        // Drops whatever Connect and Load told the inputs, so a later io.calls.value(0) is the
        // test's own first call. The board recorder is not cleared here; tests that compare its
        // calls clear it themselves.
        io.calls.clear();
    }
    // The arguments are kept in the fixture because CallForm writes its answer back into them:
    // after the call, args holds the value read, the error text or the saved settings lines.
    int Request(int code, std::initializer_list<QString> items = {})
    {
        args = CallArgs(items);
        return analog.CallForm(code, args);
    }
    // The configuration code travels as a single character, whereas a link state travels as
    // decimal text. Swapping the two forms would send a different value.
    void Configure(int code) { Request(AnalogSetConfiguration, {Chr({code})}); }
    void LinkState(int state) { Request(AnalogLinkStateChanged, {QString::number(state)}); }
    // Hidden columns are skipped, so a position in the result is not a channel number once a
    // column in the middle is hidden. The loop runs over the channel count, which can exceed the
    // number of columns shown.
    QStringList Captions() const
    {
        QStringList shown;
        for (int i = 0; i < analog.ChannelCount(); ++i) {
            if (analog.Column(i).shown)
                shown.append(analog.Column(i).caption);
        }
        return shown;
    }
    // A running total from the shared sound double. Tests that loop over cases take the difference
    // around one step.
    int Beeps() const { return Doubles().sounds.beeps; }

    // Both recorders are declared before the channels, so they are destroyed after the object that
    // was given pointers to them.
    RecordingInputs io;
    RecordingBoard comms;
    AnalogChannels analog;
    CallArgs args;
};

TEST_F(AnalogChannelsTest, ReadsAndWritesOnlyCapableChannels)
{
    // Configuration 999: inputs A and B, outputs C and D.
    EXPECT_EQ(analog.Configuration(), 999);
    // A board record is three characters: channel, high byte, low byte. Here A gets 0 * 256 + 37 =
    // 37 and B gets 255 * 256 + 251 = 65531, which is above 32767.
    analog.InputsFromBoard(Chr({0, 0, 37, 1, 255, 251}));
    EXPECT_EQ(Request(AnalogReadInput, {Chr({0})}), 0);
    // The text carries a leading space before the number, and callers receive it that way.
    EXPECT_EQ(args.at(2), QStringLiteral(" 37"));
    EXPECT_EQ(analog.ReadAnalogInput(1).text, QStringLiteral(" 0")) << "a board value above 32767 reads 0";
    EXPECT_EQ(Request(AnalogWriteOutput, {Chr({2}), QStringLiteral("200")}), 0);

    const QString input = QStringLiteral("You have attempted to get analog input from C (2), which either does not "
                                         "exist or is not capable of input.");
    const QString output = QStringLiteral("You have attempted to do analog output to A (0), which either does not "
                                          "exist or is not capable of output.");
    EXPECT_EQ(Request(AnalogReadInput, {Chr({2})}), UserError);
    EXPECT_EQ(args.at(1), input);
    EXPECT_EQ(Request(AnalogWriteOutput, {Chr({0}), QStringLiteral("5")}), UserError);
    EXPECT_EQ(args.at(1), output);
    // Past the last slot.
    EXPECT_EQ(analog.ReadAnalogInput(200).result, UserError);
    // Only the number is checked for a channel this far out, not the letter part of the message.
    EXPECT_TRUE(analog.ReadAnalogInput(200).text.contains(QStringLiteral(" (200)")));

    // Typing alone commits nothing; ReadInputEntry does. The text is entered again after the
    // change to state 0, and the result differs from the 37 that the board had put in channel A.
    analog.InputTextChanged(0, QStringLiteral("-5"));
    LinkState(0);
    analog.InputTextChanged(0, QStringLiteral("-5"));
    analog.ReadInputEntry(0);
    EXPECT_EQ(analog.Channel(0).InputValue, 0) << "clamped to the lower limit";
}

TEST_F(AnalogChannelsTest, ProgramWritesClampByLinkState)
{
    // The stored value and the shown value are separate columns because the link state decides
    // which of them is clamped.
    struct Case {
        int linkState;
        const char* value;
        int outputValue;
        int shown;
        int beeps;
        QString sent; // to the board link
    };
    // State 0 clamps both values and beeps. State 2 clamps the stored value, shows the 300 as
    // written, stays silent and sends channel 2 with the bytes 0 and 255. State 3 stores 300
    // unclamped, but shows 255 and beeps. 120.5 gives 120, where rounding halves upwards would
    // give 121.
    const Case cases[] = {
        {0, "300", 255, 255, 1, QString()},
        {0, "-4", 0, 0, 1, QString()},
        {0, "120.5", 120, 120, 0, QString()}, // halves to even
        {2, "300", 255, 300, 0, Chr({2, 0, 255})},
        {3, "300", 300, 255, 1, QString()},
    };
    for (const Case& c : cases) {
        LinkState(c.linkState);
        // Cleared after the link-state change, so that only what the write itself sends is
        // compared. The beep count is taken at the same point for the same reason.
        comms.calls.clear();
        const int before = Beeps();
        EXPECT_EQ(analog.WriteAnalogOutput(2, QString::fromLatin1(c.value)).result, 0);
        EXPECT_EQ(analog.Channel(2).OutputValue, c.outputValue) << c.linkState << " " << c.value;
        EXPECT_EQ(analog.Channel(2).OutputShown, c.shown) << c.linkState << " " << c.value;
        EXPECT_EQ(Beeps() - before, c.beeps) << c.linkState << " " << c.value;
        // An empty text means that no call may reach the board at all, not a call with an empty
        // record.
        if (c.sent.isEmpty())
            EXPECT_TRUE(comms.calls.isEmpty()) << c.linkState << " " << c.value;
        else
            EXPECT_EQ(comms.calls, (QList<QPair<int, QString>>{{LinkSetAnalogOutputs, c.sent}}));
    }
}

TEST_F(AnalogChannelsTest, ComparatorDrivesTheLinkedInput)
{
    Configure(1);
    // One character per channel: C drives digital input 24 and D drives 25, while 255 stands for a
    // channel with no link, here A and B.
    EXPECT_EQ(analog.AnalogInputLinks(), Chr({255, 255, 24, 25}));
    EXPECT_EQ(io.calls.value(0).first, IoRelinkAnalogInputs);
    io.calls.clear();

    // Sets both sides of D through the edit boxes. Committing the input may already report an
    // intermediate result, so the last call is returned, which reflects both new values.
    const auto setD = [&](int input, int output) {
        analog.InputTextChanged(3, QString::number(input));
        analog.ReadInputEntry(3);
        analog.OutputTextChanged(3, QString::number(output));
        analog.ReadOutputEntry(3);
        return io.calls.last();
    };
    // The linked input is 1 only when the analog input is strictly greater than the output: 100
    // against 100 gives 0, while 101 against 100 and 100 against 99 give 1.
    EXPECT_EQ(setD(100, 100), qMakePair(int(IoSetInputsFromAnalog), Chr({25, 0})));
    EXPECT_EQ(setD(101, 100), qMakePair(int(IoSetInputsFromAnalog), Chr({25, 1})));
    EXPECT_EQ(setD(100, 99), qMakePair(int(IoSetInputsFromAnalog), Chr({25, 1})));
    // A program write to an output runs the comparator as well. C's input is still 0, and 0 is not
    // above 10, so input 24 is reported as 0.
    analog.WriteAnalogOutput(2, QStringLiteral("10"));
    EXPECT_EQ(io.calls.last(), qMakePair(int(IoSetInputsFromAnalog), Chr({24, 0})));
    // Reading does not run the comparator.
    const qsizetype calls = io.calls.size();
    analog.ReadAnalogInput(3);
    EXPECT_EQ(io.calls.size(), calls);
}

TEST_F(AnalogChannelsTest, BoardRecordsAndMasks)
{
    // 1 * 256 + 44 = 300, which is above the limit of 255 for typed values and is still stored and
    // shown unchanged.
    Request(AnalogInputsFromBoard, {Chr({0, 1, 44})});
    EXPECT_EQ(analog.Channel(0).InputValue, 300);
    EXPECT_EQ(analog.Channel(0).InputShown, 300) << "its input box is enabled";
    // 128 * 256 + 0 = 32768 is the first value above 32767, so A goes back to 0. The second record
    // in the same message names channel 200.
    Request(AnalogInputsFromBoard, {Chr({0, 128, 0, 200, 0, 9})}); // a channel past the last slot is ignored
    EXPECT_EQ(analog.Channel(0).InputValue, 0);
    // The value is stored even though C is not an input in this configuration; only the shown
    // value depends on the input box.
    Request(AnalogInputsFromBoard, {Chr({2, 1, 44})});
    EXPECT_EQ(analog.Channel(2).InputValue, 300);
    EXPECT_EQ(analog.Channel(2).InputShown, 0) << "C has no input box in this configuration";

    // The second record ends after its high byte, so the low byte counts 0 and C becomes 0 * 256 +
    // 0 = 0.
    Request(AnalogOutputsFromBoard, {Chr({3, 1, 44, 2, 0})});
    EXPECT_EQ(analog.Channel(3).OutputValue, 300) << "no limits on board values";
    EXPECT_EQ(analog.Channel(3).OutputShown, 300);
    EXPECT_EQ(analog.Channel(2).OutputValue, 0) << "missing characters count 0";

    // Configuration 1 is used because C and D are both input and output there, which gives the
    // board modes to receive.
    Configure(1);
    comms.calls.clear();
    // Each bit stands for a channel, lowest bit first: 0x05 sets bits 0 and 2, hence A and C.
    Request(AnalogSetInputChannels, {Chr({0x05})});
    EXPECT_EQ(analog.InputChannels(), QStringLiteral("AC"));
    EXPECT_FALSE(comms.calls.isEmpty()) << "the modes of the dual channels go to the board";
    comms.calls.clear();
    Request(AnalogSetInputChannels, {Chr({0x05})});
    EXPECT_TRUE(comms.calls.isEmpty()) << "the same mask again changes nothing";
    // The second character covers channels 8 to 15. Its bit 7 is channel 8 + 7 = 15, the letter P,
    // accepted although this configuration has only four channels.
    Request(AnalogSetOutputChannels, {Chr({0, 0x80})});
    EXPECT_EQ(analog.OutputChannels(), QStringLiteral("P"));
}

TEST_F(AnalogChannelsTest, ConfigurationTable)
{
    // Null inputs and outputs mean that the channel sets are not compared for that code.
    struct Case {
        int code;
        int count;
        const char* inputs;
        const char* outputs;
        QStringList captions;
    };
    // Captions for the codes with 128 channels. Only the first 26 channels have a visible column,
    // named A(0) to Z(25) or just 0 to 25.
    QStringList numbers, letters;
    for (int n = 0; n < 26; ++n) {
        numbers << QString::number(n);
        letters << QString(QChar('A' + n)) + u'(' + QString::number(n) + u')';
    }
    const Case cases[] = {
        {1, 4, "CD", "ABCD", {"A(0)", "B(1)", "C->24", "D->25"}},
        {5, 12, "ABCD", "EFGHIJKL", {"A(0)", "B(1)", "C(2)", "D(3)", "E(4)", "F(5)", "G(6)", "H(7)", "I(8)", "J(9)",
                                     "K(10)", "L(11)"}},
        {24, 3, "AB", "A", {"A(0)", "B(1)"}}, // C is counted but has no column
        {253, 128, nullptr, nullptr, letters},
        {254, 128, nullptr, nullptr, numbers},
        {999, 4, "AB", "CD", {"A(0)", "B(1)", "C(2)", "D(3)"}},
    };
    for (const Case& c : cases) {
        Configure(c.code == 999 ? 2 : 999); // a different code first: the same one is not applied again
        // The change to the preliminary code also tells the inputs to relink, so its calls must go
        // before the tested code is applied.
        io.calls.clear();
        analog.SetAnalogConfiguration(c.code);
        EXPECT_EQ(analog.ChannelCount(), c.count) << c.code;
        if (c.inputs) {
            EXPECT_EQ(analog.InputChannels(), QLatin1String(c.inputs)) << c.code;
            EXPECT_EQ(analog.OutputChannels(), QLatin1String(c.outputs)) << c.code;
        }
        EXPECT_EQ(Captions(), c.captions) << c.code;
        EXPECT_EQ(io.calls.value(0).first, IoRelinkAnalogInputs) << c.code;
        // The link text has one character per channel, counting channels that have no column: code
        // 24 gives three characters but two captions.
        EXPECT_EQ(analog.AnalogInputLinks().size(), c.count) << c.code;
    }
}

TEST_F(AnalogChannelsTest, SameCodeTwiceAndUnknownCodesOnce)
{
    Configure(5);
    // Channel 4 is E, the first output of configuration 5. The 77 would be lost if the second
    // Configure(5) applied the table again.
    analog.WriteAnalogOutput(4, QStringLiteral("77"));
    Configure(5);
    EXPECT_EQ(analog.Channel(4).OutputValue, 77) << "values edited in between survive";

    // Code 30 is not in the table. The first request shows the error box and resets the values;
    // the repeated one is the same code again and adds no second box.
    Configure(30);
    Configure(30);
    // An assertion that stops the test, because the next line reads the first box and needs it to
    // exist.
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.at(0).text, AnalogChannels::UnknownConfigurationMessage());
    EXPECT_EQ(analog.ChannelCount(), 12) << "the previous channel set stays";
    EXPECT_EQ(analog.Channel(4).OutputValue, 0) << "with its values reset";
    Configure(2);
    EXPECT_EQ(analog.ChannelCount(), 2);
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
}

TEST_F(AnalogChannelsTest, NoAnalogConfigurationsClearTheLinks)
{
    for (const int code : {0, 255}) {
        // Starting from configuration 1 gives links to clear, and showing the window makes the
        // hiding observable.
        Configure(1);
        analog.Placement()->SetVisible(true);
        io.calls.clear();
        Configure(code);
        EXPECT_EQ(analog.ChannelCount(), 0) << code;
        EXPECT_FALSE(analog.Placement()->Visible()) << code;
        EXPECT_FALSE(analog.RememberedVisible()) << code;
        EXPECT_TRUE(analog.MessageShown()) << code;
        EXPECT_FALSE(analog.ContainerShown()) << code;
        // Inputs 24 and 25 are no longer driven by a channel.
        EXPECT_TRUE(analog.AnalogInputLinks().isEmpty()) << code;
        EXPECT_EQ(io.calls.value(0).first, IoRelinkAnalogInputs) << code;
        // State 0 brings back a window that is remembered as visible, so this passes only because
        // the remembered flag was cleared too.
        LinkState(0);
        EXPECT_FALSE(analog.Placement()->Visible()) << "a link-state change does not show it";
    }
}

TEST_F(AnalogChannelsTest, LocksByLinkState)
{
    struct Case {
        int state;
        bool setSpinners;
        bool inputEditable; // channel A, input-capable
        bool visible;
    };
    analog.Placement()->SetVisible(true);
    // The remembered flag is what lets states 0 and 3 show the window after state 1 has hidden it.
    analog.RememberVisibility();
    // The order of the rows matters: state 1 follows state 2, so the controls it leaves alone are
    // still locked, and state 0 then has to unlock them and show the window again.
    const Case cases[] = {
        {2, false, false, true},
        {1, false, false, false}, // hidden; the controls keep their state
        {0, true, true, true},
        {3, true, true, true},
    };
    for (const Case& c : cases) {
        LinkState(c.state);
        EXPECT_EQ(analog.SetSpinnersEnabled(), c.setSpinners) << c.state;
        EXPECT_EQ(analog.Column(0).inputEditable, c.inputEditable) << c.state;
        EXPECT_EQ(analog.Column(0).inputSpinEnabled, c.inputEditable) << c.state;
        EXPECT_FALSE(analog.Column(2).inputEditable) << "C is no input";
        EXPECT_TRUE(analog.Column(2).outputEnabled) << "outputs stay editable";
        EXPECT_EQ(analog.Placement()->Visible(), c.visible) << c.state;
    }
    // In state 3 edits commit nothing.
    analog.InputTextChanged(0, QStringLiteral("9"));
    analog.ReadInputEntry(0);
    EXPECT_EQ(analog.Channel(0).InputValue, 0);
}

TEST_F(AnalogChannelsTest, EditingStepsAndChannelSets)
{
    analog.InputTextChanged(0, QStringLiteral("120"));
    analog.ReadInputEntry(0);
    EXPECT_EQ(analog.Channel(0).InputValue, 120);
    analog.InputTextChanged(0, QStringLiteral("300"));
    analog.ReadInputEntry(0);
    EXPECT_EQ(analog.Channel(0).InputValue, 255);
    EXPECT_EQ(Beeps(), 1);
    analog.InputTextChanged(0, QStringLiteral("12x"));
    analog.ReadInputEntry(0);
    EXPECT_EQ(analog.Channel(0).InputShown, 255) << "text that is no number leaves the shown value";
    // Stepping up from 255 stays at 255 silently, unlike a typed 300, and stepping down then gives
    // 254.
    analog.StepInput(0, true);
    EXPECT_EQ(analog.Channel(0).InputValue, 255);
    EXPECT_EQ(Beeps(), 1) << "stepping past the limit does not beep";
    analog.StepInput(0, false);
    EXPECT_EQ(analog.Channel(0).InputValue, 254);

    // Adding an input takes the next letter after the last one. C was already an output, so it now
    // has both boxes enabled.
    analog.AddInputChannel();
    EXPECT_EQ(analog.InputChannels(), QStringLiteral("ABC"));
    EXPECT_TRUE(analog.Column(2).inputEnabled && analog.Column(2).outputEnabled);
    analog.AddInputChannel();
    analog.AddInputChannel();
    EXPECT_EQ(analog.InputChannels(), QStringLiteral("ABCDE"));
    EXPECT_EQ(analog.ShownColumns(), 4) << "E has no column";
    // Removal takes the last input, E, which had no column of its own.
    analog.RemoveInputChannel();
    EXPECT_EQ(analog.InputChannels(), QStringLiteral("ABCD"));

    analog.RemoveChannel(1);
    EXPECT_FALSE(analog.Column(1).shown);
    // Places count from 0 over the visible columns only, so C moves from 2 to 1 when B goes.
    EXPECT_EQ(analog.Column(2).place, 1) << "the remaining columns close up";
    LinkState(2);
    analog.RemoveChannel(0);
    EXPECT_TRUE(analog.Column(0).shown) << "only in simulation";
}

TEST_F(AnalogChannelsTest, DirectionOfDualChannels)
{
    Configure(1);
    comms.calls.clear();
    analog.ClickOutput(2);
    // The record is the channel followed by its mode: 0 after a click on the output box, 1 after a
    // click on the input box.
    EXPECT_EQ(comms.calls, (QList<QPair<int, QString>>{{LinkSetAnalogModes, Chr({2, 0})}}));
    // The colours cross over: after a click on the output box, that box carries the Input colour
    // and the input box the Output colour.
    EXPECT_EQ(analog.Column(2).outputColour, BoxColour::Input);
    EXPECT_EQ(analog.Column(2).inputColour, BoxColour::Output);
    analog.ClickOutput(2);
    EXPECT_EQ(comms.calls.size(), 1) << "the chosen direction again does nothing";
    analog.ClickInput(2);
    EXPECT_EQ(comms.calls.last(), qMakePair(int(LinkSetAnalogModes), Chr({2, 1})));
    analog.ClickInput(0);
    EXPECT_EQ(comms.calls.size(), 2) << "A is output only";

    // A is both input and output in configuration 24, so the click is ignored because of the
    // configuration and not because the channel has a single direction.
    Configure(24);
    comms.calls.clear();
    analog.ClickOutput(0);
    EXPECT_TRUE(comms.calls.isEmpty()) << "directions are chosen in configuration 1 only";
}

TEST_F(AnalogChannelsTest, SettingsSection)
{
    SettingsWriter placement;
    SaveWindowPosition(StoredPlacement(), placement);
    // A section starts with the placement lines, followed by the window's own items. The unknown
    // COLOUR item is reported but does not stop CONFIGURATION=12 from being applied.
    const SettingsReader read = LoadSection(analog, placement.Written() + QStringList{"CONFIGURATION=12", "COLOUR=3"});
    EXPECT_EQ(analog.Configuration(), 12);
    EXPECT_EQ(analog.ChannelCount(), 5);
    EXPECT_EQ(read.InvalidItem(), QStringLiteral("COLOUR=3"));

    Request(AnalogSaveSettings);
    // The configuration is the one item after the placement lines; the rejected COLOUR line is not
    // written back.
    EXPECT_EQ(args.at(7), QStringLiteral("CONFIGURATION=12"));
    EXPECT_TRUE(args.at(8).isEmpty());
}

} // namespace
} // namespace morva::test
