// The library as a user meets it, whole processes over 10,000 game files made by zrk import
// from random legal games of about 80 half-moves (the games of library_bench): `zrk library
// create` at the default depth beside pgn-extract rewriting the same games from their PGN, and
// `zrk library hits` of a position after the first move, which most games share. The goals: a
// creation in at most half of pgn-extract's time, a look-up under 20 ms. pgn-extract is run only
// where it is installed; otherwise its benchmark is skipped with a message.
//
// ZRK_BENCH_LIBRARY_DIR names a directory to make the collection in and keep (games.pgn, the
// game files below games/ and the library files), for timing the commands by hand.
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
#include "record/collection_walk.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr int kGames = 10000;

struct Collection {
    std::string root;
    std::string firstGame;
    bool kept = false;

    Collection() {
        if (const char* given = std::getenv("ZRK_BENCH_LIBRARY_DIR"); given && *given) {
            root = given;
            kept = true;
            fs::remove_all(root);
            fs::create_directories(root);
        } else {
            char pattern[] = "/tmp/zrk_library_peer_bench_XXXXXX";
            root = ::mkdtemp(pattern);
        }
        std::mt19937 rng(20240601);
        {
            std::ofstream pgn(root + "/games.pgn", std::ios::binary);
            for (int i = 0; i < kGames; ++i)
                pgn << testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text << "\r\n";
        }
        std::ostringstream out, err;
        cli::runCommandLine({"import", root + "/games.pgn", "--into", root + "/games", "--library"},
                            out, err);
        forEachGameFile(root + "/games", [&](const std::string& path) {
            firstGame = path;
            return WalkStep::Stop;
        });
        run("'" ZRK_PROGRAM "' library create --dir '" + root + "'");
    }
    ~Collection() {
        std::error_code ec;
        if (!kept) fs::remove_all(root, ec);
    }

    static int run(const std::string& command) {
        return std::system((command + " > /dev/null 2>&1").c_str());
    }
};

const Collection& collection() {
    static const Collection made;
    return made;
}

// The program's path: found on PATH or where Debian puts games and their tools; empty when it
// is not installed.
std::string installed(const std::string& program) {
    std::string directories = std::getenv("PATH") ? std::getenv("PATH") : "";
    directories += ":/usr/games";
    size_t start = 0;
    while (start <= directories.size()) {
        const size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

void BM_ZrkLibraryCreate(benchmark::State& state) {
    const Collection& c = collection();
    const std::string command = "'" ZRK_PROGRAM "' library create --dir '" + c.root + "'";
    for (auto _ : state)
        if (Collection::run(command) != 0) state.SkipWithError("zrk library create failed");
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_ZrkLibraryCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: every game read, checked move by move and written out again.
void BM_PgnExtractRewrite(benchmark::State& state) {
    const std::string program = installed("pgn-extract");
    if (program.empty()) {
        state.SkipWithError("pgn-extract is not installed: no side-by-side figure");
        return;
    }
    const Collection& c = collection();
    const std::string command = "'" + program + "' -s -o /dev/null '" + c.root + "/games.pgn'";
    for (auto _ : state)
        if (Collection::run(command) != 0) state.SkipWithError("pgn-extract failed");
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_PgnExtractRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZrkLibraryHits(benchmark::State& state) {
    const Collection& c = collection();
    const std::string command =
        "'" ZRK_PROGRAM "' library hits '" + c.firstGame + "' --node 2 --dir '" + c.root + "'";
    for (auto _ : state)
        if (Collection::run(command) != 0) state.SkipWithError("zrk library hits failed");
}
BENCHMARK(BM_ZrkLibraryHits)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
