#pragma once
// The recent-file list: "RecentFile1" to "RecentFile4" of the section "Recent Files" in the
// profile file "DUREZA.INI" (kept in the per-user settings folder), newest first. The list is
// written and never read back.
#include <QString>

namespace morva {

inline const QString RecentFilesSection = QStringLiteral("Recent Files");

// Where "DUREZA.INI" lies.
QString RecentFilesProfilePath();

// Moves RecentFile3, 2 and 1 one place down (a key that is missing, empty or "Not Used" is
// skipped, so its successor keeps its old value) and writes the path as RecentFile1. Failed
// reads and writes are ignored.
void ShiftRecentFiles(const QString& path);

// True when the path equals the caption of one of the main window's recent-file items, which
// keep their captions "RecentFile1" to "RecentFile4".
bool IsInRecentMenu(const QString& path);

// Enters the path into the list unless IsInRecentMenu says it is there.
void AddRecentFile(const QString& path);

} // namespace morva
