#pragma once
// What the executor needs of the analog channels: the value of an input channel and a value for
// an output channel, by channel number (0 to 255; channel n is the letter whose code is 65 + n).
// The analog model implements it (peripherals/devices/core/AnalogChannels).
#include "shell/core/windows/CallArgs.h"

#include <QString>

namespace morva {

// result 0 with text the value (reads) or nothing (writes); or UserError with the message.
struct AnalogAnswer {
    int result = 0;
    QString text;
};

class AnalogChannelsPort {
public:
    virtual ~AnalogChannelsPort() = default;
    // An input-capable channel's value as decimal text, with a leading blank when not negative.
    virtual AnalogAnswer ReadAnalogInput(int channel) = 0;
    // The value (decimal text) to an output-capable channel.
    virtual AnalogAnswer WriteAnalogOutput(int channel, const QString& value) = 0;
};

} // namespace morva
