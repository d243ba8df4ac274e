#include "translator/core/FileSource.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/SourceFileGate.h"

namespace morva {

bool DiskFileSource::ReadLines(const QString& path, qint64 room, QStringList& lines, qint64& size, QString& refusal)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        return false;
    const FileRead file = ReadSourceText(local, path);
    refusal = file.refusal;
    // Counted before it is split (a text of bare line ends takes many times its size as lines),
    // each line with the two-byte end it is held with.
    size = file.bytes.size() + file.bytes.count('\n') - file.bytes.count("\r\n");
    if (size <= room)
        lines = file.Lines();
    return file.read;
}

bool MemoryFileSource::ReadLines(const QString& path, qint64 room, QStringList& lines, qint64& size, QString&)
{
    requests_.append(path);
    const auto it = files_.constFind(path);
    if (it == files_.cend())
        return false;
    size = 0;
    for (const QString& line : *it)
        size += line.size() + 2;
    if (size <= room)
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
