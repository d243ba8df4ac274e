/*
 * Puts a text first in a list, taking out its earlier equal entry so that pushes alone create no
 * duplicates.
 */
#include "editor/core/HistoryList.h"

namespace morva {

void PushHistoryItem(QStringList& list, const QString& text)
{
    if (text.isEmpty())
        return;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            if (i == 0)
                return;
            list.removeAt(i);
            break;
        }
    }
    list.prepend(text);
}

} // namespace morva
