/*
 * Forwards the board's analog records and channel masks to the analog model, turning bytes into
 * text on the way.
 */
#include "comms/core/AnalogBoardLink.h"

#include "peripherals/devices/core/AnalogChannels.h"

namespace morva {

// Bytes travel to the model one character each.
void AnalogBoardLink::AnalogOutputsFromBoard(const QByteArray& records)
{
    // Latin-1 keeps a byte's value as the character code, 0xC8 becoming U+00C8; UTF-8 decoding
    // would alter values above 127.
    analog_.OutputsFromBoard(QString::fromLatin1(records));
}

void AnalogBoardLink::AnalogInputsFromBoard(const QByteArray& records)
{
    analog_.InputsFromBoard(QString::fromLatin1(records));
}

void AnalogBoardLink::SetInputChannels(const QByteArray& mask)
{
    analog_.SetInputChannels(QString::fromLatin1(mask));
}

void AnalogBoardLink::SetOutputChannels(const QByteArray& mask)
{
    analog_.SetOutputChannels(QString::fromLatin1(mask));
}

} // namespace morva
