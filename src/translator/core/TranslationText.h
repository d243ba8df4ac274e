#pragma once
// The preprocessed copy of a document under translation. The translator never replaces the text
// in the user's editor window: while a document is translated, its line service (the requests
// that fetch and parse its lines), its definition table, its NVEM0 table and its label search
// read this copy in place of the document's own text, as they would have read the tagged text.
#include <QStringList>

namespace morva {

// From now on the document in `slot` is read through `lines`.
void BeginTranslatedText(int slot, const QStringList& lines);
// Back to the document's own text.
void EndTranslatedText();
// The copy of the document in `slot` while it is translated; null when it is read as it is.
const QStringList* TranslatedText(int slot);

} // namespace morva
