#pragma once
// Text files of the program are Latin-1, one character per byte, so that codes 128-255 survive
// exactly. Lines are read with CR LF or LF ends and written with CR LF. Whole files are replaced
// through FileReplacement: a failure mid-write never leaves a truncated file, the failure carries
// the system's reason, and a name that leads to a device, a named pipe, a socket or a folder is
// refused (CheckFileWrite).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

// The lines of a text file; false in *ok (and no lines) when it cannot be read.
QStringList ReadTextLines(const QString& path, bool* ok = nullptr);
// Splits Latin-1 text into lines at CR LF, LF or a lone CR; a final line end adds no line.
QStringList SplitTextLines(const QString& text);

// Writes the lines, each ended by CR LF, replacing the file whole.
bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Writes the text as it stands (Latin-1), replacing the file whole.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);
bool WriteBinaryFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The characters of the text that Latin-1 cannot hold (they would be written as "?"), each
// once, in the order they first appear; "" when there are none.
QString CharactersOutsideLatin1(const QString& text);

// Appends one line and CR LF, creating the file when missing.
bool AppendTextLine(const QString& path, const QString& line);
// Appends the text as it stands (Latin-1), nothing added, creating the file when missing.
bool AppendTextFile(const QString& path, const QString& text);

} // namespace morva
