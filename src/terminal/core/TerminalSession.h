#pragma once
// The terminal's model: its own serial port (a device path handed over by the board link), the
// communication settings applied to it, what was received (printable and hex histories, the
// copies the view shows, the panel's input buffer), the ten transmit lines and the two log
// files. It runs with no window: the window shows it through TerminalView and hands it the log
// file dialog. The board link opens and closes the terminal through Action.
#include "comms/core/LinkServices.h"
#include "comms/core/ComPortList.h"
#include "comms/core/PortChoice.h"
#include "comms/core/SerialPortControl.h"
#include "shell/core/services/RepeatedBoxes.h"
#include "shell/core/text/NewLine.h"
#include "terminal/core/PanelReplies.h"
#include "terminal/core/TerminalLogFile.h"
#include "terminal/core/TerminalOptions.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace morva {

// The terminal window's name: its registration, its object name and its settings section's owner.
inline const QString TerminalWindowName = QStringLiteral("frmTerminal");
inline const QString TerminalSettingsSection = QStringLiteral("[TERMINAL]");

// What the window does for the model.
class TerminalView {
public:
    virtual ~TerminalView() = default;
    virtual void ShowTerminal() = 0;
    virtual void HideTerminal() = 0;
    // The communication settings text, for the first status-bar panel.
    virtual void ShowSettingsText(const QString& text) = 0;
    // A short note in the status bar.
    virtual void ShowStatusNote(const QString& text) = 0;
    // A note that stays in the status bar until it is replaced; an empty text takes it away.
    virtual void ShowPortNote(const QString& text) = 0;
    // The shown received data changed (called per chunk; the window may show it later).
    virtual void ReceivedChanged() = 0;
};

// The save-file dialog for a log file name: the chosen name, or empty when cancelled.
class LogFilePicker {
public:
    virtual ~LogFilePicker() = default;
    virtual QString PickLogFile(const QString& name) = 0;
};

// The panel emulator's reader of whole messages from the received data.
class PanelMessageReader {
public:
    virtual ~PanelMessageReader() = default;
    virtual void SplitPanelMessages(QByteArray& panelInput) = 0;
    // Bytes were dropped right after the last ones handed over: what the panel gathers from
    // several messages (a log record) is never joined across the gap.
    virtual void PanelInputCut() {}
    // The session that read the bytes ended (the user closed the port, or opened one again):
    // what the panel gathered is not joined to what the next session reads; bytesLost: what the
    // session had read was not all handed over, and the logs mark the place.
    virtual void PanelSessionEnded([[maybe_unused]] bool bytesLost) {}
};

inline constexpr qsizetype AsciiHistoryKeep = 20000;
inline constexpr qsizetype HexHistoryMost = 10000;
inline constexpr qsizetype PanelInputKeep = 1000;
inline constexpr int HexBytesPerLine = 25;
// What the port keeps received and not yet read: the first bytes up to the bound, as on the
// link; what comes after them is dropped until they are read.
inline constexpr qint64 ReceiveBufferBound = LineReceiveBound;
// The box that tells of such a drop (ReceiveDroppedTitle), shown after the bytes kept were
// handled (once the box that kept them from being read has closed), each time; drops told while
// it is up are counted.
QString ReceiveDroppedText();

inline const QString OpenFailedMessage = QStringLiteral("Unable to open the COM port for terminal function");
inline const QString ReminderTitle = QStringLiteral("Reminder");
QString ReminderText();
QString ClosedPortNote();
QString PortLostNote();
QString PortBackNote();
// While the terminal's port is lost, it is tried again this often.
inline constexpr int PortRetryMs = 1000;
// What was read is handled in slices of this many bytes, and the event loop runs once this much
// time has gone on them: the megabyte kept while a box was up must not freeze the program.
inline constexpr qsizetype ReceiveSliceBytes = 4096;
inline constexpr qint64 ReceiveSliceMs = 10;

class TerminalSession : public QObject, public TerminalPortUser, public PanelReplySink {
    Q_OBJECT
public:
    TerminalSession(PanelMessageReader& panel, QObject* parent = nullptr);

    void AttachView(TerminalView* view) { view_ = view; }
    // The link's port button, told the port's caption again when the port opens after its device
    // came back (a link to a device may then lead to another one).
    void AttachPortButton(PortButtonView* button) { button_ = button; }
    void AttachPicker(LogFilePicker* picker) { picker_ = picker; }

    // Load: default options on the given port (not opened), settings applied.
    void Load(const QString& portPath);

    TerminalOptions& Options() { return options_; }
    const TerminalOptions& Options() const { return options_; }
    // The [TERMINAL] lines after the placement lines; reading applies the options read.
    void WriteSettings(SettingsWriter& section) const { WriteTerminalOptions(options_, section); }
    void ReadSettings(SettingsReader& section);

    // 0 shows the terminal and (re)opens its port on the path; 1 closes the port and hides it.
    // In between the terminal holds the port: when it closes by itself (the device went away),
    // the window says so, and it is opened again as soon as it can be, or when the user sends.
    // Each of them ends the session that was: what it read and has not handled is dropped, the
    // logs marking the gap, and the next session starts empty.
    void Action(int what, const QString& port) override;
    bool PortHeld() const { return portHeld_; }

    // The baud and character options; each applies the settings.
    void SelectBaud(int index);
    void SelectCharacter(int index);
    void ApplyTerminalSettings();
    QString SettingsText() const { return port_.Settings(); }
    SerialPortControl& Port() { return port_; }
    bool ReminderShown() const { return reminderShown_; }

    // Receiving.
    void PortEvent(int code);
    // Handles what the port received, in order, a slice at a time; when time is up it goes on
    // from the event loop. The port is read again only once what it gave was all handled, so a
    // gap it tells of is marked right after the bytes it follows.
    void PumpTerminalInput();
    void AddThisLot(const QByteArray& chunk);
    const QString& AsciiHistory() const { return asciiHistory_; }
    const QString& HexHistory() const { return hexHistory_; }
    // What the receive box shows in the chosen view.
    QString ShownText() const;
    const QByteArray& PanelInputBuffer() const { return panelInput_; }
    // A panel reply on the port as it is; lost when the port is closed.
    void SendPanelReply(const QByteArray& bytes) override;
    bool Frozen() const { return frozen_; }
    void ToggleFreeze() { frozen_ = !frozen_; }
    void ClearReceived();

    // Sending and the logs.
    void Send(int line);
    QString CheckDisplay(int line) const;
    void MarkLogs();
    void LogReceivedAscii(const QString& text);
    void LogReceivedHex(const QString& text);
    void AppendAsciiLogLine(const QString& text) { appendLine(options_.asciiLogFile, text); }
    void AppendHexLogLine(const QString& text) { appendLine(options_.hexLogFile, text); }
    void ClearAsciiLog() { emptyFile(options_.asciiLogFile); }
    void ClearHexLog() { emptyFile(options_.hexLogFile); }
    // The picker's choice into the name; an empty choice keeps it.
    void PickAsciiLogFile() { pick(options_.asciiLogFile); }
    void PickHexLogFile() { pick(options_.hexLogFile); }

private:
    // The port closed by itself: said, and tried again until it opens.
    void portLost();
    // True when the held port is open, opened again now if it had been lost.
    bool openHeldPort();
    // No loss to say or to mend any more.
    void forgetLoss();
    // Bytes to send dropped at the port's bound: said once a run.
    void tellOverflow(int code);
    // Bytes received were dropped right after the chunk just handled: the message they cut is
    // not read as a whole one, the logs mark the place, and the user is told.
    void receivedDropped();
    // The user ends the session: nothing it read is handled any more.
    void endSession();
    // The line that marks where received bytes were lost, in both logs.
    void markLogsLost(const QString& line);
    void pick(QString& name);
    void appendLine(const QString& fileName, const QString& text) { logs_.Append(fileName, text + NewLine); }
    void appendText(const QString& fileName, const QString& text) { logs_.Append(fileName, text); }
    void emptyFile(const QString& fileName) { logs_.Empty(fileName); }

    PanelMessageReader& panel_;
    TerminalView* view_ = nullptr;
    PortButtonView* button_ = nullptr;
    PortNames portNames_;
    LogFilePicker* picker_ = nullptr;
    SerialPortControl port_;
    TerminalOptions options_;
    bool settingsBusy_ = false;
    bool reminderShown_ = false;
    bool pumpBusy_ = false;
    bool reopenAllowed_ = true;
    bool portHeld_ = false;
    bool lostNoteShown_ = false;
    bool sendDropTold_ = false;
    RepeatedBoxes boxes_;
    QTimer retry_;
    // What the last read gave, handled up to readAt_, and the bytes the port dropped after it.
    QByteArray read_;
    qsizetype readAt_ = 0;
    qint64 droppedAfterRead_ = 0;
    // Goes on with the pump from the event loop.
    QTimer pumpLater_;
    // Held while what was read is not all handled: the boxes it asks for again are counted.
    RepeatsHold repeatsHold_;
    bool frozen_ = false;
    QString asciiHistory_;
    QString hexHistory_;
    QString asciiShown_;
    QString hexShown_;
    int hexLineCount_ = 0;
    QByteArray panelInput_;
    LogFileWriter logs_;
};

} // namespace morva
