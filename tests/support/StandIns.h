#pragma once
// Stand-ins for the main window's parts (ShellParts.h) in tests that run without those
// subsystems. Each does the least the main window relies on. The editor's stand-in makes
// windows, so it lives with the window tests' support (support/ui/StandInDocuments.h).
#include "shell/core/startup/ShellParts.h"

#include <QStringList>

namespace morva {

// The dialect is only recorded as the current one; there are no symbol names to clear.
class StandInInstructionSet : public InstructionSetHost {
public:
    void SelectDialect(int dialect) override;
    bool VocabularyBuilt() const override;
    void SelectDefaultDialect() override { SelectDialect(-1); }
    void ClearSymbolLabels() override {}
    void ClearSpareArrays() override {}
};

// The build requests are kept, oldest first; File > Build does nothing.
class StandInBuilder : public BuildRequests {
public:
    void StartBuild(const QString& scriptPath) override { requests_.append(scriptPath); }
    void BuildWithDialog() override {}
    const QStringList& Requests() const { return requests_; }

private:
    QStringList requests_;
};

// Nothing to make, load or unload (the windows' stand-ins stand registered already).
class StandInSimulator : public SimulatorHost {
public:
    void CreateTaskQueue() override {}
    void CreateQuadratureCells() override {}
    void LoadWindow(const QString&) override {}
    void UnloadIOWindow() override {}
    void UnloadAnalogWindow() override {}
};

} // namespace morva
