// A whole translation without windows (the preprocessor, both passes and the board image) of
// programs shaped like real ones: blocks of labelled code (89% code lines) with every instruction
// family, jumps, a jump table, definitions, data memory, floats, page-0 data, a conditional line
// on an "#EQU" symbol, an include and comments, repeated
// with their own names to 10,000, 25,000 and 50,000 lines (each block has its own address labels,
// and the label table holds 3,001: a real-shaped program cannot grow far past 50,000 lines).
// Programs over 10,000 lines need more program memory than a board has, so their runs raise the
// limit. Each size runs without the listing and the debugging data ("Bare") and with them as
// the editor's Translate writes them ("Listed": the listing file, the debugger's "listfile.dat",
// the symbol list and the debugging file). The program is RealShapedProgram.h's, translated under
// its dialect.
//
// --program=FILE translates that file as well (its includes read from the disk beside it), so
// that a user's own program can be measured the same way, under the dialect given by
// --dialect=N (-1, "Anything goes", when not given: the dialect in force when the program starts
// without settings; the dialect of the generated program too). --write-program=LINES,FILE writes the
// generated program of that many lines to FILE (and its include "defs.mvt" beside it) and ends:
// the same program for the editor's Translate and for other tools.
//
// Besides the time, each run reports the peak of the heap that the translation took on top of
// what was in use before it ("peak_heap_bytes") and that peak per source line
// ("bytes_per_line"). The budget: at least 250,000 lines a second, no more than 300 bytes a
// source line with the listing and debugging data, and the cost per line the same at all sizes.
// Run by hand, from a Release build: bench_assembler [--program=FILE] [--dialect=N] [--benchmark_...].
#include "instructions/core/InstructionSet.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/WindowRegistry.h"
#include "translator/core/DefinitionTable.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslationRun.h"
#include "translator/core/TranslatorState.h"

#include "RealShapedProgram.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <optional>

// The heap in use, counted at every allocation of the process (glibc's allocator underneath).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> heapInUse{0};
std::atomic<long long> heapPeak{0};

void counted(void* p)
{
    if (!p)
        return;
    const auto size = static_cast<long long>(malloc_usable_size(p));
    const long long now = heapInUse.fetch_add(size) + size;
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void released(void* p)
{
    if (p)
        heapInUse.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    counted(p);
    return p;
}
void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    counted(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    released(old);
    void* p = __libc_realloc(old, n);
    counted(p ? p : (n == 0 ? nullptr : old));
    return p;
}
void free(void* p)
{
    released(p);
    __libc_free(p);
}
}

using namespace morva;

namespace {

QStringList program(int lines)
{
    return bench::RealShapedProgram(lines);
}

const QStringList DefsLines = bench::RealShapedDefinitions();

// The dialect of the runs: the program's own (--dialect=N), or the one in force when the program
// starts without settings.
int Dialect = bench::RealShapedDialect;

class Document : public DocumentServiceHost, public TranslatedDocument, public EditorWindowList, public CallFormTarget {
public:
    explicit Document(QStringList l, QString path = QStringLiteral("/bench/prog.mvt"))
        : lines(std::move(l))
        , path(std::move(path))
        , symbols(*this, memoryLabels, translator)
    {
        translator.Instructions = &instructions;
    }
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
    void StopRun() override {}
    QString Caption() const override { return QStringLiteral("/BENCH/PROG.MVT"); }
    QString FilePath() const override { return path; }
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
    QString path;
    InstructionSet instructions;
    MemoryLabels memoryLabels;
    TranslatorState translator;
    DocumentSymbols symbols;
};

// Where the listing goes in the "Listed" runs; the debugging data goes to the per-user folder.
QString ListingFolder;

// What the editor's Translate writes after the run: the symbol list and the debugging file beside
// the listing.
bool writeResultFiles(Document& doc, const TranslationRun& run)
{
    const ResultFilesWritten written = WriteResultFiles(doc.symbols, run.Outputs(), ListingFolder + QStringLiteral("/prog_SYMBOLS.TXT"),
                                                        ListingFolder + QStringLiteral("/prog.debug"));
    return written.symbolsWritten && written.debugWritten;
}

// Translates the document again and again, each run from the same start.
void translate(benchmark::State& state, Document& doc, FileSource& files, bool listed)
{
    BuildInstructionTable(doc.instructions.Table(), Dialect);
    doc.instructions.SetCurrentDialect(Dialect);
    doc.memoryLabels.SetDataMemoryEnd(32767);
    doc.translator.TimerLimit = TranslatorState::BoardTimers;
    if (doc.lines.size() > 10000)
        doc.translator.ProgramMemoryTop = 16 * 1024 * 1024;
    Windows().RegisterDocument(1, &doc);
    const QString listingPath = listed ? ListingFolder + QStringLiteral("/prog.lst") : QString();
    TranslationMonitor quiet;
    QByteArray image;
    std::optional<TranslationRun> run;
    long long peak = 0;
    for (auto _ : state) {
        // What the last run kept (its image and texts) goes first, so that every run is measured
        // from the same start.
        state.PauseTiming();
        run.reset();
        image.clear();
        const long long before = heapInUse.load();
        heapPeak.store(before);
        state.ResumeTiming();

        run.emplace(doc, doc, files, quiet);
        if (run->TranslateDocument(listingPath, &image) != 0)
            state.SkipWithError("the program did not translate");
        if (listed && !writeResultFiles(doc, *run))
            state.SkipWithError("the result files could not be written");
        benchmark::DoNotOptimize(image.data());
        peak = std::max(peak, heapPeak.load() - before);
    }
    state.SetItemsProcessed(state.iterations() * doc.lines.size());
    state.counters["lines"] = double(doc.lines.size());
    state.counters["image_bytes"] = double(image.size());
    state.counters["peak_heap_bytes"] = double(peak);
    state.counters["bytes_per_line"] = double(peak) / double(doc.lines.size());
    run.reset();
    Windows().UnregisterDocument(1, &doc);
}

} // namespace

static void BM_TranslateProgram(benchmark::State& state, bool listed)
{
    Document doc(program(int(state.range(0))));
    MemoryFileSource files;
    files.Add("/bench/defs.mvt", DefsLines);
    translate(state, doc, files, listed);
}
BENCHMARK_CAPTURE(BM_TranslateProgram, Bare, false)->Arg(10000)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TranslateProgram, Listed, true)->Arg(10000)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The lines of a Latin-1 text file, CR LF or LF.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// Writes a Latin-1 text file with CR LF line ends.
bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) >= 0;
}

// --write-program=LINES,FILE: 0 when written, 1 when it could not be.
int writeProgram(const QByteArray& arg)
{
    const int comma = arg.indexOf(',');
    const int lines = arg.left(comma).toInt();
    const QString path = QFileInfo(QString::fromLocal8Bit(arg.mid(comma + 1))).absoluteFilePath();
    const QStringList text = program(lines);
    const bool written = comma > 0 && lines > 0
        && writeLines(path, text)
        && writeLines(QFileInfo(path).absolutePath() + QStringLiteral("/defs.mvt"), DefsLines);
    if (!written)
        fprintf(stderr, "could not write %s\n", qPrintable(path));
    return written ? 0 : 1;
}

// The program file of --program=, taken out of the arguments with --dialect=.
QString takeProgramArgument(int& argc, char** argv)
{
    QString path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--program="))
            path = QFileInfo(QString::fromLocal8Bit(arg.mid(10))).absoluteFilePath();
        else if (arg.startsWith("--dialect="))
            Dialect = arg.mid(10).toInt();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return path;
}

void translateFile(benchmark::State& state, const QString& path, bool listed)
{
    Document doc(fileLines(path), path);
    DiskFileSource files;
    translate(state, doc, files, listed);
}

} // namespace

int main(int argc, char** argv)
{
    // The preprocessor writes its text into the per-user folder: keep the user's own out of it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    ListingFolder = home.path();
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--write-program="))
            return writeProgram(arg.mid(16));
    }
    const QString programFile = takeProgramArgument(argc, argv);
    if (!programFile.isEmpty()) {
        if (!QFile::exists(programFile)) {
            fprintf(stderr, "no program file %s\n", qPrintable(programFile));
            return 1;
        }
        const std::string name = "BM_TranslateFile/" + QFileInfo(programFile).fileName().toStdString();
        benchmark::RegisterBenchmark((name + "/Bare").c_str(), translateFile, programFile, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/Listed").c_str(), translateFile, programFile, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
