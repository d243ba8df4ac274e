#pragma once
// The input and output window (frmIOsim): its name, its requests and its settings section.
// Numbers travel as decimal text, "chr" ones as one character whose code is the number.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString IOWindowName = QStringLiteral("frmIOsim");
inline const QString IOSettingsSection = QStringLiteral("[IOSIM]");

enum IORequest : int {
    IoResetPeripheral = 0,
    IoLoadSettings = RequestLoadSettings,
    IoSaveSettings = RequestSaveSettings,
    IoReadInput = 3,           // args(1) input -> 1 on, 0 off
    IoWriteOutput = 4,         // args(1) output, args(2) level (0 off)
    IoLinkStateChanged = 5,    // args(1) the link state
    IoOutputsFromBoard = 6,    // args(1) the board's output bits
    IoInputsFromBoard = 7,     // args(1) the board's input bits
    IoSetBoardIO = 8,          // args(1..4) chr inputs, outputs, keys, first key; args(5) board name
    IoRememberVisibility = 9,
    IoRefreshPanel = 10,       // the panel rebuilt and laid out for the board
    IoReadOutput = 11,         // args(1) output -> 1 on, 0 off
    IoReadKeyInput = 12,       // args(1) input -> 1 an unread key press
    IoTickPulse = 13,
    IoStartPulse = 14,         // args(1) output, args(2) length in steps
    IoRelinkAnalogInputs = 15,
    IoSetInputsFromAnalog = 16, // args(1) chr pairs: input, state
    IoReadInputByte = 17,      // args(1) first input -> the byte
    IoWriteOutputByte = 18,    // args(1) first output, args(2) mask, args(3) value
    IoWaitInput = 19,          // args(1) input, args(2) "ON", "OFF" or "KON"; out args(2) periods
    IoEndWait = 20,
    IoTimedWaitInput = 21,     // args(1) input, args(2) time-out (10 ms), args(3) mode; out args(2)
    IoResetKeyLatches = 22,
    IoFitWindowToPanel = 23,
    IoReadOutputByte = 24,     // args(1) first output -> the byte
    IoFullScreenPanel = 26,
};

} // namespace morva
