#include "comms/core/BoardIdentityDecoder.h"

#include "comms/core/BoardIdName.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/ProgramDownload.h"
#include "comms/core/RuntimeErrorReport.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

namespace {

// Byte n (1-based) of the record; 0 past its end.
int Byte(const QByteArray& record, int n)
{
    return n <= record.size() ? quint8(record[n - 1]) : 0;
}

// Without the byte 21 of a newer record, the analog configuration follows from the board ID.
int DefaultAnalogConfiguration(int boardId)
{
    if (boardId == 9 || boardId == 10)
        return 2;
    if (boardId >= 11 && boardId <= 15)
        return 3;
    return 0;
}

constexpr int DialectByte = 17;
constexpr int HighSpeedByte = 19;
constexpr int VerifySkipByte = 20;
constexpr int AnalogByte = 21;
constexpr int Nvem0Byte = 22;
constexpr int ProgramHeaderBytes = 49; // the part of program memory a program cannot use

constexpr int ErrorStateFirstByte = 13;
constexpr int ErrorStateLastByte = 16;

} // namespace

bool SameBoardRecord(const QByteArray& identified, const QByteArray& record)
{
    if (record.size() < BoardIdentityDecoder::MinimumLength)
        return true;
    for (int n = 1; n <= Nvem0Byte; ++n) {
        if ((n < ErrorStateFirstByte || n > ErrorStateLastByte) && Byte(identified, n) != Byte(record, n))
            return false;
    }
    return true;
}

bool BoardIdentityDecoder::RefuseWithoutDataMemory(CommsLink& link, const QByteArray& record)
{
    if (Byte(record, DataMemoryByte) != 0)
        return false;
    // A board without data memory cannot be set up: it is left unidentified, and a connection
    // keeps polling it until the link drops. A connection says so once; a choice by hand each time.
    LinkRecord& r = link.Record();
    if (link.LinkState() == LinkDisconnected || !r.NoDataMemoryNoticeShown)
        ErrorBox(NoDataMemoryMessage);
    if (link.LinkState() != LinkDisconnected)
        r.NoDataMemoryNoticeShown = -1;
    return true;
}

void BoardIdentityDecoder::DecodeIdentity(CommsLink& link, const QByteArray& record)
{
    if (record.size() < MinimumLength || RefuseWithoutDataMemory(link, record))
        return;
    const LinkStatus& comms = link.Status();
    LinkRecord& r = link.Record();

    link.SetFirmware(Byte(record, 1), Byte(record, 2));
    link.Window().ShowLinkCaption();

    setup_.SetProgramMemorySize(Byte(record, 3));
    r.ProgramPages = Byte(record, 3) == 0 ? 256 : Byte(record, 3);
    view_.ShowProgramMemorySize(QStringLiteral("Prog mem:") + QString::number(r.ProgramPages * 256 - ProgramHeaderBytes) +
                                QStringLiteral(" bytes"));

    setup_.SetDataMemorySize(Byte(record, DataMemoryByte));
    setup_.SetSubStackSize(Byte(record, 5));

    r.InputCountText = QString(QChar(Byte(record, 6)));
    r.OutputCountText = QString(QChar(Byte(record, 7)));
    setup_.SetTimerGroups(Byte(record, 8), Byte(record, 9));

    link.SetBoardTypeCode(Byte(record, 10));
    QString boardName = UnknownBoardName;
    if (comms.BoardTypeCode != 0) {
        const BoardNameEntry entry = BoardIdName(comms.BoardTypeCode, {.programPages = r.ProgramPages,
                                                                       .firmwareMajor = comms.FirmwareMajor,
                                                                       .firmwareMinor = comms.FirmwareMinor,
                                                                       .rarOR = runHas(SwitchGoRarOR)});
        boardName = entry.name;
        newBoardFlag_ = entry.newBoardFlag;
    } else if (const std::optional<BoardNameEntry> old = OldBoardName(Byte(record, 6) + Byte(record, 7))) {
        boardName = old->name;
        newBoardFlag_ = old->newBoardFlag;
    }
    if (newBoardFlag_ != 0)
        view_.MarkNewBoard();

    board_.SetCurrentBoardName(boardName);
    setup_.SetBoardIO(Byte(record, 6), Byte(record, 7), Byte(record, 11), Byte(record, 12), boardName);

    link.SwitchSpeedOrIdentify(Byte(record, HighSpeedByte));

    r.ErrorCode = Byte(record, 15);
    if (r.ErrorCode == 0)
        r.RuntimeErrorsTold.clear();
    else if (r.Identified == -1)
        ReportRuntimeError(link, record);

    board_.SetBoardDialect(record.size() >= DialectByte + 1 ? Byte(record, 17) * 256 + Byte(record, 18) : 0);
    if (!setup_.SetDialect(board_.BoardDialect())) {
        ReportUnknownDialect(link, board_.BoardDialect());
        board_.SetBoardDialect(0);
    }
    if (board_.BoardDialect() > 1)
        link.SendLinkFrame(QByteArray(1, char(ClassPermanentDump)));

    // A record without the byte skips nothing: what an earlier board's record said must not
    // decide the read-back of this one.
    r.VerifyExclusions.clear();
    r.VerifySkipCode = record.size() >= VerifySkipByte ? Byte(record, VerifySkipByte) : 0;
    if (r.VerifySkipCode == 253 || r.VerifySkipCode == 254)
        r.VerifyExclusions = QByteArrayLiteral("\x2E\x2F");
    link.Download().Record().VerifyExclusions = VerifyExclusionsFor(r.VerifySkipCode);

    const int analog = record.size() >= AnalogByte ? Byte(record, AnalogByte) : DefaultAnalogConfiguration(comms.BoardTypeCode);
    setup_.SetAnalogConfiguration(analog);

    setup_.SetNvemChipSize(Byte(record, Nvem0Byte));
    setup_.SetPage0Size(Byte(record, Nvem0Byte));
}

void BoardIdentityDecoder::ReportRuntimeError(CommsLink& link, const QByteArray& record)
{
    LinkRecord& r = link.Record();
    r.ErrorOpcode = Byte(record, 16);
    r.ErrorAddress = Byte(record, 13) * 256 + Byte(record, 14);
    const bool opcodeSwitch = runHas(HiddenSwitch::ObjectOutput);
    r.ErrorText = RuntimeErrorText(r.ErrorCode, r.ErrorOpcode, opcodeSwitch);
    r.ReportText = RuntimeErrorReportText({.errorCode = r.ErrorCode,
                                           .errorOpcode = r.ErrorOpcode,
                                           .errorAddress = r.ErrorAddress,
                                           .record = record,
                                           .showHex = runHas(SwitchShowHex),
                                           .opcodeSwitch = opcodeSwitch});
    // What identifies one error of one board is its report: the error's code, op code, address
    // and return stack; its kind is its description, wherever it happened. The bytes that flap
    // are the board's own, and the link staying up is what ties the report to the board; a
    // record chosen by hand is told each time.
    QString text = r.ReportText;
    if (link.LinkState() != LinkDisconnected) {
        const BoardReportsTold::Telling telling =
            r.RuntimeErrorsTold.Tell(RuntimeErrorText(r.ErrorCode, r.ErrorOpcode, false), r.ReportText, Hex4(r.ErrorAddress));
        if (!telling.show)
            return;
        if (telling.Last())
            text += NewLine + NewLine + RuntimeErrorCountLine(telling.told, telling.names);
    }
    Beep();
    // The link stands still while the box is open: no polls, time-outs or retries.
    r.SavedTimerEnabled = link.Timer1().isActive() ? -1 : 0;
    link.StopTimer();
    ErrorBox(text);
    if (r.SavedTimerEnabled)
        link.StartTimer();
}

void BoardIdentityDecoder::ReportUnknownDialect(CommsLink& link, int dialect)
{
    QString text = UnknownDialectMessage;
    // Told once a dialect while the link stays up, as a run-time error is; by hand each time.
    if (link.LinkState() != LinkDisconnected) {
        const QString number = QString::number(dialect);
        const BoardReportsTold::Telling telling = link.Record().UnknownDialectsTold.Tell(QString(), number, number);
        if (!telling.show)
            return;
        if (telling.Last())
            text += NewLine + NewLine + UnknownDialectCountLine(telling.told, telling.names);
    }
    ErrorBox(text);
}

} // namespace morva
