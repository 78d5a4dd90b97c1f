// The text search over a collection of 10,000 game files, made by zrk import from random games,
// a word standing in the last move's comment of one game in a hundred. zrk search for that word
// is timed beside grep -rl over the same files, in the same run; the goal is at most twice
// grep's time. Both run as processes, as a user would run them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "cli/commands.h"
#include "interchange/random_pgn_games.h"

namespace zrk {
namespace {

constexpr int kGames = 10000;
constexpr const char* kWord = "Zeitnotwort";

// The last move gets the comment: it goes in just before the result that ends the movetext.
std::string withComment(const std::string& text) {
    size_t end = text.find_last_not_of(" \r\n");
    const size_t at = end == std::string::npos ? std::string::npos : text.find_last_of(" \n", end);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + " {" + kWord + "}" + text.substr(at);
}

// The collection, made once: ROOT/games/0001.ZRK onward.
const std::string& collection() {
    static const std::string directory = [] {
        char pattern[] = "/tmp/zrk_search_bench_XXXXXX";
        static const std::string root = mkdtemp(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        });
        std::mt19937 rng(20240607);
        {
            std::ofstream pgn(root + "/games.pgn", std::ios::binary);
            for (int i = 0; i < kGames; ++i) {
                const testing::RandomPgnGame game =
                    testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9));
                pgn << (i % 100 == 0 ? withComment(game.text) : game.text) << "\n";
            }
        }
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(root);
        std::ostringstream out, err;
        cli::runCommandLine({"import", "games.pgn", "--into", "games"}, out, err);
        std::filesystem::current_path(before);
        std::filesystem::remove(root + "/games.pgn");
        return root + "/games";
    }();
    return directory;
}

int runShell(const std::string& command) {
    return std::system(command.c_str());
}

void BM_ZrkSearch(benchmark::State& state) {
    const std::string command =
        "cd '" + collection() + "' && '" ZRK_PROGRAM "' search " + kWord + " > /dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(runShell(command));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_ZrkSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepRl(benchmark::State& state) {
    const std::string command =
        "grep -rl " + std::string(kWord) + " '" + collection() + "' > /dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(runShell(command));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_GrepRl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
