// The opening tree over a collection of 10,000 game files (ZRK_BENCH_TREE_GAMES sets another
// number, such as 100000) of about 80 half-moves, indexed at the default depth. The games are
// random legal games whose first twelve half-moves favour a few moves the way real openings do:
// each move is the first not yet refused of the list, every one refused with a chance of one in
// two, so a handful of lines carry most games and transpositions occur. Measured: reading the
// games once for the tree (at a load, on a thread of its own in the window), the tree of the start
// position (every game), of the positions along the most played line, and of positions taken at
// random from the games. The goal: under 50 ms for any tree over 10,000 games.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/library_build.h"
#include "record/opening_tree.h"
#include "record/session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

int gameCount() {
    const char* text = std::getenv("ZRK_BENCH_TREE_GAMES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 10000;
}

// The collection with its library and tree, made once for the whole run and removed at its end.
struct Collection {
    fs::path root =
        fs::temp_directory_path() / ("zrk_opening_tree_bench_" + std::to_string(::getpid()));
    PositionLibrary library;
    OpeningTree tree;
    std::vector<Position> randomPositions;
    std::vector<Position> mainLine;

    Collection() {
        fs::remove_all(root);
        std::mt19937 rng(20261226);
        QuietUi ui;
        Session session(ui);
        session.deferSync = true; // a scratch collection: no file needs to survive a crash
        const int games = gameCount();
        for (int g = 0; g < games; ++g) {
            session.startNewTree(false);
            const int plies = 76 + static_cast<int>(rng() % 9);
            for (int ply = 0; ply < plies; ++ply) {
                session.computeLegalMoves();
                const auto count = static_cast<unsigned>(session.legalMoves.size());
                if (count == 0) break;
                unsigned pick = rng() % count;
                if (ply < 12) {
                    pick = 0;
                    while (pick + 1 < count && rng() % 2) ++pick;
                }
                session.playEntry(session.legalMoves[pick]);
            }
            session.header.result = static_cast<GameResult>(rng() % 4);
            session.header.iPlayed = static_cast<SidePlayed>(rng() % 3);
            session.header.excludedFromLibrary = false;
            const fs::path dir = root / std::to_string(g / 1000);
            fs::create_directories(dir);
            saveGame(session, (dir / (std::to_string(g) + ".zrk")).string());
            if (g % 10 == 0) {
                // A position of this game at random within the indexed depth.
                session.goToNode(session.tree.startNode, false);
                const int depth = 1 + static_cast<int>(rng() % 24);
                for (int ply = 0; ply < depth; ++ply) {
                    GameNode* next = GameTree::gameChild(session.tree.currentNode);
                    if (!next) break;
                    session.goToNode(next, false);
                }
                randomPositions.push_back(session.position);
            }
        }
        createLibrary(library, root.string(), kDefaultAnalysisDepth);
        tree.build(treeSourceOf(library));
        // The most played line: at each position the first move of the tree.
        Position position;
        resetPosition(position, StartSetup{});
        for (int ply = 0; ply < 12; ++ply) {
            mainLine.push_back(position);
            const PositionTree found = tree.treeOf(position, library, "");
            if (found.moves.empty()) break;
            makeMove(position, parseMoveEntry("* " + found.moves.front().longMove, position), 0);
        }
    }
    ~Collection() { fs::remove_all(root); }
};

Collection& collection() {
    static Collection made;
    return made;
}

void BM_BuildTree(benchmark::State& state) {
    Collection& c = collection();
    const TreeSource source = treeSourceOf(c.library);
    for (auto _ : state) {
        OpeningTree built;
        built.build(source);
        benchmark::DoNotOptimize(built.nodeCount());
    }
    state.counters["games"] = static_cast<double>(c.tree.gameCount());
    state.counters["nodes"] = static_cast<double>(c.tree.nodeCount());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(c.tree.gameCount()));
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void treesOf(benchmark::State& state, const std::vector<Position>& positions) {
    Collection& c = collection();
    size_t i = 0;
    long long games = 0;
    for (auto _ : state) {
        const PositionTree found = c.tree.treeOf(positions[i++ % positions.size()], c.library, "");
        games += found.games;
    }
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
}

void BM_TreeOfTheStartPosition(benchmark::State& state) {
    treesOf(state, {collection().mainLine.front()});
}
BENCHMARK(BM_TreeOfTheStartPosition)->Unit(benchmark::kMicrosecond);

void BM_TreeAlongTheMostPlayedLine(benchmark::State& state) {
    treesOf(state, collection().mainLine);
}
BENCHMARK(BM_TreeAlongTheMostPlayedLine)->Unit(benchmark::kMicrosecond);

void BM_TreeOfRandomPositions(benchmark::State& state) {
    treesOf(state, collection().randomPositions);
}
BENCHMARK(BM_TreeOfRandomPositions)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
