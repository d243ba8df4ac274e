/*
 * Turns the text into bytes in one pass, with a state that remembers how far an escape or a
 * semicolon has got. A first hex digit waits in v until the next character shows whether it stands
 * alone, and an escape still open when the text ends is settled after the loop.
 */
#include "shell/core/text/EscapedText.h"
#include "shell/core/text/HexText.h"

namespace morva {

QByteArray EscapedTextToBytes(const QString& text)
{
    enum class St { Plain, Quote, OneDigit, TwoDigits, Semicolon };
    St st = St::Plain;
    QByteArray out;
    int v = 0;
    // A character beyond Latin-1 has no byte of its own: toLatin1 gives 0 for it, and a zero byte
    // goes out.
    auto append = [&out](QChar c) { out.append(c.toLatin1()); };
    for (const QChar c : text) {
        const int d = HexDigitValue(c);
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
                // For "'4A", v is 4 and d is 10: 4 * 16 + 10 = 74, the letter J.
                out.append(char(v * 16 + d));
                st = St::TwoDigits;
            } else if (c == u'\'') {
                out.append(char(v));
                st = St::Quote;
            } else if (c == u' ') {
                // The space only ends the escape and adds no byte: "'4 1" gives byte 4 and the
                // character 1, while "'41" gives the one byte 0x41.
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
    if (st == St::Quote)
        out.append('\'');
    else if (st == St::OneDigit)
        out.append(char(v));
    return out;
}

} // namespace morva
