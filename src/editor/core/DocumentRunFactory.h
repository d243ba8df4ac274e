#pragma once
// Makes the simulator's run of each editor document as its window opens. The simulator
// implements it; app/ hands it to the editor once at start-up. Without one, a document has no
// run and its Run commands answer that nothing ran.
#include "editor/core/DocumentRun.h"

#include <memory>

namespace morva {

class EditorDocument;
class DocumentWindow;

class DocumentRunFactory {
public:
    virtual ~DocumentRunFactory() = default;
    // The run of the document shown in the window; both outlive it.
    virtual std::unique_ptr<DocumentRun> MakeRun(EditorDocument& document, DocumentWindow& window) = 0;
};

} // namespace morva
