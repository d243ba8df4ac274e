#pragma once
// A small reader and writer of private profile files: "[Section]" headers and "key=value"
// lines, with section and key names compared without regard to case. A write replaces the
// key's line in place, or adds it at the end of its section, or adds the section at the end of
// the file. The file is Latin-1 with CR LF line ends and is replaced whole on each write.
#include <QString>

namespace morva {

class ProfileFile {
public:
    explicit ProfileFile(const QString& path) : path_(path) {}

    const QString& Path() const { return path_; }

    // The key's value with blanks around it removed, or the default when the file, the
    // section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // False when the file could not be written, or is there but could not be read first.
    bool WriteString(const QString& section, const QString& key, const QString& value) const;

private:
    QString path_;
};

} // namespace morva
