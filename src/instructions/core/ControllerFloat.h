#pragma once
// The boards' 4-byte floating-point format: IEEE single precision with the exponent byte moved
// last (byte 1 sign and fraction bits 22-16, bytes 2 and 3 the rest of the fraction, byte 4 the
// exponent biased by 127), written as 8 hexadecimal digits in that byte order. The encoder
// rounds halves upward and writes no denormalised values.
#include <QString>

namespace morva {

class MemoryLabels;
class OperandSymbolSource;

// The text of a float operand. 0 a literal, 1 an fEQU constant, -1 an illegal hexadecimal
// literal, -2 an error whose message is in display. On 0 and 1 display holds the value's text
// for FloatToHex. "#EQU" symbols are looked up in the symbol source, fEQU names in the FEquList
// of labels, which the symbol source builds ("!") while it is empty.
int FloatArgument(OperandSymbolSource& symbols, const MemoryLabels& labels, const QString& operand, QString& display);

// The system's display text of a single-precision value.
QString FloatDisplayText(float v);

// The 8 hex digits of the encoding of a decimal text ("INF", "-INF", "NAN" and "NAN5" included).
// The argument becomes its trimmed upper-case form.
QString FloatToHex(QString& text);
// The same as four characters, one per byte.
QString FloatToBytes(QString& text);

// "+oo", "-oo", "NaN", "Num" or "0".
QString FloatTextClass(const QString& text);

// A double as the nearest single; beyond the single range an infinity of its sign.
float ToSingle(double value);

} // namespace morva
