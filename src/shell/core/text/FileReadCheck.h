#pragma once
// Every file the program reads whole is looked at first, by its description and before it is
// opened: opening a named pipe blocks until someone writes to it, opening a device may act on the
// device, and a device or a huge file read whole fills the memory. Such a file is refused with a
// message that names it as the user gave it, and nothing is read.
//
// Program texts (sources, include files, build scripts, tutorial scripts) are Latin-1, one byte a
// character; one that another editor wrote as UTF-16, or as UTF-8 with letters beyond ASCII, would
// read as garbage, so it is refused too, with a message that says what is wrong with it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

// The kinds of files that are read whole, each with the largest size a file of its kind can have.
enum class FileKind {
    Text,       // program sources, include files, build scripts, tutorials, settings, the other text files
    BoardImage, // board image files (".b1n")
    Template,   // templates (".tp1"): their data and the program that makes a source of them
    Plugin,     // the program's plugins (looked at only: they are loaded, not read)
};

// The largest board holds 64 KB of program (256 pages of 256 bytes). A source that gave a single
// byte on every line, each line 256 characters long, would still be below 16 MB.
inline constexpr qint64 MaxTextFileSize = qint64(16) << 20;
// An image is the program's bytes with a 48-byte header and the non-volatile page-0 data behind
// them: far below 1 MB.
inline constexpr qint64 MaxBoardImageFileSize = qint64(1) << 20;
// A template carries a native program besides its data; a statically linked one stays well
// below 64 MB.
inline constexpr qint64 MaxTemplateFileSize = qint64(64) << 20;
// A plugin is a small shared library of the program's own.
inline constexpr qint64 MaxPluginFileSize = qint64(64) << 20;

qint64 MaxFileSize(FileKind kind);

// Empty when the file may be read whole, and when there is nothing at the path (opening it fails
// then, as it always has); otherwise the message, naming the file as `shown` (the path when empty).
QString FileReadRefusal(const QString& path, FileKind kind, const QString& shown = QString());

// Every file the program writes by replacing it is looked at first as well: the new text is
// renamed over what the name leads to, and a device, a named pipe, a socket or a folder must
// never be replaced by a plain file, nor a file that the user may not write (mode 444) by one he
// may. A link to an ordinary file stays a link: the file it names is replaced.
struct FileWriteTarget {
    // The name to write to: the path, or the name its links end at.
    QString path;
    // Why nothing may be written, naming the file as the user gave it; empty when the write may
    // go ahead (the name leads to an ordinary file or to nothing).
    QString refusal;
};

FileWriteTarget CheckFileWrite(const QString& path, const QString& shown = QString());
// Only the refusal of CheckFileWrite.
QString FileWriteRefusal(const QString& path, const QString& shown = QString());

// A file read whole after the check.
struct FileRead {
    QByteArray bytes;
    bool read = false;
    // Why nothing was read, when the file was refused (not when it merely could not be opened).
    QString refusal;
    // Something the user should know about a file that was read (a program text whose UTF-8 mark
    // was left out).
    QString note;

    // The text's lines, as ReadTextLines splits them.
    QStringList Lines() const;
};

FileRead ReadWholeFile(const QString& path, FileKind kind, const QString& shown = QString());

// A program text: also refused when it is UTF-16, or UTF-8 (it starts with the byte-order mark)
// with letters beyond ASCII. The mark in front of plain ASCII text is left out, with a note: the
// rest reads the same as Latin-1.
FileRead ReadProgramText(const QString& path, const QString& shown = QString());

// The same test on bytes already read: the refusal, or empty; a UTF-8 mark in front of plain
// ASCII text is removed from the bytes and *note says so.
QString ProgramTextRefusal(QByteArray& bytes, const QString& shown, QString* note = nullptr);

} // namespace morva
