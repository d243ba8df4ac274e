#include "shell/core/text/ResolvedFilePath.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <climits>
#include <cstdlib>

namespace morva {

namespace {

// The folder as the system resolves it; empty when it cannot be reached.
QString realFolder(const QString& folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), resolved))
        return QString();
    return QFile::decodeName(resolved);
}

} // namespace

QString ResolvedFilePath(const QString& path, const QString& folder)
{
    if (path.isEmpty())
        return QString();
    const QString whole = QDir::isAbsolutePath(path)
        ? path
        : (folder.isEmpty() ? QDir::currentPath() : folder) + u'/' + path;
    QStringList parts = whole.split(u'/', Qt::SkipEmptyParts);
    // The file's own name is not resolved, unless it is "." or "..".
    QString name;
    if (!parts.isEmpty() && parts.last() != QLatin1String(".") && parts.last() != QLatin1String(".."))
        name = parts.takeLast();
    // The longest leading part that exists; on a path without symbolic links, ".." as text is
    // what the system does.
    for (qsizetype n = parts.size(); n > 0; --n) {
        const QString real = realFolder(u'/' + parts.mid(0, n).join(u'/'));
        if (real.isEmpty())
            continue;
        QStringList rest = parts.mid(n);
        if (!name.isEmpty())
            rest << name;
        return QDir::cleanPath(real + u'/' + rest.join(u'/'));
    }
    return QDir::cleanPath(whole);
}

} // namespace morva
