#pragma once
// The communications (Module) window (frmComms): its name, its requests, answered by its model
// CommsWindowModel, and its settings section; and the port dialog's name (it has no requests: it
// is shown modally by name).
#include <QString>

namespace morva {

inline const QString CommsWindowName = QStringLiteral("frmComms");
inline const QString CommsSettingsSection = QStringLiteral("[MODULE_COMMS]");

enum CommsRequest : int {
    CommsInjectReceivedBytes = 0, // args(1): bytes handled as if the board had sent them
    CommsLoadSettings = 1,
    CommsSaveSettings = 2,
    CommsSetBoardOutputs = 4,     // args(1): the output bits, 8 a byte, the lowest output in bit 0
    CommsDownloadProgram = 5,     // args(1) the board image, args(2) the show flag
    CommsRememberVisibility = 6,
    CommsSendRawMessage = 7,      // args(1): the bytes sent as they stand
    CommsRunBoard = 8,
    CommsSetAnalogModes = 9,
    CommsSetAnalogOutputs = 10,
    CommsIdentifyBoard = 11,
    CommsReopenPort = 12,
};

inline const QString SetPortWindowName = QStringLiteral("frmSetPort");

} // namespace morva
