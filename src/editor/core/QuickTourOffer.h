#pragma once
// The quick tour the welcome window offers: whether the mini-tutorial index was read and was not
// empty, and the script of its first tutorial. The document list keeps it; each editor window
// sets it when it reads the index for its menu, and the welcome window asks through the tutorial
// player (QuickTourPlayer).
#include <QString>

namespace morva {

struct QuickTourOffer {
    bool TutorialsAvailable = false;
    QString QuickTourPath;
};

} // namespace morva
