// The register and arithmetic instructions, each row one instruction from a given register file.
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Table-driven checks that run one instruction at a time. Each row loads a full set of registers,
// executes its mnemonic with its operand, and compares all six registers afterwards, so a row also
// proves which ones stay untouched. The second fixture holds the operands that are refused, where
// the interest lies in what has already changed when the error comes back. Both read the outcome
// from Execute and the message from the record it leaves behind.
struct Registers {
    int x, y, z, t, r, i;
};

struct RegisterCase {
    // Printed with every failed expectation, because all rows share one test body and the values
    // alone would not tell which rule broke.
    const char* why;
    const char* mnemonic;
    // An empty string stands for an instruction without an operand; constants are given as source
    // text, prefix or quotes included.
    const char* operand;
    Registers before;
    Registers after;
};

// GoogleTest builds a new fixture object for each row, so rows may be added or reordered without
// depending on one another.
class RegisterInstructionsTest : public SimulatorTest, public testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterInstructionsTest, ChangesTheRegistersAsSpecified)
{
    const RegisterCase& c = GetParam();
    SetStack(c.before.x, c.before.y, c.before.z, c.before.t);
    // R is loaded whole and not only its carry bit, so that the row going from 0x81 to 0x80 can
    // show ADD clearing bit 0 and keeping bit 7.
    core.Processor().R() = qint16(c.before.r);
    core.Processor().I() = qint16(c.before.i);

    EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext) << c.why;
    EXPECT_EQ(record.at(FieldLine), QString()) << c.why << ": outcome 0 goes on with the next line";

    const Registers& a = c.after;
    // In the first row 100 + 200 = 300, which leaves 300 - 256 = 44 in X and sets the carry; Z and
    // T move down one place and T keeps its 4, giving 44, 3, 4, 4.
    EXPECT_EQ(Stack(), (QList<int>{a.x, a.y, a.z, a.t})) << c.why;
    EXPECT_EQ(core.Processor().R(), a.r) << c.why;
    EXPECT_EQ(core.Processor().I(), a.i) << c.why;
}

// Rows give X, Y, Z, T, R, I before and after.
const RegisterCase registerCases[] = {
    {"ADD overflows into the carry and pops", "ADD", "", {100, 200, 3, 4, 0, 0}, {44, 3, 4, 4, 1, 0}},
    {"ADD clears a carry that was set, other R bits kept", "ADD", "", {100, 100, 3, 4, 0x81, 0}, {200, 3, 4, 4, 0x80, 0}},
    {"ADC adds the carry and carries again", "ADC", "", {0, 255, 3, 4, 1, 0}, {0, 3, 4, 4, 1, 0}},
    {"ADC to 255 clears the carry", "ADC", "", {0, 254, 3, 4, 1, 0}, {255, 3, 4, 4, 0, 0}},
    {"SUB borrows into the carry", "SUB", "", {5, 3, 0, 0, 0, 0}, {254, 0, 0, 0, 1, 0}},
    {"SUB to zero clears the carry", "SUB", "", {5, 5, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}},
    {"SBC subtracts the carry and borrows", "SBC", "", {5, 5, 0, 0, 1, 0}, {255, 0, 0, 0, 1, 0}},
    {"INCX wraps without touching the carry", "INCX", "", {255, 1, 2, 3, 1, 0}, {0, 1, 2, 3, 1, 0}},
    {"DECX wraps", "DECX", "", {0, 1, 2, 3, 0, 0}, {255, 1, 2, 3, 0, 0}},
    {"INCI wraps", "INCI", "", {0, 0, 0, 0, 0, 255}, {0, 0, 0, 0, 0, 0}},
    {"DECI wraps", "DECI", "", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 255}},
    {"AND is Boolean, not bitwise", "AND", "", {1, 2, 3, 4, 0, 0}, {255, 3, 4, 4, 0, 0}},
    {"AND with a false side", "AND", "", {0, 2, 3, 4, 0, 0}, {0, 3, 4, 4, 0, 0}},
    {"ANDM is bitwise", "ANDM", "", {1, 2, 3, 4, 0, 0}, {0, 3, 4, 4, 0, 0}},
    {"OR is Boolean", "OR", "", {0, 16, 3, 4, 0, 0}, {255, 3, 4, 4, 0, 0}},
    {"ORM is bitwise", "ORM", "", {1, 16, 3, 4, 0, 0}, {17, 3, 4, 4, 0, 0}},
    {"XOR of two false values", "XOR", "", {0, 0, 3, 4, 0, 0}, {0, 3, 4, 4, 0, 0}},
    {"XOR of one true value", "XOR", "", {7, 0, 3, 4, 0, 0}, {255, 3, 4, 4, 0, 0}},
    {"XOR of two true values", "XOR", "", {7, 9, 3, 4, 0, 0}, {0, 3, 4, 4, 0, 0}},
    {"XORM is bitwise", "XORM", "", {0x0F, 0xFF, 3, 4, 0, 0}, {0xF0, 3, 4, 4, 0, 0}},
    {"NOT of a true value", "NOT", "", {7, 1, 2, 3, 0, 0}, {0, 1, 2, 3, 0, 0}},
    {"NOT of false", "NOT", "", {0, 1, 2, 3, 0, 0}, {255, 1, 2, 3, 0, 0}},
    {"NOTM complements eight bits", "NOTM", "", {0x0F, 1, 2, 3, 0, 0}, {0xF0, 1, 2, 3, 0, 0}},
    {"RORM of 1 gives 128", "RORM", "", {1, 0, 0, 0, 1, 0}, {128, 0, 0, 0, 1, 0}},
    {"ROLM of 128 gives 1", "ROLM", "", {128, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
    {"ROLM of 129 gives 3", "ROLM", "", {129, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}},
    {"COMPARE X < Y gives 2 and pops", "COMPARE", "", {5, 7, 3, 4, 0, 0}, {2, 3, 4, 4, 0, 0}},
    {"COMPARE X > Y gives 1", "COMPARE", "", {9, 7, 3, 4, 0, 0}, {1, 3, 4, 4, 0, 0}},
    {"COMPARE equal gives 0", "COMPARE", "", {7, 7, 3, 4, 0, 0}, {0, 3, 4, 4, 0, 0}},
    {"COMPARER writes R whole and moves nothing", "COMPARER", "", {5, 7, 3, 4, 0xFF, 0}, {5, 7, 3, 4, 2, 0}},
    {"COMPARER X > Y leaves the carry set", "COMPARER", "", {9, 7, 3, 4, 0, 0}, {9, 7, 3, 4, 1, 0}},
    {"PUSH copies X into Y", "PUSH", "", {9, 1, 2, 3, 0, 0}, {9, 9, 1, 2, 0, 0}},
    {"POP keeps T", "POP", "", {9, 1, 2, 3, 0, 0}, {1, 2, 3, 3, 0, 0}},
    {"SWAP", "SWAP", "", {9, 1, 2, 3, 0, 0}, {1, 9, 2, 3, 0, 0}},
    {"RTOX pushes R", "RTOX", "", {9, 1, 2, 3, 6, 0}, {6, 9, 1, 2, 6, 0}},
    {"ITOX pushes I", "ITOX", "", {9, 1, 2, 3, 0, 5}, {5, 9, 1, 2, 0, 5}},
    {"XTOI moves X into I and pops", "XTOI", "", {9, 1, 2, 3, 0, 5}, {1, 2, 3, 3, 0, 9}},
    {"LOADX pushes a constant", "LOADX", "'1F", {9, 1, 2, 3, 0, 0}, {31, 9, 1, 2, 0, 0}},
    {"LOADX takes a quoted character", "LOADX", "\"A\"", {0, 0, 0, 0, 0, 0}, {65, 0, 0, 0, 0, 0}},
    {"LOADX takes a binary constant", "LOADX", "%00000101", {0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}},
    {"LOADI T is 255", "LOADI", "T", {1, 2, 3, 4, 0, 0}, {1, 2, 3, 4, 0, 255}},
    {"lower-case mnemonics execute", "add", "", {1, 2, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}},
};

// By default the generated test names end in the row's index, so a row inserted in the middle
// renumbers those after it; the why text is the steadier way to identify a case.
INSTANTIATE_TEST_SUITE_P(Examples, RegisterInstructionsTest, testing::ValuesIn(registerCases));

class RegisterOperandTest : public SimulatorTest {};

TEST_F(RegisterOperandTest, LoadiRefusesWhatIsNoByte)
{
    // A value that no operand below could leave behind: 300 cut to its low byte would give 44, and
    // '1FF would give 255.
    core.Processor().I() = 7;
    // The operands are above the range, missing, below the range, and too large in hexadecimal
    // ('1FF is 511).
    for (const char* operand : {"300", "", "-1", "'1FF"}) {
        EXPECT_EQ(Execute("LOADI", QString::fromLatin1(operand)), OutcomeError) << operand;
        EXPECT_EQ(record.at(FieldLine), QStringLiteral("Invalid argument!")) << operand;
        EXPECT_EQ(core.Processor().I(), 7) << operand;
    }
    // The refusal travels only in the record's line field; Execute itself opens no box for it.
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(RegisterOperandTest, LoadxShowsItsOwnBoxAfterThePush)
{
    // Four different values make each move visible: after the push the old T, 3, has dropped off
    // and 9 stands twice.
    SetStack(9, 1, 2, 3);
    EXPECT_EQ(Execute("LOADX", "300"), OutcomeError);
    // Unlike LOADI, the message is not left in the record, since a text there would be reported a
    // second time.
    EXPECT_EQ(record.at(FieldLine), QString()) << "the step routine shows no second box";
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral("300 is not a valid argument")});
    EXPECT_EQ(Stack(), (QList<int>{9, 9, 1, 2})) << "the push has happened, X is unchanged";
}

} // namespace
} // namespace morva::test
