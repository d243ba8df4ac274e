#pragma once
// The link to a board, as the communications window runs it: the frame sender and the receive
// parser, the serial port with its two speeds and the port modes that lend it to the terminal and
// the live memory panel, and the connection state machine fsmComms through which every event of
// the link passes (buttons, requests, received frames and the 100 ms tick). Link times count
// ticks: Timer1 calls Tick() every 100 ms, and tests call it themselves.
#include "comms/core/ComPortList.h"
#include "comms/core/LinkServices.h"
#include "comms/core/LinkPortChoice.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/LiveDataSink.h"
#include "comms/core/LinkTypes.h"
#include "comms/core/PeerTest.h"
#include "comms/core/SerialPortControl.h"
#include "shell/core/services/RepeatedBoxes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace morva {

class ProgramDownload;
class ProgramRun;

struct LinkParts {
    BoardPointsSink* points = nullptr;
    BoardAnalogSink* analog = nullptr;
    IdentityDecoder* identity = nullptr;
    LinkWindow* window = nullptr;
    CommsMonitor* monitor = nullptr;
    TerminalPortUser* terminal = nullptr;
    LiveDataSink* liveData = nullptr; // the live memory link; none: its replies are dropped
    // The program's run, whose switch shows the comms monitor at each connection; none: no
    // switches (the monitor is hidden).
    const ProgramRun* programRun = nullptr;
};

class CommsLink : public QObject, public LinkPortChoice {
    Q_OBJECT
public:
    static constexpr int TickMs = 100;
    static constexpr int PollTries = 5;        // the regular poll and four retries
    static constexpr int PollIntervalTicks = 10;
    static constexpr int ReplyTicks = 10;
    static constexpr int RunAckTicks = 3;
    static constexpr int RunCommands = 3;
    static constexpr int FlashTicks = 2;
    static constexpr int WrongAnswersTolerated = 5;
    // What the port received is handled this many bytes at a time, the event loop run between.
    static constexpr qsizetype ReceiveSliceBytes = 4096;
    static inline const QString Settings9600 = QStringLiteral("9600,n,8,1");
    static inline const QString Settings38400 = QStringLiteral("38400,n,8,1");

    // Every part must be given.
    explicit CommsLink(const LinkParts& parts, QObject* parent = nullptr);
    ~CommsLink() override;

    // The window's load: the settings applied at both speeds, ending at 9600 on ComPortNumber.
    void Load();
    // Timer1 at its 100 ms interval.
    void StartTimer();
    void StopTimer();
    QTimer& Timer1() { return timer_; }
    // One tick: the receive pump, then the event "T"; nothing while the link is held.
    void Tick();
    // The ticks taken so far: the link's clock, which runs whatever the link does.
    int Ticks() const { return ticks_; }

    // Held while a box shown in the middle of the link's work is open: the link stands still,
    // Timer1 stopped (no polls, time-outs or retries) and what the board sends left in the port,
    // and goes on from where it stood when the last hold ends. Reading a box never drops the
    // board.
    class BoxHold {
    public:
        explicit BoxHold(CommsLink& link);
        ~BoxHold();
        BoxHold(const BoxHold&) = delete;
        BoxHold& operator=(const BoxHold&) = delete;

    private:
        CommsLink& link_;
    };
    bool Held() const { return holds_ > 0; }

    // The state machine's entry: the event letter followed by its data, one byte per character.
    void fsmComms(const QByteArray& event);

    // Frames.
    void SendLinkFrame(const QByteArray& message);
    // Frames in one write.
    void SendLinkFrames(const QList<QByteArray>& messages);
    // A CRC block, and the frames given after it in the same write.
    void SendCrcBlock(const QByteArray& addressAndData, const QList<QByteArray>& thenMessages = {});
    void ParseReceiveBuffer();
    void WriteCommsTrace(const QString& line);

    // What the link knows of its port and of the board; every change is signalled
    // (StatusChanged).
    const LinkStatus& Status() const { return status_; }
    // The port chosen for the link: a device path, empty for none.
    void SetComPortNumber(const QString& port);
    // Whether a board answers (the link state 1 or 2).
    void SetConnected(bool connected);
    void SetFirmware(int major, int minor);
    void SetBoardTypeCode(int code);
    // The last download: 0 while sending, 1 succeeded, 2 failed.
    void SetDownloadStatus(int status);

    // The short names of the ports the link shows.
    PortNames& Names() { return portNames_; }

    // The port.
    QString ChosenPort() const override;
    void ConfigurePort();
    void CloseComm();
    void SetBaud(int selector);
    void StepBaud(char event, int number = 0);
    // Handles a slice of what the port received; the rest follows from the event loop.
    void PumpReceive();
    // Received bytes are still to be handled.
    bool ReceivePending() const;
    void SetPortMode(char request);
    // The port's event codes.
    void PortEvent(int code);

    // The state machine's steps that the identification and the window call.
    void StartConnect();
    // Polling resumes with the board stopped; connecting while the board is in doubt.
    void ConnectStopped();
    // The line may now lead to another board (its port was changed, or opened again after the
    // line failed): what was known of the board counts for nothing until the board at the end
    // of the line has been identified. A stopped board is connected afresh, as Disc and Connect
    // would (a download under way fails first): the speed sought again, a status poll, its
    // record decoded, and nothing else sent meanwhile; a connecting one is identified by its
    // next answer; a running one, which is not polled, when it is stopped.
    void BoardMayHaveChanged();
    // A status answer carried a record other than the identified board's: another board answers
    // on the line. It is identified as BoardMayHaveChanged does, and a download under way fails
    // with a box that says the board changed.
    void BoardChanged();
    void DropLink();
    void SendStatusPoll();
    // Request 5: the image written into the board; false when the download did not start. One
    // asked while another is under way is refused with a box, the other left as it was; an image
    // longer than the board's addresses, or one asked while the board runs its program, is refused
    // with a box; either way nothing is sent.
    // DownloadStatus 2 when the download cannot start now. Request 8: the board's program started.
    bool DownloadProgram(const QByteArray& image, int showResult);
    void RunBoard();
    ProgramDownload& Download() { return *download_; }
    CommsMonitor& Monitor() { return *parts_.monitor; }
    // Only the value; the caller shows and broadcasts it.
    void SetLinkState(int state) { linkState_ = state; }
    LinkWindow& Window() { return *parts_.window; }
    // The live memory link, made after the link it sends through.
    void AttachLiveData(LiveDataSink* sink) { parts_.liveData = sink; }

    int LinkState() const { return linkState_; }
    LinkRecord& Record() { return record_; }
    const LinkRecord& Record() const { return record_; }
    SerialPortControl& Port() { return port_; }
    const QString& SettingsText() const { return settingsText_; }
    bool CrcDownloadMode() const { return crcDownloadMode_; }
    void SetCrcDownloadMode(bool on) { crcDownloadMode_ = on; }
    // The end of an identification record's decoding: a board that can go faster, met at 9600
    // with 38400 allowed, is asked for 38400 and identified when it answers there; otherwise it
    // is identified now and the windows hear of the link state. A fast board downloads in CRC
    // blocks.
    void SwitchSpeedOrIdentify(int highSpeedCapable);
    bool Allow38K() const { return allow38K_; }
    void SetAllow38K(bool allow) { allow38K_ = allow; }
    QByteArray& ReceiveBuffer() { return receiveBuffer_; }
    const QByteArray& PermDumpText() const { return permDumpText_; }
    PeerTest& Peer() { return peer_; }
    // Where the trace file goes: CommsTraceFilePath() unless told otherwise.
    void SetTraceFile(const QString& path) { traceFile_ = path; }
    const QString& TraceFile() const { return traceFile_; }

signals:
    // The link status changed (Status).
    void StatusChanged();

private:
    void HandleStatusReply(const QByteArray& payload);
    void HandleControlAck(int value);
    void HandleExtendedReply(const QByteArray& data);
    void ConnectEvent();
    void SendRunCommand();
    void BoardStarted();
    void TickEvent();
    void ToSpeed(int selector);
    void DispatchFrame(const QByteArray& body);
    void EnterPortMode(int mode);
    void BeginConnection(int state);
    // A status poll whose answer the link waits for (ReplyWait), as the regular poll does.
    void PollAndAwaitAnswer();
    void IdentifyAgain();
    bool AnotherBoardAnswers(const QByteArray& payload) const;
    QString TraceCounts() const;
    // The frame of a message, its trace line shown and logged.
    QByteArray TracedFrame(const QByteArray& message);

    LinkParts parts_;
    LinkStatus status_;
    PortNames portNames_;
    SerialPortControl port_;
    QTimer timer_;
    LinkRecord record_;
    PeerTest peer_;
    int linkState_ = LinkDisconnected;
    QString settingsText_;
    bool crcDownloadMode_ = false;
    bool allow38K_ = true;
    QByteArray receiveBuffer_;
    // What the port gave last, handled up to receivedAt_; the bytes it dropped right after it.
    QByteArray received_;
    qsizetype receivedAt_ = 0;
    qint64 droppedAfterReceived_ = 0;
    QTimer pumpLater_;
    QByteArray permDumpText_;
    QString traceFile_ = CommsTraceFilePath();
    bool traceFailureReported_ = false;
    bool traceRecordsLost_ = false; // since the last line written
    bool reopenAllowed_ = true;
    int holds_ = 0;
    int ticks_ = 0;
    bool timerRanBeforeHold_ = false;
    bool sendDropTold_ = false;
    // Bytes were dropped after the last ones read: what comes next counts from a delimiter on.
    bool skipToDelimiter_ = false;
    RepeatedBoxes dropBoxes_;
    std::unique_ptr<ProgramDownload> download_;
};

} // namespace morva
