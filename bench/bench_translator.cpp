// The translator's front end over the real-shaped program of 10,000 lines (RealShapedProgram.h):
// the preprocessor, the definition table and the line-label search. Run by hand (Release build recommended).
#include "instructions/core/EquSymbols.h"
#include "translator/core/TranslatorState.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/FileSource.h"
#include "translator/core/Preprocessor.h"

#include <benchmark/benchmark.h>

#include "RealShapedProgram.h"

using namespace morva;

namespace {

// Serves a fixed list of lines as the document. The calls that would move a caret, select, redraw
// or stop a run do nothing, so none of them adds to the time measured. An index outside the list
// gives an empty string, as QStringList::value does.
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
    // The file source, the symbol table and the preprocessor are built once and shared by all
    // iterations, so only the Preprocess call is timed and later passes start with whatever the
    // first left in them.
    MemoryFileSource files;
    files.Add("/src/defs.mvt", bench::RealShapedDefinitions());
    const QStringList program = bench::RealShapedProgram(int(state.range(0)));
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
    Host host(bench::RealShapedProgram(int(state.range(0))));
    TranslatorState translator;
    DocumentSymbols symbols(host, labels, translator);
    for (auto _ : state) {
        // Stands inside the timed loop, so its cost counts in each pass.
        symbols.ResetContext();
        // Every block's constant and its first label.
        for (int i = 0; i * 64 < host.lines.size(); ++i) {
            // With 10,000 lines i runs from 0 to 156, since 156 * 64 = 9984 is still below the
            // size: K0 to K156 and Start0 to Start156, 314 lookups a pass.
            QString name = "K" + QString::number(i);
            benchmark::DoNotOptimize(symbols.EqualsTable(name));
            benchmark::DoNotOptimize(symbols.LineOfLabel("Start" + QString::number(i)));
        }
    }
    // Items are program lines, not lookups, so the rate can be set beside that of BM_Preprocess.
    state.SetItemsProcessed(state.iterations() * host.lines.size());
}
BENCHMARK(BM_DefinitionTableAndLookups)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
