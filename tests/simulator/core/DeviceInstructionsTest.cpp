// The analog and device instructions against the real analog channels, quadrature counter,
// serial-device panel and network status: channels and their refusals, the board rule, the
// counter's channel check and transfers through W, the network reads, the TSP dispatch and the
// instructions passed over with the not-simulated banner.
#include "peripherals/devices/core/AnalogChannels.h"
#include "support/SessionTranslator.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "simulator/SimulatorTestSupport.h"
#include "instructions/core/CurrentBoard.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {
namespace {

// The result refers to the four models by address, so they must live at least as long as a core
// that is built on it.
SimulatorPorts WithDevices(const SimulatorPorts& p, AnalogChannelsPort& analog, QuadratureCounterPort& qc,
                           TspStatusPort& tsp, NetworkStatusPort& network)
{
    return WithPorts(p, {.analog = &analog, .quadrature = &qc, .tsp = &tsp, .network = &network});
}

// These tests run on a second core, devices, wired to the real models. Its registers are separate
// from those of the inherited core, so use Run, DeviceStack and SetDeviceStack here and not the
// base class helpers.
class DeviceInstructionsTest : public SimulatorTest {
protected:
    // The body runs after all members are built, so devices already refers to the models when they
    // are loaded and the counter cells are created.
    DeviceInstructionsTest()
    {
        analog.Load();
        qc.CreateQuadratureCells();
    }
    QString Message() const { return record.at(FieldLine); }

    AnalogChannels analog;
    QuadratureCounter qc;
    SerialDeviceStatus tsp;
    NetworkStatus network;
    // devices must stay below the four models: members are built in the order of declaration and
    // destroyed in reverse, so the models exist before the core and outlast it.
    SimulatorCore devices{WithDevices(ports.Ports(memory, uv, nv), analog, qc, tsp, network)};

    int Run(const QString& mnemonic, const QString& operand = QString())
    {
        record = LineRecord();
        // The "0" is a marker: where a test expects an empty message, the instruction itself must
        // have replaced it.
        record[FieldLine] = QStringLiteral("0");
        record[FieldMnemonic] = mnemonic;
        record[FieldOperand] = operand;
        // The operand goes into both operand fields, so a handler finds the same text whichever of
        // the two it reads.
        record[FieldOperandText] = operand;
        return devices.Executor().ExecuteInstruction(record);
    }
    QList<int> DeviceStack()
    {
        ProcessorState& p = devices.Processor();
        return {p.X(), p.Y(), p.Z(), p.T()};
    }
    void SetDeviceStack(int x, int y, int z, int t)
    {
        ProcessorState& p = devices.Processor();
        p.X() = qint16(x);
        p.Y() = qint16(y);
        p.Z() = qint16(z);
        p.T() = qint16(t);
    }
};

const QString InvalidValue =
    QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the instruction.");

TEST_F(DeviceInstructionsTest, AnalogInputsAndOutputs)
{
    analog.SetAnalogConfiguration(3); // inputs C .. H, outputs A B I J
    // Building the string from QChar keeps the character with code 0 inside it, where a plain C
    // string would end.
    analog.InputsFromBoard(QString(QChar(2)) + QChar(0) + QChar(200));
    SetDeviceStack(1, 2, 3, 4);
    EXPECT_EQ(Run("ANINC"), OutcomeNext);
    EXPECT_EQ(DeviceStack(), (QList<int>{200, 1, 2, 3}));
    // Channels count from A = 0, so operand 2 is the channel ANINC has just read, and a second 200
    // is pushed.
    EXPECT_EQ(Run("ANIN", "2"), OutcomeNext);
    EXPECT_EQ(DeviceStack(), (QList<int>{200, 200, 1, 2}));

    SetDeviceStack(77, 2, 3, 4);
    EXPECT_EQ(Run("ANOUTI"), OutcomeNext);
    EXPECT_EQ(analog.Channel(8).OutputValue, 77);
    EXPECT_EQ(DeviceStack(), (QList<int>{2, 3, 4, 4}));

    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    // Configuration 3 makes C an input and A an output, so each is refused in the opposite
    // direction. The operands 300, -1 and the empty one fail as values, with no channel named in
    // the message.
    const Case refused[] = {
        {"ANOUTC", "", QStringLiteral("You have attempted to do analog output to C (2), which either does not exist "
                                      "or is not capable of output.")},
        {"ANINA", "", QStringLiteral("You have attempted to get analog input from A (0), which either does not "
                                     "exist or is not capable of input.")},
        {"ANIN", "300", InvalidValue},
        {"ANOUT", "-1", InvalidValue},
        {"ANOUT", "", InvalidValue},
    };
    for (const Case& c : refused) {
        SetDeviceStack(5, 6, 7, 8);
        EXPECT_EQ(Run(QLatin1String(c.mnemonic), QLatin1String(c.operand)), OutcomeError) << c.mnemonic;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
        EXPECT_EQ(DeviceStack(), (QList<int>{5, 6, 7, 8})) << c.mnemonic;
    }
}

TEST_F(DeviceInstructionsTest, BoardRuleOfTheFirstOutputsAndTheCounters)
{
    ports.target.SetCurrentBoardName(QStringLiteral("Kex730-B"));
    analog.SetAnalogConfiguration(3);
    // This has to run before UsesOBCA is set below: with no counter in use the output is allowed,
    // and the step records the use of analog output in the translator.
    EXPECT_EQ(Run("ANOUTA"), OutcomeNext);
    EXPECT_TRUE(test::SessionTranslator().UsesAnOut);
    // The program has used a counter instruction.
    test::SessionTranslator().UsesOBCA = true;
    SetDeviceStack(5, 6, 7, 8);
    EXPECT_EQ(Run("ANOUTB"), OutcomeError);
    EXPECT_TRUE(Message().startsWith(QStringLiteral("With an Kex730")));
    EXPECT_EQ(DeviceStack(), (QList<int>{5, 6, 7, 8})) << "nothing written";
    EXPECT_EQ(Run("ANOUTI"), OutcomeNext) << "only A and B are checked";
}

TEST_F(DeviceInstructionsTest, QuadratureCounterThroughW)
{
    struct Case {
        const char* w;
        const char* count;
    };
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. The value 9000000 is out of range and
    // leaves the count alone, so its expected -2 comes from the case before it and the order of
    // the table matters. Text that is no number sets 0.
    const Case sets[] = {{"2.5", "3"}, {"-2.5", "-2"}, {"9000000", "-2"}, {"abc", "0"}};
    for (const Case& c : sets) {
        ports.floats.w = QLatin1String(c.w);
        EXPECT_EQ(Run("OBQC_FSET"), OutcomeNext) << c.w;
        EXPECT_EQ(qc.CountText(), QLatin1String(c.count)) << c.w;
    }
    qc.SetCountText(QStringLiteral("123"));
    EXPECT_EQ(Run("OBQC_FGET", "0"), OutcomeNext);
    // W receives text, and a positive count has a leading space.
    EXPECT_EQ(ports.floats.w, QStringLiteral(" 123"));
    EXPECT_EQ(Run("OBQC_CLR"), OutcomeNext);
    EXPECT_EQ(qc.CountText(), QStringLiteral("0"));

    qc.SetMiscount(true);
    SetDeviceStack(1, 2, 3, 4);
    Run("OBQC_STATUS");
    Run("OBQC_STATUS");
    // The first status read pushes -1 for the miscount and clears it, so the second pushes 0 on
    // top.
    EXPECT_EQ(DeviceStack(), (QList<int>{0, -1, 1, 2}));

    // A count other than 0 is needed here, or a refused clear that still cleared would go unseen.
    qc.SetCountText(QStringLiteral("5"));
    // Channel 0 was accepted above. 1 is a readable number but out of bounds, while "x y" cannot
    // be read at all, hence the two different error boxes.
    EXPECT_EQ(Run("OBQC_CLR", "1"), OutcomeError);
    EXPECT_EQ(Run("OBQC_CLR", "x y"), OutcomeError);
    EXPECT_TRUE(Message().isEmpty()) << "shown at once in the error box";
    EXPECT_EQ(ErrorBoxes(),
              (QStringList{QStringLiteral("The OBQC channel number is out of bounds"), QStringLiteral("x y is not a valid argument")}));
    EXPECT_EQ(qc.CountText(), QStringLiteral("5"));
}

TEST_F(DeviceInstructionsTest, NetworkStatus)
{
    network.SetErrorCountText(QStringLiteral("abc"));
    network.SetComErrText(QStringLiteral("7.5"));
    SetDeviceStack(0, 0, 0, 0);
    Run("NEXLOGETPOLLCNTR");
    Run("NEXLOGETERRCOUNT");
    Run("NEXLOGETCOMERR");
    Run("NEXLOGETJUMPERS");
    // Four pushes, the last one in X: jumpers 0, communication error 8 from the text 7.5, error
    // count 0 from "abc", and poll counter 1 in T.
    EXPECT_EQ(DeviceStack(), (QList<int>{0, 8, 0, 1}));
    EXPECT_EQ(network.PollCountText(), QStringLiteral("1"));

    // The idle poll pushes 0 while the master runs and 255 once NEXLOSTOP has been executed.
    Run("NEXLOMASTER");
    Run("NEXLOIDLEPOLL");
    EXPECT_EQ(devices.Processor().X(), 0);
    Run("NEXLOSTOP");
    Run("NEXLOIDLEPOLL");
    EXPECT_EQ(devices.Processor().X(), 255);
    SetDeviceStack(9, 8, 7, 6);
    Run("NEXLOSETADDR");
    // Setting the address pops its argument: 9 goes and T is repeated.
    EXPECT_EQ(DeviceStack(), (QList<int>{8, 7, 6, 6}));
}

TEST_F(DeviceInstructionsTest, TspDispatch)
{
    // This check must stay first, since it depends on a panel that no other TSP instruction has
    // used yet.
    EXPECT_EQ(Run("TSPBRANCH"), OutcomeBranch);
    EXPECT_EQ(Message(), QStringLiteral("3")) << "Err before the panel was touched";

    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    const QString range = QStringLiteral("The TSP address is missing or not between 0 and 32767");
    // 32767 is the highest address allowed, 40000 lies above it and an empty operand counts as
    // missing. TSPSENDUV goes through even with an operand of "junk".
    const Case cases[] = {
        {"TSPGETBYTEL", "40000", range}, {"TSPGETBYTEL", "32767", QString()}, {"TSPPUT$H", "", range},
        {"TSPRESET", "", QString()},     {"TSPGETBIT", "12", QString()},      {"TSPSENDUV", "junk", QString()},
    };
    for (const Case& c : cases) {
        const int outcome = Run(QLatin1String(c.mnemonic), QLatin1String(c.operand));
        // The table has no outcome column: an empty message stands for OutcomeNext, any other for
        // OutcomeError.
        EXPECT_EQ(outcome, c.message.isEmpty() ? OutcomeNext : OutcomeError) << c.mnemonic << " " << c.operand;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
    }
    EXPECT_EQ(Run("TSPGETBIT", "300"), OutcomeError);
    EXPECT_FALSE(Message().isEmpty());
}

TEST_F(DeviceInstructionsTest, NotSimulatedAndSilentInstructions)
{
    // The ones the vocabulary in force knows.
    const char* banners[] = {"COMRUNSCRIPT", "BYTE", "ADDRESS", "PLQCMD0", "PLQCMD1", "PLQCMD2", "PLQCMD4",
                             "PLQCHOUT", "PLQPOLL1", "PLQPOLL2", "PLQPOLL4", "PLQCHIN", "PLQTXFRU", "PLUXOCONFIGU",
                             "PLQMODE", "WARMBOOT", "NEXLOSLAVE", "NEXLOPHYS"};
    // The list grows in the order of execution, so the comparison after the loop proves one banner
    // per instruction, in the same order.
    QStringList expected;
    for (const char* mnemonic : banners) {
        SetDeviceStack(1, 2, 3, 4);
        EXPECT_EQ(Run(QLatin1String(mnemonic), QStringLiteral("5")), OutcomeNext) << mnemonic;
        EXPECT_EQ(DeviceStack(), (QList<int>{1, 2, 3, 4})) << mnemonic;
        expected << QLatin1String(mnemonic);
    }
    EXPECT_EQ(ports.notices.notSimulated, expected);
    // Notices pile up over the test, so the list is emptied before the next spelling is checked.
    ports.notices.notSimulated.clear();
    Run("PlqPoll1");
    EXPECT_EQ(ports.notices.notSimulated, QStringList{QStringLiteral("PlqPoll1")}) << "the mnemonic as written";

    ports.notices.notSimulated.clear();
    EXPECT_EQ(Run("VADA_START"), OutcomeNext);
    ports.io.keyBeep = false;
    Run("KBEEP");
    // The beep count is a running total: it stays at 0 while the switch is off and reaches 1 after
    // the second KBEEP.
    EXPECT_EQ(Doubles().sounds.beeps, 0);
    ports.io.keyBeep = true;
    Run("KBEEP");
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    // Covers VADA_START and both KBEEP runs, as the list was last emptied before them.
    EXPECT_TRUE(ports.notices.notSimulated.isEmpty());
}

} // namespace
} // namespace morva::test
