/*
 * Decides from a file's type and size whether it may be read or replaced, and reads the accepted
 * ones into memory under a limit. A read goes through the check, then block by block to the end,
 * and for program texts through a test of the encoding that may still turn the result down. A
 * write follows the links by hand to the name that is to be replaced. Refusals travel as message
 * strings, where an empty one means no objection, not that the file exists or can be opened.
 */
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

const char* kindText(FileKind kind)
{
    switch (kind) {
    case FileKind::BoardImage:
        return "board image";
    case FileKind::Template:
        return "template";
    case FileKind::Plugin:
        return "plugin";
    case FileKind::Text:
        break;
    }
    return "text file the program reads";
}

QString tooLargeText(const QString& shown, qint64 size, FileKind kind)
{
    // The shift turns bytes into whole megabytes: a limit of 16 << 20 shows as 16. A limit below 1
    // MB would show as 0.
    return shown + QStringLiteral(" holds ") + QString::number(size) + QStringLiteral(" bytes, more than any ")
        + QLatin1String(kindText(kind)) + QStringLiteral(" can hold (") + QString::number(MaxFileSize(kind) >> 20)
        + QStringLiteral(" MB). Nothing was read from it.");
}

QString notAFileText(const QString& shown, mode_t mode, const char* nothingDone = "Nothing was read from it.")
{
    const char* what = "not an ordinary file";
    if (S_ISDIR(mode))
        what = "a folder, not a file";
    else if (S_ISFIFO(mode))
        what = "a named pipe (FIFO), not an ordinary file";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = "a device, not an ordinary file";
    else if (S_ISSOCK(mode))
        what = "a socket, not an ordinary file";
    return shown + QStringLiteral(" is ") + QLatin1String(what) + QStringLiteral(". ") + QLatin1String(nothingDone);
}

// UTF-16 text without a byte-order mark: mostly ASCII, so one byte of nearly every pair is zero,
// always the same one. Latin-1 text has no zero bytes at all.
bool looksLikeUtf16(const QByteArray& bytes)
{
    // The first 1024 bytes, 512 pairs, are enough to judge by; an odd last byte is left out.
    const qsizetype pairs = qMin<qsizetype>(bytes.size(), 1024) / 2;
    if (pairs == 0)
        return false;
    qsizetype zeroFirst = 0;
    qsizetype zeroSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        zeroFirst += bytes.at(2 * i) == '\0';
        zeroSecond += bytes.at(2 * i + 1) == '\0';
    }
    // At least three quarters of the pairs must have a zero on one side and under a quarter on the
    // other. The bytes 61 00 62 00 make 2 pairs with zeroSecond 2 (8 >= 6) and zeroFirst 0 (0 <
    // 2), so they count as UTF-16. A block of nothing but zeros fails, since neither side is few.
    const auto most = [pairs](qsizetype n) { return n * 4 >= pairs * 3; };
    const auto few = [pairs](qsizetype n) { return n * 4 < pairs; };
    return (most(zeroFirst) && few(zeroSecond)) || (most(zeroSecond) && few(zeroFirst));
}

bool plainAscii(const QByteArray& bytes, qsizetype from)
{
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (quint8(bytes.at(i)) >= 0x80)
            return false;
    }
    return true;
}

// Begins with a space because it is appended to a finished sentence.
const QString SaveAsLatin1 =
    QStringLiteral(" The program's files are Latin-1 text, one byte a character: save the file as Latin-1 "
                   "(ISO 8859-1) text in the other editor and try again.");

} // namespace

qint64 MaxFileSize(FileKind kind)
{
    switch (kind) {
    case FileKind::BoardImage:
        return MaxBoardImageFileSize;
    case FileKind::Template:
        return MaxTemplateFileSize;
    case FileKind::Plugin:
        return MaxPluginFileSize;
    case FileKind::Text:
        break;
    }
    return MaxTextFileSize;
}

QString FileReadRefusal(const QString& path, FileKind kind, const QString& shown)
{
    const QString name = shown.isEmpty() ? path : shown;
    struct stat info {};
    // The file a link leads to is the one that would be read.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    // The type is tested before the size, because the size given for a device or a pipe says
    // nothing about how much a read would deliver.
    if (!S_ISREG(info.st_mode))
        return notAFileText(name, info.st_mode);
    if (info.st_size > MaxFileSize(kind))
        return tooLargeText(name, info.st_size, kind);
    return QString();
}

FileWriteTarget CheckFileWrite(const QString& path, const QString& shown)
{
    const QString name = shown.isEmpty() ? path : shown;
    const char* const nothingWritten = "Nothing was written to it.";
    FileWriteTarget target;
    target.path = path;
    if (path.isEmpty())
        return target;
    // The links are followed one at a time, so that a link to nothing still leads to the name
    // that the write makes.
    QString at = path;
    // The count bounds the walk, since links that lead to each other would never end it. A chain
    // of 40 links or more gets the same refusal as a circle.
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        const QByteArray encoded = QFile::encodeName(at);
        if (::lstat(encoded.constData(), &info) != 0) {
            // Nothing there (the write makes it), or a folder on the way that cannot be looked
            // into (the write fails with its own reason).
            target.path = at;
            return target;
        }
        if (S_ISREG(info.st_mode)) {
            // From here on the path is where the links end, so a rename onto it leaves the links
            // alone. Only EACCES refuses: a rename needs rights on the folder, not on the file,
            // and would not notice. Other errors are left for the write to report.
            target.path = at;
            // A file the user may not write is not replaced behind its back by one he may.
            if (::faccessat(AT_FDCWD, encoded.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
                target.refusal = name + QStringLiteral(" is read-only. ") + QLatin1String(nothingWritten);
            return target;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.refusal = notAFileText(name, info.st_mode, nothingWritten);
            return target;
        }
        // One byte more than the link's stated length: readlink cuts a longer text without saying
        // so, and a completely filled buffer is how that shows. Some file systems state a length
        // of 0, hence the 255.
        QByteArray link(qsizetype(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(encoded.constData(), link.data(), size_t(link.size()));
        if (length < 0 || length >= link.size()) {
            target.path = at;
            return target;
        }
        link.truncate(length);
        const QString next = QFile::decodeName(link);
        // A relative link counts from the folder that holds it, not from the working directory:
        // /a/b leading to ../c becomes /a/../c.
        at = QFileInfo(next).isAbsolute() ? next : QFileInfo(at).path() + u'/' + next;
    }
    target.refusal = name + QStringLiteral(" is a link that leads round a circle of links, not to a file. ")
        + QLatin1String(nothingWritten);
    return target;
}

QString FileWriteRefusal(const QString& path, const QString& shown)
{
    return CheckFileWrite(path, shown).refusal;
}

QStringList FileRead::Lines() const
{
    return SplitTextLines(QString::fromLatin1(bytes));
}

// Three outcomes: read is true; refusal says why not; or both are unset, when the file could not
// be opened or failed part way. A file without content is read with empty bytes, so callers must
// test read, not bytes.
FileRead ReadWholeFile(const QString& path, FileKind kind, const QString& shown)
{
    FileRead result;
    result.refusal = FileReadRefusal(path, kind, shown);
    if (!result.refusal.isEmpty())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The file may have grown since it was looked at: what is read stops at the limit.
    const qint64 limit = MaxFileSize(kind);
    result.bytes.reserve(qMin(file.size(), limit) + 1);
    for (;;) {
        // An empty block means the end or an error; file.error() tells them apart after the loop.
        const QByteArray block = file.read(1 << 16);
        if (block.isEmpty())
            break;
        result.bytes.append(block);
        // A file of exactly the limit passes. At most one block of 64 KB is held beyond it before
        // the read is given up.
        if (result.bytes.size() > limit) {
            result.bytes.clear();
            result.refusal = tooLargeText(shown.isEmpty() ? path : shown, file.size(), kind);
            return result;
        }
    }
    // A file that opens but fails part way counts as unread: its text would be incomplete.
    result.read = file.error() == QFileDevice::NoError;
    if (!result.read)
        result.bytes.clear();
    return result;
}

QString ProgramTextRefusal(QByteArray& bytes, const QString& shown, QString* note)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || looksLikeUtf16(bytes))
        return shown + QStringLiteral(" is UTF-16 text, two bytes a character.") + SaveAsLatin1;
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString();
    // The test starts behind the three bytes of the mark, which are themselves above 0x7F. A file
    // that holds the mark alone passes and becomes empty.
    if (!plainAscii(bytes, 3)) {
        return shown
            + QStringLiteral(" starts with a UTF-8 byte-order mark: it is UTF-8 text, and its letters beyond plain ASCII "
                             "would be read wrongly.")
            + SaveAsLatin1;
    }
    bytes.remove(0, 3);
    if (note) {
        *note = shown
            + QStringLiteral(" starts with a UTF-8 byte-order mark. The program's files are Latin-1 text; the rest of "
                             "this one reads the same in both, so the mark has been left out. It is not written back "
                             "when the file is saved.");
    }
    return QString();
}

FileRead ReadProgramText(const QString& path, const QString& shown)
{
    FileRead result = ReadWholeFile(path, FileKind::Text, shown);
    if (!result.read)
        return result;
    result.refusal = ProgramTextRefusal(result.bytes, shown.isEmpty() ? path : shown, &result.note);
    if (!result.refusal.isEmpty()) {
        // Keeps the rule that a result with a refusal is unread and carries no bytes.
        result.read = false;
        result.bytes.clear();
    }
    return result;
}

} // namespace morva
