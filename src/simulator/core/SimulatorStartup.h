#pragma once
// The simulator as the main window's start-up and shutdown reach it (shell/core/ShellParts.h):
// the task queue made, the quadrature counter's cells, and the simulator windows loaded and
// unloaded. The windows built so far are made when app/ registers them, so loading has nothing
// left to do; the quadrature counter is not built yet and has no cells to make.
#include "shell/core/ShellParts.h"
#include "simulator/core/SimulatorCore.h"

namespace morva {

class SimulatorStartup : public SimulatorHost {
public:
    explicit SimulatorStartup(SimulatorCore& core) : core_(core) {}

    void CreateTaskQueue() override { core_.Tasks().Create(); }
    void CreateQuadratureCells() override {}
    void LoadWindow(const QString&) override {}
    void UnloadWindow(const QString&) override {}

private:
    SimulatorCore& core_;
};

} // namespace morva
