// The instruction executor without windows: register and memory instructions as a program runs
// them, one line record per source line.
#include "SimulatorBenchPorts.h"
#include "instructions/core/Dialects.h"
#include "simulator/core/run/SimulatorCore.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

morva::LineRecord line(int number, const char* mnemonic, const char* operand = "", const char* label = "")
{
    morva::LineRecord record;
    record[morva::FieldLine] = QString::number(number);
    record[morva::FieldLabel] = QString::fromLatin1(label);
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
    SimulatorBenchPorts bench;
    SimulatorCore core(bench.Ports());
    std::vector<LineRecord> records;
    for (const LineRecord& r : program) {
        records.push_back(r);
        records.back()[FieldStepState] = QStringLiteral("0"); // detached from the program's copy
    }
    InstructionExecutor& executor = core.Executor();
    // Every line runs as it should before the clock starts: a failing line would measure its
    // message.
    for (LineRecord& record : records) {
        const QString mnemonic = record.at(FieldMnemonic);
        if (executor.ExecuteInstruction(record) == OutcomeError) {
            state.SkipWithError((mnemonic + QStringLiteral(": ") + record.at(FieldLine)).toStdString().c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (LineRecord& record : records) {
            record[FieldLine] = QStringLiteral("0");
            benchmark::DoNotOptimize(executor.ExecuteInstruction(record));
        }
        bench.floats.calls.clear();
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

// A program's main loop as a user writes it: definitions, labels, every family that runs
// without a board (registers, data memory, semaphores, jumps and subroutines, floating point
// with its operands, the U registers, digital outputs, simulated time, non-volatile memory),
// names defined by EQU.
static void BM_ExecuteRealShapedProgram(benchmark::State& state)
{
    runProgram(state, {
        line(0, "EQU", "20", "Count"),       line(1, "DEFBYTE", "1", "Speed"), line(2, "LOADX", "0", "Start"),
        line(3, "Store", "20"),              line(4, "SetS", "3"),             line(5, "Recall", "20", "Loop"),
        line(6, "IncX"),                     line(7, "Store", "20"),           line(8, "IncM", "21"),
        line(9, "GoIfMGT", "20,8,Reset"),    line(10, "GoIfST", "3,Loop"),     line(11, "FLoadW", "2.5"),
        line(12, "FLoadQ", "1.25"),          line(13, "FAdd"),                 line(14, "FStore", "10"),
        line(15, "Gosub", "Work"),           line(16, "On", "3"),              line(17, "Off", "3"),
        line(18, "GoIfXEq", "7,Loop"),       line(19, "GetTick10"),            line(20, "Pop"),
        line(21, "LoadX", "4", "Work"),      line(22, "Push"),                 line(23, "Add"),
        line(24, "AndM", "31"),              line(25, "SetMem", "22,5"),       line(26, "DecMGoIfNZ", "22,Work"),
        line(27, "NotS", "3"),               line(28, "Pop"),                  line(29, "Return"),
        line(30, "GoTo", "Loop"),
    });
}
BENCHMARK(BM_ExecuteRealShapedProgram);

BENCHMARK_MAIN();
