#pragma once
// What the command line asks the program to open at start-up: every argument that is not one of
// the known switches, in order (a desktop entry passes every file the user selected). An
// argument is a name as the system passed it: a quote in it is part of the name. A drive letter
// path ("C:\...") or a network path ("\\server\...") is taken from its drive letter or first
// backslash; any other path is made absolute against the folder the program was started from and
// resolved as the system resolves it (ResolvedFilePath.h). A path ending in ".B1D" (in any case)
// is a build script.
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

struct CommandLineFile {
    enum Kind {
        Build, // the build script is built
        Open,  // the file opens in an editor window
    };
    Kind kind = Open;
    QString path;
    // The path as the command line gave it, for the boxes that name the file.
    QString given;
};

struct CommandLineRequest {
    // Over 240 characters: the "D'oh!" box and nothing opened.
    bool tooLong = false;
    // In the command line's order; none: a new untitled document.
    QList<CommandLineFile> files;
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
