#pragma once
// The translator as an editor document's commands reach it: the document is handed over (its own
// text, whichever window is current) and the translation comes back as a value. The editor sits
// above the translator, so the translator declares what it offers here; the translator's service
// (TranslatorService) serves it, app/ hands it to the editor once at start-up, and tests use a
// scripted one.
#include "translator/core/EditorLink.h"
#include "translator/core/TranslationRun.h"

namespace morva {

class DocumentTranslator {
public:
    virtual ~DocumentTranslator() = default;
    // Translates the document with the progress box showing. With a listing path the listing is
    // saved there. A second translation while one runs is refused (-2).
    virtual Translation Translate(TranslatedDocument& document, const QString& listingPath) = 0;
    // Runs the preprocessor alone and shows its text in a new read-only editor window: 0, or -2
    // when it failed or another run is going on.
    virtual int Preprocess(TranslatedDocument& document) = 0;
};

} // namespace morva
