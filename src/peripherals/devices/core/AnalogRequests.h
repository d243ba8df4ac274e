#pragma once
// The analog window (frmAnalog): its name, its settings section and its requests, and the two it
// makes of the board link. Numbers travel as decimal text, "chr" ones as one character whose code
// is the number.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString AnalogWindowName = QStringLiteral("frmAnalog");
inline const QString AnalogSettingsSection = QStringLiteral("[ANALOG]");

enum AnalogRequest : int {
    AnalogResetPeripheral = 0,
    AnalogLoadSettings = RequestLoadSettings,
    AnalogSaveSettings = RequestSaveSettings,
    AnalogReadInput = 3,         // args(1) chr channel; args(2) receives the value
    AnalogWriteOutput = 4,       // args(1) chr channel, args(2) the value
    AnalogLinkStateChanged = 5,  // args(1) the link state
    AnalogOutputsFromBoard = 6,  // args(1) records: chr channel, chr high, chr low
    AnalogInputsFromBoard = 7,   // args(1) records: chr channel, chr high, chr low
    AnalogSetConfiguration = 8,  // args(1) chr configuration code
    AnalogRememberVisibility = 9,
    AnalogSetInputChannels = 17, // args(1) 16 mask bytes, channel 0 in bit 0 of the first
    AnalogSetOutputChannels = 18,
};

// What the analog window asks of the board link (frmComms); it passes them on to the board only
// while the board is connected and stopped.
enum AnalogLinkRequest : int {
    LinkSetAnalogModes = 9,    // args(1) chr channel & chr mode (1 input, 0 output)
    LinkSetAnalogOutputs = 10, // args(1) chr channel & chr 0 & chr value (0 .. 255)
};

} // namespace morva
