#pragma once
// The program's own folders, found from the folder of its executable, so that an installed tree
// can be moved to another prefix. Installed, the executable is in bin/, its plugins in a folder of
// their own under lib/ and its data under share/ (the relative paths come from the build); in the
// build tree all three are the executable's folder.
#include <QString>
#include <QStringList>

namespace morva {

// The program's data folder: where the help pages, the sound cues, the read-me texts and the
// mini tutorials are. ProgramFolderPath of the shell state when set, else the installed data
// folder beside the executable when there is one, else the executable's folder; without a
// trailing separator. It is read-only on an installed system.
QString ProgramFolder();
// A file of the program folder: ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);

// The folders a plugin is looked for in, in turn: the installed plugin folder (whether or not it
// is there, so that a missing plugin is reported where it belongs), then the executable's folder
// (the build tree keeps its plugins there).
QStringList PluginFolders();

// The installed folder at the relative path from the executable's folder when it exists, else the
// executable's folder; without a trailing separator.
QString InstalledOrExecutableFolder(const QString& executableFolder, const QString& relativePath);

} // namespace morva
