#pragma once
// Number conversions for program text, settings and entry boxes: Val reads the leading number
// of a text, whole numbers round halves to even, and narrowing reports overflow instead of
// wrapping.
#include <QString>
#include <optional>

namespace morva {

// The leading number of a text: blanks, tabs and line feeds anywhere are ignored; an optional
// sign, digits, a fraction and an exponent ("E" or "D"); "&H" and "&O" read hexadecimal and
// octal. Text that does not start with a number gives 0.
double Val(const QString& text);

// Round to a whole number, halves to even. Empty when the value is not finite or does not fit.
std::optional<qint32> RoundToLong(double value);
std::optional<qint16> RoundToInteger(double value);

// Narrowing that reports overflow.
std::optional<qint16> ToInt16(qint64 value);
std::optional<qint32> ToInt32(qint64 value);

} // namespace morva
