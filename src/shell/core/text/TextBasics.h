#pragma once
// Small text routines: blanks trimmed, the code of a first character, and byte strings carried in
// texts one character per byte (Latin-1).
#include <QByteArray>
#include <QString>

namespace morva {

// The text without leading and trailing blanks (blanks only, not tabs).
QString TrimBlanks(const QString& text);
// The text without trailing blanks (blanks only, not tabs).
QString RightTrimBlanks(const QString& text);
// The code of the first character; 0 for an empty text.
int SafeAsc(const QString& text);

// Latin-1 conversions of byte strings carried in texts (one character per byte).
inline QString BytesToText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
inline QByteArray TextToBytes(const QString& text) { return text.toLatin1(); }

} // namespace morva
