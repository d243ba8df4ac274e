#include "shell/core/services/HelpService.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/ProgramFolder.h"

#include <QFileInfo>
#include <QUrl>

namespace morva {

namespace {

bool openTopic(const QString& topic)
{
    const QString path = HelpPagePath(topic);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    services().shell->OpenUrl(QUrl::fromLocalFile(path));
    return true;
}

} // namespace

QString HelpPagePath(const QString& topic)
{
    if (topic.isEmpty() || topic.startsWith(u'.'))
        return QString();
    for (const QChar c : topic) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127)
            return QString();
    }
    return ProgramFolder() + QStringLiteral("/help/") + topic + QStringLiteral(".html");
}

bool HelpShowTopic(int context)
{
    return openTopic(QString::number(context));
}

bool HelpShowContents()
{
    return openTopic(QStringLiteral("contents"));
}

bool HelpSearchKeyword(const QString& keyword)
{
    return openTopic(keyword.trimmed());
}

bool ShowHelpContents()
{
    return HelpShowContents();
}

bool ShowInstructionsHelp()
{
    return HelpShowTopic(HelpInstructions);
}

bool ShowTutorialHelp()
{
    return HelpShowTopic(HelpTutorial);
}

} // namespace morva
