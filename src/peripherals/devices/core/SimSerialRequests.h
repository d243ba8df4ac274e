#pragma once
// The simulated serial port window (frmSIO): its name, its settings section and its requests, for
// the callers that reach it by name: the settings reader and writer, and the print instructions'
// transmissions.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString SimSerialWindowName = QStringLiteral("frmSIO");
inline const QString SimSerialSettingsSection = QStringLiteral("[SIO]");

enum SimSerialRequest : int {
    SioLoadSettings = RequestLoadSettings,
    SioSaveSettings = RequestSaveSettings,
    SioTransmitText = 3, // args(1) the bytes sent, one character per byte
};

} // namespace morva
