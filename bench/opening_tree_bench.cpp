// The opening tree over a collection of 10,000 game files (ZRK_BENCH_TREE_GAMES sets another
// number, such as 100000) of about 80 half-moves, indexed at the default depth. The games are
// random legal games whose first twelve half-moves favour a few moves the way real openings do
// (bench/opening_games.h), so a handful of lines carry most games. Measured: reading the
// games once for the tree (at a load, on a thread of its own in the window), the tree of the start
// position (every game), of the positions along the most played line, and of positions taken at
// random from the games. The goal: under 50 ms for any tree over 10,000 games.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "opening_games.h"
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
        int written = 0;
        bench::writeOpeningGames(root, gameCount(), rng, [&](Session& session) {
            if (written++ % 10 != 0) return;
            // A position of this game at random within the indexed depth.
            session.goToNode(session.tree.startNode, false);
            const int depth = 1 + static_cast<int>(rng() % 24);
            for (int ply = 0; ply < depth; ++ply) {
                GameNode* next = GameTree::gameChild(session.tree.currentNode);
                if (!next) break;
                session.goToNode(next, false);
            }
            randomPositions.push_back(session.position());
        });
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
