// Loading and saving game files: the longest game a file can hold (32,767 nodes, every move with
// a comment and dates) and a typical correspondence game of 150 nodes. Loading includes the
// replay of every move against the legal moves of its position.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "platform/fatal_error.h"
#include "record/game_file.h"

namespace zrk {
namespace {

void playListed(Session& session, const std::string& longText) {
    session.computeLegalMoves();
    for (const std::string& entry : session.legalMoves)
        if (entry.substr(2) == longText) {
            session.playEntry(entry);
            return;
        }
    throw FatalError("bench: not a legal move " + longText);
}

void annotate(GameNode* node, int i) {
    node->comment = "Move " + std::to_string(i) + ": the only way to keep the balance here";
    node->received = "12/03/1997";
    node->sent = "15/03/1997";
    node->daysTaken = static_cast<std::int16_t>(i % 9);
}

// A Game line of knight moves back and forth, and every 25 moves a Variation of two moves.
std::string gameFile(int nodes) {
    static const char* knights[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    static const char* others[] = {"Nb1-c3", "Nb8-c6"};
    testing::FakeUi ui;
    Session session(ui);
    session.tree.quietMode = true; // short forms are worked out per move, not per list
    session.header.white = "Smith, J.";
    session.header.black = "Jones, K.";
    session.header.tournament = "Correspondence Championship";
    int made = 1;
    for (int i = 0; made < nodes; ++i) {
        GameNode* here = session.tree.currentNode;
        if (i % 25 == 24 && made + 3 <= nodes) {
            playListed(session, others[i % 2]);
            annotate(session.tree.currentNode, i);
            playListed(session, others[(i + 1) % 2]);
            made += 2;
            session.goToNode(here, false);
        }
        playListed(session, knights[i % 4]);
        annotate(session.tree.currentNode, i);
        ++made;
    }
    return gameFileText(session);
}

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
