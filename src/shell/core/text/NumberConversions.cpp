/*
 * Turns text into numbers and numbers into narrower integers or plain text. Reading is lenient: it
 * takes the number at the start of the text, ignores what follows and gives 0 when there is none.
 * The two text readers share one parser and differ only in what an overflow gives. The integer
 * conversions check the range before they cast, and either return nothing or stop at the nearest
 * limit.
 */
#include "shell/core/text/NumberConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morva {

namespace {

bool isIgnored(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads up to the first character that is no digit of the radix, so "&H1G" is 1. The value and not
// the number of digits picks the width: "&H8000" and "&H08000" are both -32768, while "&H10000" is
// 65536.
double radixValue(const QString& s, int start, int radix)
{
    // "&H" and "&O" numbers are 16 or 32 bit two's complement: "&HFFFF" is -1.
    quint64 v = 0;
    int digits = 0;
    for (int i = start; i < s.size(); ++i) {
        const QChar c = s.at(i).toUpper();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - '0';
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - 'A' + 10;
        if (d < 0 || d >= radix)
            break;
        v = v * radix + d;
        // Checked after each digit, so v stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull)
            return 0;
        ++digits;
    }
    if (digits == 0)
        return 0;
    if (v <= 0xFFFF)
        return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

double leadingNumber(const QString& text, bool keepOverflow)
{
    QString s;
    s.reserve(text.size());
    // Blanks go everywhere and not just in front: "1 2" reads as 12.
    for (QChar c : text)
        if (!isIgnored(c))
            s.append(c);
    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar k = s.at(1).toUpper();
        if (k == u'H')
            return radixValue(s, 2, 16);
        if (k == u'O')
            return radixValue(s, 2, 8);
        return 0;
    }
    QByteArray num;
    int i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num.append(char(s.at(i++).unicode()));
    int mantissaDigits = 0;
    // The power of ten of the first digit that is not 0, roughly, to tell an overflow from an
    // underflow: the whole digits from the first one that is not 0, or less the zeros after the
    // point when there are none.
    qint64 scale = 0;
    bool nonZero = false;
    while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
        nonZero = nonZero || s.at(i) != u'0';
        scale += nonZero ? 1 : 0;
        num.append(char(s.at(i++).unicode()));
        ++mantissaDigits;
    }
    if (i < s.size() && s.at(i) == u'.') {
        num.append('.');
        ++i;
        while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
            // Only zeros before the first other digit lower the scale: "0.05" gives -1, while
            // "12.05" stays at 2.
            if (!nonZero && s.at(i) == u'0')
                --scale;
            nonZero = nonZero || s.at(i) != u'0';
            num.append(char(s.at(i++).unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        int j = i + 1;
        QByteArray exp = "e";
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exp.append(char(s.at(j++).unicode()));
        const bool negative = exp.endsWith('-');
        int expDigits = 0;
        qint64 power = 0;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9') {
            // The cap keeps a very long exponent from overflowing power, which serves only the
            // scale; exp keeps the digits as written.
            power = std::min<qint64>(power * 10 + s.at(j).digitValue(), 1'000'000'000);
            exp.append(char(s.at(j++).unicode()));
            ++expDigits;
        }
        // An exponent without digits is dropped, so "5E+" reads as 5.
        if (expDigits > 0) {
            num.append(exp);
            scale += negative ? -power : power;
        }
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (ok)
        return v;
    // "1e400" has scale 401 and becomes infinity, while "1e-400" has scale -399 and falls through
    // to 0.
    if (keepOverflow && nonZero && scale > 0)
        return num.startsWith('-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return 0;
}

} // namespace

double Val(const QString& text)
{
    return leadingNumber(text, false);
}

double ValKeepingOverflow(const QString& text)
{
    return leadingNumber(text, true);
}

std::optional<qint32> RoundToLong(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding, so 2147483647.4 still fits
    // and 2147483647.5 does not.
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

qint32 RoundToLongLimited(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Infinities end at the limits.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(std::nearbyint(value));
}

QString PlainNumberText(double value, int significantDigits)
{
    // Zero must leave here as well, since its logarithm below is not finite.
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Whole numbers are written with all their digits, whatever significantDigits says.
    if (value == std::trunc(value))
        return QString::number(value, 'f', 0);
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // The decimals follow from the place of the first digit: 0.00123 with 3 digits has exponent -3
    // and gets 5 decimals.
    QString text = QString::number(value, 'f', std::max(0, significantDigits - 1 - exponent));
    // Zeros go only after a point: 119.7 with 2 digits gives "120" and must keep its zero, while
    // 1.9999 with 3 digits gives "2.00" and ends as "2".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Rounds first and then checks the 16-bit range, so 32767.4 gives 32767 and 32767.5 gives nothing.
std::optional<qint16> RoundToInteger(double value)
{
    const auto l = RoundToLong(value);
    if (!l)
        return std::nullopt;
    return ToInt16(*l);
}

// Takes 64 bits so that a result too large for the target arrives whole and is refused instead of
// wrapping.
std::optional<qint16> ToInt16(qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

std::optional<qint32> ToInt32(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace morva
