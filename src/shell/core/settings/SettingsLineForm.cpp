/*
 * Converts one settings line to its form in the file and back. IniLineToFile looks at the key
 * first and then at the value, and has only the part that needs it rewritten; IniLineFromFile
 * undoes this by trying the whole line before the value. The two directions must stay in step,
 * since a change to one alone would garble values already saved. Text that does not decode exactly
 * is handed back unchanged, so reading has no failure to report.
 */
#include "shell/core/settings/SettingsLineForm.h"
#include "shell/core/text/HexText.h"

#include <optional>

namespace morva {

namespace {

const QString EscapedOpening = QStringLiteral("@Utf8(");
constexpr QChar EscapedClosing = u')';

bool printableAscii(char16_t c)
{
    return c >= 0x20 && c < 0x7F;
}

// A value that cannot stand in the file as it is, or that would read back as an escaped one.
bool needsEscape(QStringView value)
{
    for (const QChar c : value) {
        if (c == u'\r' || c == u'\n' || c.unicode() > 0xFF)
            return true;
    }
    return value.startsWith(EscapedOpening);
}

QString escaped(QStringView value)
{
    QString text = EscapedOpening;
    for (const char byte : value.toUtf8()) {
        // Without the cast a byte from 0x80 up would be negative where char is signed.
        const auto b = static_cast<unsigned char>(byte);
        // A plain "%" would be read as the start of two hex digits, so "5%" goes out as "5%25".
        if (printableAscii(b) && b != '%')
            text += QChar(b);
        else
            text += u'%' + Hex2(b);
    }
    return text + EscapedClosing;
}

// The value an escaped text stands for; none when the text is not exactly in the escaped form.
std::optional<QString> unescaped(QStringView text)
{
    if (!text.startsWith(EscapedOpening) || !text.endsWith(EscapedClosing))
        return std::nullopt;
    const QStringView body = text.mid(EscapedOpening.size(), text.size() - EscapedOpening.size() - 1);
    QByteArray bytes;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (!printableAscii(c.unicode()))
            return std::nullopt;
        if (c != u'%') {
            bytes += char(c.unicode());
            continue;
        }
        // Both digits must lie inside the body: a "%4" at its end has only one, which makes the
        // whole text count as not escaped.
        const int high = i + 2 < body.size() ? HexDigitValue(body.at(i + 1)) : -1;
        const int low = high >= 0 ? HexDigitValue(body.at(i + 2)) : -1;
        if (low < 0)
            return std::nullopt;
        // For "%E2" this is 14 * 16 + 2 = 226.
        bytes += char(high * 16 + low);
        i += 2;
    }
    const QString value = QString::fromUtf8(bytes);
    // Decoding replaces broken UTF-8 with a substitute character instead of failing, so only
    // encoding again shows it: "%FF" would come back as three other bytes.
    if (value.toUtf8() != bytes)
        return std::nullopt;
    return value;
}

} // namespace

QString IniLineToFile(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    const QStringView key = QStringView(line).left(eq);
    // A key that itself starts with the opening also sends the whole line through the escape.
    // Otherwise "@Utf8(a=b)" would be written as it is and read back as "a=b".
    if (eq > 0 && !needsEscape(key)) {
        const QStringView value = QStringView(line).mid(eq + 1);
        return needsEscape(value) ? line.left(eq + 1) + escaped(value) : line;
    }
    return needsEscape(line) ? escaped(line) : line;
}

QString IniLineFromFile(const QString& line)
{
    // The whole line goes first because an "=" stays readable inside the escaped form; splitting
    // there first would cut such a line in two.
    if (const std::optional<QString> whole = unescaped(line))
        return *whole;
    const qsizetype eq = line.indexOf(u'=');
    if (eq > 0) {
        if (const std::optional<QString> value = unescaped(QStringView(line).mid(eq + 1)))
            return line.left(eq + 1) + *value;
    }
    return line;
}

} // namespace morva
