/*
 * Passes calls on to the editor window or its text control and keeps no copies, so text and caret
 * are read at the time of the call.
 */
#include "editor/ui/NotePadServices.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"

namespace morva {

int NotePadServices::Slot() const
{
    return window_.Slot();
}

int NotePadServices::LineCount() const
{
    return window_.Text1->LineCount();
}

QString NotePadServices::LineText(int index) const
{
    return window_.Text1->GetLine(index);
}

int NotePadServices::CaretLine() const
{
    return window_.Text1->GetLineNo();
}

void NotePadServices::GoToLine(int index)
{
    window_.Text1->ExecuteCmd(EditorControl::CmdGotoLine, index);
}

void NotePadServices::SelectLine(int line)
{
    EditorControl* c = window_.Text1;
    // With 3 lines, 2 is selected and 3 is ignored.
    if (line < 0 || line >= c->LineCount())
        return;
    c->setSelection(line, 0, line, c->GetLine(line).size());
    c->ensureLineVisible(line);
}

void NotePadServices::RebuildSimulationContext()
{
    window_.RebuildSimulationContext();
}

void NotePadServices::UpdateStatusBar()
{
    // Unqualified, the name would find this method, which would call itself without end.
    morva::UpdateStatusBar();
}

void NotePadServices::SetEditingEnabled(bool enabled)
{
    window_.SetEditingEnabled(enabled);
}

} // namespace morva
