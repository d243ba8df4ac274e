#pragma once
// The new files that the program writes beside a target before renaming them over it
// (".morva32-<pid>-<n>-<tag>.new", see FileReplacement) stay behind when the program is killed
// while writing. The tag is drawn from the folder and the rest of the name, so that the name is
// the program's own from the moment the file is made: a file the user names so, or a side file
// the user copied into another folder, never has it. A writer locks its side file (flock) before
// its first byte and holds the lock until the file is renamed or removed; the system lets go of
// the lock when the writer ends, however it ends. A sweep removes a side file only when its name
// is the program's own and it can take that lock itself: the process number in the name is there
// to keep names apart and decides nothing. Names of earlier builds (".morva32-<pid>-<n>.new") are
// left as they are. Sweeps run in a folder when a file in it is next written, and in the per-user
// folder at start-up.
#include <QByteArray>
#include <QString>

namespace morva {

// The name of the side file that process `pid` writes as its `number`th beside the target.
QString SideFileName(const QString& target, qint64 pid, quint32 number);

// Makes a new side file beside the target (read and write, mode 0666 less the umask), locked
// before anything is written to it. Its descriptor and *name; or -1 with the errno in *error.
int MakeSideFile(const QString& target, QByteArray* name, int* error);

// Removes the stale side files beside the target (the file it leads to, for a link); the count.
int RemoveStaleSideFiles(const QString& target);
// Removes the stale side files in the folder, whatever their targets; the count.
int RemoveStaleSideFilesIn(const QString& folder);

} // namespace morva
