// Conversions used on every byte the terminal and the comms monitor show.
#include "shell/core/text/EscapedText.h"
#include "shell/core/text/HexText.h"

#include <benchmark/benchmark.h>

static void BM_HexToAsciiString(benchmark::State& state)
{
    // Values repeat after 256 bytes: the run of 64 covers only 0 to 63, while the run of 5000
    // covers all byte values, printable and not.
    QByteArray bytes(int(state.range(0)), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(morva::HexToAsciiString(bytes));
    // Counts input bytes, so the rate does not depend on how long the converted text is.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_HexToAsciiString)->Arg(64)->Arg(5000);

static void BM_EscapedTextToBytes(benchmark::State& state)
{
    const QString line = QStringLiteral("SET '41'42 ;; value '0D'0A ; comment");
    for (auto _ : state)
        benchmark::DoNotOptimize(morva::EscapedTextToBytes(line));
}
BENCHMARK(BM_EscapedTextToBytes);

BENCHMARK_MAIN();
