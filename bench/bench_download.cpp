// A program downloaded at 38400 baud to the simulated board, which carries the bytes at the pace of
// the line each way and may answer late as a USB adapter does, in both modes: 128-byte CRC blocks
// each fenced by the read-back of its first 8 bytes, and 8-byte blocks each acknowledged and read
// back. The time is split by phase (the load-mode wait, the blocks, the whole read-back when one
// was needed) and set beside the wire time of what the PC sent in the blocks phase (the blocks
// and their fences or read-back requests, resends included); the board's answers cross the other
// way meanwhile.
//
//   build/release/bench/bench_download --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkStatus.h"
#include "comms/core/ProgramDownload.h"
#include "support/LinkStandIns.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace {

using namespace morva;

constexpr int Baud = 38400;

bool WaitFor(const std::function<bool()>& done, int mostMs, const std::function<void()>& meanwhile = {})
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > mostMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (meanwhile)
            meanwhile();
    }
    return true;
}

double WireSeconds(qint64 bytes)
{
    return double(bytes) * 10 / Baud;
}

// Arguments: CRC mode (1) or 8-byte mode (0), the image in KB, how late each reply is in ms.
void BM_Download(benchmark::State& state)
{
    const bool crc = state.range(0) != 0;
    const int kilobytes = int(state.range(1));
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
    const std::unique_ptr<CommsLink> line =
        test::LinkOnBoardLine(board, LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}, box);
    CommsLink& link = *line;
    link.StartTimer();
    link.fsmComms("C");
    if (!WaitFor([&] { return link.LinkState() == LinkStopped && board.LineSpeed() == Baud; }, 20000)) {
        state.SkipWithError("the board did not connect at 38400 baud");
        return;
    }
    link.SetCrcDownloadMode(crc);
    board.delayMs = int(state.range(2));
    QByteArray image(48, '\0');
    for (int i = 48; i < kilobytes * 1024; ++i)
        image.append(char((i * 131 + 7) & 0xFF));

    double loadMode = 0, blocks = 0, readBack = 0, wire = 0, answers = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        double blocksFrom = -1, readBackFrom = -1;
        qint64 heardFrom = 0, sentFrom = 0, heardTo = -1, sentTo = -1;
        const auto phases = [&] {
            const double now = elapsed.nsecsElapsed() / 1e9;
            if (blocksFrom < 0 && link.Record().Phase != LinkPhase::LoadModeWait) {
                blocksFrom = now;
                heardFrom = board.bytesHeard;
                sentFrom = board.bytesSent;
            }
            if (readBackFrom < 0 && link.Download().Record().Verifying) {
                readBackFrom = now;
                heardTo = board.bytesHeard;
                sentTo = board.bytesSent;
            }
        };
        link.DownloadProgram(image, 0);
        if (!WaitFor([&] { return BoardLinkStatus().DownloadStatus != 0; }, 600000, phases) ||
            BoardLinkStatus().DownloadStatus != 1) {
            state.SkipWithError("the download failed");
            return;
        }
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        if (readBackFrom < 0) {
            readBackFrom = seconds;
            heardTo = board.bytesHeard;
            sentTo = board.bytesSent;
        }
        state.SetIterationTime(seconds);
        total = seconds;
        loadMode = blocksFrom;
        blocks = readBackFrom - blocksFrom;
        readBack = seconds - readBackFrom;
        wire = WireSeconds(heardTo - heardFrom);
        answers = WireSeconds(sentTo - sentFrom);
        // Polls resume between downloads.
        WaitFor([&] { return link.Record().Phase == LinkPhase::PollWait; }, 2000);
    }
    state.counters["load_mode_s"] = loadMode;
    state.counters["blocks_s"] = blocks;
    state.counters["read_back_s"] = readBack;
    state.counters["wire_s"] = wire;
    state.counters["answers_wire_s"] = answers;
    state.counters["ratio_to_wire"] = total / wire;
}
BENCHMARK(BM_Download)
    ->ArgNames({"crc", "KB", "late_ms"})
    ->Args({1, 32, 0})
    ->Args({1, 32, 30})
    ->Args({0, 8, 0})
    ->Args({0, 2, 30})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
