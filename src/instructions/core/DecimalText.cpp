/*
 * Copies the number at the start of a text into a plain character buffer, checking it on the way,
 * and has strtod convert that buffer in one go. The scan stops at the first character that does
 * not fit, so strtod sees only a complete number.
 */
#include "instructions/core/DecimalText.h"

#include <QByteArray>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace morva {

double LeadingDecimal(const QString& text, bool skipBlanks)
{
    QByteArray num;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (skipBlanks && i < n && text.at(i) == u' ')
            ++i;
    };
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };

    skip();
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        num.append(char(text.at(i++).unicode()));
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "-", "." and
    // "E5" give 0.
    int mantissaDigits = 0;
    for (skip(); isDigit(i); skip()) {
        num.append(char(text.at(i++).unicode()));
        ++mantissaDigits;
    }
    if (i < n && text.at(i) == u'.') {
        num.append('.');
        ++i;
        for (skip(); isDigit(i); skip()) {
            num.append(char(text.at(i++).unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < n && (text.at(i) == u'E' || text.at(i) == u'e')) {
        // A separate index looks ahead, and nothing joins the buffer until a digit is found: "2E+"
        // is read as 2.
        qsizetype j = i + 1;
        QByteArray sign;
        while (skipBlanks && j < n && text.at(j) == u' ')
            ++j;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            sign.append(char(text.at(j++).unicode()));
        QByteArray digits; // without leading zeros
        int expDigits = 0;
        while (true) {
            while (skipBlanks && j < n && text.at(j) == u' ')
                ++j;
            if (!isDigit(j))
                break;
            // Dropping leading zeros makes the length below measure size: "1E0000012" keeps "12"
            // and is not mistaken for a huge exponent. An exponent of zeros only leaves this empty
            // and is written as "0".
            if (!digits.isEmpty() || text.at(j) != u'0')
                digits.append(char(text.at(j).unicode()));
            ++j;
            ++expDigits;
        }
        if (expDigits > 0) {
            // Exponents beyond any double are as good as 99999.
            if (digits.size() > 5)
                digits = "99999";
            num.append('e').append(sign).append(digits.isEmpty() ? QByteArray("0") : digits);
        }
    }
    // strtod in the C locale gives an infinity of the right sign on overflow and 0 on
    // underflow, whatever the user's number settings.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(num.constData(), nullptr, cLocale);
}

} // namespace morva
