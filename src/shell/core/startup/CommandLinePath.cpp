#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/ResolvedFilePath.h"

#include <algorithm>

namespace morva {

namespace {

bool isBuildScriptName(const QString& name)
{
    return name.endsWith(QLatin1String(".B1D"), Qt::CaseInsensitive);
}

// A name that is no switch.
bool isName(const QString& argument)
{
    return !argument.isEmpty() && !IsKnownSwitch(argument);
}

CommandLineFile commandLineFile(const QString& name, const QString& launchFolder)
{
    CommandLineFile file;
    file.given = name;
    if (name.size() > CommandLineMaxLength) {
        file.kind = CommandLineFile::TooLong;
        return file;
    }
    file.path = ResolvedFilePath(name, launchFolder);
    file.kind = isBuildScriptName(name) ? CommandLineFile::Build : CommandLineFile::Open;
    return file;
}

} // namespace

CommandLineRequest InterpretCommandLine(const QStringList& arguments, const QString& launchFolder)
{
    CommandLineRequest request;
    // The arguments come as the system passed them, each a whole name: a quote at an end of one
    // is part of the name, and taking it off would name another file.
    request.logLines << QStringLiteral("Check for quote");
    for (const QString& argument : arguments) {
        if (isName(argument))
            request.files.append(commandLineFile(argument, launchFolder));
    }
    return request;
}

bool CommandLineNamesBuildScript(const QStringList& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const QString& argument) { return isName(argument) && isBuildScriptName(argument); });
}

QString CommandLineTooLongText(const QString& name)
{
    return QStringLiteral("The command line parameter") + NewLine + name + NewLine
        + QStringLiteral("is  too long to handle and has been truncated. ")
        + QStringLiteral("That probably means you have tried to launch Morva/PC with a path+filename that is over 240 characte")
        + QStringLiteral("rs long. You will have to open it via the file menu. Sorry.");
}

QString FolderPart(const QString& path)
{
    const qsizetype sep = path.lastIndexOf(u'/');
    return sep < 0 ? QString() : path.left(sep + 1);
}

} // namespace morva
