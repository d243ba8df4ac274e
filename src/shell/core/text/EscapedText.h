#pragma once
// The escape syntax of the terminal's send lines.
#include <QByteArray>
#include <QString>

namespace morva {

// "'" and one or two hex digits is a byte, "''" a quote, ";;" a semicolon, and a single ";"
// starts a comment.
QByteArray EscapedTextToBytes(const QString& text);

} // namespace morva
