// A program downloaded at 38400 baud to the simulated board, which carries the bytes at the pace of
// the line each way and may answer late as a USB adapter does, in both modes: 128-byte CRC blocks,
// each followed by the read-back requests of its 8-byte pieces while the next blocks go out, and
// 8-byte blocks, each acknowledged and then read back. The time (from the load-mode command to the
// result) is set beside two wire times of what the PC sent: the program blocks alone, and the
// blocks with the read-back requests (resends included); the board's answers cross the other way
// meanwhile. The machine's load average is reported beside them. A row may download other programs
// of the same size first, one right after the other on the same link (untimed), as a user who
// edits and downloads does, and then time a new program: it costs what the first download costs.
//
//   build/release/bench/bench_download --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/ProgramDownload.h"
#include "support/LinkStandIns.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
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

// The machine's load average over the last minute.
double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

double WireSeconds(qint64 bytes)
{
    return double(bytes) * 10 / Baud;
}

// A program image of the size given: the header, then code that differs with the seed.
QByteArray ProgramImage(int kilobytes, int seed)
{
    QByteArray image(48, '\0');
    for (int i = 48; i < kilobytes * 1024; ++i)
        image.append(char((i * 131 + 7 + seed * 53) & 0xFF));
    return image;
}

// Arguments: CRC mode (1) or 8-byte mode (0), the image in KB, how late each reply is in ms, the
// programs downloaded before the timed one on the same link.
void BM_Download(benchmark::State& state)
{
    const bool crc = state.range(0) != 0;
    const int kilobytes = int(state.range(1));
    const int earlier = int(state.range(3));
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
    const auto isReadBack = [](const QByteArray& command) { return command.startsWith(char(ClassReadBack)); };
    for (int seed = 1; seed <= earlier; ++seed) {
        link.DownloadProgram(ProgramImage(kilobytes, seed), 0);
        if (!WaitFor([&] { return link.Status().DownloadStatus != 0; }, 600000) || link.Status().DownloadStatus != 1) {
            state.SkipWithError("an earlier download failed");
            return;
        }
        WaitFor([&] { return link.Record().Phase == LinkPhase::PollWait; }, 2000);
    }
    const QByteArray image = ProgramImage(kilobytes, 0);

    double loadMode = 0, wireBlocks = 0, wireAll = 0, answers = 0, total = 0, readBacks = 0;
    for (auto _ : state) {
        const qsizetype heardBefore = board.heard.size();
        QElapsedTimer elapsed;
        elapsed.start();
        double blocksFrom = -1;
        const qint64 heardFrom = board.bytesHeard, blocksHeardFrom = board.blockBytesHeard, sentFrom = board.bytesSent;
        const auto phases = [&] {
            if (blocksFrom < 0 && link.Record().Phase != LinkPhase::LoadModeWait)
                blocksFrom = elapsed.nsecsElapsed() / 1e9;
        };
        link.DownloadProgram(image, 0);
        if (!WaitFor([&] { return link.Status().DownloadStatus != 0; }, 600000, phases) ||
            link.Status().DownloadStatus != 1) {
            state.SkipWithError("the download failed");
            return;
        }
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total = seconds;
        loadMode = blocksFrom;
        wireBlocks = WireSeconds(board.blockBytesHeard - blocksHeardFrom);
        wireAll = WireSeconds(board.bytesHeard - heardFrom);
        answers = WireSeconds(board.bytesSent - sentFrom);
        readBacks = double(std::count_if(board.heard.cbegin() + heardBefore, board.heard.cend(), isReadBack));
        // Polls resume between downloads.
        WaitFor([&] { return link.Record().Phase == LinkPhase::PollWait; }, 2000);
    }
    state.counters["load_mode_s"] = loadMode;
    state.counters["wire_blocks_s"] = wireBlocks;
    state.counters["wire_with_reads_s"] = wireAll;
    state.counters["answers_wire_s"] = answers;
    state.counters["x_blocks"] = total / wireBlocks;
    state.counters["x_with_reads"] = total / wireAll;
    state.counters["read_backs"] = readBacks;
    state.counters["load1"] = LoadAverage();
}
BENCHMARK(BM_Download)
    ->ArgNames({"crc", "KB", "late_ms", "earlier"})
    ->Args({1, 32, 0, 0})
    ->Args({1, 32, 30, 0})
    ->Args({0, 8, 0, 0})
    ->Args({0, 2, 30, 0})
    ->Args({1, 8, 0, 0})
    ->Args({1, 8, 0, 10})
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
