/*
 * Opens the folder dialog for a caller's path and flag, and tests whether a text is made of digits
 * and dots.
 */
#include "shell/core/PanelTalk.h"
#include "shell/core/Folders.h"
#include "shell/core/Services.h"

namespace morva {

QString BrowseForFolder(const QString& prompt, const QString& initialPath, int newStyle)
{
    QString start = initialPath;
    // A path may come in a buffer padded with NULs; the text counts up to the first one.
    const qsizetype nul = start.indexOf(QChar(0));
    if (nul >= 0)
        start.truncate(nul);
    // Only -1 counts as true here; a newStyle of 1 is passed on as false.
    return services().folderDialog->ExistingFolder(prompt, LocalPath(start), newStyle == -1);
}

bool IsDottedNumber(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    if (start == end)
        return false;
    // Only the characters are tested, not their arrangement: "1.2.3" and ".." both pass, while "1
    // 2" fails on its inner blank.
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            return false;
    }
    return true;
}

} // namespace morva
