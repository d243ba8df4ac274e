#pragma once
// The editor document that the tests' registry stand-ins ask (RegistryPorts.h,
// RegistryNvem0Source.h) for symbols and tables: the slot of a document registered with the
// window registry; 0, none. The program keeps its current document in the editor's document
// list; tests without one say here which registered document counts as current. Header-only, so
// that the benchmarks that use the stand-ins need no test library.
namespace morva::test {

inline int& CurrentDocumentSlot()
{
    static int slot = 0;
    return slot;
}

inline int CurrentDocument()
{
    return CurrentDocumentSlot();
}

inline void SetCurrentDocument(int slot)
{
    CurrentDocumentSlot() = slot;
}

} // namespace morva::test
