#pragma once
// The new files that the program writes beside a target before renaming them over it
// (".morva32-<pid>-<n>.new", see FileReplacement) stay behind when the program is killed while
// writing. They are removed later: in a folder when a file in it is next written, and in the
// per-user folder at start-up. A file is removed only when no running copy of the program can be writing
// it: its process is gone or is another program, or the file has not changed for a day.
#include <QString>

#include <optional>

namespace morva {

// The name of the side file that process `pid` writes as its `number`th beside the target.
QString SideFileName(const QString& target, qint64 pid, quint32 number);
// The writer's process of a side file of the program's naming; none for any other name.
std::optional<quint64> SideFileWriter(const QString& name);

// The old text of a file saved in place (one with other hard links) is kept beside it until the
// new text is whole, as ".morva32-<pid>-<n>-<inode>.old"; never removed as a stale side file.
struct KeptText {
    quint64 writer = 0;
    quint64 inode = 0;
};
QString KeptTextName(const QString& target, qint64 pid, quint32 number, quint64 inode);
std::optional<KeptText> KeptTextOf(const QString& name);

// True when the process runs this program (a process of the same name).
bool IsRunningCopy(qint64 pid);

// Removes the stale side files beside the target (the file it leads to, for a link); the count.
int RemoveStaleSideFiles(const QString& target);
// Removes the stale side files in the folder, whatever their targets; the count.
int RemoveStaleSideFilesIn(const QString& folder);

} // namespace morva
