/*
 * Does the arithmetic, comparisons and conversions of the floating-point unit on register texts,
 * keeping no state of its own. A text is first sorted into one of five classes, and the classes of
 * both operands pick an entry from a table. Only the entries left to computation, and the
 * conversions of ordinary numbers, read the number itself, in double precision. Numeric results
 * are rounded to single precision and turned back into text by FloatResultText. The tables are
 * indexed by the numeric values of FloatClass, so the enumerators and the table rows and columns
 * must keep the same order.
 */
#include "peripherals/devices/core/FloatRules.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/DecimalText.h"

#include <array>
#include <cmath>
#include <limits>

namespace morva {

namespace {

// What an arithmetic instruction does with a pair of classes.
enum class Rule : char {
    Compute, // ordinary numbers: compute and round
    Zero,    // "0"
    PlusInf, // "+Infinity"
    MinusInf,
    NaN,
    BySigns, // "-Infinity" when the signs of Q and W differ, else "+Infinity"
};

using RuleTable = std::array<std::array<Rule, 5>, 5>; // [class of Q][class of W]

// One-letter names keep the tables below readable as grids, one column for each class of W.
constexpr Rule C = Rule::Compute, Z = Rule::Zero, P = Rule::PlusInf, M = Rule::MinusInf, N = Rule::NaN,
               S = Rule::BySigns;

// Columns, and rows: "0", "Num", "+oo", "-oo", "NaN".
constexpr RuleTable AddRules = {{
    {C, C, P, M, N},
    {C, C, P, M, N},
    {P, P, P, N, N},
    {M, M, N, M, N},
    {N, N, N, N, N},
}};
// The table is for Q - W, so an infinite W enters with its sign turned: 5 - (+oo) takes M, and +oo
// - (+oo) has no value and gives NaN.
constexpr RuleTable SubRules = {{
    {C, C, M, P, N},
    {C, C, M, P, N},
    {P, P, N, P, N},
    {M, M, M, N, N},
    {N, N, N, N, N},
}};
// Zero times an infinity is NaN, while a non-zero number times an infinity takes its sign from
// both operands.
constexpr RuleTable MulRules = {{
    {C, C, N, N, N},
    {C, C, S, S, N},
    {N, S, P, M, N},
    {N, S, M, P, N},
    {N, N, N, N, N},
}};
// The rows are the dividend Q and the columns the divisor W: 0 / 0 is NaN, a number over an
// infinity is zero, and an infinity over an infinity is NaN.
constexpr RuleTable DivRules = {{
    {N, C, Z, Z, N},
    {S, C, Z, Z, N},
    {P, S, N, N, N},
    {M, S, N, N, N},
    {N, N, N, N, N},
}};

// How W stands to Q for a pair of classes.
enum class Order : char { Numeric, Greater, Less, Unordered };
// The order table has W as its row, the other way round from the arithmetic tables, so the indexes
// must not be swapped.
constexpr Order Nu = Order::Numeric, G = Order::Greater, L = Order::Less, U = Order::Unordered;
// [class of W][class of Q]
constexpr std::array<std::array<Order, 5>, 5> OrderRules = {{
    {Nu, Nu, L, G, U},
    {Nu, Nu, L, G, U},
    {G, G, U, G, U},
    {L, L, L, U, U},
    {U, U, U, U, U},
}};

int index(FloatClass c)
{
    return int(c);
}

// W against Q: -1 less, 0 equal, 1 greater, 2 unordered.
int order(const QString& w, const QString& q)
{
    switch (OrderRules[index(ClassOfFloatText(w))][index(ClassOfFloatText(q))]) {
    case Order::Numeric: {
        // The difference is Q minus W, so a negative one means W is greater: W = 3 and Q = 2 give
        // -1 and the answer 1.
        const double d = FloatTextValue(q) - FloatTextValue(w);
        // Two values beyond the double range can subtract to NaN, which fails both tests below and
        // would otherwise pass for equal.
        if (std::isnan(d))
            return 2;
        return d < 0 ? 1 : (d > 0 ? -1 : 0);
    }
    case Order::Greater:
        return 1;
    case Order::Less:
        return -1;
    case Order::Unordered:
        break;
    }
    return 2;
}

const RuleTable& rulesOf(ArithmeticOp op)
{
    switch (op) {
    case ArithmeticOp::Add: return AddRules;
    case ArithmeticOp::Sub: return SubRules;
    case ArithmeticOp::Mul: return MulRules;
    case ArithmeticOp::Div: break;
    }
    return DivRules;
}

// The operation runs in double precision and is rounded to single once, at the end.
ArithmeticResult compute(ArithmeticOp op, double q, double w)
{
    double exact = 0;
    switch (op) {
    case ArithmeticOp::Add: exact = q + w; break;
    case ArithmeticOp::Sub: exact = q - w; break;
    case ArithmeticOp::Mul: exact = q * w; break;
    case ArithmeticOp::Div: exact = q / w; break;
    }
    if (std::isnan(exact)) // only texts beyond the double range get here
        return {QStringLiteral("NaN"), 1};
    const float single = ToSingle(exact);
    if (std::isinf(single)) {
        // A result too large for a single keeps its sign: 1E30 times -1E30 is finite as a double
        // but not as a single, so it gives "-INF" with status 2.
        const bool negative = op == ArithmeticOp::Mul ? (std::signbit(q) != std::signbit(w)) : exact < 0;
        return {negative ? QStringLiteral("-INF") : QStringLiteral("INF"), 2};
    }
    const QString text = FloatResultText(single);
    // The single is finite here, but a display text that contains INF still gets the infinite
    // status, so text and status agree.
    return {text, text.toUpper().contains(QLatin1String("INF")) ? 2 : 0};
}

} // namespace

FloatClass ClassOfFloatText(const QString& text)
{
    const QString c = FloatTextClass(text);
    if (c == u"Num")
        return FloatClass::Num;
    if (c == u"+oo")
        return FloatClass::PlusInf;
    if (c == u"-oo")
        return FloatClass::MinusInf;
    if (c == u"NaN")
        return FloatClass::NaN;
    // Whatever is none of the other four classes counts as zero, so the result is a valid table
    // index for any text.
    return FloatClass::Zero;
}

double FloatTextValue(const QString& text)
{
    return LeadingDecimal(text.trimmed().toUpper(), true);
}

QString FloatResultText(float value)
{
    return std::isnan(value) ? QStringLiteral("NaN") : FloatDisplayText(value);
}

QString FormatOne(int b1, int b2, int b3, int b4)
{
    // Masking comes first so that a byte passed as a negative int still matches 128: -128 becomes
    // 128.
    b1 &= 0xFF;
    if ((b4 & 0xFF) == 255)
        return b1 == 0 ? QStringLiteral("+Infinity") : (b1 == 128 ? QStringLiteral("-Infinity") : QStringLiteral("NaN"));
    if ((b4 & 0xFF) == 0)
        return b1 == 0 || b1 == 128 ? QStringLiteral("0") : QStringLiteral("NaN");
    // A normal number has a hidden leading 1 before its 23 fraction bits. The bytes 40 00 00 80
    // (hex) give 1 + 64/128 = 1.5 with exponent 128 - 127 = 1, which is 3; C0 as the first byte
    // gives -3.
    const double sign = (b1 & 0x80) ? -1.0 : 1.0;
    const double fraction = 1.0 + ((b1 & 0x7F) + ((b2 & 0xFF) + (b3 & 0xFF) / 256.0) / 256.0) / 128.0;
    return FloatResultText(ToSingle(sign * std::ldexp(fraction, (b4 & 0xFF) - 127)));
}

int FloatTextSign(const QString& text)
{
    switch (ClassOfFloatText(text)) {
    case FloatClass::PlusInf:
        return 1;
    case FloatClass::MinusInf:
        return -1;
    case FloatClass::Num: {
        const double v = FloatTextValue(text);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    }
    default:
        return 0;
    }
}

QString NormaliseFloatText(const QString& text)
{
    switch (ClassOfFloatText(text)) {
    case FloatClass::PlusInf:
        return QStringLiteral("+Infinity");
    case FloatClass::MinusInf:
        return QStringLiteral("-Infinity");
    case FloatClass::NaN:
        return QStringLiteral("NaN");
    default:
        // Zero and ordinary numbers both go through single precision, so 16777217 becomes
        // 16777216, the nearest single.
        return FloatResultText(ToSingle(FloatTextValue(text)));
    }
}

int ClassifyW(const QString& w)
{
    switch (ClassOfFloatText(w)) {
    case FloatClass::Num:
        // The codes are sums of bits: 9 is 1 + 8, and 25 adds 16 for a negative value.
        return FloatTextValue(w) > 0 ? 9 : 25;
    case FloatClass::PlusInf:
        return 10;
    case FloatClass::MinusInf:
        return 26;
    case FloatClass::NaN:
        return 4;
    case FloatClass::Zero:
        break;
    }
    return 0;
}

// Turns the order into separate bits. Here 0 means unordered, whereas CompareStatus uses 0 for
// equal, so the two codes cannot be exchanged.
int CompareWQ(const QString& w, const QString& q)
{
    switch (order(w, q)) {
    case 1: return 1;
    case 0: return 2;
    case -1: return 4;
    default: return 0;
    }
}

int CompareStatus(const QString& w, const QString& q)
{
    switch (order(w, q)) {
    case 0: return 0;
    case 1: return 1;
    case -1: return 2;
    default: return 3;
    }
}

QByteArray GetWInteger(const QString& w)
{
    qint64 n = 0;
    switch (ClassOfFloatText(w)) {
    case FloatClass::PlusInf:
        n = std::numeric_limits<qint32>::max();
        break;
    case FloatClass::MinusInf:
        n = std::numeric_limits<qint32>::min();
        break;
    case FloatClass::Num: {
        const double v = FloatTextValue(w);
        // The limits are tested on the double before the conversion, because converting a double
        // outside the integer's range is undefined in C++.
        if (v > 2147483647.0)
            n = std::numeric_limits<qint32>::max();
        else if (v < -2147483648.0)
            n = std::numeric_limits<qint32>::min();
        else
            n = qint64(std::nearbyint(v)); // the default rounding mode takes halves to even
        break;
    }
    default:
        break;
    }
    // The unsigned copy holds the two's complement bits, so the shifts below bring in no sign
    // bits: -2 gives FF FF FF FE.
    const quint32 u = quint32(qint32(n));
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((u >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QString IntegerBytesText(const QByteArray& bytes)
{
    quint32 u = 0;
    // Missing bytes count as zero at the low end, so the single byte 01 is read as 01 00 00 00, or
    // 16777216.
    for (int i = 0; i < 4; ++i)
        u = (u << 8) | (i < bytes.size() ? quint8(bytes.at(i)) : 0u);
    return FloatResultText(ToSingle(double(qint32(u))));
}

ArithmeticResult FloatArithmetic(ArithmeticOp op, const QString& q, const QString& w)
{
    // The row is the class of Q and the column that of W, matching the operand order Q op W.
    switch (rulesOf(op)[index(ClassOfFloatText(q))][index(ClassOfFloatText(w))]) {
    case Rule::Compute:
        return compute(op, FloatTextValue(q), FloatTextValue(w));
    case Rule::Zero:
        return {QStringLiteral("0"), 0};
    case Rule::PlusInf:
        return {QStringLiteral("+Infinity"), 2};
    case Rule::MinusInf:
        return {QStringLiteral("-Infinity"), 2};
    case Rule::NaN:
        return {QStringLiteral("NaN"), 1};
    case Rule::BySigns:
        break;
    }
    // The product of the signs is -1 only when one operand is negative and the other positive: -2
    // times +Infinity gives "-Infinity".
    return FloatTextSign(w) * FloatTextSign(q) == -1 ? ArithmeticResult{QStringLiteral("-Infinity"), 2}
                                                     : ArithmeticResult{QStringLiteral("+Infinity"), 2};
}

} // namespace morva
