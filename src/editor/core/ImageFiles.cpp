/*
 * Converts a translated image to and from the bytes of its image file, and writes it as image,
 * object and hex files beside the source. Reading and building the bytes touch no disk; the
 * writing functions derive the names, refuse those that would hit the source itself, and pass the
 * bytes to one helper that reports failures. The object and hex files are made from the same
 * length-stamped copy, the image file from the image as given.
 */
#include "editor/core/ImageFiles.h"
#include "editor/core/DocumentPaths.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/MainWindowRequests.h"


namespace morva {

namespace {

constexpr int StaleBit = 0x80;
constexpr int KindMask = 0x7F;
constexpr int BytesPerHexLine = 16;
constexpr int HexBlock = 16384;

QString hex4(int value)
{
    // Four digits hold 16 bits, so address 65536 shows as 0000 again.
    return QString::number(value & 0xFFFF, 16).toUpper().rightJustified(4, u'0');
}

QString withoutStar(const QString& path)
{
    return path.startsWith(u'*') ? path.mid(1) : path;
}

// Writes the file; after a failure a box names it with the system's reason (a name refused by
// the write check says why instead).
bool writeOrSay(const QString& what, const QString& name, const QByteArray& bytes)
{
    QString reason;
    if (WriteBinaryFile(name, bytes, &reason))
        return true;
    // Asked only after the write failed: a refusal has its own text, while other failures show the
    // system's reason.
    if (const QString refusal = FileWriteRefusal(name); !refusal.isEmpty())
        ErrorBox(refusal);
    else
        ErrorBox(QStringLiteral("Cannot write ") + what + u' ' + name
                 + QStringLiteral(". Perhaps you have it open in some other program?") + NewLine + reason);
    return false;
}

} // namespace

StoredImage ReadStoredImage(const QByteArray& content)
{
    StoredImage read;
    // The cast to unsigned keeps a format byte above 127 positive: 254 splits into the stale flag
    // and kind 126.
    const int format = content.isEmpty() ? 0 : quint8(content.at(0));
    read.stale = (format & StaleBit) != 0;
    read.kind = format & KindMask;
    const QByteArray rest = content.mid(1);

    switch (read.kind) {
    case ImageKindPlain:
    case ImageKindPlainAlt:
        read.image = rest;
        read.hasDialect = true;
        read.dialect = 0;
        return read;
    case ImageKindWithTrailer:
        if (rest.size() >= ImageTrailerLength) {
            // The last three bytes are the trailer, at end, end + 1 and end + 2; a rest of exactly
            // three bytes gives an empty but recognised image.
            const qsizetype end = rest.size() - ImageTrailerLength;
            read.image = rest.left(end);
            read.reserved = quint8(rest.at(end));
            read.hasDialect = true;
            read.dialect =
                int(NormaliseDialect(quint8(rest.at(end + 1)) * 256 + quint8(rest.at(end + 2))));
            return read;
        }
        break;
    default:
        break;
    }
    // Not a file this program can take apart: no image is kept from it.
    read.recognised = false;
    // The flag came from a format byte that is not understood, so it is dropped too; the kind
    // stays for the caller.
    read.stale = false;
    return read;
}

QByteArray ImageFileBytes(const QByteArray& image, bool stale, int dialect)
{
    QByteArray bytes;
    bytes.reserve(image.size() + 1 + ImageTrailerLength);
    bytes.append(char(ImageKindWithTrailer | (stale ? StaleBit : 0)));
    bytes.append(image);
    // The conversion to 16 bits turns dialect -1 into 65535, stored as FF FF; dialect 258 is
    // stored as 01 02.
    const quint16 d = quint16(dialect);
    bytes.append(char(0));
    bytes.append(char(d >> 8));
    bytes.append(char(d & 0xFF));
    return bytes;
}

QByteArray HexFileText(const QByteArray& image)
{
    QByteArray text;
    for (qsizetype count = 0; count < image.size(); count += BytesPerHexLine) {
        // True at address 0 as well, so the text starts with an empty line. The block must stay a
        // multiple of the 16-byte step, or its boundaries would be stepped over.
        if (count % HexBlock == 0)
            text.append("\r\n");
        const qsizetype n = qMin<qsizetype>(BytesPerHexLine, image.size() - count);
        QString line = QStringLiteral("     db      ");
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                line += u',';
            line += u'$' + QString::number(quint8(image.at(count + i)), 16).toUpper().rightJustified(2, u'0');
        }
        // The range ends at the last byte present: a 20-byte image closes with a 4-byte line
        // marked 0010-0013.
        line += QStringLiteral("  ;") + hex4(int(count)) + u'-' + hex4(int(count + n - 1));
        text.append(line.toLatin1());
        text.append("\r\n");
    }
    return text;
}

QString ImageFileNameFor(const QString& sourcePath)
{
    const QString name = StripExtension(withoutStar(sourcePath)) + QStringLiteral(".b1n");
    return name == QLatin1String(".b1n") ? QString() : name;
}

bool WriteImageFile(const QString& sourcePath, const QByteArray& image, bool stale, int dialect)
{
    if (image.size() < MinimumImageLength)
        return false;
    const QString name = ImageFileNameFor(sourcePath);
    // A source that is itself named ".b1n" is never replaced by its image.
    if (name.isEmpty() || SameFilePath(name, withoutStar(sourcePath)))
        return false;
    return writeOrSay(QStringLiteral("binary file"), name, ImageFileBytes(image, stale, dialect));
}

QStringList ObjectFileNames(const QString& path)
{
    // The hex name is derived from the object name, so both share one base name.
    const QString objectName = StripExtension(path) + QStringLiteral(".OBJ");
    return {objectName, StripExtension(objectName) + QStringLiteral(".ASM")};
}

void WriteObjectFiles(QString& path, const QByteArray& image)
{
    const QByteArray stamped = StampImageLength(image);
    const QStringList names = ObjectFileNames(path);
    const QString& objectName = names.at(0);
    // Checked for both names before the first write, so that a clash with either leaves both files
    // unwritten and the path unchanged.
    const QString& hexName = names.at(1);
    // A source named like one of the two files is never replaced by them.
    if (SameFilePath(objectName, path) || SameFilePath(hexName, path))
        return;
    if (objectName != QLatin1String(".OBJ") && !writeOrSay(QStringLiteral("object file"), objectName, stamped))
        return;
    if (hexName == QLatin1String(".ASM"))
        return;
    // Set before the hex file is written, so the path names that file even when its write fails;
    // the earlier returns leave it as it came.
    path = hexName;
    writeOrSay(QStringLiteral("hex file"), hexName, HexFileText(stamped));
}

} // namespace morva
