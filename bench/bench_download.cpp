// A 32 KB program downloaded in CRC blocks at 38400 baud to the simulated board, which answers at
// the pace of the line, and read back in 8-byte pieces before it counts as done. The time is
// compared with the wire time of the bytes that crossed: the receive side is driven by the port's
// ready-read, so only the load-mode wait and the board's replies should add to it.
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/ProgramDownload.h"
#include "shell/core/startup/AppState.h"
#include "support/LinkStandIns.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace {

using namespace morva;

constexpr int Baud = 38400;

bool WaitFor(const std::function<bool()>& done, int mostMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > mostMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void BM_CrcDownload32KAt38400(benchmark::State& state)
{
    test::SimulatedBoard board;
    board.identity = test::BoardIdentityRecord(1);
    board.paceBaud = Baud;
    test::NoBoardPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    test::RecordingProgressBox box;
    BoardLinkStatus().ComPortNumber = board.DevicePath();
    CommsLink link(LinkParts{&points, &analog, &identity, &window, &monitor, &terminal});
    link.Download().SetProgressBox(&box);
    link.Load();
    link.StartTimer();
    link.fsmComms("C");
    if (!WaitFor([&] { return link.LinkState() == LinkStopped && board.LineSpeed() == Baud; }, 20000)) {
        state.SkipWithError("the board did not connect at 38400 baud");
        return;
    }
    QByteArray image(48, '\0');
    for (int i = 48; i < 32 * 1024; ++i)
        image.append(char((i * 131 + 7) & 0xFF));

    double ratio = 0;
    for (auto _ : state) {
        const qint64 bytesBefore = board.activity;
        QElapsedTimer elapsed;
        elapsed.start();
        link.DownloadProgram(image, 0);
        if (!WaitFor([&] { return BoardLinkStatus().DownloadStatus != 0; }, 60000) || BoardLinkStatus().DownloadStatus != 1) {
            state.SkipWithError("the download failed");
            return;
        }
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        const double wireSeconds = double(board.activity - bytesBefore) * 10 / Baud;
        state.SetIterationTime(seconds);
        ratio = seconds / wireSeconds;
    }
    state.counters["ratio_to_wire_time"] = ratio;
}
BENCHMARK(BM_CrcDownload32KAt38400)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
