#pragma once
// The requests of the simulated serial port window (frmSIO), for the callers that reach it by
// name: the settings reader and writer, and the print instructions' transmissions.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {


enum SimSerialRequest : int {
    SioLoadSettings = RequestLoadSettings,
    SioSaveSettings = RequestSaveSettings,
    SioTransmitText = 3, // args(1) the bytes sent, one character per byte
};

} // namespace morva
