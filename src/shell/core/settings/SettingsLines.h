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

// Empties the scratch and puts the index on entry 1.
void ClearSettingsLines();

// The entry at SettingsLineIndex becomes key=value; the index moves on by one.
void AddIniLine(const QString& key, const QString& value);
void AddIniLine(const QString& key, qint64 value);
inline void AddIniLine(const QString& key, int value) { AddIniLine(key, qint64(value)); }
inline void AddIniLine(const QString& key, const char* value) { AddIniLine(key, QString::fromUtf8(value)); }

// Reads the rest of a section, from SettingsLineIndex to the first empty entry, where the index
// is left. A line whose key is "DONE" is passed over; every other line goes to read with its key.
// A line that read does not know (it returns false) becomes the invalid item.
void ReadSettingsSection(const std::function<bool(const QString& key, const QString& line)>& read);
// Ends a section being written: the entry at SettingsLineIndex becomes empty.
void EndSettingsSection();

// The text before the first "="; "BAD" when there is none or the line starts with it.
QString IniKey(const QString& line);
// The text after the first "="; "BAD" when there is none or the line starts with it.
QString IniValue(const QString& line);
// The leading number after the first "=" (of the whole line without one), rounded halves to
// even; 0 when it is no number or does not fit a long.
qint32 IniNumber(const QString& line);

} // namespace morva
