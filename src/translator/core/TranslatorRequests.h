#pragma once
// The translator's service, registered under its window's name (frmCompiler): the name, its
// requests and its settings section.
#include "shell/core/windows/RequestCodes.h"

#include <QString>

namespace morva {

inline const QString TranslatorWindowName = QStringLiteral("frmCompiler");
inline const QString TranslatorSettingsSection = QStringLiteral("[COMPILER]");

enum TranslatorRequest : int {
    TranslatorLoadSettings = RequestLoadSettings,
    TranslatorSaveSettings = RequestSaveSettings,
    TranslatorTranslateDocument = 3,
    TranslatorLinkStateChanged = 4,
    TranslatorSetProgramMemorySize = 5,
    TranslatorShowProgressBox = 6,
    TranslatorSetProgress = 7,
    TranslatorHideProgressBox = 8,
    TranslatorSetNvemChipSize = 9,
    TranslatorPreprocessOnly = 10,
};

} // namespace morva
