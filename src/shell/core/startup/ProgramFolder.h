#pragma once
// The program's own folder: where the help pages, the sound cues, the read-me texts and the
// mini tutorials are installed. It is read-only on an installed system.
#include <QString>

namespace morva {

// ProgramFolderPath of the shell state when set, else the folder of the program file; without
// a trailing separator.
QString ProgramFolder();
// A file of the program folder: ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);

} // namespace morva
