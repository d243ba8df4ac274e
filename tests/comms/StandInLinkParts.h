#pragma once
// The parts of a link under test: stand-ins for all of them, the points thrown away.
#include "comms/core/CommsLink.h"
#include "support/LinkStandIns.h"

namespace morva::test {

class DiscardedPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

struct StandInLinkParts {
    DiscardedPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;

    LinkParts Parts() { return LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}; }
};

} // namespace morva::test
