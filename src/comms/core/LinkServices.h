#pragma once
// What the board link needs of the rest of the program, one small interface each. The simulated
// models, the communications window, the comms monitor and the terminal implement them.
#include <QByteArray>
#include <QString>

namespace morva {

// The comms monitor window's name: its registration and its object name.
inline const QString CommsMonitorWindowName = QStringLiteral("frmCommMon");

class CommsLink;

// The simulated digital I/O: the board's output and input bitmaps (8 points a byte, the first
// point in bit 0 of the first byte).
class BoardPointsSink {
public:
    virtual ~BoardPointsSink() = default;
    virtual void OutputsFromBoard(const QByteArray& bitmap) = 0;
    virtual void InputsFromBoard(const QByteArray& bitmap) = 0;
};

// The simulated analog channels. Values come as 3-byte records (channel, value high byte, value
// low byte); the channel masks as 16 bytes, bit b of byte k for the channel lettered 65 + 8k + b.
class BoardAnalogSink {
public:
    virtual ~BoardAnalogSink() = default;
    virtual void AnalogOutputsFromBoard(const QByteArray& records) = 0;
    virtual void AnalogInputsFromBoard(const QByteArray& records) = 0;
    virtual void SetInputChannels(const QByteArray& mask) = 0;
    virtual void SetOutputChannels(const QByteArray& mask) = 0;
};

// Applies a board's identification record (16 bytes or more) to the program. It marks the board
// identified (or first asks for the faster speed), moving the link from connecting to stopped.
class IdentityDecoder {
public:
    virtual ~IdentityDecoder() = default;
    virtual void DecodeIdentity(CommsLink& link, const QByteArray& record) = 0;
};

// The communications window as the link drives it.
class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    // Buttons and caption for the present link state.
    virtual void ShowLinkButtons() = 0;
    virtual void ShowLinkCaption() = 0;
    // Tells the other windows of the link state when it differs from the one last told.
    virtual void BroadcastLinkState(int linkState) = 0;
    virtual void SetRunEnabled(bool enabled) = 0;      // cmdRun
    virtual void ShowBaudRate(const QString& text) = 0; // lblBaudRate
    // lblProgMemSize: true = opaque red background (a missed reply), false = transparent.
    virtual void MarkMissedReply(bool on) = 0;
    virtual void ShowLivePanel(bool shown) = 0;         // fraMorvaLink
    virtual void SetFullHeight(bool full) = 0;          // full or compact window height
    virtual void EnablePortButtons(bool enabled) = 0;   // the MorvaLink and SIO buttons
    virtual void CloseWindow() = 0;                     // the window's Close action
    virtual void MakeVisible() = 0;
    // The permanent-memory view shows PermDumpText afresh.
    virtual void RedisplayPermanentMemory() = 0;
};

// The link's trace file, which the comms monitor's log box turns on: "ComLog.log" in the per-user
// folder (the program's folder may not be written to).
QString CommsTraceFilePath();

// The comms monitor's fields that the link writes.
class CommsMonitor {
public:
    virtual ~CommsMonitor() = default;
    virtual void ShowTx(const QString& line) = 0;     // lblTx
    virtual void ShowRx(const QString& line) = 0;     // lblRx
    virtual void ShowEeprom(const QString& text) = 0; // lblEeprom
    virtual void AppendRxSim(const QString& text) = 0; // appended to txtRxSim
    virtual bool LogTicked() const = 0;               // chkMonLog
    virtual void SetMonitorVisible(bool visible) = 0;
    // A download's block as sent (Label3) and as read back (Label4), in hexadecimal.
    virtual void ShowBlockSent(const QString& hex) = 0;
    virtual void ShowBlockReadBack(const QString& hex) = 0;
};

// The terminal window's use of the shared port: what 0 shows the terminal and opens its own
// port on the given one; what 1 closes its port and hides it.
class TerminalPortUser {
public:
    virtual ~TerminalPortUser() = default;
    virtual void Action(int what, const QString& port) = 0;
};

enum TerminalActionCode : int {
    TerminalOpen = 0,
    TerminalClose = 1,
};

} // namespace morva
