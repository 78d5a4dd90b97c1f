// zrk list and zrk import over one huge PGN file: about 1 GB (ZRK_BENCH_PGN_MB sets the size in
// megabytes) of the random games the import benchmark uses, written by the benchmark and deleted
// afterwards. Each command runs as its own process; the rates are games a second, and peak_MB is
// the process's peak resident memory. The goals: list of 1.5 million games under 150 MB, import
// under 64 MB, neither slower than the import benchmark's games a second.
// Not part of the test command: run it by hand, for example
//   ./build/bench/pgn_huge_file_bench
//   ZRK_BENCH_PGN_MB=100 ZRK_BENCH_BINARY=/path/to/other/zrk ./build/bench/pgn_huge_file_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "interchange/random_pgn_games.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

struct HugeFile {
    fs::path dir;
    fs::path pgn;
    long long games = 0;

    HugeFile() {
        dir = fs::temp_directory_path() / ("zrk_huge_pgn_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        pgn = dir / "huge.pgn";
        const char* mb = std::getenv("ZRK_BENCH_PGN_MB");
        const std::uint64_t target = (mb ? std::strtoull(mb, nullptr, 10) : 1024) << 20;
        std::mt19937 rng(20240501);
        std::vector<std::string> texts;
        for (int i = 0; i < 2000; ++i)
            texts.push_back(testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text);
        std::ofstream out(pgn, std::ios::binary);
        std::uint64_t written = 0;
        while (written < target) {
            const std::string& text = texts[static_cast<size_t>(games % 2000)];
            out << text << "\r\n";
            written += text.size() + 2;
            ++games;
        }
    }
    ~HugeFile() { fs::remove_all(dir); }
};

HugeFile& hugeFile() {
    static HugeFile file;
    return file;
}

struct ProcessRun {
    double seconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

// Runs zrk with the arguments in dir, its standard output thrown away.
ProcessRun runZrk(const std::vector<std::string>& args, const fs::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        std::vector<char*> argv;
        // ZRK_BENCH_BINARY names another zrk to measure, an older build for example.
        const char* other = std::getenv("ZRK_BENCH_BINARY");
        std::string program = other ? other : ZRK_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ProcessRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void report(benchmark::State& state, const ProcessRun& run, long long games) {
    state.SetIterationTime(run.seconds);
    state.counters["games_per_second"] = static_cast<double>(games) / run.seconds;
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["games"] = static_cast<double>(games);
    if (run.status != 0) state.SkipWithError("zrk did not exit with 0");
}

void BM_ZrkListOfAHugeFile(benchmark::State& state) {
    HugeFile& file = hugeFile();
    for (auto _ : state) report(state, runZrk({"list", file.pgn.string()}, file.dir), file.games);
}
BENCHMARK(BM_ZrkListOfAHugeFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ZrkImportOfAHugeFile(benchmark::State& state) {
    HugeFile& file = hugeFile();
    for (auto _ : state) {
        const ProcessRun run = runZrk({"import", file.pgn.string(), "--into", "games"}, file.dir);
        report(state, run, file.games);
        fs::remove_all(file.dir / "games");
    }
}
BENCHMARK(BM_ZrkImportOfAHugeFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
