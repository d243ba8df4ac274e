#pragma once
// The dialects window (frmDialects): its name, its requests and its settings section.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString DialectsWindowName = QStringLiteral("frmDialects");
inline const QString DialectsSettingsSection = QStringLiteral("[DIALECTS]");

enum DialectsRequest : int {
    DialectsLoadSettings = RequestLoadSettings,
    DialectsSaveSettings = RequestSaveSettings,
    DialectsShowDialog = 3,  // args(1): the document's dialect
    DialectsSetDialect = 4,  // args(1): the dialect to put in force
    DialectsCompare = 5,     // args(1) the board's dialect, args(2) the image's: 0, -1 differ, -2 incompatible
};

} // namespace morva
