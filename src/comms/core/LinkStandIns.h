#pragma once
// What the board link talks to: the digital I/O model, and named stand-ins for the parts not
// built yet (the communications window and its panels, the comms monitor, the analog model, the
// full identification decoder, the terminal). Each stand-in records what it was told.
#include "comms/core/LinkServices.h"

#include <QList>
#include <QStringList>

namespace morva {

class DigitalIO;

// The board's points go to the simulated I/O (its requests 6 and 7).
class DigitalIOBoardPoints : public BoardPointsSink {
public:
    explicit DigitalIOBoardPoints(DigitalIO& io)
        : io_(io)
    {
    }
    void OutputsFromBoard(const QByteArray& bitmap) override;
    void InputsFromBoard(const QByteArray& bitmap) override;

private:
    DigitalIO& io_;
};

// Until the analog model takes them: the records and masks are kept, latest last.
class StandInBoardAnalog : public BoardAnalogSink {
public:
    void AnalogOutputsFromBoard(const QByteArray& records) override { outputs.append(records); }
    void AnalogInputsFromBoard(const QByteArray& records) override { inputs.append(records); }
    void SetInputChannels(const QByteArray& mask) override { inputMasks.append(mask); }
    void SetOutputChannels(const QByteArray& mask) override { outputMasks.append(mask); }
    QList<QByteArray> outputs, inputs, inputMasks, outputMasks;
};

// Until the full decoder: a record of 16 bytes or more marks the board identified (connecting
// becomes connected and stopped) and takes its speed capability (byte 19), asking for 38400
// baud first when the board can and the link may.
class MinimalIdentityDecoder : public IdentityDecoder {
public:
    void DecodeIdentity(CommsLink& link, const QByteArray& record) override;
    QList<QByteArray> decoded; // every record applied, oldest first
};

// Until the communications window: what it was told.
class StandInLinkWindow : public LinkWindow {
public:
    void ShowLinkButtons() override { ++buttonRefreshes; }
    void ShowLinkCaption() override { ++captionRefreshes; }
    void BroadcastLinkState(int linkState) override;
    void SetRunEnabled(bool enabled) override { runEnabled = enabled; }
    void ShowBaudRate(const QString& text) override { lblBaudRate = text; }
    void MarkMissedReply(bool on) override;
    void ShowLivePanel(bool shown) override { livePanelShown = shown; }
    void SetFullHeight(bool full) override { fullHeight = full; }
    void EnablePortButtons(bool enabled) override { portButtonsEnabled = enabled; }
    void CloseWindow() override { fullHeight = false; }
    void MakeVisible() override { visible = true; }
    void RedisplayPermanentMemory() override { ++permanentRedisplays; }

    int buttonRefreshes = 0;
    int captionRefreshes = 0;
    int lastBroadcast = 0;
    QList<int> broadcasts; // each state told, only when it changed
    bool runEnabled = false;
    QString lblBaudRate;
    bool lblProgMemSizeRed = false;
    int missedReplyFlashes = 0;
    bool livePanelShown = false;
    bool fullHeight = false;
    bool portButtonsEnabled = true;
    bool visible = false;
    int permanentRedisplays = 0;
};

// Until the comms monitor: its captions, its receive text and its log box.
class StandInCommsMonitor : public CommsMonitor {
public:
    void ShowTx(const QString& line) override { lblTx = line; }
    void ShowRx(const QString& line) override { lblRx = line; }
    void ShowEeprom(const QString& text) override { lblEeprom = text; }
    void AppendRxSim(const QString& text) override { txtRxSim += text; }
    bool LogTicked() const override { return chkMonLog; }
    void SetMonitorVisible(bool shown) override { visible = shown; }
    void ShowBlockSent(const QString& hex) override { Label3 = hex; }
    void ShowBlockReadBack(const QString& hex) override { Label4 = hex; }

    QString lblTx, lblRx, lblEeprom, txtRxSim, Label3, Label4;
    bool chkMonLog = false;
    bool visible = false;
};

// The terminal: its Action calls are recorded, oldest first.
class StandInTerminalPort : public TerminalPortUser {
public:
    struct ActionCall {
        int what = 0;
        QString port;
    };
    void Action(int what, const QString& port) override { actions.append({what, port}); }

    QList<ActionCall> actions;
};

} // namespace morva
