// The position library on a collection of 10,000 game files made by `zrk import` from random
// legal games of about 80 half-moves, at the default depth (24 half-moves indexed per game):
// creation against plain loading of the same files, the look-up through the index against the
// scan of the whole list, at the collection's 240,000 positions and at 24 million random keys,
// and an update after 10 changed files against a full creation. The goals: a look-up under 5 µs
// at 240,000 positions and under 50 µs at 24 million; an update under a tenth of a creation.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/commands.h"
#include "interchange/random_pgn_games.h"
#include "platform/quiet_ui.h"
#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/library_build.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr int kGames = 10000;

// The collection, made once for the whole run and removed at its end.
struct Collection {
    fs::path root = fs::temp_directory_path() / ("zrk_library_bench_" + std::to_string(::getpid()));
    std::vector<std::string> files;

    Collection() {
        fs::remove_all(root);
        fs::create_directories(root);
        std::mt19937 rng(20240601);
        std::string pgn;
        for (int i = 0; i < kGames; ++i)
            pgn += testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text + "\r\n";
        std::ofstream(root / "games.pgn", std::ios::binary) << pgn;
        std::ostringstream out, err;
        cli::runCommandLine({"import", (root / "games.pgn").string(), "--into",
                             (root / "games").string(), "--library"},
                            out, err);
        fs::remove(root / "games.pgn");
        forEachGameFile(root.string(), [&](const std::string& path) {
            files.push_back(path);
            return WalkStep::Continue;
        });
    }
    ~Collection() { fs::remove_all(root); }
};

const Collection& collection() {
    static const Collection made;
    return made;
}

void BM_LoadGameFiles(benchmark::State& state) {
    const Collection& c = collection();
    QuietUi ui;
    Session session(ui);
    Session::ModeScope quiet(session, {.quiet = true});
    session.setSaveConvertedGames(false);
    for (auto _ : state)
        for (const std::string& path : c.files) {
            session.tree.fileName = path;
            session.startNewTree(false);
            benchmark::DoNotOptimize(restoreGame(session, false));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(c.files.size()));
}
BENCHMARK(BM_LoadGameFiles)->Unit(benchmark::kMillisecond);

void BM_CreateLibrary(benchmark::State& state) {
    const Collection& c = collection();
    PositionLibrary library;
    for (auto _ : state) createLibrary(library, c.root.string(), kDefaultAnalysisDepth);
    state.counters["positions"] = static_cast<double>(library.positionCount());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(c.files.size()));
}
BENCHMARK(BM_CreateLibrary)->Unit(benchmark::kMillisecond);

// A load of the collection's library files, as the window loads them, with its first look-up.
void BM_LoadLibraryAndLookUp(benchmark::State& state) {
    const Collection& c = collection();
    PositionLibrary library;
    createLibrary(library, c.root.string(), kDefaultAnalysisDepth);
    const PositionKey key = library.positions().front().key;
    size_t hits = 0;
    for (auto _ : state) {
        loadLibrary(library, c.root.string());
        hits += library.lookupHits(key, "").rows.size();
    }
    state.counters["positions"] = static_cast<double>(library.positionCount());
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LoadLibraryAndLookUp)->Unit(benchmark::kMillisecond);

// The positions of the collection, looked up in a random order.
const PositionLibrary& collectionLibrary() {
    static const PositionLibrary library = [] {
        PositionLibrary made;
        createLibrary(made, collection().root.string(), kDefaultAnalysisDepth);
        made.lookupHits(0, ""); // the index is built by the first look-up, not timed here
        return made;
    }();
    return library;
}

std::vector<PositionKey> someKeys(const PositionLibrary& library, size_t count) {
    std::mt19937 rng(5);
    std::vector<PositionKey> keys;
    for (size_t i = 0; i < count; ++i)
        keys.push_back(library.positions()[rng() % library.positions().size()].key);
    return keys;
}

template <bool Scan> void lookUp(benchmark::State& state, const PositionLibrary& library) {
    const std::vector<PositionKey> keys = someKeys(library, 4096);
    const std::string shown = library.libraryFiles().empty() ? "" : library.libraryFiles()[0];
    size_t i = 0;
    long long hits = 0;
    for (auto _ : state) {
        const PositionKey key = keys[i++ % keys.size()];
        const HitList found =
            Scan ? library.lookupHitsByScan(key, shown) : library.lookupHits(key, shown);
        hits += static_cast<long long>(found.rows.size());
    }
    state.counters["positions"] = static_cast<double>(library.positionCount());
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_LookupHitsCollection(benchmark::State& state) {
    lookUp<false>(state, collectionLibrary());
}
BENCHMARK(BM_LookupHitsCollection)->Unit(benchmark::kMicrosecond);
void BM_ScanCollection(benchmark::State& state) {
    lookUp<true>(state, collectionLibrary());
}
BENCHMARK(BM_ScanCollection)->Unit(benchmark::kMicrosecond);

// 24 million random keys over the collection's 10,000 games.
const PositionLibrary& largeLibrary() {
    static const PositionLibrary library = [] {
        PositionLibrary made;
        for (int k = 1; k <= kGames; ++k) made.addFile("/games/" + std::to_string(k) + ".zrk Ww");
        std::mt19937_64 rng(11);
        constexpr size_t kPositions = 24'000'000;
        made.reservePositions(kPositions);
        for (size_t i = 0; i < kPositions; ++i)
            made.addPosition(static_cast<std::int32_t>(i % kGames) + 1,
                             static_cast<NodeId>(i % 200) + 2, rng());
        made.lookupHits(0, "");
        return made;
    }();
    return library;
}

void BM_LookupHits24M(benchmark::State& state) {
    lookUp<false>(state, largeLibrary());
}
BENCHMARK(BM_LookupHits24M)->Unit(benchmark::kMicrosecond);
void BM_Scan24M(benchmark::State& state) {
    lookUp<true>(state, largeLibrary());
}
BENCHMARK(BM_Scan24M)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Ten games saved anew since the library was made, then the update.
void BM_UpdateAfterTenChangedFiles(benchmark::State& state) {
    const Collection& c = collection();
    PositionLibrary library;
    const CreationResult created = createLibrary(library, c.root.string(), kDefaultAnalysisDepth);
    // Games left out are read again by every update: the library holds nothing of them.
    const long long expected = 10 + static_cast<long long>(created.report.size());
    // Every run of the benchmark gives new stamps, so no run finds the previous run's.
    static long stamp = 1'500'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        ++stamp;
        for (int k = 0; k < 10; ++k) {
            const timespec times[2] = {{stamp, k}, {stamp, k}};
            ::utimensat(AT_FDCWD, c.files[static_cast<size_t>(k) * 997].c_str(), times, 0);
        }
        state.ResumeTiming();
        const CreationResult result =
            updateLibrary(library, c.root.string(), kDefaultAnalysisDepth);
        if (result.gamesRead != expected) {
            state.SkipWithError("more than the changed games were read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(c.files.size()));
}
BENCHMARK(BM_UpdateAfterTenChangedFiles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
