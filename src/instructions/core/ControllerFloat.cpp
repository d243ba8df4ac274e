#include "instructions/core/ControllerFloat.h"
#include "instructions/core/DecimalText.h"
#include "instructions/core/OperandSymbols.h"
#include "instructions/core/MemoryLabels.h"

#include <QByteArray>
#include <QHashFunctions>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace morva {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The exact decimal digits of a positive finite value: value = d1.d2d3... x 10^exponent.
struct Decimal {
    QByteArray digits;
    int exponent = 0;
};

// The digits after the first that print `value` exactly, at most 120 (which hold every
// single-precision value exactly). A value m x 2^-n (m odd, below 2^53) has at most
// 17 + 0.7 n significant digits; an integer below 2^53 at most 16. The digits that a shorter
// precision leaves out are zeros, which the rounding below treats alike.
int exactPrecision(double value)
{
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    if (!(mantissa > 0) || !std::isfinite(mantissa))
        return 120;
    auto m = static_cast<quint64>(std::ldexp(mantissa, 53));
    int n = 53 - exponent; // value = m x 2^-n
    while (n > 0 && (m & 1) == 0) {
        m >>= 1;
        --n;
    }
    if (n <= 0) // an integer
        return value < 9007199254740992.0 ? 20 : 120;
    return std::min(120, 17 + (7 * n + 9) / 10);
}

Decimal exactDecimal(double value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.*e", exactPrecision(value), value);
    Decimal d;
    const char* e = std::strchr(buffer, 'e');
    for (const char* p = buffer; p != e && *p; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.append(*p);
    d.exponent = e != nullptr ? std::atoi(e + 1) : 0;
    return d;
}

// Keeps the first keep digits, rounding a half upward; a carry may add 1 to the exponent.
Decimal roundTo(Decimal d, int keep)
{
    if (keep < 0)
        return Decimal{QByteArray("0"), d.exponent};
    const bool up = keep < d.digits.size() && d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    while (d.digits.size() < keep)
        d.digits.append('0');
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits.at(i) == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = char(d.digits.at(i) + 1);
        } else {
            d.digits.prepend('1');
            d.digits.chop(1);
            ++d.exponent;
            if (keep == 0)
                d.digits = "1";
        }
    }
    return d;
}

QByteArray stripTrailingZeros(QByteArray s)
{
    while (!s.isEmpty() && s.back() == '0')
        s.chop(1);
    return s;
}

// "0.###" style: integer digits, the point (unless there are no decimals at all), up to
// decimals digits without trailing zeros.
QString fixedText(double a, int decimals)
{
    const Decimal exact = exactDecimal(a);
    const Decimal d = roundTo(exact, exact.exponent + 1 + decimals);
    QByteArray whole;
    QByteArray fraction;
    if (d.exponent >= 0) {
        whole = d.digits.left(d.exponent + 1);
        while (whole.size() < d.exponent + 1)
            whole.append('0');
        fraction = d.digits.mid(d.exponent + 1);
    } else {
        whole = "0";
        fraction = QByteArray(-d.exponent - 1, '0') + d.digits;
    }
    whole = whole.isEmpty() ? QByteArray("0") : whole;
    if (decimals == 0)
        return QString::fromLatin1(whole);
    return QString::fromLatin1(whole + '.' + stripTrailingZeros(fraction.left(decimals)));
}

// "0.0000000E+##" (allDecimals) or "0.#######E+##".
QString scientificText(double a, bool allDecimals)
{
    const Decimal d = roundTo(exactDecimal(a), 8);
    QByteArray fraction = d.digits.mid(1);
    if (!allDecimals)
        fraction = stripTrailingZeros(fraction);
    return QString::fromLatin1(d.digits.left(1) + '.' + fraction + 'E' + (d.exponent < 0 ? '-' : '+'))
        + QString::number(std::abs(d.exponent));
}

bool isInfinityWord(const QString& t)
{
    return t == u"INF" || t == u"+INF" || t == u"INFINITY" || t == u"+INFINITY";
}

bool isMinusInfinityWord(const QString& t)
{
    return t == u"-INF" || t == u"-INFINITY";
}

// The display text of a decimal text: infinities beyond the double range by their sign.
QString decimalDisplay(const QString& s)
{
    const double v = LeadingDecimal(s, true);
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("+INF") : QStringLiteral("-INF");
    return FloatDisplayText(ToSingle(v));
}

} // namespace

float ToSingle(double value)
{
    // Halfway between the largest single and the next power of two rounds to infinity.
    static const double limit = double(FLT_MAX) + std::ldexp(1.0, 103);
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(value) >= limit)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

int FloatArgument(OperandSymbolSource& symbols, const MemoryLabels& labels, const QString& operand, QString& display)
{
    const QString s = symbols.ResolveSymbol(operand).trimmed().toUpper();
    if (s.isEmpty()) {
        display = QStringLiteral("You must provide a floating point value as an argument in this command.");
        return -2;
    }
    if (isInfinityWord(s)) {
        display = QStringLiteral("+INF");
        return 0;
    }
    if (s == u"NAN") {
        display = QStringLiteral("NAN");
        return 0;
    }
    if (isMinusInfinityWord(s)) {
        display = QStringLiteral("-INF");
        return 0;
    }

    const QChar h = s.at(0);
    if (h == u'\'') {
        const QStringView digits = QStringView(s).mid(1);
        bool valid = !digits.isEmpty() && digits.size() <= 8;
        for (QChar c : digits)
            valid = valid && isHexDigit(c);
        if (!valid) {
            display = QStringLiteral("Illegal hex literal");
            return -1;
        }
        // An integer value, not a bit pattern: eight digits with the top bit set are negative.
        const qint32 v = qint32(digits.toString().toUInt(nullptr, 16));
        display = FloatDisplayText(float(v));
        return 0;
    }
    if (h == u'-') {
        if (s.size() < 2 || !(isDigit(s.at(1)) || s.at(1) == u'.')) {
            display = s + QStringLiteral(" is not a valid floating point value");
            return -2;
        }
        display = decimalDisplay(s);
        return 0;
    }
    if (h == u'+' || h == u'.' || isDigit(h)) {
        display = decimalDisplay(s);
        return 0;
    }

    // The name of an fEQU constant.
    if (labels.FEquList().isEmpty())
        symbols.SymbolValue(QStringLiteral("!"), NameUse::Operand);
    const QString& list = labels.FEquList();
    const QString key = u'[' + s + u']';
    const qsizetype at = labels.FindFEqu(key);
    if (at < 0) {
        display = s + QStringLiteral(" is not a validly defined floating point constant (fEQU value)");
        return -2;
    }
    const qsizetype start = at + key.size();
    qsizetype end = list.indexOf(u'[', start);
    if (end < 0)
        end = list.size();
    const QString value = list.mid(start, end - start).trimmed().toUpper();
    if (isInfinityWord(value))
        display = QStringLiteral("INF");
    else if (isMinusInfinityWord(value))
        display = QStringLiteral("-INF");
    else if (value == u"NAN")
        display = QStringLiteral("NAN");
    else
        display = decimalDisplay(value);
    return 1;
}

namespace {

QString floatDisplayText(float v);

} // namespace

QString FloatDisplayText(float v)
{
    // Programs name the same few values again and again: the text of the last values seen on
    // this thread is kept, by their bits, so that each is worked out once.
    struct Entry {
        quint32 bits = 0;
        bool used = false;
        QString text;
    };
    static thread_local Entry recent[64];
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    Entry& e = recent[(bits * 0x9E3779B1u) >> 26];
    if (!e.used || e.bits != bits) {
        e.text = floatDisplayText(v);
        e.bits = bits;
        e.used = true;
    }
    return e.text;
}

namespace {

QString floatDisplayText(float v)
{
    const double d = v;
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("+Infinity") : QStringLiteral("-Infinity");
    if (std::isnan(d))
        return QStringLiteral("NAN");

    static const float tiny = [] {
        const quint32 bits = 0x007FFFFDu;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }();
    const double a = std::fabs(d);
    QString text;
    if (a > 16777215.0)
        text = scientificText(a, true);
    else if (a >= 10000000.0)
        text = fixedText(a, 0);
    else if (a >= 1000000.0)
        text = fixedText(a, 1);
    else if (a >= 100000.0)
        text = fixedText(a, 2);
    else if (a >= 10000.0)
        text = fixedText(a, 3);
    else if (a >= 1000.0)
        text = fixedText(a, 4);
    else if (a >= 100.0)
        text = fixedText(a, 5);
    else if (a >= 10.0)
        text = fixedText(a, 6);
    else if (a >= 1.0)
        text = fixedText(a, 7);
    else if (a >= 0.1)
        text = fixedText(a, 8);
    else if (a <= double(tiny))
        return QStringLiteral("0");
    else
        text = scientificText(a, false);
    // The text never carries a decimal comma of the user's number settings.
    text.replace(u',', u'.');
    return d < 0 ? u'-' + text : text;
}

} // namespace

namespace {

QString floatToHex(QString& text);

} // namespace

QString FloatToHex(QString& text)
{
    // As FloatDisplayText: the bytes of the last texts seen on this thread are kept.
    struct Entry {
        QString text;
        QString read; // the text as the conversion leaves it
        QString hex;
    };
    static thread_local Entry recent[64];
    Entry& e = recent[qHash(text) & 63];
    if (e.text.isNull() || e.text != text) {
        e.text = text;
        e.read = text;
        e.hex = floatToHex(e.read);
    }
    text = e.read;
    return e.hex;
}

namespace {

QString floatToHex(QString& text)
{
    const QString t = text.trimmed().toUpper();
    text = t;
    const QString head = t.left(3);
    if (head == u"INF" || head == u"+IN" || head == u"+ I")
        return QStringLiteral("000000FF");
    if (head == u"-IN" || head == u"- I")
        return QStringLiteral("800000FF");
    if (head == u"NAN" || head == u"+NA" || head == u"+ N" || head == u"-NA" || head == u"- N") {
        QChar c = u'1';
        if (t.size() > 3) {
            const QChar fourth = t.at(3);
            if ((fourth >= u'1' && fourth <= u'9') || (fourth >= u'A' && fourth <= u'F'))
                c = fourth;
        }
        return u'0' + QString(c) + QStringLiteral("0000FF");
    }

    // Only digits, point, signs and an exponent mark after the number began count.
    QString kept;
    bool numberSeen = false;
    for (QChar c : t) {
        if (isDigit(c) || c == u'.') {
            kept.append(c);
            numberSeen = true;
        } else if (c == u'+' || c == u'-') {
            kept.append(c);
        } else if (c == u'E' && numberSeen) {
            kept.append(c);
        }
    }
    if (!numberSeen)
        return QStringLiteral("010000FF");

    const double a = LeadingDecimal(kept);
    const bool negative = std::signbit(a);
    if (a == 0)
        return t.startsWith(u'-') ? QStringLiteral("80000000") : QStringLiteral("00000000");
    if (std::isinf(a))
        return negative ? QStringLiteral("800000FF") : QStringLiteral("000000FF");

    double c = std::fabs(a);
    int e = 127;
    while (c >= 2) {
        c /= 2;
        ++e;
    }
    while (c < 1) {
        c *= 2;
        --e;
    }
    // A half unit of the last fraction bit rounds upward in magnitude.
    double f = c + std::ldexp(1.0, -24);
    if (f >= 2) {
        f /= 2;
        ++e;
    }
    if (e >= 255)
        return negative ? QStringLiteral("800000FF") : QStringLiteral("000000FF");
    if (e <= 0)
        return QStringLiteral("00000000");

    static const char hexDigits[] = "0123456789ABCDEF";
    double h = negative ? f / 2 : (f - 1) / 2;
    QString out;
    for (int i = 0; i < 6; ++i) {
        const int digit = int(h * 16);
        h = h * 16 - digit;
        out.append(QChar(hexDigits[digit]));
    }
    out.append(QChar(hexDigits[e / 16]));
    out.append(QChar(hexDigits[e % 16]));
    return out;
}

} // namespace

QString FloatToBytes(QString& text)
{
    const QString hex = FloatToHex(text);
    QString bytes;
    for (int i = 0; i < 8; i += 2)
        bytes.append(QChar(hex.mid(i, 2).toUInt(nullptr, 16)));
    return bytes;
}

QString FloatTextClass(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    const QString head = t.left(3);
    if (head == u"INF" || head == u"+IN" || head == u"+ I")
        return QStringLiteral("+oo");
    if (head == u"-IN" || head == u"- I")
        return QStringLiteral("-oo");
    if (head == u"NAN" || head == u"+NA" || head == u"+ N" || head == u"-NA" || head == u"- N")
        return QStringLiteral("NaN");
    return LeadingDecimal(t, true) != 0 ? QStringLiteral("Num") : QStringLiteral("0");
}

} // namespace morva
