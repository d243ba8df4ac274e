#pragma once
// The current editor document's symbols as the windows beside the editor look names up in them
// (the keypad, the data memory, the timers, the register window, the operands the simulator
// reads): a name's value and an NVEM0 label's address, -1 without a document; and the
// definitions read afresh before a name typed into a window is looked up, false without one.
// One object for both, over the document's simulation context.
#include "editor/core/SimulationContext.h"
#include "instructions/core/OperandSymbols.h"
#include "simulator/core/document/DocumentSymbolReset.h"

namespace morva {

class ContextSymbolLookup : public ActiveDocumentSymbols, public DocumentSymbolReset {
public:
    explicit ContextSymbolLookup(CurrentSimulationContext& current) : current_(current) {}

    qint32 SymbolValue(const QString& name, NameUse use) override
    {
        SimulationContext* context = current_.CurrentContext();
        return context ? context->SymbolValue(name, use) : -1;
    }
    qint32 Nvem0LabelAddress(const QString& name) override
    {
        SimulationContext* context = current_.CurrentContext();
        return context ? context->Nvem0LabelAddress(name) : -1;
    }
    bool UndefinedNameReported() override
    {
        SimulationContext* context = current_.CurrentContext();
        return context && context->UndefinedNameReported();
    }
    bool ForgetDefinitions() override
    {
        SimulationContext* context = current_.CurrentContext();
        if (!context)
            return false;
        context->ForgetDefinitions();
        return true;
    }

private:
    CurrentSimulationContext& current_;
};

} // namespace morva
