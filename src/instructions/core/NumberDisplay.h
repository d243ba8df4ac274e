#pragma once
// How the PC shows the boards' numbers: one byte in the display radixes, the radix cycle of the
// display toggles, the simulated pause length and the day-of-week mask.
#include <QString>
#include <functional>
#include <optional>

namespace morva {

enum DisplayRadix : int {
    RadixDecimal = 1,  // right-aligned in 3 characters
    RadixHex = 2,      // "'" and two digits
    RadixTruth = 4,    // " T" or "F"
    RadixBinary = 16,  // "%" and 8 bits with a blank in the middle
};

// A float's text from its four bytes in storage order.
using FloatBytesFormatter = std::function<QString(int b1, int b2, int b3, int b4)>;

// The text of one byte value in a radix; "" for a radix code that is none. With extra, radix 1
// adds the float stored at that address (floatBytes, four characters in storage order) as
// formatOne writes it (the floating-point window's own form; by default IeeeFloatText) and radix 2
// the character of a printable value.
QString FormatValue(int value, int radix, bool extra = false, const QString& floatBytes = QString(),
                    const FloatBytesFormatter& formatOne = {});

// The next radix of the toggle cycle 1, 2, 16, 4; 0 also gives 2; no value for any other code.
std::optional<int> NextRadix(int code);

// The simulated seconds of a pause of units while no board is connected: 2 x log2(units) + 2,
// 0.01 for units of 0 or less.
float LogScaleSeconds(double units);

// "mtwtfss" with clear days as "-" and today upper case when set, "_" when clear.
QString DayMaskText(int mask, int today);

// The display text of a float given as its four bytes in storage order, read as IEEE single
// precision (denormals included); where no floating-point unit is at hand.
QString IeeeFloatText(int b1, int b2, int b3, int b4);

} // namespace morva
