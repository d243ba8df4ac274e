#pragma once
// The line end of every message, file and listing the program writes: CR LF.
#include <QString>

namespace morva {

inline const QString NewLine = QStringLiteral("\r\n");

} // namespace morva
