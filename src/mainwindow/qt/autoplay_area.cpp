// Move | Auto play: the Game line replayed on the board by the main window's timer.
#include "mainwindow/qt/autoplay_area.h"

#include <QMenu>

#include "mainwindow/qt/area_host.h"
#include "mainwindow/qt/main_dialogs.h"
#include "platform/fatal_error.h"

namespace zrk {

namespace {

constexpr int kIdleInterval = 60000;

} // namespace

void AutoPlayArea::createMenus() {
    window_.addItem(window_.topMenu("Move1", "&Move"), "Autoplay1", "&Auto play",
                    [this] { AutoplayClick(); });
}

void AutoPlayArea::connectDialog() {
    TAutoplay& form = window_.dialogs().autoplay;
    QObject::connect(&form, &TAutoplay::intervalChanged, &form, [this](int interval) {
        if (autoPlaying_) window_.setTickInterval(interval);
    });
    QObject::connect(&form, &TAutoplay::pausedChanged, &form,
                     [this](bool paused) { timerSuspended_ = autoPlaying_ && paused; });
}

void AutoPlayArea::AutoplayClick() {
    if (!session_.tree.gameOpen || autoPlaying_ || window_.refusedInSetUp()) return;
    window_.goToStartOfGame();
    TAutoplay& form = window_.dialogs().autoplay;
    form.start();
    start(form.interval());
    window_.showLatestMoves(true);
    window_.refillLastFew();
    window_.showMoveList(false);
    window_.showMovesTitle(false);
    window_.runDialog(form);
    // Cancel, or the end of the Game line, closed the window.
    stop();
}

void AutoPlayArea::start(int intervalMs) {
    if (!session_.tree.gameOpen) return;
    lastFewBeforeAutoPlay_ = window_.latestMovesShown();
    autoPlaying_ = true;
    timerSuspended_ = false;
    window_.setTickInterval(intervalMs);
}

void AutoPlayArea::timerTick() {
    // A tick that comes while the previous one still shows a message box waits for the next.
    if (timerSuspended_ || !autoPlaying_ || inAutoPlayTick_) return;
    tick();
}

void AutoPlayArea::tick() {
    inAutoPlayTick_ = true;
    runGuarded(window_.ui(), [&] {
        GameNode* game = GameTree::gameChild(session_.tree.currentNode);
        if (!game) {
            stop();
            return;
        }
        // As if the move had been chosen from the list: a mate or a draw is announced.
        session_.playEntry("* " + game->longMove);
        window_.afterMove();
    });
    inAutoPlayTick_ = false;
}

void AutoPlayArea::stop() {
    TAutoplay& form = window_.dialogs().autoplay;
    if (form.isVisible()) form.reject();
    if (!autoPlaying_) return;
    window_.setTickInterval(kIdleInterval);
    autoPlaying_ = false;
    timerSuspended_ = false;
    window_.redraw();
    // The list comes back as it stands; the end of the game was announced by the last tick.
    const PositionOutcome outcome = session_.computeLegalMoves();
    window_.refillMoveListBox();
    window_.setMovesTitle(validMovesTitle(outcome.moveCount));
    window_.showMoveList(true);
    window_.showMovesTitle(true);
    window_.showLatestMoves(lastFewBeforeAutoPlay_);
}

} // namespace zrk
