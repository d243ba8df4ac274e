#pragma once
// The floating-point window (frmFPoint): its name, its settings section and its requests, for the
// callers that reach it by name: Run > Reset, the settings reader and writer, the board link, the
// Window menu and the data memory.
#include "shell/core/windows/RequestCodes.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QString>

namespace morva {

inline const QString FloatingPointWindowName = QStringLiteral("frmFPoint");
inline const QString FloatingPointSettingsSection = QStringLiteral("[FPOINT]");

enum FPointRequest : int {
    FPointResetPeripheral = 0,
    FPointLoadSettings = RequestLoadSettings,
    FPointSaveSettings = RequestSaveSettings,
    FPointRefreshFloatVariables = 3, // args(1) chr first address, args(2) chr byte count
    FPointExecuteFloatInstruction = 4, // args(1) mnemonic, args(2) operand, args(3) chr X -> FloatStatus
    FPointLinkStateChanged = 5,      // args(1) the link state
    FPointClassifyW = 6,             // -> class code of W
    FPointRememberVisibility = 7,
    FPointGetWBytes = 8,             // args(1) receives W's four bytes, args(2) W's text
    FPointGetQBytes = 9,             // args(1) receives Q's four bytes
    FPointSetWBytes = 10,            // args(1) four bytes
    FPointSetQBytes = 11,
    FPointSetWText = 12,             // args(1) the text
    FPointGetWInteger = 13,          // args(1) receives four bytes, most significant first
    FPointSetWInteger = 14,          // args(1) four bytes, most significant first
    FPointCompareWQ = 15,            // -> 1 W > Q, 2 W = Q, 4 W < Q, 0 unordered
};

} // namespace morva
