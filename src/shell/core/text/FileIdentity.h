#pragma once
// A file is its device and inode: two names, or a name and an open file, lead to one file when
// these agree, whatever path leads to them.
#include <QtGlobal>

#include <sys/stat.h>

namespace morva {

inline bool IsFile(const struct stat& info, quint64 device, quint64 inode)
{
    return quint64(info.st_dev) == device && quint64(info.st_ino) == inode;
}

inline bool SameFile(const struct stat& a, const struct stat& b)
{
    return IsFile(a, quint64(b.st_dev), quint64(b.st_ino));
}

} // namespace morva
