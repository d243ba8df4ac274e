/*
 * Passes name look-ups on to the document's symbol requests and starts the context afresh, either
 * through the simulator's run or, without one, by clearing symbols, labels and program uses
 * itself.
 */
#include "editor/core/SimulationContext.h"
#include "editor/core/DocumentRun.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/TranslatorFlags.h"

namespace morva {

void SimulationContext::Rebuild()
{
    ++rebuilds_;
    // The run's rebuild takes the place of the steps below, so the function returns after it. The
    // count above covers both ways.
    if (run_) {
        run_->RebuildSimulationContext();
        return;
    }
    symbols_.ResetContext();
    labels_.ClearSymbolLabels();
    if (flags_)
        flags_->ForgetProgramUses();
}

void SimulationContext::ForgetDefinitions()
{
    symbols_.Definitions().Clear();
}

qint32 SimulationContext::SymbolValue(const QString& name, NameUse use)
{
    return symbols_.Requests().SymbolValue(name, use);
}

bool SimulationContext::UndefinedNameReported()
{
    return symbols_.Requests().UndefinedNameReported();
}

qint32 SimulationContext::Nvem0LabelAddress(const QString& name)
{
    return symbols_.Requests().Nvem0LabelAddress(name);
}

} // namespace morva
