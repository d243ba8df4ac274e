/*
 * Turns the error code, op code, address and raw record of a board's run-time error into the text
 * shown to the user. RuntimeErrorReportText assembles the report from top to bottom and asks
 * RuntimeErrorText for the description, which comes from a fixed table except for code 1, whose
 * wording depends on the op code. The return stack is decoded straight from the record, within the
 * bytes that are present. RuntimeErrorCountLine stands apart and words the closing line for a
 * repeated error. The functions keep no state between calls beyond the table, so counting the
 * reports and withholding further ones is up to the caller.
 */
#include "comms/core/RuntimeErrorReport.h"

#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"

#include <QHash>

namespace morva {

namespace {

// With error code 1, this op code selects the text about running past the end of the program
// instead of the one about an unrecognised instruction.
constexpr int RunPastEndOpcode = 255;
// Because the count is from 1, the stack count sits at index 22 of the record, and the same
// number, 23, is then the index of the first entry. Changing it moves both.
constexpr int ReturnStackCountByte = 23; // counted from 1; the entries follow it
constexpr int ReturnStackEntryBytes = 2;

// Builds the table on the first call and hands out the same object on later ones, so the reference
// stays valid and iterators from separate calls may be compared with each other. Code 1 is left
// out on purpose of the lookup, since RuntimeErrorText settles it before coming here.
const QHash<int, QString>& ErrorTexts()
{
    static const QHash<int, QString> texts = [] {
        // Starts with a line break, so a hint appended to a description stands on a line of its
        // own.
        const QString hint = NewLine + QStringLiteral("Hint: ");
        const QString offsetHint = hint + QStringLiteral("Check that you are using a valid offset (X) value.");
        const QString boardHint = hint + QStringLiteral("Check the documentation for the Morva board you are using.");
        // Shared by codes 37 and 38, which read the same to the user.
        const QString rtc = QStringLiteral("RTC option is faulty or not fitted.");
        return QHash<int, QString>{
            {2, QStringLiteral("A BRANCH/TARGET went outside the program. The error address given is not accurate.")},
            {3, QStringLiteral("Attempt to RETURN when not in a subroutine.")},
            {4, QStringLiteral("TARGET list went off end of program memory.")},
            {5, QStringLiteral("Attempting to INPUT from a non-existent input.")},
            {6, QStringLiteral("Attempting to OUTPUT to a non-existent output.")},
            {7, QStringLiteral("Attempting to access a non-existent data memory.")},
            {8, QStringLiteral("Attempting to access a non-existent timer.")},
            {9, QStringLiteral("GOTO to non-existent location. Please notify Morva with details of circumstances")},
            {10, QStringLiteral("GOSUBs nested deeper than permitted.")},
            {11, QStringLiteral("BRANCH with offset (X) more than 127.")},
            {12, QStringLiteral("GOSUB to non-existent location. Please notify Morva with details of circumstances.")},
            {13, QStringLiteral("BRANCH goes outside program.") + offsetHint},
            {14, QStringLiteral("The specified analog output is not available") + boardHint},
            {15, QStringLiteral("The specified analog input is not available") + boardHint},
            {16, QStringLiteral("Base address specified in a mask I/O instruction is not 0, 8, 16 ... etc.") + offsetHint},
            {17, QStringLiteral("Non-existent command code cc in Plq instruction.")},
            {18, QStringLiteral("Requested U location outside 0-19.")},
            {19, QStringLiteral("Bad RAM (data memory) address: falls outside existing RAM.")},
            {20, QStringLiteral("Illegal command code in Plq instruction.")},
            {21, QStringLiteral("Plq instruction not applicable to this peripheral.")},
            {22, QStringLiteral("Plq peripheral reported bad parameter value.")},
            {23, QStringLiteral("Illegal peripheral address in Plq0 instruction.")},
            {24, QStringLiteral("No response from Plq peripheral")},
            {25, QStringLiteral("Bad Pluxo pin configuration data")},
            {26, QStringLiteral("Shadow memory instruction attempted to access non-existent memory address.")},
            {27, QStringLiteral("A semaphore instruction attempted to access non-existent RAM.")},
            {28, QStringLiteral("A Suspend or Resume instruction attempted to access non-existent RAM.")},
            {29, QStringLiteral("NVEM command code is invalid.")},
            {30, QStringLiteral("NVEM bad page select number.")},
            {31, QStringLiteral("NVEM pointer out of bounds.")},
            {32, QStringLiteral("NVEM record number overflow error or greater than 255 when pushed onto stack.")},
            {33, QStringLiteral("NVEM RAM destination is out of bounds.")},
            {34, QStringLiteral("UVtoNV instruction runs off end of U")},
            {35, QStringLiteral("Attempt to write to NVEM page 0 within 1 write block of end of program (refer to NVEM0 "
                                "documentation for your controller for block size).")},
            {36, QStringLiteral("Offset in U too large during Fix/Float to/from U instructions.")},
            {37, rtc},
            {38, rtc},
            {39, QStringLiteral("RTC event number is invalid.")},
            {40, QStringLiteral("Quadrature encoder channel invalid.")},
            {41, QStringLiteral("TSP string size 0 or >16")},
            {48, QStringLiteral("TaskWeaver task queue already full when trying to schedule a task.")},
            {49, QStringLiteral("TaskWeaver task queue empty when trying to run task queue.")},
            {50, QStringLiteral("TaskWeaver task queue instruction encountered when task queue not running.")},
            {51, QStringLiteral("Unequal number of GoSubs and Returns in a TaskWeaver task.")},
            {52, QStringLiteral("Attempting to execute a RunTasksForever instruction with no tasks in the TaskWeaver "
                                "task queue.")},
            {53, QStringLiteral("TaskWeaver task queue empty during RunTasksForever.")},
            {54, QStringLiteral("TaskWeaver task executed 256 instructions in a row with no yield.")},
            {65, QStringLiteral("Nexlo: You attempted to set a slave address in the master mode or the address "
                                "supplied is greater than 253")},
            {66, QStringLiteral("Nexlo: Tx data range goes past end of RAM")},
            {67, QStringLiteral("Nexlo: Attempting to send more data than allowed with this board")},
            {68, QStringLiteral("Nexlo: Rx data range goes past end of RAM")},
            {69, QStringLiteral("Nexlo: Attempting to receive more data than allowed with this board")},
            {70, QStringLiteral("Nexlo: The master configuration table contains more than the allowed number of "
                                "entries")},
            {71, QStringLiteral("String communications - bad destination identifier")},
            {72, QStringLiteral("String communications - command executed without string comms protocol enabled")},
            {73, QStringLiteral("String communications - TX buffer full during TX operation")},
            {74, QStringLiteral("String communications - String too long")},
            {75, QStringLiteral("String to RAM - String does not fit into user register area")},
            {80, QStringLiteral("Invalid VADA channel number")},
            {254, QStringLiteral("Artificially generated error for debug, /xx switch")},
        };
    }();
    return texts;
}

} // namespace

// Settles code 1 first, then looks the code up in the table, and falls back to a text that carries
// the number. The result is never empty, so a report has a description even for a code the table
// lacks.
QString RuntimeErrorText(int code, int opcode, bool opcodeSwitch)
{
    if (code == 1) {
        // Tested before the general text, and it returns at once: for op code 255 the op code is
        // not added, whatever opcodeSwitch says.
        if (opcode == RunPastEndOpcode)
            return QStringLiteral("Attempted to run past the end of the program. Check that the last") + NewLine +
                   QStringLiteral("                    instruction in your program is a GoTo, Return or Branch/Target.");
        QString text = QStringLiteral("Attempted to execute an Opcode (instruction) not recognised by this module.") +
                       NewLine + QStringLiteral("      Hint:       Check dialect settings.");
        // The op code is written in upper-case hex without padding: 10 gives "A" and 171 gives
        // "AB".
        if (opcodeSwitch)
            text += NewLine + QStringLiteral(" OpCode=") + QString::number(opcode, 16).toUpper();
        return text;
    }
    // The table has gaps, for instance between 41 and 48, so a code such as 42 ends in the unknown
    // text below, and so does 0.
    const auto found = ErrorTexts().constFind(code);
    if (found != ErrorTexts().constEnd())
        return *found;
    return QStringLiteral("Runtime error") + QString::number(code) + QStringLiteral(". Unknown code.") + NewLine +
           QStringLiteral("You should probably update to the latest version of Morva/PC");
}

// Appends the sections in the order they are read: address, optional op code, description,
// optional return stack, then the advice. It doesn't test for error code 0, so a caller with no
// error to tell should not ask for a report.
QString RuntimeErrorReportText(const RuntimeErrorInputs& in)
{
    const QString blankLine = NewLine + NewLine;
    QString report = QStringLiteral("The module encountered an error condition during program execution. The error "
                                    "details are:") + blankLine;
    report += QStringLiteral("      Error address  : '") + Hex4(in.errorAddress) + NewLine;
    // This governs only the op-code line of the report; the op code inside the description follows
    // opcodeSwitch, and the two can be set independently.
    if (in.showHex)
        report += QStringLiteral("      Error OpCode   : '") + Hex2(in.errorOpcode) + NewLine;
    report += QStringLiteral("      Error description: ") + RuntimeErrorText(in.errorCode, in.errorOpcode, in.opcodeSwitch) +
              blankLine;
    // A record of 23 bytes or fewer has no room for entries, and the whole section is left out,
    // heading included. A longer one with a count of 0 shows the heading with nothing under it.
    if (in.record.size() > ReturnStackCountByte) {
        report += QStringLiteral("Return stack (newest first):") + NewLine;
        // The byte is read as unsigned because char may be signed: a count byte of 0xC8 has to
        // give 200, not -56, which would end the loop before it starts.
        const int count = quint8(in.record[ReturnStackCountByte - 1]);
        // The division drops a trailing odd byte: a record of 28 bytes leaves 5 after the count,
        // which makes 2 complete entries.
        const int complete = int(in.record.size() - ReturnStackCountByte) / ReturnStackEntryBytes;
        // The smaller of the two limits keeps the reads below inside the record. With a count of 5
        // and 2 complete entries, two are shown; with a count of 1, one is shown and the bytes
        // after it are ignored.
        for (int i = 0; i < std::min(count, complete); ++i) {
            const int at = ReturnStackCountByte + i * ReturnStackEntryBytes;
            // High byte first: 0x12 and 0x34 give 18 * 256 + 52 = 4660, which is 0x1234. Both
            // bytes are made unsigned before the sum, or a low byte of 0x80 and above could lower
            // the address.
            report += Hex4(quint8(in.record[at]) * 256 + quint8(in.record[at + 1])) + QStringLiteral(" : ");
        }
        report += blankLine;
    }
    report += QStringLiteral("You may be able to correlate the above back to the .LST file generated when the program "
                             "was translated. In that file the lefthand column is the address.") + blankLine;
    report += QStringLiteral("The error indication will be cleared when module is turned off, when you next download a "
                             "program to it, or when you click the RUN button. ");
    return report;
}

// Only words what it is given: told is not checked against the number of addresses, and the
// addresses appear in the order of the list, already formatted by the caller.
QString RuntimeErrorCountLine(int told, const QStringList& addresses)
{
    return QStringLiteral("(This error has now been reported ") + QString::number(told) +
           QStringLiteral(" times while the link is up, at ") + addresses.join(QStringLiteral(", ")) +
           QStringLiteral(". Further reports of it are not shown until the link is made again, or the board is "
                          "started or sent a program.)");
}

} // namespace morva
