#pragma once
// The symbol source of operand reading with the translator present: "#EQU" names resolve
// through the program's "#EQU" symbols (MemoryLabels); names of the active document go to its requests; "!"
// names are the translator's labels (LabelValue). It keeps no state of its own: each document's
// symbol services hold one, and app/ hands one to the simulator and the data memory.
#include "instructions/core/OperandSymbols.h"

namespace morva {

class EquSymbolTable;
struct TranslatorState;

class TranslatorSymbolSource : public DocumentSymbolSource {
public:
    TranslatorSymbolSource(ActiveDocumentSymbols& document, const EquSymbolTable& symbols,
                           const TranslatorState& translator)
        : DocumentSymbolSource(document), symbols_(symbols), translator_(translator)
    {
    }
    QString ResolveSymbol(const QString& text) override;
    qint32 LabelValue(const QString& name) override;

private:
    const EquSymbolTable& symbols_;
    const TranslatorState& translator_;
};

} // namespace morva
