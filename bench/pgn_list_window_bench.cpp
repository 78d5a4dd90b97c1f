// The PGN game list window opening over a huge file, on Qt's offscreen platform: the scan of the
// file and the list shown and drawn once, as the user waits for it after choosing the file. The
// file is ZRK_BENCH_PGN_FILE when set (written beforehand, for example with
//   ./build/bench/random_pgn_file huge.pgn 770000
// ), else ZRK_BENCH_PGN_GAMES random games (770,000 unless set) written by the benchmark and
// deleted afterwards. The goal: 770,000 games open in under 2 seconds and 300 MB. peak_MB is the
// process's peak resident memory; run one benchmark a process to read it, for example
//   /usr/bin/time -v ./build/bench/pgn_list_window_bench --benchmark_filter=OpenList
// Not part of the test command: run it by hand.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "interchange/pgn_file.h"
#include "interchange/qt/select_pgn_form.h"
#include "interchange/random_pgn_games.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

struct ListFile {
    fs::path path;
    bool written = false;

    ListFile() {
        if (const char* given = std::getenv("ZRK_BENCH_PGN_FILE")) {
            path = given;
            return;
        }
        const char* count = std::getenv("ZRK_BENCH_PGN_GAMES");
        const long games = count ? std::strtol(count, nullptr, 10) : 770000;
        path = fs::temp_directory_path() / ("zrk_list_" + std::to_string(::getpid()) + ".pgn");
        std::ofstream out(path, std::ios::binary);
        std::mt19937 rng(20240501);
        for (long i = 0; i < games; ++i)
            out << testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text << "\r\n";
        written = true;
    }
    ~ListFile() {
        if (written) fs::remove(path);
    }
};

ListFile& listFile() {
    static ListFile file;
    return file;
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The scan alone, the part of the opening that is not the window's.
void BM_ScanPgnFile(benchmark::State& state) {
    const std::string path = listFile().path.string();
    testing::FakeUi ui;
    long long games = 0;
    for (auto _ : state) {
        const PgnFile file = PgnFile::open(path, ui);
        games = file.gameCount();
        benchmark::DoNotOptimize(games);
    }
    state.counters["games"] = static_cast<double>(games);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ScanPgnFile)->Iterations(1)->Unit(benchmark::kSecond);

// The window from the scan to its first drawing of the list; closing it is timed apart.
void BM_OpenListWindow(benchmark::State& state) {
    const std::string path = listFile().path.string();
    testing::FakeUi ui;
    TSelectPGNForm form(ui);
    form.setStartDir(fs::temp_directory_path().string());
    double closeSeconds = 0;
    long long games = 0;
    for (auto _ : state) {
        form.FormShow(path);
        form.show();
        QApplication::processEvents();
        form.repaint();
        games = form.file() ? form.file()->gameCount() : 0;
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        form.reject();
        QApplication::processEvents();
        closeSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["games"] = static_cast<double>(games);
    state.counters["close_seconds"] = closeSeconds / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenListWindow)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace zrk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
