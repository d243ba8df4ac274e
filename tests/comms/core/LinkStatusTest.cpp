#include "comms/core/CommsWindowModel.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/LinkTypes.h"
#include "support/LinkStandIns.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

// Hears each link state together with what the communications window then says of the board.
class ConnectedWhenHeard : public LinkStateListener {
public:
    explicit ConnectedWhenHeard(const CommsWindowModel& window) : window_(window) {}
    void LinkStateChanged(int linkState) override { heard.append({linkState, window_.BoardConnected()}); }
    QList<std::pair<int, bool>> heard;

private:
    const CommsWindowModel& window_;
};

TEST(LinkStatus, ABoardIsConnectedWhileTheLinkRunsOrStops)
{
    StandInCommsPanels panels;
    CommsWindowModel window(panels);
    ConnectedWhenHeard listener(window);
    window.SetLinkStateListeners({&listener});
    EXPECT_FALSE(window.BoardConnected());

    // Connecting keeps what was known; the listeners already hear the new answer.
    const struct {
        int state;
        bool connected;
    } rows[] = {{LinkConnecting, false}, {LinkStopped, true}, {LinkConnecting, true}, {LinkRunning, true},
                {LinkDisconnected, false}, {LinkConnecting, false}, {LinkRunning, true}};
    QList<std::pair<int, bool>> expected;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        window.BroadcastLinkState(row.state);
        EXPECT_EQ(window.BoardConnected(), row.connected);
        EXPECT_EQ(BoardLinkStatus().Connected, row.connected);
        expected.append({row.state, row.connected});
    }
    EXPECT_EQ(listener.heard, expected);
}

TEST(LinkStatus, TheProgramStartsWithoutABoardOfTheDefaultType)
{
    const LinkStatus& status = BoardLinkStatus();
    EXPECT_FALSE(status.Connected);
    EXPECT_TRUE(status.ComPortNumber.isEmpty());
    EXPECT_EQ(status.BoardTypeCode, 76);
    EXPECT_EQ(status.FirmwareMajor, 0);
    EXPECT_EQ(status.DownloadStatus, 0);
}

} // namespace
} // namespace morva
