/*
 * Prepares the start folder for the folder dialog and tests text for digits and full stops.
 */
#include "shell/core/services/PanelTalk.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextBasics.h"

namespace morva {

QString BrowseForFolder(const QString& prompt, const QString& initialPath, int newStyle)
{
    QString start = initialPath;
    const qsizetype nul = start.indexOf(QChar(0));
    // A null character at index 0 leaves an empty start path.
    if (nul >= 0)
        start.truncate(nul);
    return services().folderDialog->ExistingFolder(prompt, LocalPath(start), newStyle == -1);
}

bool IsDottedNumber(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        // Only the characters count, not their arrangement: "1..2" and "." pass, "-1" does not.
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            return false;
    }
    return true;
}

} // namespace morva
