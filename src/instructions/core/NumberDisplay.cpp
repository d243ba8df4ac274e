/*
 * Turns byte values, float bytes, pause lengths and day masks into what the display shows.
 * FormatValue picks the form by radix code and NextRadix steps through those codes; both float
 * paths that need no formatter of the caller's end in decodedFloatText.
 */
#include "instructions/core/NumberDisplay.h"
#include "instructions/core/ControllerFloat.h"

#include <cmath>
#include <cstring>

namespace morva {

namespace {

QString decodedFloatText(int b1, int b2, int b3, int b4)
{
    // The exponent byte comes last in storage, while b1 holds the sign bit above the upper seven
    // mantissa bits. The bytes 0, 0, 0, 127 give the bits 3F800000, which is 1.0.
    const quint32 bits = (quint32(b1 & 0x80) << 24) | (quint32(b4 & 0xFF) << 23) | (quint32(b1 & 0x7F) << 16)
        | (quint32(b2 & 0xFF) << 8) | quint32(b3 & 0xFF);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return FloatDisplayText(f);
}

} // namespace

QString FormatValue(int value, int radix, bool extra, const QString& floatBytes, const FloatBytesFormatter& formatOne)
{
    const int low = value & 0xFF;
    switch (radix) {
    case RadixDecimal: {
        // Only the last three characters are kept, so 1234 shows as "234".
        QString text = QString::number(value).rightJustified(3, u' ').right(3);
        if (extra && !floatBytes.isEmpty()) {
            auto code = [&](int i) { return i < floatBytes.size() ? int(floatBytes.at(i).unicode() & 0xFF) : 0; };
            text += QStringLiteral("  ") + (formatOne ? formatOne : IeeeFloatText)(code(0), code(1), code(2), code(3));
        }
        return text;
    }
    case RadixHex: {
        QString text = u'\'' + QStringLiteral("%1").arg(low, 2, 16, QChar(u'0')).toUpper();
        if (extra) {
            text += QStringLiteral("   ");
            if (value >= 33 && value <= 127)
                text += QChar(value);
        }
        return text;
    }
    case RadixTruth:
        return value != 0 ? QStringLiteral(" T") : QStringLiteral("F");
    case RadixBinary: {
        const QString bits = QStringLiteral("%1").arg(low, 8, 2, QChar(u'0'));
        return u'%' + bits.left(4) + u' ' + bits.mid(4);
    }
    default:
        return QString();
    }
}

std::optional<int> NextRadix(int code)
{
    switch (code) {
    case 0:
    case RadixDecimal:
        return RadixHex;
    case RadixHex:
        return RadixBinary;
    case RadixBinary:
        return RadixTruth;
    case RadixTruth:
        return RadixDecimal;
    default:
        return std::nullopt;
    }
}

float LogScaleSeconds(double units)
{
    // The factor is 2 / ln 2, which turns the natural logarithm into twice the base-2 one: 8 units
    // give 2 x 3 + 2 = 8 seconds.
    if (units > 0)
        return float(2.88539008177793 * std::log(units) + 2);
    return 0.01f;
}

QString DayMaskText(int mask, int today)
{
    QString text = QStringLiteral("mtwtfss");
    for (int i = 0; i < 7; ++i) {
        // Bit i belongs to letter i: mask 5 with today 1 gives "m_w----".
        const bool set = mask & (1 << i);
        if (i == today)
            text[i] = set ? text.at(i).toUpper() : QChar(u'_');
        else if (!set)
            text[i] = u'-';
    }
    return text;
}

QString IeeeFloatText(int b1, int b2, int b3, int b4)
{
    return decodedFloatText(b1, b2, b3, b4);
}

} // namespace morva
