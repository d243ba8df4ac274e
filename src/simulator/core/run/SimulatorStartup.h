#pragma once
// The simulator as the main window's start-up and shutdown reach it (shell/core/ShellParts.h):
// the task queue made, the quadrature counter's cells, and the simulator windows loaded and
// unloaded. The windows built so far are made when app/ registers them, so loading has nothing
// left to do; the quadrature counter's cells are made by the counter handed in.
#include "shell/core/startup/ShellParts.h"
#include "simulator/core/ports/DevicePorts.h"
#include "simulator/core/run/SimulatorCore.h"

namespace morva {

class SimulatorStartup : public SimulatorHost {
public:
    explicit SimulatorStartup(SimulatorCore& core, QuadratureCells* quadrature = nullptr)
        : core_(core), quadrature_(quadrature)
    {
    }

    void CreateTaskQueue() override { core_.Tasks().Create(); }
    void CreateQuadratureCells() override
    {
        if (quadrature_)
            quadrature_->CreateQuadratureCells();
    }
    void LoadWindow(const QString&) override {}
    void UnloadIOWindow() override {}
    void UnloadAnalogWindow() override {}

private:
    SimulatorCore& core_;
    QuadratureCells* quadrature_;
};

} // namespace morva
