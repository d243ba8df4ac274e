#include "editor/core/DocumentPaths.h"
#include "editor/core/TranslateCommandTexts.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileIdentity.h"
#include "shell/core/text/ResolvedFilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace morva {

QString SourcePathForOpen(const QString& path)
{
    const int dot = ExtensionDotPos(path);
    if (dot != 0 && dot != path.size())
        return path;
    const QString withExtension = path + DefaultSourceExtension;
    // A name that is a folder or a device (no ordinary file) stays as given when the name with
    // the extension is nothing: the message that refuses it then names what the user gave.
    const QFileInfo given(path);
    if (given.exists() && !given.isFile() && !QFileInfo(withExtension).exists() && !QFileInfo(withExtension).isSymLink())
        return path;
    return withExtension;
}

QString SourcePathForSave(const QString& path)
{
    if (ExtensionDotPos(path) == 0)
        return path + DefaultSourceExtension;
    return path;
}

QString ImagePathFor(const QString& sourcePath)
{
    return StripExtension(sourcePath) + QStringLiteral(".b1n");
}

QString BackupPathFor(const QString& sourcePath, int slot, const QString& autoBackupFolder)
{
    if (sourcePath.isEmpty()) {
        const QString digits = QString::number(slot).rightJustified(3, u'0').right(3);
        return autoBackupFolder + QStringLiteral("UNTTL") + digits + QStringLiteral(".ABK");
    }
    return StripExtension(sourcePath) + QStringLiteral(".abk");
}

QString CanonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString whole = QFileInfo(path).canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    return ResolvedFilePath(path);
}

QString FileReplacedBySave(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QString name = info.fileName();
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Of several, the one whose image the saved program would share (same stem, exactly).
    const QString stem = StripExtension(name);
    QString found;
    for (const QString& entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (StripExtension(entry) == stem)
            return folder.filePath(entry);
        if (found.isEmpty())
            found = folder.filePath(entry);
    }
    return found;
}

QStringList CompanionFilesReplacedBySave(const QString& path)
{
    const TranslationFilePaths listings = TranslationFilesFor(path, QString());
    const QStringList companions{ImagePathFor(path), listings.Listing, listings.Symbols, listings.Debug};
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList found;
    for (const QString& companion : companions) {
        const QString name = QFileInfo(companion).fileName();
        for (const QString& entry : names) {
            const QString existing = folder.filePath(entry);
            // A source named like its own image is not its own companion.
            if (entry.compare(name, Qt::CaseInsensitive) == 0 && !found.contains(existing) && !SameFilePath(existing, path))
                found.append(existing);
        }
    }
    return found;
}

bool SameFilePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (CanonicalPath(a) == CanonicalPath(b))
        return true;
    // Two names of one file (hard links, in one folder or two): both lead to the same device and
    // inode now. Both names are looked at afresh, never an inode noted earlier: a file deleted or
    // replaced since, and a new file given its number, are other files.
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && SameFile(first, second);
}

} // namespace morva
