#pragma once
// A file's whole path as the system finds the file. Removing ".." as text is wrong after a
// symbolic link: with "a" a link to "x/sub", "d/a/../F.mvt" is "x/F.mvt" to the system, not
// "d/F.mvt". The folders on the way are resolved through the file system as far as they exist
// (links, "." and ".."); what follows the last existing folder is cleaned as text. The file's own
// name is kept as given: a link to a file stays the link.
#include <QString>

namespace morva {

// The path made absolute against the folder (the current folder when none is given) and
// resolved as above. An empty path gives an empty one.
QString ResolvedFilePath(const QString& path, const QString& folder = QString());

} // namespace morva
