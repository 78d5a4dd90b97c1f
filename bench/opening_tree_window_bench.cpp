// The opening tree window at work, on Qt's offscreen platform, over a collection of 10,000 games
// (bench/opening_games.h) with its library loaded: one move forward through the first 24
// half-moves of a game of the collection as Page Down plays it, with the tree window shown
// (the move, the redraw, the legal moves and the tree of the new position in the window) and
// with it hidden, so that the difference is what the tree costs. The goal: under 50 ms. The
// library's look-up is switched off (Library | Ignore): the Hit List it fills at every redraw
// holds a table row per hit, thousands near the start, and would be most of what is measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/opening_tree_form.h"
#include "opening_games.h"
#include "platform/fake_ui.h"
#include "record/library_build.h"

namespace zrk {
namespace {

struct Window {
    QTemporaryDir dir;
    testing::FakeUi ui;
    std::unique_ptr<TChess> window;
    std::string game;
    Window() {
        std::mt19937 rng(20261226);
        bench::writeOpeningGames(dir.path().toStdString(), 10000, rng);
        MainWindowPorts ports;
        ports.ui = &ui;
        ports.startDir = dir.path().toStdString();
        ports.runDialog = [](QDialog& dialog) { return dialog.result(); };
        window = std::make_unique<TChess>(ports);
        PositionLibrary made;
        createLibrary(made, dir.path().toStdString(), kDefaultAnalysisDepth);
        window->Load1Click();
        game = dir.filePath("0/7.zrk").toStdString();
        if (!window->fileCommands().openNamed(game)) return;
        window->redisplayAll();
        // Ignore: the Hit List, which the window fills at every redraw, is not what is measured.
        window->Ignore1Click();
        window->Openingtree1Click();
        while (window->treeBuilding()) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QApplication::processEvents();
    }
};

// Made once and never destroyed: the window must not outlive the application object.
Window& window() {
    static Window* instance = new Window;
    return *instance;
}

void pageDown(benchmark::State& state, bool treeShown) {
    Window& w = window();
    TChess& chess = *w.window;
    chess.treeForm().setVisible(treeShown);
    chess.Startofgame1Click();
    long long games = 0;
    for (auto _ : state) {
        if (chess.session().position().plyCount >= 24) {
            state.PauseTiming();
            chess.Startofgame1Click();
            state.ResumeTiming();
        }
        chess.NextGameClick();
        if (treeShown) games += chess.treeForm().TreeGrid->model()->rowCount();
    }
    if (!w.ui.messages().empty()) state.SkipWithError(w.ui.messages().back().c_str());
    state.counters["moves shown"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
}

void PageDownWithTheTreeShown(benchmark::State& state) {
    pageDown(state, true);
}
void PageDownWithTheTreeHidden(benchmark::State& state) {
    pageDown(state, false);
}
BENCHMARK(PageDownWithTheTreeShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageDownWithTheTreeHidden)->Unit(benchmark::kMicrosecond);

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
