// The PGN import of many games: 10,000 random legal games of about 80 half-moves, written as PGN
// by the bench itself, read back by the importer, one new game each. The goal is 5,000 games a
// second on one core; the rate is reported as items_per_second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "interchange/pgn_file.h"
#include "interchange/pgn_import.h"
#include "interchange/random_pgn_games.h"

namespace zrk {
namespace {

constexpr int kGames = 10000;

const std::vector<testing::RandomPgnGame>& games() {
    static const std::vector<testing::RandomPgnGame> all = [] {
        std::mt19937 rng(20240501);
        std::vector<testing::RandomPgnGame> games;
        games.reserve(kGames);
        for (int i = 0; i < kGames; ++i)
            games.push_back(testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)));
        return games;
    }();
    return all;
}

const std::vector<std::string>& gameTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const testing::RandomPgnGame& game : games()) all.push_back(game.text);
        return all;
    }();
    return texts;
}

// What a game file writer would be handed: the game, and where it goes.
struct RecordingWriter {
    long long moves = 0;
    int files = 0;
    bool operator()(Session& session, const std::string&) {
        moves += session.position.plyCount;
        ++files;
        return true;
    }
};

void BM_ImportGameText(benchmark::State& state) {
    const std::vector<std::string>& texts = gameTexts();
    testing::SilentUi ui;
    Session session(ui);
    RecordingWriter writer;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            session.tree.quietMode = true;
            session.newStartNode(false);
            session.header = GameHeader{};
            importGameText(session, text);
            writer(session, "0001.ZRK");
        }
    }
    benchmark::DoNotOptimize(writer.moves);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_ImportGameText)->Unit(benchmark::kMillisecond);

// The floor under the import: the same games replayed from their known moves, with the legal
// lists (and their short forms) the importer needs before every move, but no text read.
void replayGames(benchmark::State& state, bool shortList) {
    const std::vector<testing::RandomPgnGame>& all = games();
    testing::SilentUi ui;
    Session session(ui);
    long long plies = 0;
    for (auto _ : state) {
        for (const testing::RandomPgnGame& game : all) {
            session.tree.quietMode = true;
            session.replayMode = shortList;
            session.newStartNode(false);
            for (const std::string& longMove : game.longMoves) {
                session.computeLegalMoves();
                session.playEntry(std::string{kHardSpace, ' '} + longMove);
                ++plies;
            }
        }
    }
    benchmark::DoNotOptimize(plies);
    state.SetItemsProcessed(state.iterations() * kGames);
}
void BM_ReplayWithLegalLists(benchmark::State& state) {
    replayGames(state, true);
}
BENCHMARK(BM_ReplayWithLegalLists)->Unit(benchmark::kMillisecond);
// The same without the list of short forms: only the played move's short form is worked out.
// It shows what building every short form before every move costs.
void BM_ReplayWithoutShortList(benchmark::State& state) {
    replayGames(state, false);
}
BENCHMARK(BM_ReplayWithoutShortList)->Unit(benchmark::kMillisecond);

// The same games as one PGN file: the scan, then each game fetched and imported by number.
void BM_ImportGamesOfAPgnFile(benchmark::State& state) {
    std::string all;
    for (const std::string& text : gameTexts()) all += text + "\r\n";
    testing::SilentUi ui;
    Session session(ui);
    RecordingWriter writer;
    for (auto _ : state) {
        const PgnFile file = PgnFile::fromText(all, "bench.pgn");
        for (int n = 1; n <= file.gameCount(); ++n) {
            importGame(session, file, n, true);
            writer(session, numberedGameFileName(n));
        }
    }
    benchmark::DoNotOptimize(writer.moves);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_ImportGamesOfAPgnFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
