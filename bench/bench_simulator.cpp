// The instruction executor without windows: register and memory instructions as a program runs
// them, one line record per source line.
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DataMemory.h"
#include "simulator/core/run/SimulatorCore.h"
#include "support/PeripheralStandIns.h"
#include "support/simulator/StandInPorts.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

morva::LineRecord line(int number, const char* mnemonic, const char* operand = "")
{
    morva::LineRecord record;
    record[morva::FieldLine] = QString::number(number);
    record[morva::FieldMnemonic] = QString::fromLatin1(mnemonic);
    record[morva::FieldOperand] = QString::fromLatin1(operand);
    record[morva::FieldOperandText] = QString::fromLatin1(operand);
    record[morva::FieldStepState] = QStringLiteral("0");
    return record;
}

} // namespace

// Runs the lines over and over, as the step routine hands them to the executor: each a record
// of its own (element 1 is written in place).
void runProgram(benchmark::State& state, const std::vector<morva::LineRecord>& program)
{
    using namespace morva;
    SelectDialectWithWindows(AnythingGoes);
    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    StandInPorts ports;
    DataMemory memory(floats, symbols, ports.operandSymbols, ports.labels);
    SimulatorCore core(ports.Ports(memory));
    std::vector<LineRecord> records;
    for (const LineRecord& r : program) {
        records.push_back(r);
        records.back()[FieldLabel].clear(); // detached from the program's copy
    }
    InstructionExecutor& executor = core.Executor();
    for (auto _ : state) {
        for (LineRecord& record : records) {
            record[FieldLine] = QStringLiteral("0");
            benchmark::DoNotOptimize(executor.ExecuteInstruction(record));
        }
        floats.calls.clear();
    }
    state.SetItemsProcessed(state.iterations() * qint64(records.size()));
}

static void BM_ExecuteRegisterInstructions(benchmark::State& state)
{
    runProgram(state, {
        line(0, "LoadX", "12"), line(1, "IncX"),  line(2, "Push"),    line(3, "Add"),  line(4, "Swap"),
        line(5, "Sub"),         line(6, "RorM"),  line(7, "Compare"), line(8, "XtoI"), line(9, "ItoX"),
        line(10, "AndM"),       line(11, "DecX"), line(12, "Not"),    line(13, "Pop"), line(14, "LoadI", "'20"),
    });
}
BENCHMARK(BM_ExecuteRegisterInstructions);

// Data memory, semaphores and the jumps on them, without windows.
static void BM_ExecuteMemoryInstructions(benchmark::State& state)
{
    runProgram(state, {
        line(0, "LoadX", "12"),   line(1, "Store", "20"),      line(2, "Recall", "20"), line(3, "IncM", "20"),
        line(4, "DecM", "20"),    line(5, "SetMem", "21,5"),   line(6, "GoIfMZ", "21,L"), line(7, "SetS", "3,4"),
        line(8, "ClrS", "3,4"),   line(9, "GoIfST", "3,4,L"),  line(10, "RecallS", "3"), line(11, "GoIfXEq", "5,L"),
        line(12, "GoTo", "L"),    line(13, "TestXEqY"),        line(14, "Pop"),
    });
}
BENCHMARK(BM_ExecuteMemoryInstructions);

BENCHMARK_MAIN();
