#pragma once
// The communications (Module) window (frmComms): its name, the requests its callers make and its
// settings section; and the port dialog's name (it has no requests: it is shown modally by name).
#include <QString>

namespace morva {

inline const QString CommsWindowName = QStringLiteral("frmComms");
inline const QString CommsSettingsSection = QStringLiteral("[MODULE_COMMS]");

enum CommsRequest : int {
    CommsSetBoardOutputs = 4, // args(1): the output bits, 8 a byte, the lowest output in bit 0
    CommsDownloadProgram = 5, // args(1) the board image, args(2) the show flag
    CommsRememberVisibility = 6,
    CommsRunBoard = 8,
    CommsOpenPort = 12,
};

inline const QString SetPortWindowName = QStringLiteral("frmSetPort");

} // namespace morva
