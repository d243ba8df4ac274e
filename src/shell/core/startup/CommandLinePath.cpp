#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/text/NewLine.h"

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

CommandLineRequest InterpretCommandLine(const QString& commandLine, const QStringList& arguments,
                                        const QString& launchFolder)
{
    CommandLineRequest request;
    if (commandLine.size() > CommandLineMaxLength) {
        request.kind = CommandLineRequest::TooLong;
        return request;
    }

    QString text;
    for (const QString& argument : arguments) {
        if (!IsKnownSwitch(argument)) {
            text = argument;
            break;
        }
    }

    request.logLines << QStringLiteral("Check for quote");
    if (text.endsWith(u'"')) {
        request.logLines << QStringLiteral("Strip RH quote from >") + text + u'<';
        text.chop(1);
        request.logLines << QStringLiteral("Stripped = >") + text + u'<';
    }
    if (text.startsWith(u'"')) {
        request.logLines << QStringLiteral("Strip LH quote from >") + text + u'<';
        text.remove(0, 1);
        request.logLines << QStringLiteral("Stripped = >") + text + u'<';
    }
    if (text.isEmpty())
        return request;

    // A drive letter path starts at its letter, a network path at its first backslash; anything
    // before it is skipped.
    qsizetype d = text.indexOf(QStringLiteral(":\\")) + 1;
    const qsizetype u = text.indexOf(QStringLiteral("\\\\")) + 1;
    if (u >= 1)
        d = u + 1;
    if (d >= 2 || u >= 1)
        request.path = text.mid(d - 2);
    else if (QDir::isAbsolutePath(text))
        request.path = QDir::cleanPath(text);
    else
        request.path = QDir::cleanPath(QDir(launchFolder).absoluteFilePath(text));
    request.given = d >= 2 || u >= 1 ? request.path : text;

    request.kind = request.path.right(4).toUpper() == QLatin1String(".B1D") ? CommandLineRequest::Build
                                                                           : CommandLineRequest::Open;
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
