/*
 * Tests the THERMISTOR command, mostly against a scripted fit, so that parsing and code generation
 * are checked apart from the mathematics. The functions on the line fill a ThermistorValues, the
 * fitter turns it into coefficients, and the command writes three call lines to the output, a
 * coefficient table to the NVEM0 data and a shared calculator to the inserted code. The state
 * links successive commands: it remembers that the calculator exists and which table labels are
 * taken. The last test goes through HashCommands and uses the real fit.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashCommands.h"
#include "hash/core/HashThermistor.h"
#include "hash/core/ThermistorFit.h"

using namespace morva;
using namespace morva::test;

namespace {

// Records what the command asks of the fit and answers from a script.
class ScriptedFitter : public ThermistorFitter {
public:
    int ThermistorParam(const QString& sourceLineText, const ThermistorValues& values, ThermistorCoefficients& result) override
    {
        lines.append(sourceLineText);
        asked.append(values);
        result.fill(0);
        // Coefficient i becomes i + 0.5, so a table line shows which one it came from: A(5) must
        // read 5.5. Entries above the order stay 0.
        for (int i = 0; i <= values.Order; ++i)
            result[i] = i + 0.5;
        return answer;
    }
    // What the fit returns: with -1 the command goes on and succeeds, with 0 it stops. The command
    // itself uses the opposite sense, 0 for success and -1 for failure.
    int answer = -1;
    QStringList lines;
    QList<ThermistorValues> asked;
};

// A complete command, with the optional Theta and Display included, that the tests reuse wherever
// the values themselves don't matter.
const QString Command = QStringLiteral("Params(10000, 3840) Theta(1) Feed(5, 5, 10000) RangeC(0, 100) Order(5) Display(10)");

class HashThermistorTest : public HashOutputFixture {
protected:
    // Calls the command function directly, so the scripted fitter can be passed in. Line index and
    // trace can be varied because the table labels depend on them.
    int run(const QString& text, qint32 line = 12, const QString& trace = HashTrace)
    {
        QString theText = text;
        return doHashThermistor(writer, fitter, theText, "#THERMISTOR " + text, line, trace);
    }
    // A generated NVEM0 data line as the command tags it.
    static QString dataLine(const QString& text, qint32 line = 12)
    {
        return AddLineTag(text, line, "#Hash", LineType::Preprocessor) + "\r\n";
    }
    ScriptedFitter fitter;
};

} // namespace

TEST_F(HashThermistorTest, ExpandsIntoCallTableAndCalculator)
{
    // Both flags are set beforehand so that the test can see the command clear them.
    state.XSaved = state.WSaved = true; // from the line before
    ASSERT_EQ(run(Command), 0);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_FALSE(state.XSaved || state.WSaved);

    ASSERT_EQ(fitter.asked.size(), 1);
    // Params fills R25 and Beta, Feed fills Vfeed, Vfs and Rfeed in that order, RangeC gives Tmin,
    // Tmax and the Celsius scale, and Display gives Bits.
    const ThermistorValues& v = fitter.asked[0];
    EXPECT_EQ(fitter.lines[0], "#THERMISTOR " + Command);
    EXPECT_EQ(v.R25, 10000);
    EXPECT_EQ(v.Beta, 3840);
    EXPECT_EQ(v.Theta, 1);
    EXPECT_EQ(v.Vfeed, 5);
    EXPECT_EQ(v.Vfs, 5);
    EXPECT_EQ(v.Rfeed, 10000);
    EXPECT_EQ(v.Tmin, 0);
    EXPECT_EQ(v.Tmax, 100);
    EXPECT_EQ(v.Order, 5);
    EXPECT_EQ(v.Bits, 10);
    EXPECT_EQ(v.Scale, TemperatureScale::Celsius);

    // The line index 12 gives label 00012 and the comment "at line 13".
    EXPECT_EQ(out.Lines(), QStringList({AddLineTag(";Calculate temperature from thermistor raw reading in W", 12, HashTrace, LineType::HashCode),
                                        AddLineTag("        NVSetPtr        __ThermTable_00012", 12, HashTrace, LineType::HashCode),
                                        AddLineTag("        GoSub           __GPC_Calculate", 12, HashTrace, LineType::HashCode)}));
    // The label stands in front of the tagged text, and the tagged part begins with the colon. The
    // order comes next, ahead of the coefficients.
    QString table = "\r\n__ThermTable_00012" + dataLine(":        ;Polynomial coefficients for Thermistor hash command at line 13")
        + dataLine("        NV0Byte\t\t5\t\t\t\t\t\t;Order");
    // Coefficients are written from the highest power down: order 5 gives six lines, from 5.5 for
    // A(5) to 0.5 for A(0).
    for (int i = 5; i >= 0; --i)
        table += dataLine("        NV0fNum\t\t" + QString::number(i) + ".5\t\t; A(" + QString::number(i) + ")");
    EXPECT_EQ(state.GeneratedNvem0Data, table + "\r\n");
    EXPECT_TRUE(state.Nvem0DataPending);
    EXPECT_TRUE(state.GpcEmitted);
    EXPECT_TRUE(state.SaveXWanted);
    EXPECT_TRUE(state.SaveWWanted);
    EXPECT_TRUE(state.InsertedCode.startsWith(AddHashLineTag(";******  Generic polynomial calculator **************\r\n")));
    EXPECT_TRUE(state.InsertedCode.endsWith(AddHashLineTag("     Return\r\n")));
    EXPECT_TRUE(state.InsertedCode.contains(AddHashLineTag("     NoJ:DMGNZ       __HashSaveX,__GPC_Loop  ;Test if all done\r\n")));
}

TEST_F(HashThermistorTest, TwoCommandsShareOneCalculatorAndGetUniqueTables)
{
    // Three commands run on one state. The inserted code must be the same after the third as after
    // the first, so the calculator is written just once.
    ASSERT_EQ(run(Command, 3), 0);
    const QString calculator = state.InsertedCode;
    ASSERT_EQ(run(Command, 40), 0);
    // The same line index in another file: the first keeps the plain label.
    ASSERT_EQ(run(Command, 3, "INC.MVT"), 0);
    EXPECT_EQ(state.InsertedCode, calculator);
    EXPECT_TRUE(state.GeneratedNvem0Data.contains("\r\n__ThermTable_00003" + dataLine(":        ;Polynomial coefficients for Thermistor hash command at line 4", 3)));
    EXPECT_TRUE(state.GeneratedNvem0Data.contains("\r\n__ThermTable_00040"));
    EXPECT_TRUE(state.GeneratedNvem0Data.contains("\r\n__ThermTable_00003_1"));
    // Each command writes three lines, so index 7 is the second line of the third command. It must
    // point to the label with the suffix _1, or the call would use the table of the first command.
    EXPECT_EQ(lines().value(7), "        NVSetPtr        __ThermTable_00003_1");
}

TEST_F(HashThermistorTest, FunctionValuesAndDefaults)
{
    // Repeated Feed, Order and Theta functions are allowed and the last one counts, so order(2.5)
    // gives way to Order(20), the highest order accepted. Names match in any case, and parameters
    // is taken as well as Params.
    ASSERT_EQ(run("parameters(1e4,3000) FEED(1,2,3) feed(5,5,20000) RangeF(32, 212) order(2.5) Order(20) Theta(3) theta(0)"), 0);
    const ThermistorValues& v = fitter.asked.last();
    EXPECT_EQ(v.Rfeed, 20000); // the later Feed wins
    EXPECT_EQ(v.Order, 20);
    EXPECT_EQ(v.Theta, 0);
    EXPECT_EQ(v.Bits, 0); // no Display: no window
    EXPECT_EQ(v.Scale, TemperatureScale::Fahrenheit);
    EXPECT_EQ(v.Tmax, 212);

    ASSERT_EQ(run("Params(1,2) Feed(1,2,3) RangeC(1,2) Order(2.5)"), 0);
    EXPECT_EQ(fitter.asked.last().Order, 2); // halves go to the even neighbour
    EXPECT_EQ(fitter.asked.last().Theta, 0); // no self-heating when absent
}

TEST_F(HashThermistorTest, RefusalsShowOneMessageAndEmitNothing)
{
    struct Case {
        QString text;
        QString message;
    };
    const QString unknown = "This Hash function is either unkown or not permitted with this Hash command: ";
    // Missing functions are reported in a fixed sequence: Parameter, Feed, range, Order. Order(5)
    // alone therefore complains about the Parameter function although Feed and the range are
    // absent too. Errors inside a function come first, since they appear while the line is still
    // being read: a second Params is refused before the missing Feed is noticed. Messages about
    // the argument count repeat the name as typed, as in rangec.
    const Case cases[] = {
        {"", "You are missing a Parameter function"},
        {"Order(5)", "You are missing a Parameter function"},
        {"Params(1,2) Order(5) RangeC(0,1)", "You have not defined the Feed function"},
        {"Params(1,2) Feed(1,2,3) Order(5)", "You must specify min and max either as RangeC or RangeF"},
        {"Params(1,2) Feed(1,2,3) RangeC(0,1)", "You must specify the Order of polynomial to be used"},
        {"Params(1,2) Params(1,2)", "You can only define the thermistor characteristiics once"},
        {"RangeF(1,2) RangeC(1,2)", "You can only define the temperature scale and min/max once"},
        {"Params(1)", "The hash function Params requires 2 arguments"},
        {"rangec(1,2,3)", "The hash function rangec requires 2 arguments"},
        {"Theta(1,2)", "The hash function Theta requires 1 argument"},
        {"Feed(1,2)", "The hash function Feed requires 3 arguments"},
        {"Feed(1,\"2\"x,3)", "The hash function Feed requires 3 arguments"}, // malformed
        {"Order()", "The hash function Order requires 1 argument"},
        {"Order(21)", "The Order must lie between 2 and 20"},
        {"Order(1)", "The Order must lie between 2 and 20"},
        {"Order(0)", "The Order must lie between 2 and 20"},
        {"Order(99999)", "The Order must lie between 2 and 20"},
        {"Display(1,2)", "The Display function needs 1 argument, the analog input resolution in bits (typically 10)"},
        {"Display(40000)", "The analog input resolution of the Display function must lie between -32768 and 32767 bits"},
        {"Params(1,2) Beta(3)", unknown + "Beta"},
        {"Order(5", "A Hash function is incorrectly specified.\r\nMissing closing ')'"},
    };
    for (const Case& c : cases) {
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(run(c.text), -1) << c.text.toStdString();
        EXPECT_EQ(errors(), QStringList{c.message}) << c.text.toStdString();
    }
    // Checked once after the loop, as neither the fitter, the output nor the state is reset
    // between cases: one refusal that got as far as the fit or wrote a line would show up here.
    EXPECT_TRUE(fitter.asked.isEmpty());
    EXPECT_TRUE(out.Lines().isEmpty());
    EXPECT_EQ(state.GeneratedNvem0Data, "");
}

TEST_F(HashThermistorTest, StopInTheFitEmitsNothingAndShowsNoMessage)
{
    // Here the fit is reached but stops. The command must fail without a message of its own and
    // without reserving a table label, so the state stays as if the line had not been run.
    fitter.answer = 0;
    EXPECT_EQ(run(Command), -1);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_TRUE(out.Lines().isEmpty());
    EXPECT_FALSE(state.Nvem0DataPending);
    EXPECT_FALSE(state.GpcEmitted);
    EXPECT_TRUE(state.ThermTableLabels.isEmpty());
}

TEST_F(HashThermistorTest, CommandsRunTheHiddenFitWithoutAWindow)
{
    // This object brings its own fitter, so the scripted one is not involved. The text has no
    // Display function, which would ask for a window.
    HashCommands commands;
    QString theText = "Params(10000, 3840) Theta(1) Feed(5, 5, 10000) RangeC(0, 100) Order(5)";
    ASSERT_EQ(commands.Run("THERMISTOR", theText, "#THERMISTOR x", 0, HashTrace, state, out), 0);
    // The first coefficient written is A(5) of the real fit.
    EXPECT_TRUE(state.GeneratedNvem0Data.contains("NV0fNum\t\t-2697.7214032"));

    // Two arguments satisfy the count check for Params, so the zero is refused for its value. The
    // error must reach the box through HashCommands as well.
    theText = "Params(0, 3840) Feed(5, 5, 10000) RangeC(0, 100) Order(5)";
    EXPECT_EQ(commands.Run("THERMISTOR", theText, "#THERMISTOR x", 1, HashTrace, state, out), -1);
    EXPECT_EQ(errors(), QStringList{"R25 must not be zero"});
}
