/*
 * Turns the editor's run commands and line requests into calls on a RunControl, which sees the
 * document and window through two adapters owned by the same object.
 */
#include "simulator/core/document/EditorDocumentRun.h"

namespace morva {

// control_ is built from the adapters document_ and window_, not from the parameters, so it must
// stay declared after them.
EditorDocumentRun::EditorDocumentRun(SimulatorCore& core, EditorDocument& document, DocumentWindow& window)
    : processor_(core.Processor())
    , document_(document)
    , window_(window, core.Ports().notices)
    , control_(core, document_, window_)
{
}

void EditorDocumentRun::Run(RunCommand command)
{
    switch (command) {
    case RunCommand::Go:
        control_.Go();
        break;
    case RunCommand::Step:
        control_.Step();
        break;
    case RunCommand::StepSubroutine:
        control_.StepSubroutine();
        break;
    case RunCommand::Break:
        control_.BreakOrToggleBreakpoint();
        break;
    case RunCommand::Reset:
        control_.Reset();
        break;
    case RunCommand::Restart:
        control_.Restart();
        break;
    case RunCommand::SetNext:
        control_.SetNext();
        break;
    }
}

int EditorDocumentRun::LineService(int mode, CallArgs& record)
{
    return control_.Lines().Request(mode, record);
}

// The runs share core_ and keep references to their document and window, which must outlive them.
std::unique_ptr<DocumentRun> SimulatorRunFactory::MakeRun(EditorDocument& document, DocumentWindow& window)
{
    return std::make_unique<EditorDocumentRun>(core_, document, window);
}

} // namespace morva
