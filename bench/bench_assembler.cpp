// A whole translation without windows (the preprocessor, both passes and the board image) of a
// generated program of 10,000 lines. The budget is well under 100 ms (200,000 lines a second).
// Run by hand, from a Release build: bench_assembler [--benchmark_...].
#include "hash/core/HashSymbols.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/AppState.h"
#include "shell/core/WindowRegistry.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslationRun.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace morva;

namespace {

QStringList generatedProgram(int lines)
{
    QStringList p;
    p << "Limit #EQU 40" << "Base EQU 20" << "Count DEFBYTE 1";
    int n = 0;
    while (p.size() < lines - 4) {
        const QString k = QString::number(n++);
        p << "L" + k + ": LoadX " + QString::number(n % 256) << " Store Count" << "\tGoIfMEQ Base,3,L" + k + " ; back"
          << " SetTimer 2,195" << "K" + k + " EQU " + QString::number(n % 1000) << " fLoadW 1.5" << "; a comment"
          << " GoIfST 5,,L" + k << " GoSub L" + k;
    }
    p << "End: GoTo End" << " NVEM0" << "Tbl: NV0Byte 1,2,3" << "Txt: NV0Text \"Hello\"";
    return p;
}

class Document : public DocumentServiceHost, public TranslatedDocument, public EditorWindowList, public CallFormTarget {
public:
    explicit Document(QStringList l) : lines(std::move(l)), symbols(*this) {}
    // The document's lines and symbol services.
    int LineCount() const override { return int(lines.size()); }
    QString LineText(int index) const override { return lines.value(index); }
    int CaretLine() const override { return 0; }
    void GoToLine(int) override {}
    int Slot() const override { return 1; }
    void SelectLine(int) override {}
    void RebuildSimulationContext() override { symbols.ResetContext(); }
    void UpdateStatusBar() override {}
    void SetEditingEnabled(bool) override {}
    QString Caption() const override { return QStringLiteral("/BENCH/PROG.MVT"); }
    QString FilePath() const override { return QStringLiteral("/bench/prog.mvt"); }
    QStringList Lines() const override { return lines; }
    void MarkRewrittenByTranslation() override {}
    DocumentSymbols& Symbols() override { return symbols; }
    // No other editor windows.
    int WindowCount() const override { return 0; }
    QString WindowCaption(int) const override { return QString(); }
    int WindowLineCount(int) const override { return 0; }
    void ShowWindowLine(int, int) override {}
    // The editor window's symbol requests.
    int CallForm(int code, CallArgs& args) override
    {
        switch (code) {
        case 5: return symbols.SymbolValueRequest(args);
        case 7: return symbols.Nvem0LabelAddressRequest(args);
        case 8: return symbols.GetNvem0DataRequest(args);
        default: return 0;
        }
    }
    QStringList lines;
    DocumentSymbols symbols;
};

} // namespace

static void BM_TranslateProgram(benchmark::State& state)
{
    BuildInstructionTable(16);
    State().instructions.CurrentDialect = 16;
    State().peripherals.DataMemoryEnd = 32767;
    State().peripherals.TimerCount = 8;
    Document doc(generatedProgram(int(state.range(0))));
    Windows().RegisterDocument(1, &doc);
    State().editor.CurrentDocument = 1;
    MemoryFileSource files;
    TranslationMonitor quiet;
    QByteArray image;
    for (auto _ : state) {
        TranslationRun run(doc, doc, files, quiet);
        if (run.TranslateDocument(QString(), &image) != 0)
            state.SkipWithError("the program did not translate");
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations() * doc.lines.size());
    state.counters["bytes"] = double(image.size());
    Windows().UnregisterDocument(1, &doc);
}
BENCHMARK(BM_TranslateProgram)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The preprocessor writes its text into the per-user folder: keep the user's own out of it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
