/*
 * Converts between raw bytes, readable text and hexadecimal. PrintableText writes bytes outside
 * its plain range as an apostrophe, two hex digits and a blank, a form EscapedTextToBytes can read
 * back; HexToAsciiString and HexTextToBytes work on plain lists of hex bytes. The functions keep
 * no state between calls, and all hex output goes through one helper, so it is upper case with two
 * digits per byte.
 */
#include "shell/core/Helpers.h"
#include "shell/core/AppState.h"

namespace morva {

namespace {

const char* const HexDigits = "0123456789ABCDEF";

// Accepts both letter cases and returns -1 for any other character, so callers test for >= 0
// before using the value.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

void appendHexByte(QString& out, unsigned char b)
{
    out.append(QChar(HexDigits[b >> 4]));
    out.append(QChar(HexDigits[b & 15]));
}

} // namespace

QString PrintableText(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, a byte from 128 up would be negative, failing the range test and
        // the table lookup; the cast keeps it within 0 to 255.
        const auto b = static_cast<unsigned char>(ch);
        if (b == 10 || b == 13 || (b >= 32 && b <= 127)) {
            out.append(QChar(b));
        } else {
            out.append(u'\'');
            appendHexByte(out, b);
            out.append(u' ');
        }
    }
    return out;
}

// Returns the first UTF-16 code unit, which can exceed 255, and 0 for empty text, where at(0)
// would be invalid.
int SafeAsc(const QString& text)
{
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

QString HexToAsciiString(const QByteArray& bytes)
{
    constexpr qsizetype Cap = 5000;
    const qsizetype n = std::min(bytes.size(), Cap);
    QString out;
    // Each byte takes three characters, and the 48 extra leave room for the truncation note.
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
    // Only the low eight bits count: 300 gives "2C" and -1 gives "FF".
    const auto v = static_cast<unsigned char>(value & 0xFF);
    QString out;
    appendHexByte(out, v);
    return out;
}

QString Hex4(qint64 value)
{
    return Hex2((value >> 8) & 0xFF) + Hex2(value & 0xFF);
}

// Reads text with escapes one character at a time: an apostrophe and one or two hex digits make a
// byte, and two semicolons make one. For "'07 A" the 0 is held in v, the 7 completes byte 7, the
// blank ends the escape and is dropped, and A is copied. An apostrophe before a character that is
// neither a hex digit nor an apostrophe stays literal.
QByteArray EscapedTextToBytes(const QString& text)
{
    enum class St { Plain, Quote, OneDigit, TwoDigits, Semicolon };
    St st = St::Plain;
    QByteArray out;
    int v = 0;
    // A character outside Latin-1 becomes a zero byte.
    auto append = [&out](QChar c) { out.append(c.toLatin1()); };
    for (const QChar c : text) {
        const int d = hexDigit(c);
        switch (st) {
        case St::Plain:
            if (c == u'\'')
                st = St::Quote;
            else if (c == u';')
                st = St::Semicolon;
            else
                append(c);
            break;
        case St::Quote:
            if (d >= 0) {
                v = d;
                st = St::OneDigit;
            } else if (c == u'\'') {
                out.append('\'');
                st = St::Plain;
            } else {
                out.append('\'');
                append(c);
                st = St::Plain;
            }
            break;
        case St::OneDigit:
            if (d >= 0) {
                out.append(char(v * 16 + d));
                st = St::TwoDigits;
            } else if (c == u'\'') {
                // A second apostrophe ends a one-digit escape and starts another, so "'7'41" gives
                // the bytes 7 and 0x41.
                out.append(char(v));
                st = St::Quote;
            } else if (c == u' ') {
                out.append(char(v));
                st = St::Plain;
            } else if (c == u';') {
                out.append(char(v));
                st = St::Semicolon;
            } else {
                out.append(char(v));
                append(c);
                st = St::Plain;
            }
            break;
        case St::TwoDigits:
            if (c == u'\'')
                st = St::Quote;
            else if (c == u' ')
                st = St::Plain;
            else {
                append(c);
                st = St::Plain;
            }
            break;
        case St::Semicolon:
            if (c == u';') {
                out.append(';');
                st = St::Plain;
            } else {
                return out; // the rest of the text is a comment
            }
            break;
        }
    }
    // The text may end inside an escape: a lone apostrophe is kept as itself and a single digit
    // still counts as a byte. A single semicolon at the end adds nothing.
    if (st == St::Quote)
        out.append('\'');
    else if (st == St::OneDigit)
        out.append(char(v));
    return out;
}

QByteArray HexTextToBytes(const QString& text)
{
    // Blanks are the separators.
    const QString s = TrimBlanks(text) + u' ';
    QByteArray out;
    qsizetype i = 0;
    // The blank added above ends the last group too, so the loop stops when only that blank is
    // left; empty text gives no bytes.
    while (s.size() - i > 1) {
        while (i < s.size() && s.at(i) == u' ')
            ++i;
        if (i >= s.size())
            break;
        int value = 0;
        qsizetype j = i;
        while (j < s.size() && hexDigit(s.at(j)) >= 0) {
            // Masking at each digit keeps the last two and prevents overflow in long groups: "1FF"
            // goes through 0x01 and 0x1F to 0xFF.
            value = (value * 16 + hexDigit(s.at(j))) & 0xFF;
            ++j;
        }
        out.append(char(value));
        i = s.indexOf(u' ', i);
        if (i < 0)
            break;
    }
    return out;
}

// Removes only the space character, at both ends; tabs and line breaks stay. Text made of blanks
// alone comes back empty.
QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

QString ModuleVersionText()
{
    const CommsState& c = State().comms;
    // The minor number is not padded: 2 and 5 give "2.5".
    return QString::number(c.FirmwareMajor) + u'.' + QString::number(c.FirmwareMinor);
}

} // namespace morva
