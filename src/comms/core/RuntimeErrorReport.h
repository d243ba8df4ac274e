#pragma once
// The report of a board's last run-time error, built from its identification record: the
// description of each error code and the text that the common error box shows.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

struct RuntimeErrorInputs {
    int errorCode = 0;   // 0: no error
    int errorOpcode = 0;
    int errorAddress = 0;
    QByteArray record;   // the whole record: the return stack follows byte 23
    bool showHex = false;      // "/ShowHex " on the command line: the op-code line
    bool opcodeSwitch = false; // the hidden switch: the op code in the unknown-op-code text
};

// The description of an error code (code 1 chooses its text by the op code).
QString RuntimeErrorText(int code, int opcode, bool opcodeSwitch);

// The whole report. Return-stack entries are two bytes, high byte first, newest first; a count
// larger than the bytes present shows the complete entries only.
QString RuntimeErrorReportText(const RuntimeErrorInputs& inputs);

// The line that ends the last report told of one error while the link stays up: how many times
// it was reported, at which addresses, and that no more of it are shown.
QString RuntimeErrorCountLine(int told, const QStringList& addresses);

} // namespace morva
