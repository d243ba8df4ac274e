// The instruction executor without windows: register instructions as a program runs them, one
// line record per source line.
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DataMemory.h"
#include "simulator/core/SimulatorCore.h"
#include "simulator/core/StandInPorts.h"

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

static void BM_ExecuteRegisterInstructions(benchmark::State& state)
{
    using namespace morva;
    SelectDialect(AnythingGoes);
    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    DataMemory memory(floats, symbols);
    StandInPorts ports;
    SimulatorCore core(ports.Ports(memory));
    const std::vector<LineRecord> program = {
        line(0, "LoadX", "12"), line(1, "IncX"),  line(2, "Push"),    line(3, "Add"),  line(4, "Swap"),
        line(5, "Sub"),         line(6, "RorM"),  line(7, "Compare"), line(8, "XtoI"), line(9, "ItoX"),
        line(10, "AndM"),       line(11, "DecX"), line(12, "Not"),    line(13, "Pop"), line(14, "LoadI", "'20"),
    };
    // The step routine hands the executor a record of its own (not shared): element 1 is
    // written in place.
    std::vector<LineRecord> records;
    for (const LineRecord& r : program) {
        records.push_back(r);
        records.back()[FieldLabel].clear(); // detached from the program's copy
    }
    InstructionExecutor& executor = core.Executor();
    for (auto _ : state) {
        for (LineRecord& record : records)
            benchmark::DoNotOptimize(executor.ExecuteInstruction(record));
    }
    state.SetItemsProcessed(state.iterations() * qint64(records.size()));
}
BENCHMARK(BM_ExecuteRegisterInstructions);

BENCHMARK_MAIN();
