// The PGN export of many games: the 10,000 random legal games of the import benchmark, each read
// into a game tree of its own once, then written out with the PGN layout. The goal is 20,000
// games a second on one core; the rate is reported as items_per_second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/random_pgn_games.h"

namespace zrk {
namespace {

constexpr int kGames = 10000;

struct LoadedGames {
    QuietUi ui;
    std::vector<std::unique_ptr<Session>> sessions;
};

const LoadedGames& loadedGames() {
    static const LoadedGames* games = [] {
        auto* all = new LoadedGames;
        std::mt19937 rng(20240501);
        for (int i = 0; i < kGames; ++i) {
            const testing::RandomPgnGame game =
                testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9));
            auto session = std::make_unique<Session>(all->ui);
            importGameText(*session, game.text);
            all->sessions.push_back(std::move(session));
        }
        return all;
    }();
    return *games;
}

void BM_PgnExport(benchmark::State& state) {
    const LoadedGames& games = loadedGames();
    GameTextOptions options;
    options.pgnStyle = true;
    options.withComments = true;
    size_t characters = 0;
    for (auto _ : state) {
        for (const auto& session : games.sessions) {
            const std::vector<std::string> lines =
                gameTextLines(*session, TextMode::MovesNewlines, options);
            for (const std::string& line : lines) characters += line.size() + 2;
        }
    }
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_PgnExport)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
