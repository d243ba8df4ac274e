#pragma once
// The leading decimal number of a text: an optional sign, digits, a point, digits and an
// exponent ("E", an optional sign and digits); the first character that does not fit ends it.
#include <QString>

namespace morva {

// The value as a double: 0 when the text does not start with a number, an infinity of the
// number's sign when it is beyond the double range. With skipBlanks, blanks inside the number
// are passed over.
double LeadingDecimal(const QString& text, bool skipBlanks = false);

} // namespace morva
