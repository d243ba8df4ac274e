#pragma once
// The floating-point unit's rules on register texts: W and Q are texts, read by their value
// class and their leading number. Here are the classes, the display text of four controller
// float bytes, the tables by which the arithmetic and the comparisons treat zeros, infinities
// and NaN, and the conversions of W to and from 32-bit integers.
#include <QByteArray>
#include <QString>

namespace morva {

// The value class of a register text, in the order of the tables' rows and columns.
enum class FloatClass : int { Zero = 0, Num = 1, PlusInf = 2, MinusInf = 3, NaN = 4 };

// The class of a text: "0" (also a text with no number), "Num", "+oo", "-oo", "NaN".
FloatClass ClassOfFloatText(const QString& text);
// The leading number of a text in double precision; 0 when it has none.
double FloatTextValue(const QString& text);

// The text of a single-precision value as the unit writes it ("NaN" for a NaN).
QString FloatResultText(float value);

// The display text of a controller float given as its four bytes: b1 sign and fraction bits
// 22-16, b2 and b3 the rest of the fraction, b4 the exponent biased by 127. An exponent byte of
// 255 is an infinity (b1 0 or 128) or NaN, one of 0 is zero (b1 0 or 128) or NaN.
QString FormatOne(int b1, int b2, int b3, int b4);
// 1 for "+oo", -1 for "-oo", the sign of the value for "Num", 0 for "0" and "NaN".
int FloatTextSign(const QString& text);
// "+Infinity", "-Infinity", "NaN", or the display text of the value rounded to single precision.
QString NormaliseFloatText(const QString& text);

// W's class code, bits: 1 finite non-zero, 2 infinity, 4 NaN, 8 non-zero and not NaN, 16
// negative (0, 9, 25, 10, 26, 4).
int ClassifyW(const QString& w);
// 1 W > Q, 2 W = Q, 4 W < Q, 0 unordered (NaN, or two infinities of one sign).
int CompareWQ(const QString& w, const QString& q);
// FCOMPARER: 0 equal, 1 W > Q, 2 W < Q, 3 unordered.
int CompareStatus(const QString& w, const QString& q);

// W as a signed 32-bit integer, most significant byte first: rounded halves to even, saturating
// at both ends; infinities saturate, zero and NaN give 0.
QByteArray GetWInteger(const QString& w);
// The display text of four bytes read as a signed 32-bit integer, most significant byte first.
QString IntegerBytesText(const QByteArray& bytes);

enum class ArithmeticOp { Add, Sub, Mul, Div };

struct ArithmeticResult {
    QString text; // W's new text
    int status;   // 0 finite, 1 NaN, 2 infinite
};
// Q op W: ordinary values are computed in double precision and rounded to single precision
// (beyond its range "INF" or "-INF"); the other class pairs take their result from the tables.
ArithmeticResult FloatArithmetic(ArithmeticOp op, const QString& q, const QString& w);

} // namespace morva
