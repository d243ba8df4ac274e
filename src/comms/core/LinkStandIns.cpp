#include "comms/core/LinkStandIns.h"

#include "comms/core/CommsLink.h"
#include "peripherals/io/core/DigitalIO.h"
#include "shell/core/StandInWindow.h"

namespace morva {

void DigitalIOBoardPoints::OutputsFromBoard(const QByteArray& bitmap)
{
    io_.OutputsFromBoard(bitmap);
}

void DigitalIOBoardPoints::InputsFromBoard(const QByteArray& bitmap)
{
    io_.InputsFromBoard(bitmap);
}

void MinimalIdentityDecoder::DecodeIdentity(CommsLink& link, const QByteArray& record)
{
    constexpr int MinimumLength = 16;
    constexpr int HighSpeedByte = 19; // counted from 1
    if (record.size() < MinimumLength)
        return;
    decoded.append(record);
    LinkRecord& r = link.Record();
    r.HighSpeedCapable = record.size() >= HighSpeedByte ? quint8(record[HighSpeedByte - 1]) : 0;
    if (link.SettingsText() == CommsLink::Settings9600 && r.HighSpeedCapable >= 1 && link.Allow38K()) {
        link.StepBaud('H'); // identified at the next decode, at the new speed
    } else {
        r.Identified = -1;
        if (link.LinkState() == LinkConnecting)
            link.SetLinkState(LinkStopped);
        link.Window().BroadcastLinkState(link.LinkState());
        link.Window().ShowLinkButtons();
    }
    if (r.HighSpeedCapable > 0)
        link.SetCrcDownloadMode(true);
}

void StandInLinkWindow::BroadcastLinkState(int linkState)
{
    if (linkState == lastBroadcast)
        return;
    lastBroadcast = linkState;
    broadcasts.append(linkState);
}

void StandInLinkWindow::MarkMissedReply(bool on)
{
    if (on && !lblProgMemSizeRed)
        ++missedReplyFlashes;
    lblProgMemSizeRed = on;
}

void StandInTerminalPort::Action(int what, const QString& port)
{
    if (auto* terminal = dynamic_cast<StandInTerminal*>(Windows().Find(QStringLiteral("frmTerminal"))))
        terminal->Action(what, port);
}

} // namespace morva
