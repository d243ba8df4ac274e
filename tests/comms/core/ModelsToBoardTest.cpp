// The simulated outputs and analog channels reach a connected board through the Module window's
// model.
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "support/SessionInstructions.h"
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/io/core/DigitalIO.h"
#include "support/LinkStandIns.h"
#include "support/StateResets.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

using test::SimulatedBoard;

// Checks that values written to the simulated outputs and analog channels arrive as frames at a
// simulated board. Both models send to the window model, which passes the values to the link and
// so to the board's pseudo-terminal. SetUp has to make these connections and open the port, and
// the test connects before it writes.
class NoTimers : public TimerTicks {
public:
    void TickTimers() override {}
};

class ModelsToBoard : public ::testing::Test {
protected:
    SimulatedBoard board;
    test::NoBoardPoints points;
    StandInBoardAnalog boardAnalog;
    MinimalIdentityDecoder identity;
    StandInCommsPanels panels;
    CommsWindowModel window{panels};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    // The link takes the window's address here; the window learns of the link later, through
    // AttachLink.
    CommsLink link{LinkParts{&points, &boardAnalog, &identity, &window, &monitor, &terminal}};
    NoTimers timers;
    AnalogChannels analog;
    CurrentBoard target{test::SessionInstructions()};
    DigitalIO io{timers, analog, test::SessionLabels(), target};

    void SetUp() override
    {
        test::SessionInstructions().SetCurrentDialect(5);
        link.SetComPortNumber(board.DevicePath());
        window.AttachLink(link);
        io.Connect({.board = &window});
        analog.Connect({.inputs = &io, .board = &window});
        link.Load();
        analog.Load();
        ASSERT_TRUE(link.Port().IsOpen());
    }
    // Looks through the whole record, as other frames may come before or after.
    bool Heard(const QByteArray& command) const { return board.heard.contains(command); }
};

TEST_F(ModelsToBoard, OutputsAndAnalogValuesGoToTheConnectedBoard)
{
    link.fsmComms("C");
    ASSERT_NE(test::TicksUntil(board, link, [this] { return link.LinkState() == LinkStopped; }, 40), -1);

    // Output 9 on: the image of the 22 outputs, output 0 in bit 0 of the first byte.
    io.WriteOutput(9, true);
    // A stopped board takes the program's analog outputs (at most 255).
    analog.LinkStateChanged(LinkStopped);
    ASSERT_EQ(analog.WriteAnalogOutput(2, QStringLiteral("300")).result, 0);
    // Frames may still be on the line until it settles, so the record is read after this.
    ASSERT_TRUE(test::SettleLine(board, link)) << "the line did not settle";
    // Output 9 is bit 1 of the second image byte, hence 00 02 00 after the command.
    EXPECT_TRUE(Heard(QByteArray("\x00\x00\x02\x00", 4)));
    // Channel 2, then 300 cut to 255 as 00 FF.
    EXPECT_TRUE(Heard(QByteArray("\xE0\x02\x02\x00\xFF", 5)));
}

} // namespace
} // namespace morva
