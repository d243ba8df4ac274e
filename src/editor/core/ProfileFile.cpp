#include "editor/core/ProfileFile.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace morva {

namespace {

// The section's name when the line is a section header, else a null text.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const int close = int(t.indexOf(u']'));
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return QString();
}

bool keyMatches(const QString& line, const QString& key)
{
    const int eq = int(line.indexOf(u'='));
    return eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ProfileFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    bool ok = false;
    const QStringList lines = ReadTextLines(path_, &ok);
    if (!ok)
        return defaultValue;
    bool inSection = false;
    for (const QString& line : lines) {
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && keyMatches(line, key))
            return line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return defaultValue;
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    bool read = false;
    QStringList lines = ReadTextLines(path_, &read);
    // A file that is there but was not read (no ordinary file, too large, not readable) is not
    // replaced by one that holds only this entry.
    if (const QFileInfo there(path_); !read && (there.exists() || there.isSymLink()))
        return false;
    const QString entry = key + u'=' + value;

    int sectionStart = -1; // the header's index
    int sectionEnd = -1;   // one past the section's last non-empty line
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = lines[i].isEmpty() ? QString() : sectionOf(lines[i]);
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (keyMatches(lines[i], key)) {
            lines[i] = entry;
            return WriteTextLines(path_, lines);
        }
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }

    if (sectionStart >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return WriteTextLines(path_, lines);
}

} // namespace morva
