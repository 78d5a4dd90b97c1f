// Loading and saving game files: the longest game a file can hold (32,767 nodes, every move with
// a comment and dates) and a typical correspondence game of 150 nodes. Loading includes the
// replay of every move against the legal moves of its position.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "long_game.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"

namespace zrk {
namespace {

using bench::gameFile;

struct GameFiles {
    std::string dir = (std::filesystem::temp_directory_path() / "zrk_record_bench").string();
    std::string longGame = dir + "/long.zrk";
    std::string typicalGame = dir + "/typical.zrk";
    GameFiles() {
        std::filesystem::create_directories(dir);
        std::string error;
        writeFileAtomically(longGame, gameFile(kMaxNodeId), error);
        writeFileAtomically(typicalGame, gameFile(150), error);
    }
};

const GameFiles& files() {
    static const GameFiles instance;
    return instance;
}

void load(benchmark::State& state, const std::string& path) {
    testing::FakeUi ui;
    Session session(ui);
    for (auto _ : state) {
        session.tree.fileName = path;
        if (!restoreGame(session, false)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(session.tree.currentNode);
    }
    state.counters["nodes"] = session.tree.nodesInUse;
}

void save(benchmark::State& state, const std::string& path) {
    testing::FakeUi ui;
    Session session(ui);
    session.tree.fileName = path;
    restoreGame(session, false);
    const std::string out = files().dir + "/out.zrk";
    for (auto _ : state)
        if (saveGame(session, out) != SaveOutcome::Saved) state.SkipWithError("save failed");
    state.counters["nodes"] = session.tree.nodesInUse;
}

void LoadLongGame(benchmark::State& state) {
    load(state, files().longGame);
}
void SaveLongGame(benchmark::State& state) {
    save(state, files().longGame);
}
void LoadTypicalGame(benchmark::State& state) {
    load(state, files().typicalGame);
}
void SaveTypicalGame(benchmark::State& state) {
    save(state, files().typicalGame);
}

BENCHMARK(LoadLongGame)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLongGame)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTypicalGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveTypicalGame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
