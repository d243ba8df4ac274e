#include "simulator/core/instructions/PanelTextFormats.h"
#include "shell/core/text/NumberConversions.h"

#include <cmath>

namespace morva {

namespace {

// A non-negative finite value as its 15 significant decimal digits and the number of them
// before the decimal point (leading zeros added so that there is at least one).
struct DecimalDigits {
    QString digits;
    int integerDigits = 1;
};

DecimalDigits decimalDigits(double value)
{
    const QString text = QString::number(value, 'e', 14); // "1.23450000000000e+02"
    const qsizetype e = text.indexOf(u'e');
    DecimalDigits d;
    d.digits = text.left(e);
    d.digits.remove(u'.');
    d.integerDigits = text.mid(e + 1).toInt() + 1;
    if (d.integerDigits < 1) {
        d.digits.prepend(QString(1 - d.integerDigits, u'0'));
        d.integerDigits = 1;
    }
    return d;
}

// The value with exactly decimals places, rounded half away from zero on its 15 significant
// digits (so 2.675 gives 2.68, as written).
QString roundedFixed(double value, int decimals)
{
    DecimalDigits d = decimalDigits(value);
    const int keep = d.integerDigits + decimals;
    if (d.digits.size() < keep)
        d.digits.append(QString(keep - d.digits.size(), u'0'));
    const bool up = d.digits.size() > keep && d.digits.at(keep) >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits.at(i) == u'9')
            d.digits[i--] = u'0';
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.integerDigits;
        } else {
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        }
    }
    QString whole = d.digits.left(d.integerDigits);
    while (whole.size() > 1 && whole.at(0) == u'0')
        whole.remove(0, 1);
    return decimals > 0 ? whole + u'.' + d.digits.mid(d.integerDigits) : whole;
}

// The decimal text of a number: a leading blank when it is not negative.
QString decimalText(int value)
{
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

} // namespace

QString FixedWidthText(double value, int width, int decimals)
{
    if (width < 1 || width > 9 || decimals < 0 || decimals > width)
        return QString();
    const bool negative = value < 0;
    if (negative)
        value = -value;
    const int w = negative ? width - 1 : width;

    QString body;
    if (std::isfinite(value)) {
        const int d = decimalDigits(value).integerDigits;
        const int p = std::min(w - d - 1, decimals);
        if (p >= -1)
            body = roundedFixed(value, std::max(p, 0));
    }
    // A number that does not fit, also once rounding has made it longer (9.96 in three
    // characters would be 10.0), fills the field.
    if (body.isEmpty() || body.size() > w)
        body = QString(std::max(w, 0), u'#');
    if (negative)
        body.prepend(u'-');
    return (QString(18, u' ') + body).right(width);
}

QString FixedWidthWText(const FloatUnitPort& floats, int width, int decimals)
{
    return FixedWidthText(Val(floats.WText()), width, decimals);
}

QString FormatX(int x, XFormat format)
{
    const int signedX = (x & 0x80) ? x - 256 : x;
    switch (format) {
    case XFormat::SignedFixed:
        return (QStringLiteral("   ") + decimalText(signedX)).right(4);
    case XFormat::SignedVariable:
        return QString::number(signedX);
    case XFormat::UnsignedFixed:
        return (QStringLiteral("   ") + decimalText(x)).right(3);
    case XFormat::UnsignedVariable:
        return QString::number(x);
    case XFormat::Hex:
        return (QStringLiteral("00") + QString::number(x & 0xFFFF, 16).toUpper()).right(2);
    case XFormat::Character:
        return QString(QChar(x & 0xFF));
    }
    return QString();
}

} // namespace morva
