#pragma once
// The simulator with the real timers and digital I/O models in place of their stand-ins, for the
// timer instructions and the waits; the clock of the test moves as the event loop is pumped.
#include "support/SessionInstructions.h"
#include "instructions/core/FakeSymbols.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/TimerBank.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/TimeInstructions.h"

#include <functional>

namespace morva::test {

class TimeTest : public SimulatorTest {
protected:
    TimeTest()
    {
        ports.run.SetIsRunning(0);
        ports.board.connected = false;
        io.Connect({.run = &ports.run, .tutorial = &ports.tutorial});
    }

    // Hands one line to the simulated-time family itself, past the executor's frame (for the
    // members that the vocabulary in force does not offer, or only inside the task queue).
    int RunTimeFamily(const QString& mnemonic, const QString& operand = QString(), int stepState = StepOutsideQueue)
    {
        P().SetInTaskQueue(stepState != StepOutsideQueue);
        record = LineRecord();
        record[FieldOperand] = operand;
        record[FieldStepState] = QString::number(stepState);
        InstructionCall call{record,         ports.operandSymbols, QStringLiteral("0"),  mnemonic,
                             mnemonic.toUpper(), false,           OperandType::None, &P().Flags()};
        const int outcome = ExecuteTimeInstruction(call, P(), real, timed.Executor().Clock());
        P().SetInTaskQueue(false);
        return outcome;
    }
    // Every pump of the event loop moves the test's clock by ms and then does what the test says.
    void OnEachPump(qint64 ms, std::function<void()> also = {})
    {
        Doubles().pump.processQtEvents = false;
        Doubles().pump.onPump = [ms, also] {
            Doubles().clock.Advance(ms);
            if (also)
                also();
        };
    }
    QString Message() const { return record.at(FieldLine); }

    NoAnalogInputLinks analog;
    TimerBank timers{documentSymbols, ports.operandSymbols};
    CurrentBoard board{test::SessionInstructions()};
    DigitalIO io{timers, analog, ports.labels, board};
    SimulatorPorts real{[this] {
        const SimulatorPorts p = ports.Ports(memory, uv, nv);
        return WithPorts(p, {.timers = &timers, .pulse = &io, .io = &io});
    }()};
    SimulatorCore timed{real};

    ProcessorState& P() { return timed.Processor(); }
    ProcessorState& StackProcessor() override { return timed.Processor(); }

    // Runs one instruction outside the task queue, or inside it with the step state given.
    int Run(const QString& mnemonic, const QString& operand = QString(), int stepState = StepOutsideQueue)
    {
        P().SetInTaskQueue(stepState != StepOutsideQueue);
        record = LineRecord();
        record[FieldLine] = QStringLiteral("0");
        record[FieldMnemonic] = mnemonic;
        record[FieldOperand] = operand;
        record[FieldOperandText] = operand;
        record[FieldStepState] = QString::number(stepState);
        const int outcome = timed.Executor().ExecuteInstruction(record);
        P().SetInTaskQueue(false);
        return outcome;
    }
};

} // namespace morva::test
