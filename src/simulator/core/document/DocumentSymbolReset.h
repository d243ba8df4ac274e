#pragma once
// What the data-memory and register windows need of the editor: a value typed into a cell or a
// register box may be a symbol name, and the current document's definitions are read afresh
// first. The program hands over the current document's simulation context (ContextSymbolLookup).
namespace morva {

class DocumentSymbolReset {
public:
    virtual ~DocumentSymbolReset() = default;
    // Empties the current document's definition table (the next look-up builds it again);
    // false when there is no current document.
    virtual bool ForgetDefinitions() = 0;
};

} // namespace morva
