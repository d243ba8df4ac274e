#pragma once
// The connected board's firmware version as the windows show it.
#include <QString>

namespace morva {

// The firmware version as "major.minor".
QString ModuleVersionText(int major, int minor);

} // namespace morva
