#pragma once
// The line routines of every window's settings reader and writer, over the shared scratch
// SettingsLines / SettingsLineIndex / InvalidIniItem of the shell state.
#include "shell/core/windows/CallArgs.h"

#include <QString>
#include <functional>

namespace morva {

CallArgs& SettingsLines();
int& SettingsLineIndex();
QString& InvalidIniItem();

// Empties the scratch, forgets which lines were used and puts the index on entry 1.
void ClearSettingsLines();

// A reader took the line at the index (a placement line applied, a key its window knows): the
// line goes back into the file, as it was or as the window's value now. A line of a section
// that no reader took is lost at the next write.
void MarkSettingsLineUsed(int index);
bool SettingsLineUsed(int index);

// The entry at SettingsLineIndex becomes key=value; the index moves on by one.
void AddIniLine(const QString& key, const QString& value);
void AddIniLine(const QString& key, qint64 value);
inline void AddIniLine(const QString& key, int value) { AddIniLine(key, qint64(value)); }
inline void AddIniLine(const QString& key, const char* value) { AddIniLine(key, QString::fromUtf8(value)); }

// Reads the rest of a section, from SettingsLineIndex to the first empty entry, where the index
// is left. A line whose key is "DONE" is passed over; every other line goes to read with its key.
// A line that read knows (it returns true) is marked used; one it does not know becomes the
// invalid item.
void ReadSettingsSection(const std::function<bool(const QString& key, const QString& line)>& read);
// Ends a section being written: the entry at SettingsLineIndex becomes empty.
void EndSettingsSection();

// The text before the first "="; "BAD" when there is none or the line starts with it.
QString IniKey(const QString& line);
// The text after the first "="; "BAD" when there is none or the line starts with it.
QString IniValue(const QString& line);
// The leading number after the first "=" (of the whole line without one), rounded halves to
// even; 0 when it is no number. A number beyond the range of a long gives the nearer end of the
// range, so that a window's own limits apply to it.
qint32 IniNumber(const QString& line);

// A line of the file as a box shows it: LineForBox (its first 200 characters, and "..." when
// there are more).
QString IniLineForBox(const QString& line);

} // namespace morva
