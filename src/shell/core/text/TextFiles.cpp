/*
 * Texts and lines become Latin-1 bytes here on their way to disk. Whole-file writes all end in
 * WriteBinaryFile, which commits the bytes as one replacement; appends go through WriteLogFile
 * instead. No state is kept between calls.
 */
#include "shell/core/text/TextFiles.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/LogFileAppend.h"

namespace morva {

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            lines.append(current);
            current.clear();
            // CR LF is one line end: "a\r\nb" gives "a" and "b", with no empty line between.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // Text after the last line end still counts: "a\nb" gives two lines, "a\n" one, "a\n\n" two,
    // the second empty.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

QStringList ReadTextLines(const QString& path, bool* ok)
{
    // Never a named pipe, a device or a file larger than any text file of the program.
    const FileRead file = ReadWholeFile(path, FileKind::Text);
    if (ok)
        *ok = file.read;
    return file.read ? file.Lines() : QStringList();
}

bool WriteBinaryFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement file(path);
    file.Write(bytes);
    return file.Commit(FileReplacement::Durability::OnDisk, error);
}

QString CharactersOutsideLatin1(const QString& text)
{
    QString found;
    // Goes by whole code points, so a surrogate pair is found and listed as one character, not two
    // halves.
    for (const char32_t code : text.toUcs4()) {
        if (code <= 0xFF)
            continue;
        const QString character = QString::fromUcs4(&code, 1);
        if (!found.contains(character))
            found += character;
    }
    return found;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    return WriteBinaryFile(path, text.toLatin1(), error);
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(line.toLatin1());
        bytes.append("\r\n", 2);
    }
    return WriteBinaryFile(path, bytes, error);
}

bool AppendTextLine(const QString& path, const QString& line)
{
    // Line and line end go in one call, not two separate appends.
    return AppendTextFile(path, line + QStringLiteral("\r\n"));
}

bool AppendTextFile(const QString& path, const QString& text)
{
    return WriteLogFile(path, text.toLatin1());
}

} // namespace morva
