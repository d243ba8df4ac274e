#pragma once
// The boards' analog configurations: for each code that a board's identification carries, how
// many channels the board has, which can do input and which output (as channel letters: "A" is
// channel 0), and which digital input a channel drives through its comparator.
#include <QString>

namespace morva {

struct AnalogConfiguration {
    int code = 0;
    int channelCount = 0;
    QString inputChannels;
    QString outputChannels;
    // One character per channel 0 .. channelCount - 1: the digital input it drives, 255 for none.
    QString inputLinks;
};

// The configuration of a code; null for a code the table does not know. Codes 0 and 255 (no
// analog I/O) are in the table with no channels.
const AnalogConfiguration* FindAnalogConfiguration(int code);

// The letter of channel n: the character whose code is 65 + n.
inline QChar ChannelLetter(int channel) { return QChar(65 + channel); }

} // namespace morva
