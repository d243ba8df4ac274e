/*
 * Turns a help request into a page path and opens that page, in one of two manners. The Help...
 * calls return false in silence when the page is missing, while the Show... calls explain it in a
 * box. Both get their path from HelpPagePath, which alone decides what a topic may contain.
 */
#include "shell/core/services/HelpService.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/text/NewLine.h"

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

// A Help menu's item: the page opens, or a box says what is missing (the page, or a program to
// show it).
bool showTopic(const QString& topic)
{
    const QString path = HelpPagePath(topic);
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("The help page ") + path + QStringLiteral(" is not installed.") + NewLine + NewLine
                   + QStringLiteral("The help pages are not part of this program; put the page there to see it here."),
               BoxInformation, QStringLiteral("No help page"));
        return false;
    }
    // ShellOpen shows its own box when nothing could open the page and returns 31, so no second
    // box is needed here.
    return ShellOpen(path) > 32;
}

} // namespace

QString HelpPagePath(const QString& topic)
{
    if (topic.isEmpty() || topic.startsWith(u'.'))
        return QString();
    for (const QChar c : topic) {
        // With separators refused, a topic stays a single file name: "../notes" already fails on
        // its leading dot, "a/b" fails here.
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
    // A keyword of blanks only becomes empty, gets no path and so returns false.
    return openTopic(keyword.trimmed());
}

bool ShowHelpTopic(int context)
{
    return showTopic(QString::number(context));
}

bool ShowHelpContents()
{
    return showTopic(QStringLiteral("contents"));
}

bool ShowInstructionsHelp()
{
    return ShowHelpTopic(HelpInstructions);
}

bool ShowTutorialHelp()
{
    return ShowHelpTopic(HelpTutorial);
}

} // namespace morva
