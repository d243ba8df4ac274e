#pragma once
// An editor window as its document's symbol services see it: its lines, caret and line
// selection, its slot, and the routines a definition error calls back (the simulation context,
// the status bar, the editing lock).
#include "translator/core/DocumentSymbols.h"

namespace morva {

class frmNotePad;

class NotePadServices : public DocumentServiceHost {
public:
    explicit NotePadServices(frmNotePad& window) : window_(window) {}

    int Slot() const override;
    int LineCount() const override;
    QString LineText(int index) const override;
    int CaretLine() const override;
    void GoToLine(int index) override;
    void SelectLine(int line) override;
    void RebuildSimulationContext() override;
    void UpdateStatusBar() override;
    void SetEditingEnabled(bool enabled) override;

private:
    frmNotePad& window_;
};

} // namespace morva
