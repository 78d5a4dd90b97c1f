// `zrk mymove` over a collection of 10,000 game files made by `zrk import` from generated games of
// about 80 half-moves, seven in ten of them in progress. Three measures: the whole command, the
// reading of the files alone (every byte of every file, more than the command reads), and the
// work beyond reading, the game files' lines already in memory. The goal: that work stays well
// under a second for the whole collection.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/commands.h"
#include "correspondence/my_move.h"
#include "interchange/random_pgn_games.h"
#include "platform/atomic_file.h"
#include "record/collection_walk.h"

namespace zrk {
namespace {

constexpr int kGames = 10000;

struct Collection {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_mymove_bench_" + std::to_string(::getpid()));
    std::vector<std::string> files;

    Collection() {
        std::filesystem::create_directories(dir);
        std::mt19937 rng(20240601);
        std::string pgn;
        for (int i = 0; i < kGames; ++i) {
            std::string text = testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text;
            if (rng() % 10 < 7) text = testing::detail::replaceAll(text, "1/2-1/2", "*");
            pgn += text + "\r\n";
        }
        const std::string pgnPath = (dir / "games.pgn").string();
        std::string error;
        if (!writeFileAtomically(pgnPath, pgn, error)) throw std::runtime_error(error);
        std::ostringstream out, err;
        if (cli::runCommandLine({"import", pgnPath, "--into", (dir / "games").string()}, out,
                                err) != 0)
            throw std::runtime_error(err.str());
        forEachGameFile((dir / "games").string(), [&](const std::string& path) {
            files.push_back(path);
            return WalkStep::Continue;
        });
    }
    ~Collection() { std::filesystem::remove_all(dir); }
};

Collection& collection() {
    static Collection instance;
    return instance;
}

void BM_MyMoveCommand(benchmark::State& state) {
    const std::string games = (collection().dir / "games").string();
    size_t lines = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        cli::runCommandLine({"mymove", games}, out, err);
        lines = static_cast<size_t>(std::count(out.view().begin(), out.view().end(), '\n'));
    }
    state.counters["listed"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_MyMoveCommand)->Unit(benchmark::kMillisecond);

// The floor: the walk and every file read whole, nothing done with it.
void BM_ReadEveryFile(benchmark::State& state) {
    const std::string games = (collection().dir / "games").string();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        forEachGameFile(games, [&](const std::string& path) {
            readWholeFile(path, text);
            bytes += text.size();
            return WalkStep::Continue;
        });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_ReadEveryFile)->Unit(benchmark::kMillisecond);

// The work beyond reading: the Game line's end found in files already in memory, and the order.
void BM_ReadGameLineEndsInMemory(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const std::string& path : collection().files) {
        texts.emplace_back();
        readWholeFile(path, texts.back());
    }
    const Date today{2024, 6, 1};
    GameLineEndReader reader;
    for (auto _ : state) {
        std::vector<MyMoveRow> rows;
        for (size_t i = 0; i < texts.size(); ++i)
            if (const std::optional<GameLineEnd> end = reader.read(texts[i]);
                end && end->header.result == GameResult::Unknown)
                rows.push_back(myMoveRow(collection().files[i], *end, today));
        orderMyMoves(rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_ReadGameLineEndsInMemory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
