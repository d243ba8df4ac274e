#pragma once
// The quick tour the welcome window offers: whether the mini-tutorial index was read and was not
// empty, and the script of its first tutorial. The editor sets it when it reads the index.
// ResetQuickTourOffer() forgets it (tests).
#include <QString>

namespace morva {

bool TutorialsAvailable();
void SetTutorialsAvailable(bool available);
const QString& QuickTourPath();
void SetQuickTourPath(const QString& scriptPath);
void ResetQuickTourOffer();

// The tutorial player that takes the quick tour when the user asks for it; app/ hands it to the
// main window.
class QuickTourPlayer {
public:
    virtual ~QuickTourPlayer() = default;
    virtual void StartQuickTour(const QString& scriptPath) = 0;
};

} // namespace morva
