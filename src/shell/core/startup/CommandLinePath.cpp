#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/ResolvedFilePath.h"

#include <QDir>

#include <algorithm>

namespace morva {

bool IsKnownSwitch(const QString& argument)
{
    static const QStringList plain = {SwitchNoMT, SwitchNoIO, SwitchGoRarOR, SwitchShowHex.trimmed(), SwitchCompTestFile};
    if (plain.contains(argument))
        return true;
    for (HiddenSwitch s : {HiddenSwitch::SecretFeatures, HiddenSwitch::ObjectOutput, HiddenSwitch::NoScrambling,
                           HiddenSwitch::CommsMonitor, HiddenSwitch::NoTitle, HiddenSwitch::SettingsReset}) {
        if (argument == HiddenSwitchName(s))
            return true;
    }
    return false;
}

namespace {

CommandLineFile commandLineFile(const QString& text, const QString& launchFolder)
{
    CommandLineFile file;
    // A drive letter path starts at its letter, a network path at its first backslash; anything
    // before it is skipped.
    qsizetype d = text.indexOf(QStringLiteral(":\\")) + 1;
    const qsizetype u = text.indexOf(QStringLiteral("\\\\")) + 1;
    if (u >= 1)
        d = u + 1;
    if (d >= 2 || u >= 1)
        file.path = text.mid(d - 2);
    else
        file.path = ResolvedFilePath(text, launchFolder);
    file.given = d >= 2 || u >= 1 ? file.path : text;
    file.kind = file.path.right(4).toUpper() == QLatin1String(".B1D") ? CommandLineFile::Build : CommandLineFile::Open;
    return file;
}

} // namespace

CommandLineRequest InterpretCommandLine(const QString& commandLine, const QStringList& arguments,
                                        const QString& launchFolder)
{
    CommandLineRequest request;
    if (commandLine.size() > CommandLineMaxLength) {
        request.tooLong = true;
        return request;
    }
    // The arguments come as the system passed them, each a whole name: a quote at an end of one
    // is part of the name, and taking it off would name another file.
    request.logLines << QStringLiteral("Check for quote");
    for (const QString& argument : arguments) {
        if (!argument.isEmpty() && !IsKnownSwitch(argument))
            request.files.append(commandLineFile(argument, launchFolder));
    }
    return request;
}

QString CommandLineTooLongText(const QString& commandLine)
{
    return QStringLiteral("The command line parameter") + NewLine + commandLine + NewLine
        + QStringLiteral("is  too long to handle and has been truncated. ")
        + QStringLiteral("That probably means you have tried to launch Morva/PC with a path+filename that is over 240 characte")
        + QStringLiteral("rs long. You will have to open it via the file menu. Sorry.");
}

QString FolderPart(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return sep < 0 ? QString() : path.left(sep + 1);
}

} // namespace morva
