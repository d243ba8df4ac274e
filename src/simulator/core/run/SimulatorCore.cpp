/*
 * Builds the processor state, register model, executor and task queue as one unit and answers
 * numbered requests on them. The parts are constructed from the same processor_, so the member
 * order in the class matters: processor_ and ports_ must exist before the parts that take them.
 * Arguments and results travel in the caller's args, while lastResult_ carries a value over from
 * one request to the next.
 */
#include "simulator/core/run/SimulatorCore.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

SimulatorCore::SimulatorCore(const SimulatorPorts& ports)
    : ports_(ports)
    , registers_(processor_, ports_.clock, ports_.documentSymbols, ports_.symbols)
    , executor_(processor_, registers_, ports_)
    , tasks_(processor_, registers_, ports_.symbols)
{
    // Runs in the body because registers_ is complete only by then.
    registers_.ResetProcessor();
}

int SimulatorCore::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case VpResetProcessor:
        registers_.ResetProcessor();
        break;
    case VpLoadSettings:
        LoadSettingsRequest(registers_, args);
        break;
    case VpSaveSettings:
        SaveSettingsRequest(registers_, args);
        break;
    case VpExecuteInstruction: {
        LineRecord record;
        // Copies elements 1 to 6 only; the executor works on this local record, not on the
        // caller's arguments.
        for (int i = FieldLine; i <= FieldStepState; ++i)
            record[i] = args.at(i);
        lastResult_ = executor_.ExecuteInstruction(record);
        // Only the jump target or message and the step state go back; other fields the executor
        // changes are dropped with the record.
        args[FieldLine] = record.at(FieldLine);
        args[FieldStepState] = record.at(FieldStepState);
        break;
    }
    case VpLinkStateChanged:
        registers_.LinkStateChanged(int(args.number(1)));
        break;
    case VpSetSubStackSize:
        registers_.SetSubStackSize(args.charCode(1));
        break;
    case VpRememberVisibility:
        registers_.RememberVisibility();
        break;
    case VpCountInput7Edge:
        registers_.CountInput7Edge();
        break;
    case VpFitRegisterRows:
        registers_.FitRegisterRows(args.charCode(1));
        break;
    case VpSetCounterC:
        // A number without a 16-bit value leaves C as it was.
        if (const std::optional<qint16> c = ToInt16(args.number(1)))
            registers_.SetCounterC(*c);
        break;
    case VpGetX:
        lastResult_ = registers_.GetX();
        break;
    case VpSetTaskContext:
        // Each part that does not convert keeps its present value, so J and the time mark can be
        // set independently.
        registers_.SetTaskContext(ToInt16(args.number(1)).value_or(processor_.JRegister()),
                                  ToInt32(args.number(6)).value_or(processor_.TimeMark));
        break;
    case VpPopX:
        lastResult_ = registers_.PopX();
        break;
    default:
        FatalInternalError(33);
        break;
    }
    return lastResult_;
}

} // namespace morva
