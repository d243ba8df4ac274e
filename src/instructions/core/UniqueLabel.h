#pragma once
// Labels for generated code that no program line can clash with.
#include <QString>

namespace morva {

// The next generated label: "__" and the counter («__0», «__1», ...). With reset the counter first
// goes back to -1 (that call returns «__-1»).
QString UniqueLabel(bool reset = false);

} // namespace morva
