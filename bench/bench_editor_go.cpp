// Go in the editor window with the register and data-memory windows shown: how many lines a
// second a run executes, and how long Break (F9, pressed where the focus is) takes to stop it.
//
// A window system answers differently from the offscreen platform (an X server round trip costs
// what a paint offscreen never does), so the program measures both: started without
// QT_QPA_PLATFORM it runs itself once offscreen and, when DISPLAY is set (under Xvfb, say), once
// on xcb, and prints both reports. With QT_QPA_PLATFORM set it measures that platform only.
//
//     xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_editor_go
#include "SimulatorBenchPorts.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/TimerBank.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "shell/core/services/Services.h"
#include "simulator/core/document/EditorDocumentRun.h"
#include "simulator/ui/frmVP.h"
#include "support/PeripheralStandIns.h"
#include "support/CurrentTestDocument.h"
#include "translator/core/TranslatorState.h"
#include "support/simulator/StandInPorts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>

namespace {

using namespace morva;

// A program's main loop as a user writes it (89% code lines): definitions named by EQU, labels,
// jumps and a subroutine, registers, data memory, semaphores, floating point with its operands,
// the U registers, digital outputs and timers.
QString loopProgram()
{
    return QStringLiteral("; counter with a running average\r\n"
                          "Count    EQU 20\r\n"
                          "Limit    EQU 8\r\n"
                          "Ready    EQU 3\r\n"
                          "Speed    DEFBYTE 21\r\n"
                          "Start:   LOADX 0\r\n"
                          "         STORE Count\r\n"
                          "         SETS Ready\r\n"
                          "         SETTIMER 0,500\r\n"
                          "Loop:    RECALL Count\r\n"
                          "         INCX\r\n"
                          "         STORE Count          ; one more pass\r\n"
                          "         INCM Speed\r\n"
                          "         GOIFMGT Count,Limit,Reset\r\n"
                          "         FLOADW 2.5\r\n"
                          "         FLOADQ 1.25\r\n"
                          "         FADD\r\n"
                          "         FSTORE 40\r\n"
                          "         GOSUB Work\r\n"
                          "         ON 3\r\n"
                          "         OFF 3\r\n"
                          "         GOIFST Ready,Loop\r\n"
                          "         GOTO Loop\r\n"
                          "; start the count again\r\n"
                          "Reset:   LOADX 0\r\n"
                          "         STORE Count\r\n"
                          "         NOTS Ready\r\n"
                          "         NOTS Ready\r\n"
                          "         GETTICK10\r\n"
                          "         POP\r\n"
                          "         GOTO Loop\r\n"
                          "Work:    LOADX 4\r\n"
                          "         PUSH\r\n"
                          "         ADD\r\n"
                          "         ANDM 31\r\n"
                          "         SETMEM 22,2\r\n"
                          "More:    DECMGOIFNZ 22,More\r\n"
                          "         COMPARE\r\n"
                          "         POP\r\n"
                          "         POP\r\n"
                          "         RETURN\r\n");
}

// The timers as the program has them, counting the instructions that tick them.
class CountedTimers : public TimersPort {
public:
    explicit CountedTimers(TimerBank& bank) : bank_(bank) {}
    void TickTimers() override
    {
        ++ticks;
        bank_.TickTimers();
    }
    TimerAnswer SetTimer(int timer, int value) override { return bank_.SetTimer(timer, value); }
    TimerAnswer GetTimer(int timer) override { return bank_.GetTimer(timer); }
    TimerAnswer StopTimer(int timer) override { return bank_.StopTimer(timer); }
    TimerAnswer StartTimer(int timer) override { return bank_.StartTimer(timer); }
    long long ticks = 0;

private:
    TimerBank& bank_;
};

// Keeps the first message: a run that stops on an error says why.
class QuietErrorBox : public ErrorBoxDisplay {
public:
    void Display(const QString& text, int, const QString&) override
    {
        if (first.isEmpty())
            first = text;
    }
    QString first;
};

// Runs Go for about runMs and presses F9 from a timer; reports lines a second and the time from
// the key's due time to the end of Go. Each repetition is one run.
void BM_EditorGo(benchmark::State& state)
{
    const int runMs = int(state.range(0));
    SelectDialectWithWindows(AnythingGoes);
    QuietErrorBox quiet;
    ErrorBoxDisplay* previousBox = services().errorBox;
    services().errorBox = &quiet;

    SimulatorBenchPorts bench;
    StandInPorts& ports = bench.ports;
    DataMemory& memory = bench.memory;
    TimerBank bank(bench.symbols, ports.operandSymbols);
    CountedTimers timers(bank);
    SimulatorCore core(WithPorts(bench.Ports(), {.timers = &timers}));
    SimulatorRunFactory runs(core);
    frmDataMem* memoryWindow = RegisterDataMemoryWindow(memory);
    frmVP* registerWindow = RegisterRegisterWindow(core, ports.rtc);

    TranslatorState translator;
    translator.Instructions = &ports.instructions;
    DocumentList documents; // outlives the main window and its editor windows
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.setGeometry(20, 40, 900, 700);
    main.show();
    memoryWindow->move(940, 40);
    memoryWindow->show();
    registerWindow->move(940, 480);
    registerWindow->show();
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main))
        std::printf("the main window did not become active\n");
    documents.Attach(area);
    documents.SetInstructionSet(&ports.labels, &ports.target, &ports.instructions);
    documents.SetTranslatorState(&translator);
    documents.SetRunFactory(&runs);
    documents.SetRunFlag(&ports.run);
    frmNotePad* window = documents.Document(documents.NewUntitledDocument());
    test::SetCurrentDocument(window->Slot()); // the document the symbol reset asks
    window->Text1->setText(loopProgram());
    window->RunMenuCommand(QStringLiteral("mnuRunReset"));
    window->Text1->setFocus();
    QTest::qWait(100); // the windows are painted before the first run

    double lines = 0;
    double seconds = 0;
    double breakMs = 0;
    double keyMissed = 0;
    for (auto _ : state) {
        const long long before = timers.ticks;
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(runMs, Qt::PreciseTimer, window, [] {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : QApplication::activeWindow(), Qt::Key_F9);
        });
        // A key that did not reach the window: the menu's Break ends the run a second later.
        bool missed = false;
        QTimer::singleShot(runMs + 1000, Qt::PreciseTimer, window, [window, &missed, &ports] {
            if (ports.run.IsRunning() == 0)
                return;
            missed = true;
            window->RunMenuCommand(QStringLiteral("mnuRunBreak"));
        });
        window->RunMenuCommand(QStringLiteral("mnuRunGo"));
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        lines += double(timers.ticks - before);
        seconds += elapsedMs / 1000;
        breakMs = std::max(breakMs, elapsedMs - runMs);
        keyMissed += missed ? 1 : 0;
        QTest::qWait(std::max(0, runMs + 1000 - int(clock.elapsed()))); // the second timer is gone
    }
    state.counters["lines_per_s"] = lines / seconds;
    state.counters["break_ms"] = breakMs;
    state.counters["key_missed"] = keyMissed;
    if (!quiet.first.isEmpty())
        state.SkipWithError(("the run stopped: " + quiet.first).toStdString().c_str());
    state.SetLabel(QGuiApplication::platformName().toStdString());

    documents.Reset();
    delete window;
    delete registerWindow;
    delete memoryWindow;
    services().errorBox = previousBox;
}
BENCHMARK(BM_EditorGo)
    ->Arg(500)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

// Runs this program again on each platform and passes its report on.
int runOnEachPlatform(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms.append(QStringLiteral("xcb"));
    else
        std::printf("DISPLAY is not set: xcb is not measured (run under xvfb-run)\n");
    int rc = 0;
    for (const QString& platform : platforms) {
        std::printf("==== %s\n", qPrintable(platform));
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            rc = 1;
    }
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return runOnEachPlatform(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
