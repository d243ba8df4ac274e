#pragma once
// Recording stand-ins of what the board link and the communications window talk to, for tests
// and benchmarks: each records what it was told.
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/LinkServices.h"
#include "comms/core/PortChoice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

// The port button's captions, latest last.
class StandInPortButton : public PortButtonView {
public:
    void ShowPortCaption(const QString& caption) override { captions.append(caption); }
    QList<QString> captions;
};

// The port chooser's openings are counted.
class StandInCommsPanels : public CommsPanels {
public:
    void ShowPortChooser() override { ++portChoosers; }
    int portChoosers = 0;
};

// The analog records and masks, latest last.
class StandInBoardAnalog : public BoardAnalogSink {
public:
    void AnalogOutputsFromBoard(const QByteArray& records) override { outputs.append(records); }
    void AnalogInputsFromBoard(const QByteArray& records) override { inputs.append(records); }
    void SetInputChannels(const QByteArray& mask) override { inputMasks.append(mask); }
    void SetOutputChannels(const QByteArray& mask) override { outputMasks.append(mask); }
    QList<QByteArray> outputs, inputs, inputMasks, outputMasks;
};

// The least decoder: a record of 16 bytes or more marks the board identified (connecting
// becomes connected and stopped) and takes its speed capability (byte 19), asking for 38400
// baud first when the board can and the link may.
class MinimalIdentityDecoder : public IdentityDecoder {
public:
    void DecodeIdentity(CommsLink& link, const QByteArray& record) override
    {
        constexpr int MinimumLength = 16;
        constexpr int HighSpeedByte = 19; // counted from 1
        if (record.size() < MinimumLength)
            return;
        decoded.append(record);
        link.SwitchSpeedOrIdentify(record.size() >= HighSpeedByte ? quint8(record[HighSpeedByte - 1]) : 0);
    }
    QList<QByteArray> decoded; // every record applied, oldest first
};

// The communications window: what it was told.
class StandInLinkWindow : public LinkWindow {
public:
    void ShowLinkButtons() override { ++buttonRefreshes; }
    void ShowLinkCaption() override { ++captionRefreshes; }
    void BroadcastLinkState(int linkState) override
    {
        if (linkState == lastBroadcast)
            return;
        lastBroadcast = linkState;
        broadcasts.append(linkState);
    }
    void SetRunEnabled(bool enabled) override { runEnabled = enabled; }
    void ShowBaudRate(const QString& text) override { lblBaudRate = text; }
    void MarkMissedReply(bool on) override
    {
        if (on && !lblProgMemSizeRed)
            ++missedReplyFlashes;
        lblProgMemSizeRed = on;
    }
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

// The comms monitor: its captions, its receive text and its log box.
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

// The terminal: each Action, as what and the port, oldest first.
class StandInTerminalPort : public TerminalPortUser {
public:
    void Action(int what, const QString& port) override { actions.append(QString::number(what) + u' ' + port); }
    QStringList actions;
};

} // namespace morva
