// Genius files of 1,000 random legal games of about 80 half-moves: the import of each file into a
// new game and the export of each game to a file, both through the files on the disk as the
// window's commands run them. The rate is reported as items_per_second (games).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "interchange/genius_file.h"
#include "interchange/random_pgn_games.h"
#include "platform/atomic_file.h"

namespace zrk {
namespace {

constexpr int kGames = 1000;

// A directory of its own for one benchmark, removed again at its end.
struct BenchDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zrk_genius_bench_" + std::to_string(::getpid()));
    BenchDir() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
    std::string file(int n) const { return (path / (std::to_string(n) + ".gam")).string(); }
};

// The games, each in a session of its own with its Game line played.
struct Games {
    QuietUi ui;
    std::vector<std::unique_ptr<Session>> sessions;
    Games() {
        std::mt19937 rng(20240611);
        for (int i = 0; i < kGames; ++i) {
            const testing::RandomPgnGame game =
                testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9), false, false);
            auto session = std::make_unique<Session>(ui);
            for (const std::string& longMove : game.longMoves) {
                session->computeLegalMoves();
                session->playEntry(std::string{kHardSpace, ' '} + longMove);
            }
            sessions.push_back(std::move(session));
        }
    }
};

const Games& games() {
    static const Games all;
    return all;
}

void BM_GeniusExport(benchmark::State& state) {
    const Games& all = games();
    BenchDir dir;
    GeniusFiles genius;
    for (auto _ : state)
        for (int n = 0; n < kGames; ++n)
            if (!exportGenius(*all.sessions[static_cast<size_t>(n)], genius, dir.file(n)))
                state.SkipWithError("not written");
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_GeniusExport)->Unit(benchmark::kMillisecond);

void BM_GeniusImport(benchmark::State& state) {
    const Games& all = games();
    BenchDir dir;
    GeniusFiles genius;
    for (int n = 0; n < kGames; ++n)
        exportGenius(*all.sessions[static_cast<size_t>(n)], genius, dir.file(n));
    QuietUi ui;
    Session session(ui);
    long long moves = 0;
    for (auto _ : state)
        for (int n = 0; n < kGames; ++n) {
            session.startNewTree(false);
            const GeniusReadResult read = importGenius(session, genius, dir.file(n));
            if (!read.complete) state.SkipWithError("not read");
            moves += read.movesPlayed;
        }
    benchmark::DoNotOptimize(moves);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_GeniusImport)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
