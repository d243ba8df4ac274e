#pragma once
// The board's analog values and channel masks go to the simulated analog channels.
#include "comms/core/LinkServices.h"

namespace morva {

class AnalogChannels;

class AnalogBoardLink : public BoardAnalogSink {
public:
    explicit AnalogBoardLink(AnalogChannels& analog) : analog_(analog) {}
    void AnalogOutputsFromBoard(const QByteArray& records) override;
    void AnalogInputsFromBoard(const QByteArray& records) override;
    void SetInputChannels(const QByteArray& mask) override;
    void SetOutputChannels(const QByteArray& mask) override;

private:
    AnalogChannels& analog_;
};

} // namespace morva
