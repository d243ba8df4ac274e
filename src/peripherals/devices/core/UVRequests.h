#pragma once
// The U and V window (frmUV): its name, its settings section and its requests, for the callers
// that reach it by name: Run > Reset, the settings reader and writer, the board link and the
// Window menu.
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QString>

namespace morva {

inline const QString UVWindowName = QStringLiteral("frmUV");
inline const QString UVSettingsSection = QStringLiteral("[UV]");

enum UVRequest : int {
    UVResetPeripheral = 0,
    UVLoadSettings = RequestLoadSettings,
    UVSaveSettings = RequestSaveSettings,
    UVLinkStateChanged = 3, // args(1) the link state
    UVRememberVisibility = 4,
    UVWriteU = 6,           // args(1) chr index, args(2) the bytes
    UVReadU = 7,            // args(1) chr index, args(2) chr length; args(3) receives the bytes
    UVSetV = 8,             // args(1) chr value
    UVGetV = 9,             // -> V
    UVClearU = 10,
    UVWriteUSetV = 11,      // args(1) chr index, args(2) the bytes
};

} // namespace morva
