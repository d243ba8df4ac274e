#pragma once
// Horizontal bar graphs on the emulated panel's screen. The panel keeps nothing of a bar: the
// board changes one by drawing it again.
#include "terminal/core/PanelCanvas.h"
#include "terminal/core/PanelReader.h"

namespace morva {

// Letter Q: fields 1 row, 2 column, 3 height, 4 width (as for text and buttons), 5 the value
// from 0 to 1 (limited to that). Fills the whole bar in the background colour, then the value's
// share from the left in the foreground colour. A position that does not fit draws nothing.
void DoHMIBar(const PanelFields& f, PanelCanvas& canvas);

} // namespace morva
