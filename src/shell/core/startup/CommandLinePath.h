#pragma once
// What the command line asks the program to open at start-up. The path is the first argument
// that is not one of the known switches; surrounding double quotes are dropped, a drive letter
// path ("C:\...") or a network path ("\\server\...") is taken from its drive letter or first
// backslash, and any other path is made absolute against the folder the program was started
// from. A path ending in ".B1D" (in any case) is a build script.
#include <QString>
#include <QStringList>

namespace morva {

struct CommandLineRequest {
    enum Kind {
        TooLong, // over 240 characters: the "D'oh!" box and nothing opened
        NoPath,  // a new untitled document
        Build,   // the build script is built
        Open,    // the file opens in an editor window
    };
    Kind kind = NoPath;
    QString path;
    // The path as the command line gave it (without its quotes), for the boxes that name the file.
    QString given;
    // The start-up log lines of the quote check, in order.
    QStringList logLines;
};

constexpr int CommandLineMaxLength = 240;

// True for an argument that is one of the program's switches, hidden ones included.
bool IsKnownSwitch(const QString& argument);

CommandLineRequest InterpretCommandLine(const QString& commandLine, const QStringList& arguments,
                                        const QString& launchFolder);

// The text of the box for a command line that is too long.
QString CommandLineTooLongText(const QString& commandLine);

// The path up to and including its last "\" or "/"; empty when it has none.
QString FolderPart(const QString& path);

} // namespace morva
