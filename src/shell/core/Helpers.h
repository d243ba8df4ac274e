#pragma once
// Small helpers that every window uses: byte strings as text and hexadecimal, the escape syntax
// of the terminal's send lines, Max and Min, and the connected board's firmware version.
#include <QByteArray>
#include <QString>

namespace morva {

// Bytes 10, 13 and 32-127 as they are; any other byte as "'", two hex digits and a blank.
QString PrintableText(const QByteArray& bytes);
// The code of the first character; 0 for an empty text.
int SafeAsc(const QString& text);
// Each byte as two hex digits and a blank, for at most the first 5000 bytes.
QString HexToAsciiString(const QByteArray& bytes);
// The last two / four upper-case hex digits of the value, zero-padded.
QString Hex2(qint64 value);
QString Hex4(qint64 value);

// a when a > b, else b (b when equal).
template <typename T> T Max(const T& a, const T& b) { return a > b ? a : b; }
// a when a < b, else b (b when equal).
template <typename T> T Min(const T& a, const T& b) { return a < b ? a : b; }

// The terminal's escape syntax: "'" and one or two hex digits is a byte, "''" a quote, ";;" a
// semicolon, and a single ";" starts a comment.
QByteArray EscapedTextToBytes(const QString& text);
// Blank-separated hexadecimal groups to bytes; a group without hex digits is the byte 0.
QByteArray HexTextToBytes(const QString& text);

// The text without leading and trailing blanks (blanks only, not tabs).
QString TrimBlanks(const QString& text);

// The connected board's firmware version as "major.minor".
QString ModuleVersionText();

// Latin-1 conversions of byte strings carried in texts (one character per byte).
inline QString BytesToText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
inline QByteArray TextToBytes(const QString& text) { return text.toLatin1(); }

} // namespace morva
