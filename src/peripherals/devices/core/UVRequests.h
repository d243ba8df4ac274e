#pragma once
// The requests of the U and V window (frmUV), for the callers that reach it by name: Run >
// Reset, the settings reader and writer, the board link and the Window menu (its
// RememberVisibility, code 4, is UVRememberVisibility of the shell's request codes). The window's
// name is SimulatorWindows::UV.
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

enum UVRequest : int {
    UVResetPeripheral = 0,
    UVLoadSettings = RequestLoadSettings,
    UVSaveSettings = RequestSaveSettings,
    UVLinkStateChanged = 3, // args(1) the link state
    UVWriteU = 6,           // args(1) chr index, args(2) the bytes
    UVReadU = 7,            // args(1) chr index, args(2) chr length; args(3) receives the bytes
    UVSetV = 8,             // args(1) chr value
    UVGetV = 9,             // -> V
    UVClearU = 10,
    UVWriteUSetV = 11,      // args(1) chr index, args(2) the bytes
};

} // namespace morva
