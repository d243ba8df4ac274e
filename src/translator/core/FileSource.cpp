#include "translator/core/FileSource.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/SourceFileGate.h"

namespace morva {

bool DiskFileSource::ReadLines(const QString& path, QStringList& lines, QString& refusal)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        return false;
    const FileRead file = ReadSourceText(local, path);
    refusal = file.refusal;
    lines = file.Lines();
    return file.read;
}

bool MemoryFileSource::ReadLines(const QString& path, QStringList& lines, QString&)
{
    requests_.append(path);
    const auto it = files_.constFind(path);
    if (it == files_.cend())
        return false;
    lines = *it;
    return true;
}

QString IncludeFilePath(const QString& name, const QString& documentPath)
{
    const bool absolute = name.contains(QStringLiteral(":\\")) || name.contains(QStringLiteral(":/"))
        || name.contains(QStringLiteral("\\\\")) || name.startsWith(u'/');
    if (absolute)
        return name;
    const qsizetype sep = qMax(documentPath.lastIndexOf(u'\\'), documentPath.lastIndexOf(u'/'));
    if (sep < 0)
        return name;
    return documentPath.left(sep + 1) + name;
}

} // namespace morva
