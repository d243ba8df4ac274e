#pragma once
// Number conversions for program text, settings and entry boxes: Val reads the leading number
// of a text, whole numbers round halves to even, and narrowing reports overflow instead of
// wrapping.
#include <QString>
#include <optional>

namespace morva {

// The leading number of a text: blanks, tabs and line feeds anywhere are ignored; an optional
// sign, digits, a fraction and an exponent ("E" or "D"); "&H" and "&O" read hexadecimal and
// octal. Text that does not start with a number gives 0, and so does a number too large for a
// double.
double Val(const QString& text);
// As Val, but a decimal number too large for a double gives an infinity of its sign.
double ValKeepingOverflow(const QString& text);

// Round to a whole number, halves to even. Empty when the value is not finite or does not fit.
std::optional<qint32> RoundToLong(double value);
std::optional<qint16> RoundToInteger(double value);
// Round to a whole number, halves to even, limited to the range of a long: a value beyond it
// gives the nearer end of the range; a value that is not a number gives 0.
qint32 RoundToLongLimited(double value);

// The decimal text of the value, never in exponent form: a whole number in full, a fraction
// rounded to the given number of significant digits without trailing zeros ("7432.5",
// "0.00001"). A value that is not finite gives "0".
QString PlainNumberText(double value, int significantDigits);

// Narrowing that reports overflow.
std::optional<qint16> ToInt16(qint64 value);
std::optional<qint32> ToInt32(qint64 value);

} // namespace morva
