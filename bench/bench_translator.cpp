// The translator's front end over a generated program of 10,000 lines: the preprocessor, the
// definition table and the line-label search. Run by hand (Release build recommended).
#include "instructions/core/EquSymbols.h"
#include "translator/core/TranslatorState.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/FileSource.h"
#include "translator/core/Preprocessor.h"

#include <benchmark/benchmark.h>

using namespace morva;

namespace {

QStringList generatedProgram(int lines)
{
    QStringList p;
    p << "Limit #EQU 40" << "#INCLUDE File(defs.mvt)";
    int n = 0;
    while (p.size() < lines) {
        const QString k = QString::number(n++);
        p << "#IF GT(Limit," + QString::number(n % 80) + ")"
          << "L" + k + ": LOADX " + QString::number(n % 256) << "\tGOTO\tL" + k + " ; back"
          << "#ELSE" << " NOP" << "#ENDIF"
          << "K" + k + " EQU " + QString::number(n % 1000) << "V" + k + " DEFBYTE 1";
    }
    p << " NVEM0" << "Tbl: NV0Byte 1,2,3";
    return p;
}

class Host : public DocumentServiceHost {
public:
    explicit Host(QStringList l) : lines(std::move(l)) {}
    int LineCount() const override { return int(lines.size()); }
    QString LineText(int index) const override { return lines.value(index); }
    int CaretLine() const override { return 0; }
    void GoToLine(int) override {}
    int Slot() const override { return 1; }
    void SelectLine(int) override {}
    void RebuildSimulationContext() override {}
    void UpdateStatusBar() override {}
    void SetEditingEnabled(bool) override {}
    void StopRun() override {}
    QStringList lines;
};

} // namespace

static void BM_Preprocess(benchmark::State& state)
{
    MemoryFileSource files;
    files.Add("/src/defs.mvt", {"Base EQU 1", "Top EQU 2"});
    const QStringList program = generatedProgram(int(state.range(0)));
    EquSymbolTable equ;
    Preprocessor pre(files, equ);
    pre.SetWritePreprocessedFile(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(pre.Preprocess(program, "/SRC/PROG.MVT", "/src/prog.mvt"));
    state.SetItemsProcessed(state.iterations() * program.size());
}
BENCHMARK(BM_Preprocess)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_DefinitionTableAndLookups(benchmark::State& state)
{
    MemoryLabels labels;
    labels.SetDataMemoryEnd(32767);
    Host host(generatedProgram(int(state.range(0))));
    TranslatorState translator;
    DocumentSymbols symbols(host, labels, translator);
    for (auto _ : state) {
        symbols.ResetContext();
        for (int i = 0; i < 1000; ++i) {
            QString name = "K" + QString::number(i);
            benchmark::DoNotOptimize(symbols.EqualsTable(name));
            benchmark::DoNotOptimize(symbols.LineOfLabel("L" + QString::number(i)));
        }
    }
    state.SetItemsProcessed(state.iterations() * host.lines.size());
}
BENCHMARK(BM_DefinitionTableAndLookups)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
