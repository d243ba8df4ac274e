#pragma once
// Where things stand on the emulated panel's screen. A board program gives rows and columns as
// texts: a cell number counted from 0 ("3", fractional cells allowed), a fraction of the screen
// ("0.5"; "-0.25" measured back from the far edge), cells counted back from the last one ("-0"
// is the last, "-1" the one before it) or cells from the centre ("C", "C-3"). Sizes are cells
// or fractions of the screen. All results are twips, rounded halves to even.
#include <QString>
#include <optional>

namespace morva {

// cell: the whole part of the character height (rows) or width (columns); extent: the screen's
// inner height or width; offset: cells added to the result. Empty when the result does not fit
// in 32 bits.
std::optional<qint32> PanelPosition(const QString& text, double cell, double extent, double offset);
std::optional<qint32> PanelSize(const QString& text, double cell, double extent, double offset);

// What the board places is kept on the screen: the part of the span from start for length that
// lies between 0 and extent becomes the span (of length 0 when none of it does).
void KeepInsideScreen(int& start, int& length, int extent);

} // namespace morva
