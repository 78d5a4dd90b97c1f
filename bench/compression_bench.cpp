// Directory compression over a collection of typical correspondence games: 1,000 files of about
// 150 nodes each, with comments, dates and a few Variations. The goal is 200 files a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/console_ui.h"
#include "record/compression.h"
#include "record/game_file_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

std::string typicalGame(int index) {
    return zrk::testing::gameFileText(
        {.moves = 130, .variations = 20, .seed = static_cast<uint32_t>(index + 1)});
}

const std::vector<std::string>& typicalGames() {
    static const std::vector<std::string> games = [] {
        std::vector<std::string> all;
        for (int i = 0; i < kFiles; ++i) all.push_back(typicalGame(i));
        return all;
    }();
    return games;
}

std::string fileName(int index) {
    std::string name = std::to_string(index + 1);
    return std::string(4 - std::min<size_t>(4, name.size()), '0') + name + ".zrk";
}

void writeCollection(const fs::path& dir) {
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(dir / fileName(i), std::ios::binary | std::ios::trunc)
            << typicalGames()[static_cast<size_t>(i)];
}

// The whole run as the window and the zrk command do it: list, read, twelve passes, rewrite.
void BM_CompressDirectory(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("zrk-bench-compress-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream quiet;
    zrk::ConsoleUi ui(quiet);
    long oldTotal = 0, newTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeCollection(dir);
        state.ResumeTiming();
        zrk::DirectoryCompression compression(ui);
        const zrk::CompressionReport report =
            compression.run(dir.string(), *zrk::listGameFiles(dir.string()));
        oldTotal = report.totalOld;
        newTotal = report.totalNew;
        benchmark::DoNotOptimize(report.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["new/old %"] = oldTotal ? 100.0 * static_cast<double>(newTotal) / oldTotal : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_CompressDirectory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The twelve passes alone, on one game held in memory.
void BM_CompressGameLines(benchmark::State& state) {
    const std::vector<std::string> lines = zrk::splitFileLines(typicalGame(0));
    for (auto _ : state) {
        zrk::LineCompression result = zrk::compressGameLines(lines);
        benchmark::DoNotOptimize(result.lines.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompressGameLines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
