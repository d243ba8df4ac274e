#pragma once
// The quick tour the welcome window offers: whether the mini-tutorial index was read and was not
// empty, and the script of its first tutorial. Each editor window sets it when it reads the index
// for its menu; the welcome window asks through the tutorial player (QuickTourPlayer).
// ResetQuickTourOffer() forgets it (tests).
#include <QString>

namespace morva {

bool TutorialsAvailable();
void SetTutorialsAvailable(bool available);
const QString& QuickTourPath();
void SetQuickTourPath(const QString& scriptPath);
void ResetQuickTourOffer();

} // namespace morva
