// The Board Type dialog's record reaches the board link's identification, only while the link is
// disconnected.
#include "boards/core/LinkBoardIdentifier.h"
#include "comms/core/CommsLink.h"
#include "support/LinkStandIns.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

TEST(LinkBoardIdentifier, ARecordChosenByHandIsDecodedWhileDisconnected)
{
    NoPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    // The link gets the addresses of the six parts above, so they are declared first: locals are
    // destroyed in reverse order, and the link goes before what it points to.
    CommsLink link{LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}};
    LinkBoardIdentifier identifier(link);

    QByteArray record(22, char(0));
    record[9] = 76;
    EXPECT_FALSE(identifier.BoardLinked());
    identifier.IdentifyBoard(record);
    EXPECT_EQ(identity.decoded, QList<QByteArray>{record});

    // Connecting is enough to count as linked; no board has to be identified first.
    link.SetLinkState(LinkConnecting);
    EXPECT_TRUE(identifier.BoardLinked());
    // The same record goes in again, so the count is what tells: a second decoding would make it
    // 2.
    identifier.IdentifyBoard(record);
    EXPECT_EQ(identity.decoded.size(), 1) << "not while the link is up";
}

} // namespace
} // namespace morva
