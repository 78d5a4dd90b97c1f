// The main window at work, on Qt's offscreen platform: one move forward through a long game as
// Page Down plays it (the move, the redraw of the board and the labels, the legal moves and the
// refill of the list), and the opening of a game of 32,767 nodes into the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>

#include "long_game.h"
#include "mainwindow/mainform.h"
#include "platform/atomic_file.h"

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
