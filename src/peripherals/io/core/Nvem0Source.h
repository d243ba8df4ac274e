#pragma once
// What the non-volatile memory needs of the editor: the current document's NVEM0 table, which
// holds the program's page-0 data. Asking for it has the table built when it is not built yet,
// and the builder loads the bytes into page 0 (the memory's LoadPageImage) before the answer
// comes back; a table already built loads nothing, so bytes the program wrote stay. app/ hands
// over the implementation, which asks the current editor document.
namespace morva {

enum class Nvem0Data {
    Present,     // the table is built (and was loaded into page 0 when it was built)
    NoDirective, // the program has no NVEM0 directive
    BuildFailed, // building the table failed; the builder has shown why
    NoDocument,  // no editor document is current
};

class Nvem0Source {
public:
    virtual ~Nvem0Source() = default;
    virtual Nvem0Data GetNvem0Data() = 0;
    // The current document's NVEM0 table is to be built, and loaded, again at its next use.
    virtual void MarkNvem0NotBuilt() = 0;
};

} // namespace morva
