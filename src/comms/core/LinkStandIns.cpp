#include "comms/core/LinkStandIns.h"

#include "comms/core/CommsLink.h"
#include "peripherals/io/core/DigitalIO.h"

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
    // Byte 19 is index 18; a record of 16 to 18 bytes passes 0 instead.
    link.SwitchSpeedOrIdentify(record.size() >= HighSpeedByte ? quint8(record[HighSpeedByte - 1]) : 0);
}

void StandInLinkWindow::BroadcastLinkState(int linkState)
{
    // lastBroadcast starts at 0, so a first state of 0 is not recorded.
    if (linkState == lastBroadcast)
        return;
    lastBroadcast = linkState;
    broadcasts.append(linkState);
}

void StandInLinkWindow::MarkMissedReply(bool on)
{
    // Counts only the change from off to on.
    if (on && !lblProgMemSizeRed)
        ++missedReplyFlashes;
    lblProgMemSizeRed = on;
}

} // namespace morva
