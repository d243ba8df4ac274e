/*
 * Checks the status a link keeps of its board: the values it starts with, how the broadcast link
 * states change whether it is connected, and which writes signal a change. Each test builds its
 * own link and window, attached to each other, then acts on one and reads the result from both.
 * The states go in through the window, while the single values are set on the link.
 */
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/LinkTypes.h"
#include "support/LinkStandIns.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace morva {
namespace {

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

// Hears each link state together with what the communications window then says of the board.
class ConnectedWhenHeard : public LinkStateListener {
public:
    explicit ConnectedWhenHeard(const CommsWindowModel& window) : window_(window) {}
    // Asks the window during the call, not afterwards: if the status changed only after the
    // listeners were told, the first LinkStopped would be recorded here with false.
    void LinkStateChanged(int linkState) override { heard.append({linkState, window_.BoardConnected()}); }
    QList<std::pair<int, bool>> heard;

private:
    const CommsWindowModel& window_;
};

// A link with its communications window.
struct WindowedLink {
    // The body runs once all members are built, so the link already exists when the window is
    // attached to it.
    WindowedLink() { window.AttachLink(link); }
    NoPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInCommsPanels panels;
    CommsWindowModel window{panels};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    // Stays last: members are built in the order of declaration and destroyed in reverse, so the
    // objects pointed to here exist before the link and outlive it.
    CommsLink link{LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}};
};

TEST(LinkStatus, ABoardIsConnectedWhileTheLinkRunsOrStops)
{
    WindowedLink linked;
    CommsWindowModel& window = linked.window;
    ConnectedWhenHeard listener(window);
    window.SetLinkStateListeners({&listener});
    EXPECT_FALSE(window.BoardConnected());

    // Connecting keeps what was known; the listeners already hear the new answer.
    const struct {
        int state;
        // LinkConnecting has no answer of its own: it gives false at the start and after
        // LinkDisconnected, but true after LinkStopped.
        bool connected;
    } rows[] = {{LinkConnecting, false}, {LinkStopped, true}, {LinkConnecting, true}, {LinkRunning, true},
                {LinkDisconnected, false}, {LinkConnecting, false}, {LinkRunning, true}};
    QList<std::pair<int, bool>> expected;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        window.BroadcastLinkState(row.state);
        EXPECT_EQ(window.BoardConnected(), row.connected);
        EXPECT_EQ(linked.link.Status().Connected, row.connected);
        expected.append({row.state, row.connected});
    }
    // Compares the whole list, so a state heard twice, missed or out of order fails too.
    EXPECT_EQ(listener.heard, expected);
}

TEST(LinkStatus, TheProgramStartsWithoutABoardOfTheDefaultType)
{
    WindowedLink linked;
    const LinkStatus& status = linked.link.Status();
    EXPECT_FALSE(status.Connected);
    EXPECT_TRUE(status.ComPortNumber.isEmpty());
    EXPECT_EQ(status.BoardTypeCode, 76);
    EXPECT_EQ(status.FirmwareMajor, 0);
    EXPECT_EQ(status.DownloadStatus, 0);
}

// Each link keeps its own status, and tells of a change once; writing what it holds is no change.
TEST(LinkStatus, EachLinkHasItsOwnAndSignalsChanges)
{
    WindowedLink first;
    WindowedLink second;
    QSignalSpy changes(&first.link, &CommsLink::StatusChanged);
    first.link.SetComPortNumber(QStringLiteral("/dev/ttyUSB0"));
    first.link.SetFirmware(2, 5);
    first.link.SetDownloadStatus(1);
    first.link.SetConnected(true);
    // Must differ from the starting 76, or this call would signal nothing and the count would be
    // 4.
    first.link.SetBoardTypeCode(12);
    // One signal for each call, not for each value: SetFirmware writes two numbers and counts
    // once.
    EXPECT_EQ(changes.count(), 5);
    first.link.SetComPortNumber(QStringLiteral("/dev/ttyUSB0"));
    first.link.SetFirmware(2, 5);
    EXPECT_EQ(changes.count(), 5);

    EXPECT_EQ(first.window.ChosenPort(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(first.link.ChosenPort(), QStringLiteral("/dev/ttyUSB0"));
    // No link state was broadcast in this test, so the answer comes from SetConnected on the link.
    EXPECT_TRUE(first.window.BoardConnected());
    const LinkStatus& other = second.link.Status();
    EXPECT_TRUE(other.ComPortNumber.isEmpty());
    EXPECT_FALSE(second.window.BoardConnected());
    EXPECT_EQ(other.FirmwareMajor, 0);
    EXPECT_EQ(other.DownloadStatus, 0);
    // Would be 12 if the two links shared one status.
    EXPECT_EQ(other.BoardTypeCode, 76);
}

} // namespace
} // namespace morva
