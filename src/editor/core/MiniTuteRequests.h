#pragma once
// The mini-tutorial window (frmMiniTute): its name and its one request.
#include <QString>

namespace morva {

inline const QString MiniTuteWindowName = QStringLiteral("frmMiniTute");
enum MiniTuteRequest : int { MiniTuteStartScript = 1 }; // args(1): the script's path

} // namespace morva
