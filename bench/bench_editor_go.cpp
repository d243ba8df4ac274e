// Go in the editor window, offscreen, with the data-memory window loaded and shown: how many
// lines a second a run executes, and how long Break takes to stop it.
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "simulator/core/EditorDocumentRun.h"
#include "simulator/core/StandInPorts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace morva;

// A loop of register and memory instructions, shaped like a program's main loop.
QString loopProgram()
{
    return QStringLiteral("; main loop\r\n"
                          "Start LOADX 5\r\n"
                          " PUSH\r\n"
                          " INCX\r\n"
                          " ADD\r\n"
                          " STORE 10\r\n"
                          " RECALL 10\r\n"
                          "; count down\r\n"
                          " DECX\r\n"
                          " SWAP\r\n"
                          " GOTO Start\r\n");
}

class QuietErrorBox : public ErrorBoxDisplay {
public:
    void Display(const QString&, int, const QString&) override {}
};

// Runs Go for about runMs and Breaks it from a timer; reports lines a second and the time from
// the Break's due time to the end of Go.
void BM_EditorGo(benchmark::State& state)
{
    const int runMs = int(state.range(0));
    SelectDialect(AnythingGoes);
    QuietErrorBox quiet;
    ErrorBoxDisplay* previousBox = services().errorBox;
    services().errorBox = &quiet;

    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    StandInPorts ports;
    DataMemory memory(floats, symbols, ports.operandSymbols);
    SimulatorCore core(ports.Ports(memory));
    SimulatorRunFactory runs(core);
    frmDataMem* memoryWindow = RegisterDataMemoryWindow(memory);
    memoryWindow->show();

    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    Documents().Reset();
    Documents().Attach(area);
    Documents().SetRunFactory(&runs);
    frmNotePad* window = Documents().Document(NewUntitledDocument());
    window->Text1->setText(loopProgram());
    window->RunMenuCommand(QStringLiteral("mnuRunReset"));

    double lines = 0;
    double seconds = 0;
    double worstBreakMs = 0;
    for (auto _ : state) {
        const long long before = ports.timerTicks;
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(runMs, Qt::PreciseTimer, window,
                           [window] { window->RunMenuCommand(QStringLiteral("mnuRunBreak")); });
        window->RunMenuCommand(QStringLiteral("mnuRunGo"));
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        lines += double(ports.timerTicks - before);
        seconds += elapsedMs / 1000;
        worstBreakMs = std::max(worstBreakMs, elapsedMs - runMs);
    }
    state.counters["lines_per_s"] = lines / seconds;
    state.counters["break_ms"] = worstBreakMs;

    Documents().Reset();
    delete window;
    delete memoryWindow;
    services().errorBox = previousBox;
}
BENCHMARK(BM_EditorGo)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
