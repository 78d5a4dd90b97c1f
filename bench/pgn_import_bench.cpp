// The PGN import of many games: 10,000 random legal games of about 80 half-moves, written as PGN
// by the bench itself, read back by the importer, one new game each. The import itself aims at
// 10,000 games in 0.3 s on one core (about 33,000 a second), what a chess database takes to read
// the same games into its own store on this kind of machine; writing them as game files aims at
// 5,000 a second. The rate is reported as items_per_second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "interchange/pgn_file.h"
#include "interchange/pgn_import.h"
#include "interchange/random_pgn_games.h"
#include "record/game_file.h"

#include <unistd.h>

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
        moves += session.position().plyCount;
        ++files;
        return true;
    }
};

void importEveryGameText(benchmark::State& state, const ImportOptions& options) {
    const std::vector<std::string>& texts = gameTexts();
    QuietUi ui;
    Session session(ui);
    RecordingWriter writer;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            session.startNewTree(false);
            session.header = GameHeader{};
            importGameText(session, text, options);
            writer(session, "0001.ZRK");
        }
    }
    benchmark::DoNotOptimize(writer.moves);
    state.SetItemsProcessed(state.iterations() * kGames);
}

// Each game as a single import leaves it: with the lists of its last position written out.
void BM_ImportGameText(benchmark::State& state) {
    importEveryGameText(state, ImportOptions{});
}
BENCHMARK(BM_ImportGameText)->Unit(benchmark::kMillisecond);

// The same games read as the multiple import reads them, one after another for game files: the
// end of each game is still found, but the lists of the last position are not written out,
// since the next game replaces them at once.
void BM_ImportGameTextForGameFiles(benchmark::State& state) {
    ImportOptions options;
    options.finalLists = false;
    importEveryGameText(state, options);
}
BENCHMARK(BM_ImportGameTextForGameFiles)->Unit(benchmark::kMillisecond);

// The floor under the import: the same games replayed from their known moves, with the legal
// lists (and their short forms) the importer needs before every move, but no text read.
void replayGames(benchmark::State& state, bool shortList) {
    const std::vector<testing::RandomPgnGame>& all = games();
    QuietUi ui;
    Session session(ui);
    long long plies = 0;
    Session::ModeScope modes(session, {.quiet = true, .replay = shortList});
    for (auto _ : state) {
        for (const testing::RandomPgnGame& game : all) {
            session.startNewTree(false);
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
    QuietUi ui;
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

// The multiple import as the program runs it: the PGN file scanned, every game imported and
// written as a game file 0001.ZRK onward in a new folder, on one thread (as the window does) and
// on four (as zrk import does). The goal is 5,000 games a second.
void BM_MultipleImportIntoGameFiles(benchmark::State& state) {
    std::string all;
    for (const std::string& text : gameTexts()) all += text + "\r\n";
    const std::filesystem::path parent =
        std::filesystem::temp_directory_path() / ("zrk_import_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(parent);
    std::filesystem::create_directories(parent);
    QuietUi ui;
    Session session(ui);
    session.settings.makeBakBackups = false;
    int run = 0;
    for (auto _ : state) {
        const PgnFile file = PgnFile::fromText(all, "bench.pgn");
        RangeImportRequest request;
        request.lastGame = std::to_string(file.gameCount());
        request.parentDir = parent.string();
        request.folderName = "run" + std::to_string(run++);
        request.threads = static_cast<int>(state.range(0));
        const RangeImportReport report =
            importRange(session, file, request, [](Session& s, const std::string& path) {
                return saveGame(s, path) == SaveOutcome::Saved;
            });
        if (report.games.size() != static_cast<size_t>(kGames)) state.SkipWithError("games lost");
        state.PauseTiming();
        std::filesystem::remove_all(parent / request.folderName);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(parent);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_MultipleImportIntoGameFiles)
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime() // the workers' time is not the calling thread's
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
