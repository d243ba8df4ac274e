#pragma once
// What the command line asks the program to open at start-up: every argument that is not one of
// the known switches, in order (a desktop entry passes every file the user selected). An
// argument is a native name as the system passed it, taken as it stands: a quote, a ":\" or a
// "\\" in it is part of the name. It is made absolute against the folder the program was started
// from and resolved as the system resolves it (ResolvedFilePath.h). A name ending in ".B1D" (in
// any case) is a build script.
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

struct CommandLineFile {
    enum Kind {
        Build,   // the build script is built
        Open,    // the file opens in an editor window
        TooLong, // a name over CommandLineMaxLength characters: the "D'oh!" box names it
    };
    Kind kind = Open;
    QString path;
    // The name as the command line gave it, for the boxes that name the file.
    QString given;
};

struct CommandLineRequest {
    // In the command line's order; none: a new untitled document.
    QList<CommandLineFile> files;
    // The start-up log lines of the quote check, in order.
    QStringList logLines;
};

// The longest name the command line takes; it bounds each name, not the arguments joined.
constexpr int CommandLineMaxLength = 240;

CommandLineRequest InterpretCommandLine(const QStringList& arguments, const QString& launchFolder);

// True when one of the arguments names a build script.
bool CommandLineNamesBuildScript(const QStringList& arguments);

// The text of the box for a name on the command line that is too long.
QString CommandLineTooLongText(const QString& name);

// The native path up to and including its last "/" (a "\" is part of a name); empty when it has
// none.
QString FolderPart(const QString& path);

} // namespace morva
