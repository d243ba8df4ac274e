/*
 * Turns bytes into upper-case hexadecimal text and reads such text back. The writers split a byte
 * into its high and low four bits and look each up in one digit table; the reader builds values up
 * digit by digit through HexDigitValue, which takes either case.
 */
#include "shell/core/text/HexText.h"
#include "shell/core/text/TextBasics.h"

#include <algorithm>

namespace morva {

namespace {

const char* const HexDigits = "0123456789ABCDEF";

// The byte comes in unsigned, so both halves stay within 0 to 15: 0xA5 gives 'A' and '5'.
void appendHexByte(QString& out, unsigned char b)
{
    out.append(QChar(HexDigits[b >> 4]));
    out.append(QChar(HexDigits[b & 15]));
}

} // namespace

int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

QString PrintableText(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could be negative and
        // miss the ranges below.
        const auto b = static_cast<unsigned char>(ch);
        if (b == 10 || b == 13 || (b >= 32 && b <= 127)) {
            out.append(QChar(b));
        } else {
            // A tab, byte 9, comes out as "'09 ".
            out.append(u'\'');
            appendHexByte(out, b);
            out.append(u' ');
        }
    }
    return out;
}

QString HexToAsciiString(const QByteArray& bytes)
{
    constexpr qsizetype Cap = 5000;
    const qsizetype n = std::min(bytes.size(), Cap);
    QString out;
    // Three characters a byte, plus room for the truncation notice.
    out.reserve(n * 3 + 48);
    for (qsizetype i = 0; i < n; ++i) {
        appendHexByte(out, static_cast<unsigned char>(bytes.at(i)));
        out.append(u' ');
    }
    if (bytes.size() > Cap)
        out.append(QStringLiteral(" truncated to 5000 bytes in HexToAsciiString"));
    return out;
}

QString Hex2(qint64 value)
{
    // The mask also settles negative values: -1 gives "FF".
    const auto v = static_cast<unsigned char>(value & 0xFF);
    const QChar digits[2] = {QChar(HexDigits[v >> 4]), QChar(HexDigits[v & 15])};
    return QString(digits, 2);
}

QString Hex4(qint64 value)
{
    // Higher bits are dropped: 0x12345 gives "2345".
    const auto hi = static_cast<unsigned char>((value >> 8) & 0xFF);
    const auto lo = static_cast<unsigned char>(value & 0xFF);
    const QChar digits[4] = {QChar(HexDigits[hi >> 4]), QChar(HexDigits[hi & 15]), QChar(HexDigits[lo >> 4]),
                             QChar(HexDigits[lo & 15])};
    return QString(digits, 4);
}

QByteArray HexTextToBytes(const QString& text)
{
    // Blanks are the separators.
    const QString s = TrimBlanks(text) + u' ';
    QByteArray out;
    qsizetype i = 0;
    while (s.size() - i > 1) {
        while (i < s.size() && s.at(i) == u' ')
            ++i;
        if (i >= s.size())
            break;
        int value = 0;
        qsizetype j = i;
        while (j < s.size() && HexDigitValue(s.at(j)) >= 0) {
            // Masking at each digit keeps the last two and prevents overflow: "1F2" goes 1, 1F,
            // F2.
            value = (value * 16 + HexDigitValue(s.at(j))) & 0xFF;
            ++j;
        }
        out.append(char(value));
        // Searches from the group's start, so whatever follows the first non-hex character is
        // skipped: "4x7" gives the one byte 4. The blank appended above ends the last group.
        i = s.indexOf(u' ', i);
        if (i < 0)
            break;
    }
    return out;
}

} // namespace morva
