#pragma once
// The new files that the program writes beside a target before renaming them over it
// (".morva32-<pid>-<n>.new", see FileReplacement) stay behind when the program is killed while
// writing. They are removed later: beside a source when it is next translated, and in the per-user
// folder at start-up. A file is removed only when no running copy of the program can be writing
// it: its process is gone or is another program, or the file has not changed for a day.
#include <QString>

namespace morva {

// The name of the side file that process `pid` writes as its `number`th beside the target.
QString SideFileName(const QString& target, qint64 pid, quint32 number);

// True when the process runs this program (a process of the same name).
bool IsRunningCopy(qint64 pid);

// Removes the stale side files beside the target (the file it leads to, for a link); the count.
int RemoveStaleSideFiles(const QString& target);
// Removes the stale side files in the folder, whatever their targets; the count.
int RemoveStaleSideFilesIn(const QString& folder);

} // namespace morva
