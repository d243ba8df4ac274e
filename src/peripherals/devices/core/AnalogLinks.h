#pragma once
// What the analog channels tell the parts around them; app/ hands them over once
// (AnalogChannels::Connect). A part not handed over hears nothing.
#include "peripherals/io/core/DigitalIOLinks.h"

#include <QString>

namespace morva {

// The board link: the channels' outputs and directions go to a connected board.
class AnalogBoardOutputs {
public:
    virtual ~AnalogBoardOutputs() = default;
    // Records of three characters: channel, high byte, low byte.
    virtual void SetAnalogOutputs(const QString& records) = 0;
    // Records of two characters: channel, mode (1 input, 0 output).
    virtual void SetAnalogModes(const QString& records) = 0;
};

struct AnalogLinks {
    AnalogDrivenInputs* inputs = nullptr;
    AnalogBoardOutputs* board = nullptr;
};

} // namespace morva
