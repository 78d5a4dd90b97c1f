// The main window at work, on Qt's offscreen platform: one move forward through a long game as
// Page Down plays it (the move, the redraw of the board and the labels, the legal moves and the
// refill of the list), the same with a library of 10,000 games in which every position of the
// game is a hit of each (the Hit List of 10,000 rows made anew at every move), and the opening of
// a game of 32,767 nodes into the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>

#include "long_game.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/atomic_file.h"
#include "record/library_build.h"

namespace zrk {
namespace {

struct Window {
    QTemporaryDir dir;
    testing::FakeUi ui;
    std::unique_ptr<TChess> window;
    std::string longGame;
    Window() {
        MainWindowPorts ports;
        ports.ui = &ui;
        ports.startDir = dir.path().toStdString();
        window = std::make_unique<TChess>(ports);
        longGame = dir.filePath("long.zrk").toStdString();
        std::string error;
        writeFileAtomically(longGame, bench::gameFile(kMaxNodeId), error);
    }
};

Window& window() {
    static Window instance;
    return instance;
}

void PageDownThroughALongGame(benchmark::State& state) {
    Window& w = window();
    TChess& chess = *w.window;
    if (!chess.fileCommands().openNamed(w.longGame)) state.SkipWithError("open failed");
    chess.redisplayAll();
    chess.Startofgame1Click();
    for (auto _ : state) {
        if (!GameTree::gameChild(chess.session().tree.currentNode)) {
            state.PauseTiming();
            chess.Startofgame1Click();
            state.ResumeTiming();
        }
        chess.NextGameClick();
    }
    if (!w.ui.messages().empty()) state.SkipWithError(w.ui.messages().back().c_str());
}

// The first four moves of the long game, knights out and back, in 10,000 game files.
Window& windowWithLibrary() {
    static Window& instance = []() -> Window& {
        static Window made;
        const std::string games = made.dir.filePath("library").toStdString();
        std::filesystem::create_directories(games);
        testing::FakeUi ui;
        Session session(ui);
        for (const char* move : {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"})
            bench::playListed(session, move);
        session.header.excludedFromLibrary = false;
        const std::string opening = gameFileText(session);
        std::string error;
        for (int i = 0; i < 10000; ++i)
            writeFileAtomically(games + "/" + std::to_string(i) + ".zrk", opening, error);
        createLibrary(made.window->library(), games, kDefaultAnalysisDepth);
        return made;
    }();
    return instance;
}

void PageDownWithTenThousandHits(benchmark::State& state) {
    Window& w = windowWithLibrary();
    TChess& chess = *w.window;
    if (!chess.fileCommands().openNamed(w.longGame)) state.SkipWithError("open failed");
    chess.redisplayAll();
    chess.Startofgame1Click();
    for (auto _ : state) {
        if (!GameTree::gameChild(chess.session().tree.currentNode)) {
            state.PauseTiming();
            chess.Startofgame1Click();
            state.ResumeTiming();
        }
        chess.NextGameClick();
    }
    state.counters["hits"] = static_cast<double>(
        chess.library().lookupHits(positionKey(chess.session().position()), "").rows.size());
}

// The Hit List of a position with 10,000 hits, from its hits to the window filled.
void FillTheHitListOfTenThousand(benchmark::State& state) {
    Window& w = windowWithLibrary();
    TChess& chess = *w.window;
    Position start;
    resetPosition(start, StartSetup{});
    const HitList hits = chess.library().lookupHits(positionKey(start), "");
    for (auto _ : state) {
        chess.dialogs().hitForm.setHits(hits);
        chess.dialogs().hitForm.FormActivate();
    }
    state.counters["hits"] = static_cast<double>(hits.rows.size());
}

void OpenTheLongestGame(benchmark::State& state) {
    Window& w = window();
    TChess& chess = *w.window;
    for (auto _ : state) {
        if (!chess.fileCommands().openNamed(w.longGame)) state.SkipWithError("open failed");
        chess.redisplayAll();
    }
    state.counters["nodes"] = chess.session().tree.nodesInUse;
}

BENCHMARK(PageDownThroughALongGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageDownWithTenThousandHits)->Unit(benchmark::kMillisecond);
BENCHMARK(FillTheHitListOfTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTheLongestGame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
