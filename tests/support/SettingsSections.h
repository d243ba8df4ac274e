#pragma once
// A settings section in a test: the lines an owner reads, as a reader, and what it writes.
#include "shell/core/settings/SettingsSection.h"

#include <QStringList>

namespace morva::test {

// A reader over the lines, numbered from 1.
inline SettingsReader SectionReader(const QStringList& lines)
{
    CallArgs args;
    for (int i = 0; i < lines.size(); ++i)
        args[i + 1] = lines.at(i);
    return SettingsReader(args);
}

// The owner reads the lines: the reader afterwards (its lines, index, invalid item).
inline SettingsReader LoadSection(SettingsOwner& owner, const QStringList& lines)
{
    SettingsReader section = SectionReader(lines);
    owner.LoadSettings(section);
    return section;
}

// The lines the owner writes.
inline QStringList SaveSection(SettingsOwner& owner)
{
    SettingsWriter section;
    owner.SaveSettings(section);
    return section.Written();
}

} // namespace morva::test
