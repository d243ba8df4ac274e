// The board's points reach the simulated digital I/O.
#include "comms/core/DigitalIOBoardPoints.h"
#include "peripherals/io/core/DigitalIO.h"
#include "support/SessionInstructions.h"
#include "support/StateResets.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

// Feeds raw output and input bytes through the board points into a DigitalIO and checks which
// points come on, with timer ticks that do nothing.
class NoTimers : public TimerTicks {
public:
    void TickTimers() override {}
};

TEST(DigitalIOBoardPoints, OutputsAndInputsOfTheBoardSetThePoints)
{
    test::SessionInstructions().SetCurrentDialect(5);
    NoTimers timers;
    NoAnalogInputLinks analog;
    CurrentBoard board{test::SessionInstructions()};
    DigitalIO io(timers, analog, test::SessionLabels(), board);
    DigitalIOBoardPoints points(io);
    io.LinkStateChanged(2);
    // Lowest bit first, eight points to a byte: 05 sets outputs 0 and 2, and 01 in the second byte
    // sets output 8.
    points.OutputsFromBoard(QByteArray("\x05\x01", 2));
    // 02 has only bit 1 set, so input 0 stays off.
    points.InputsFromBoard(QByteArray("\x02"));
    const DigitalIOState& state = io.IoState();
    EXPECT_TRUE(state.OutputState[0]);
    EXPECT_FALSE(state.OutputState[1]);
    EXPECT_TRUE(state.OutputState[2]);
    EXPECT_TRUE(state.OutputState[8]);
    EXPECT_FALSE(state.InputState[0]);
    EXPECT_TRUE(state.InputState[1]);
}

} // namespace
} // namespace morva
