#pragma once
// The simulated processor as one object: its state, the register window's model, the
// instruction executor and the task queue, made once at start-up with the ports of the models
// around it. Its CallForm answers the register window's requests, so that the window only
// forwards them.
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/clock/EventPacer.h"
#include "simulator/core/instructions/InstructionExecutor.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"
#include "simulator/core/run/TaskQueue.h"

namespace morva {

class SimulatorCore : public CallFormTarget {
public:
    explicit SimulatorCore(const SimulatorPorts& ports);
    SimulatorCore(const SimulatorCore&) = delete;
    SimulatorCore& operator=(const SimulatorCore&) = delete;

    // The register window's requests (RegisterWindowRequest). An unknown code is reported as an
    // internal error. The result is the value of the latest ExecuteInstruction, GetX or PopX.
    int CallForm(int code, CallArgs& args) override;

    ProcessorState& Processor() { return processor_; }
    RegisterWindowModel& Registers() { return registers_; }
    InstructionExecutor& Executor() { return executor_; }
    TaskQueue& Tasks() { return tasks_; }
    EventPacer& Pacer() { return pacer_; }
    const SimulatorPorts& Ports() const { return ports_; }

private:
    SimulatorPorts ports_;
    ProcessorState processor_;
    RegisterWindowModel registers_;
    InstructionExecutor executor_;
    TaskQueue tasks_;
    EventPacer pacer_;
    int lastResult_ = 0;
};

} // namespace morva
