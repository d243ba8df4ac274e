#pragma once
// What the floating-point instructions FANIN and FANOUT need of the analog channels. The analog
// channels answer it through FloatAnalogChannels below.
#include "simulator/core/ports/AnalogChannelsPort.h"

#include <QList>
#include <QPair>
#include <QString>

namespace morva {

class FloatAnalogPort {
public:
    virtual ~FloatAnalogPort() = default;
    // The input value of the channel as text into value; the analog window's refusal (a channel
    // that does not exist or cannot do input), or empty.
    virtual QString ReadAnalogInput(int channel, QString& value) = 0;
    // The output value text (0 to 255) to the channel, which keeps it to its limits; the refusal,
    // or empty.
    virtual QString WriteAnalogOutput(int channel, const QString& value) = 0;
};

// FANIN and FANOUT on the analog channels the executor reaches.
class FloatAnalogChannels : public FloatAnalogPort {
public:
    explicit FloatAnalogChannels(AnalogChannelsPort& channels) : channels_(channels) {}
    QString ReadAnalogInput(int channel, QString& value) override
    {
        const AnalogAnswer answer = channels_.ReadAnalogInput(channel);
        if (answer.result != 0)
            return answer.text;
        value = answer.text.trimmed();
        return QString();
    }
    QString WriteAnalogOutput(int channel, const QString& value) override
    {
        const AnalogAnswer answer = channels_.WriteAnalogOutput(channel, value);
        return answer.result != 0 ? answer.text : QString();
    }

private:
    AnalogChannelsPort& channels_;
};

} // namespace morva
