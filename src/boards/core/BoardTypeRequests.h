#pragma once
// The Board Type window (frmBoardType): its name and its one request.
#include <QString>

namespace morva {

inline const QString BoardTypeWindowName = QStringLiteral("frmBoardType");
enum BoardTypeRequest : int { BoardTypeBuildList = 1 };

} // namespace morva
