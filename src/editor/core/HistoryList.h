#pragma once
// The history lists of the find and replace boxes: newest first, no length limit.
#include <QStringList>

namespace morva {

// An empty text is ignored; a text already first changes nothing; a later equal entry (case
// matters) is removed and the text becomes the first entry.
void PushHistoryItem(QStringList& list, const QString& text);

} // namespace morva
