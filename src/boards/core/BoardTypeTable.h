#pragma once
// The board models the program can stand in for, each with the identification record that a
// board of that model reports in its status answer. A model chosen by hand is set up from its
// record as if such a board had answered.
//
// A record is 22 bytes in the identification layout: firmware 0.0, the model's memory sizes,
// I/O counts and board ID, four 100-ms and four 10-ms timers, no run-time error, dialect 65535
// ("Anything goes"), no 38400-baud ability, no verify skip. Byte 5, the subroutine stack depth,
// follows the dialect in force when the table is built: 6 for dialects 12 and up and for -1,
// else 4.
#include "shell/core/startup/ProgramRun.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace morva {

inline constexpr int BoardRecordLength = 22;

// Byte numbers of the record (1-based, as the identification record numbers them).
enum BoardRecordByte : int {
    RecordFirmwareMajor = 1,
    RecordFirmwareMinor = 2,
    RecordProgramPages = 3,
    RecordDataMemorySize = 4,
    RecordGosubStackSize = 5,
    RecordInputCount = 6,
    RecordOutputCount = 7,
    RecordTimer100msCount = 8,
    RecordTimer10msCount = 9,
    RecordBoardTypeCode = 10,
    RecordKeyInputCount = 11,
    RecordFirstKeyInput = 12,
    RecordErrorAddressHigh = 13,
    RecordErrorAddressLow = 14,
    RecordErrorCode = 15,
    RecordErrorOpcode = 16,
    RecordDialectHigh = 17,
    RecordDialectLow = 18,
    RecordHighSpeedCapable = 19,
    RecordVerifySkipCode = 20,
    RecordAnalogConfiguration = 21,
    RecordNvem0Pages = 22,
};

struct BoardTypeRow {
    QString name;      // as the list shows it
    QByteArray record; // BoardRecordLength bytes
};

// Byte n (1-based) of a record as a number 0 to 255; 0 past its end.
int RecordByte(const QByteArray& record, int n);

// Every model in list order for the dialect: the "RarOR" model first when asked for, then the
// others.
QList<BoardTypeRow> BoardTypeRows(int dialect, bool withRarOR);

// The table for the dialect in force, with "RarOR" when the program's command line holds
// "/GoRarOR" (never without a run).
QList<BoardTypeRow> BuildBoardTypeList(int dialectInForce, const ProgramRun* run);

} // namespace morva
