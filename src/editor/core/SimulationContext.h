#pragma once
// The simulation context of one editor document: what the simulator and the windows beside the
// editor read of the document's symbols (the definition table, the line labels, the names the
// document defines, the NVEM0 table, the input, output and data-memory labels), started afresh
// from the document's text by one rebuild (after an edit, at a translation, after a definition
// error, when the window is activated). The document owns it and reaches it directly; the
// simulator's run of the document, once handed over, does the whole rebuild.
//
// A name typed into a window (the keypad, a data-memory cell, a timer) is looked up here too:
// the definitions are read afresh first, so the name is found as the text defines it now, any
// number of times in a row.
#include "instructions/core/OperandSymbols.h"

#include <QString>

namespace morva {

class DocumentRun;
class DocumentSymbols;
class MemoryLabels;
class TranslatorFlags;

class SimulationContext {
public:
    SimulationContext(DocumentSymbols& symbols, MemoryLabels& labels) : symbols_(symbols), labels_(labels) {}
    SimulationContext(const SimulationContext&) = delete;
    SimulationContext& operator=(const SimulationContext&) = delete;

    // The simulator's run of the document; null: none.
    void SetRun(DocumentRun* run) { run_ = run; }
    // Where a rebuild without the simulator forgets the program's uses; null: nowhere.
    void SetTranslatorFlags(TranslatorFlags* flags) { flags_ = flags; }

    // Starts the context afresh: the simulator's whole rebuild when its run is there; without it
    // the editor's part, which is what a translation needs (the label cache, the definition
    // table, the symbol names, the NVEM0 table, the memory and I/O labels, the program's uses).
    void Rebuild();
    // How many rebuilds there were.
    int Rebuilds() const { return rebuilds_; }

    // The definitions are read afresh at the next look-up: the definition table is emptied with
    // the names it entered. The rest stays (the NVEM0 table keeps page 0 as the program wrote it).
    void ForgetDefinitions();
    // The value of a name (its "#EQU" resolution first), -1 undefined, -3 a definition error; the
    // page-0 address of an NVEM0 label, -1 none, -2 the table failed.
    qint32 SymbolValue(const QString& name, NameUse use);
    qint32 Nvem0LabelAddress(const QString& name);
    // Whether the last SymbolValue's -1 was an undefined name that has had its box.
    bool UndefinedNameReported();

private:
    DocumentSymbols& symbols_;
    MemoryLabels& labels_;
    DocumentRun* run_ = nullptr;
    TranslatorFlags* flags_ = nullptr;
    int rebuilds_ = 0;
};

// The context of the current editor document, as the parts above the editor reach it; null when
// no document is open.
class CurrentSimulationContext {
public:
    virtual ~CurrentSimulationContext() = default;
    virtual SimulationContext* CurrentContext() = 0;
};

} // namespace morva
