#pragma once
// The file names around a program source: the default extension added on open and on save, the
// companion board image, the auto-backup, and whether two names denote one file.
#include <QString>
#include <QStringList>

namespace morva {

inline const QString DefaultSourceExtension = QStringLiteral(".MVT");

// Opening adds ".MVT" when the name has no extension: no "." in the file name, or nothing
// after its last "." ("PROG." opens "PROG..MVT"); not to a folder or device that has no file
// with ".MVT" beside it, which is refused under the name as given.
QString SourcePathForOpen(const QString& path);
// Saving adds ".MVT" only when the file name has no "." at all ("PROG." stays "PROG.").
QString SourcePathForSave(const QString& path);

// The companion board image: the path without its extension, then ".b1n".
QString ImagePathFor(const QString& sourcePath);

// The auto-backup of a document: next to its file as the path without its extension and
// ".abk"; for a document never saved, "UNTTL", the slot in three digits and ".ABK" in the
// auto-backup folder.
QString BackupPathFor(const QString& sourcePath, int slot, const QString& autoBackupFolder);

// The whole path, with links and "." and ".." resolved as far as the file or its folder exists.
QString CanonicalPath(const QString& path);
// True when both names denote the same file: the same whole path (after canonical resolution;
// also for a file not there yet), or names that lead to one existing file now (hard links).
bool SameFilePath(const QString& a, const QString& b);

// The existing file that writing a source to the path would replace: the path itself, or else a
// file in its folder whose name differs from it only in case (such names share their image and
// listing files, so the other program's image would be overwritten). "" when there is none.
QString FileReplacedBySave(const QString& path);
// The existing files, in any case, that saving a source under the path and translating it
// would replace beside it: its board image and its listing, symbol list and debugging file.
// They may belong to another program whose source is elsewhere or gone.
QStringList CompanionFilesReplacedBySave(const QString& path);

} // namespace morva
