#pragma once
// The values of the board link: its state, the phases of the connection state machine, the
// command classes of a frame and the link record that the state machine and the port keep.
#include "comms/core/BoardReportsTold.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

enum LinkState : int {
    LinkDisconnected = 0,
    LinkRunning = 1,    // the board's program runs; the PC does not poll
    LinkStopped = 2,    // connected and stopped: polled, can be downloaded and started
    LinkConnecting = 3, // polls are sent, the board is not identified yet
};

enum class LinkPhase : int {
    None = 0,
    PollWait = 1,     // the time to send the next status poll
    ReplyWait = 2,    // the reply to the poll just sent
    PollRetry = 3,    // the next tick polls again or drops the link
    LoadModeWait = 4, // download phases
    BlockAckWait = 5,
    ReadBackWait = 6,
    CrcAckWait = 7,
    RunAckWait = 8, // the acknowledgement of the run command
};

// Bits 7-5 of a frame's header. The same codes serve both directions with different meanings.
enum CommandClass : quint8 {
    ClassOutputs = 0x00,     // PC: set the outputs; board: its outputs
    ClassProgramBlock = 0x20,// PC: program block; board: block acknowledged
    ClassInputs = 0x40,      // board: its inputs
    ClassStatus = 0x60,      // PC: status poll; board: status answer and identity
    ClassControl = 0x80,     // PC: control command; board: its acknowledgement
    ClassReadBack = 0xA0,    // read back image bytes
    ClassPermanentDump = 0xC0, // the permanent-memory dump
    ClassExtended = 0xE0,    // extended command or reply: a sub-code, then data
};

// Control command bytes (class 80).
enum ControlCommand : quint8 {
    ControlStartProgram = 0x00,
    ControlLoadMode = 0x01,
    ControlSavePermanent = 0x02,
    ControlSwitch38400 = 0x03,
};

// Sub-codes of the extended replies.
enum ExtendedReply : quint8 {
    ExtendedAnalogInputs = 1,
    ExtendedAnalogOutputs = 2,
    ExtendedLiveMemory = 3,
    ExtendedInputChannels = 17,
    ExtendedOutputChannels = 18,
};
// Sub-codes of the extended commands.
enum ExtendedCommand : quint8 {
    ExtendedAnalogModes = 0,
    ExtendedSetAnalogOutputs = 2,
    ExtendedLiveWrite = 3, // start, bytes: into the board's data memory
    ExtendedLiveRead = 4,  // start, count: read the board's data memory
};

// Speed machine states.
enum BaudStateValue : int {
    BaudAt9600 = 0,
    BaudSwitchAsked = 1, // control command 03 sent, waiting for the board's acknowledgement
    BaudAt38400 = 2,
};

// Uses of the shared port.
enum PortModeValue : int {
    PortInitial = 0,  // before any switch; treated as idle
    PortIdle = 1,     // the link owns the port, not connected
    PortLinked = 2,   // a connection runs, started from idle
    PortTerminal = 3, // the terminal window owns the port
    PortLinkedFromTerminal = 4,
    PortLivePanel = 5, // the live memory panel is shown; the link owns the port
    PortLinkedFromLivePanel = 6,
};

// What the link keeps between events. Booleans hold 0 or -1 as the rest of the program expects.
struct LinkRecord {
    int BaudState = BaudAt9600;
    int BaudLocked = 0; // a status reply arrived on this connection: no more speed alternation
    int BaudSelector = 0;
    int LastBroadcastState = 0;
    int HighSpeedCapable = 0;
    int WorkValue = 0;
    int RunTries = 0;
    LinkPhase Phase = LinkPhase::None;
    int Identified = 0;
    int Countdown = 0;
    int Challenge = 0; // 0: no check
    int Answer = 0;
    qint32 PreviousAnswer = 0;
    qint32 ExpectedAnswer = 0;
    int WrongAnswerAllowance = 0;
    int PhaseTicks = 0;
    int ReplyCount = 0;
    int FlashTicks = 0;
    QByteArray EventPayload;
    QByteArray AnalogOutputsSeen; // channels whose output values were passed on since the connect
    int ReceiveBusy = 0;
    int PortMode = PortInitial;

    // What the identification decoded last (BoardIdentityDecoder).
    int ProgramPages = 0; // 1 to 256
    QString InputCountText, OutputCountText;
    int VerifySkipCode = 0;
    QByteArray VerifyExclusions; // image addresses the download read-back does not compare
    int ErrorCode = 0;
    int ErrorOpcode = 0;
    int ErrorAddress = 0;
    QString ErrorText;
    QString ReportText;
    // The run-time error reports told while the link is up. A board that flaps (its record changes
    // from poll to poll: a loose cable, a failing board) is identified again at each change, with
    // its error still held, and its record may go back and forth between errors or read another
    // address each time: a report is not told again, nor more than two of one error, until the
    // link drops, the board is started or sent a program (each clears its error), or a record says
    // it holds none.
    BoardReportsTold RuntimeErrorsTold;
    // The dialects this program does not know that were told while the link is up.
    BoardReportsTold UnknownDialectsTold;
    int SavedTimerEnabled = 0;
    int NoDataMemoryNoticeShown = 0; // the refusal of a record without data memory, once a connection
    // The record of the board identified on this connection (empty: none yet, or the board is in
    // doubt): each status answer's record is compared with it, so that another board on the line
    // is identified again.
    QByteArray IdentifiedRecord;
    // The line may lead to another board than the one identified last (its port was changed, or
    // opened again after the line failed): the link comes back to stopped only through an
    // identification, never straight from polling again.
    bool BoardInDoubt = false;
};

} // namespace morva
