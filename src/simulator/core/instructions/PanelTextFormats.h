#pragma once
// The texts that the print instructions send to a panel or a buffer and that the display
// instructions write to the character display: W in a field of fixed width, and the register X
// as a signed or unsigned decimal, as hex or as one character.
#include "simulator/core/ports/FloatUnitPort.h"

#include <QString>

namespace morva {

// W as right-aligned text of exactly width characters with at most decimals places, rounded
// (halves away from zero). Empty when width is outside 1 to 9 or decimals outside 0 to width.
// A number whose integer part does not fit, or that rounding makes too long for the field, is
// written as "#" characters (after a "-" when negative). A W text that does not start with a
// number counts as 0.
QString FixedWidthWText(const FloatUnitPort& floats, int width, int decimals);
// The same for a value already read.
QString FixedWidthText(double value, int width, int decimals);

enum class XFormat {
    SignedFixed,      // a signed byte right-aligned in 4: "   5", " -56", "-128"
    SignedVariable,   // a signed byte without blanks: "5", "-56"
    UnsignedFixed,    // right-aligned in 3: "  5", "200"
    UnsignedVariable, // without blanks: "200"
    Hex,              // two upper-case hex digits: "0A", "FF"
    Character,        // the one character whose code is X (X And 255)
};

// The text of the register X in a format. The signed formats take X with bit 7 set as X - 256.
QString FormatX(int x, XFormat format);

} // namespace morva
