/*
 * Holds one process-wide record of whether tutorials are available and which script is the quick
 * tour; the functions read, set or reset it.
 */
#include "editor/core/QuickTourOffer.h"

namespace morva {

namespace {

struct Offer {
    bool available = false;
    QString scriptPath;
};

// Made on first use, so a call during static initialization finds it ready.
Offer& offer()
{
    static Offer value;
    return value;
}

} // namespace

bool TutorialsAvailable()
{
    return offer().available;
}

void SetTutorialsAvailable(bool available)
{
    offer().available = available;
}

const QString& QuickTourPath()
{
    return offer().scriptPath;
}

void SetQuickTourPath(const QString& scriptPath)
{
    offer().scriptPath = scriptPath;
}

void ResetQuickTourOffer()
{
    offer() = Offer();
}

} // namespace morva
