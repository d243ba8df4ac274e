// The board's run-time error report: its texts and the whole report.
#include "comms/core/RuntimeErrorReport.h"

#include <gtest/gtest.h>

#include <QList>

namespace morva {
namespace {

// The expected texts are spelled out here character by character, so a changed space or line end
// in the report fails the golden tests.
const QString Head = "The module encountered an error condition during program execution. The error details are:\r\n\r\n";
const QString Tail = "You may be able to correlate the above back to the .LST file generated when the program was "
                     "translated. In that file the lefthand column is the address.\r\n\r\n"
                     "The error indication will be cleared when module is turned off, when you next download a program "
                     "to it, or when you click the RUN button. ";

QByteArray Record(int length, int stackCount = 0)
{
    // The record starts as zeros, and byte 22, the stack count, exists only from length 23 on.
    // Record(22) therefore stands for a record without a count.
    QByteArray record(length, char(0));
    if (length >= 23)
        record[22] = char(stackCount);
    return record;
}

TEST(RuntimeErrorReport, GoldenReportWithoutSwitches)
{
    // An opcode is passed, but neither switch is set, so no OpCode line is expected. The address
    // is padded to four hex digits, and a 22-byte record leaves out the return stack.
    const QString report = RuntimeErrorReportText({.errorCode = 3, .errorOpcode = 5, .errorAddress = 0x012C, .record = Record(22)});
    EXPECT_EQ(report, Head + "      Error address  : '012C\r\n"
                             "      Error description: Attempt to RETURN when not in a subroutine.\r\n\r\n" +
                          Tail);
}

TEST(RuntimeErrorReport, GoldenReportWithOpCodeLineAndSwitch)
{
    QByteArray record = Record(28, 2);
    // These five bytes fill places 23 to 27. Read in pairs they give 012C and 0FA0, and the lone
    // 77 must not show.
    record.replace(23, 5, QByteArray("\x01\x2C\x0F\xA0\x77", 5)); // two entries and half of a third
    const QString report = RuntimeErrorReportText(
        {.errorCode = 1, .errorOpcode = 0x3A, .errorAddress = 0xBEEF, .record = record, .showHex = true, .opcodeSwitch = true});
    EXPECT_EQ(report, Head + "      Error address  : 'BEEF\r\n"
                             "      Error OpCode   : '3A\r\n"
                             "      Error description: Attempted to execute an Opcode (instruction) not recognised by "
                             "this module.\r\n      Hint:       Check dialect settings.\r\n OpCode=3A\r\n\r\n"
                             "Return stack (newest first):\r\n012C : 0FA0 : \r\n\r\n" +
                          Tail);
}

TEST(RuntimeErrorReport, ReturnStackShowsOnlyCompleteEntries)
{
    // A count of 9 with three bytes present: one entry.
    QByteArray record = Record(26, 9);
    // Places 23 to 25 hold one whole pair, 1234, and half of the next. The bytes present limit the
    // list, not the count of 9.
    record.replace(23, 3, QByteArray("\x12\x34\x56", 3));
    EXPECT_TRUE(RuntimeErrorReportText({.errorCode = 3, .record = record}).contains("Return stack (newest first):\r\n1234 : \r\n\r\nYou"));
    // A count of 0: the heading and two empty lines.
    EXPECT_TRUE(RuntimeErrorReportText({.errorCode = 3, .record = Record(24, 0)}).contains("Return stack (newest first):\r\n\r\n\r\nYou"));
    // The record ends at its count byte, so even the heading is absent, unlike the 24-byte record
    // with a count of 0.
    EXPECT_FALSE(RuntimeErrorReportText({.errorCode = 3, .record = Record(23, 4)}).contains("Return stack"));
}

TEST(RuntimeErrorReport, ErrorTexts)
{
    // Opcode 255 turns code 1 into a text of its own, which carries no OpCode suffix even with the
    // switch on.
    EXPECT_EQ(RuntimeErrorText(1, 255, true), "Attempted to run past the end of the program. Check that the last\r\n"
                                              "                    instruction in your program is a GoTo, Return or Branch/Target.");
    EXPECT_FALSE(RuntimeErrorText(1, 0x3A, false).contains("OpCode="));
    // The suffix is not padded: 0x0A gives A, not 0A.
    EXPECT_TRUE(RuntimeErrorText(1, 0x0A, true).endsWith("\r\n OpCode=A"));
    EXPECT_EQ(RuntimeErrorText(38, 0, false), RuntimeErrorText(37, 0, false));
    EXPECT_EQ(RuntimeErrorText(13, 0, false), "BRANCH goes outside program.\r\nHint: Check that you are using a valid offset (X) value.");
    EXPECT_EQ(RuntimeErrorText(254, 0, false), "Artificially generated error for debug, /xx switch");
    const QString unknown42 = "Runtime error42. Unknown code.\r\nYou should probably update to the latest version of Morva/PC";
    EXPECT_EQ(RuntimeErrorText(42, 0, false), unknown42);
    // Every code from 1 to 255 has a text of its own exactly where the table has one.
    QList<int> own;
    for (int code = 1; code <= 255; ++code) {
        if (!RuntimeErrorText(code, 0, false).contains(". Unknown code."))
            own.append(code);
    }
    QList<int> expected;
    for (int code = 1; code <= 41; ++code)
        expected.append(code);
    for (int code : {48, 49, 50, 51, 52, 53, 54, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 80, 254})
        expected.append(code);
    // Both lists ascend, so one comparison catches a missing text as well as an unexpected one.
    EXPECT_EQ(own, expected);
}

} // namespace
} // namespace morva
