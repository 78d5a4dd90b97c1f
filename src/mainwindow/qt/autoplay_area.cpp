// Move | Auto play: the Game line replayed on the board by the main window's timer.
#include "mainwindow/qt/autoplay_area.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"

namespace zrk {

namespace {

constexpr int kIdleInterval = 60000;

} // namespace

void AutoPlayArea::createMenus() {
    window_.addItem(window_.Move1, "Autoplay1", "&Auto play", [this] { AutoplayClick(); });
}

void AutoPlayArea::connectDialog() {
    TAutoplay& form = window_.dialogs_->autoplay;
    QObject::connect(&form, &TAutoplay::intervalChanged, &window_, [this](int interval) {
        if (autoPlaying_) window_.Timer->setInterval(interval);
    });
    QObject::connect(&form, &TAutoplay::pausedChanged, &window_,
                     [this](bool paused) { timerSuspended_ = autoPlaying_ && paused; });
}

void AutoPlayArea::AutoplayClick() {
    if (!session_.tree.gameOpen || autoPlaying_ || window_.refusedInSetUp()) return;
    window_.Startofgame1Click();
    TAutoplay& form = window_.dialogs_->autoplay;
    form.start();
    start(form.interval());
    window_.LastFewBox->show();
    window_.refillLastFew();
    window_.ValidBox->hide();
    window_.MovesTitle->hide();
    window_.runDialog(form);
    // Cancel, or the end of the Game line, closed the window.
    stop();
}

void AutoPlayArea::start(int intervalMs) {
    if (!session_.tree.gameOpen) return;
    lastFewBeforeAutoPlay_ = window_.LastFewBox->isVisible();
    autoPlaying_ = true;
    timerSuspended_ = false;
    window_.Timer->start(intervalMs);
}

void AutoPlayArea::timerTick() {
    // A tick that comes while the previous one still shows a message box waits for the next.
    if (timerSuspended_ || !autoPlaying_ || inAutoPlayTick_) return;
    tick();
}

void AutoPlayArea::tick() {
    inAutoPlayTick_ = true;
    runGuarded(window_.ui_, [&] {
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
    if (window_.dialogs_->autoplay.isVisible()) window_.dialogs_->autoplay.reject();
    if (!autoPlaying_) return;
    window_.Timer->setInterval(kIdleInterval);
    autoPlaying_ = false;
    timerSuspended_ = false;
    window_.redraw();
    // The list comes back as it stands; the end of the game was announced by the last tick.
    const PositionOutcome outcome = session_.computeLegalMoves();
    window_.refillMoveListBox();
    window_.MovesTitle->setText(toQString(validMovesTitle(outcome.moveCount)));
    window_.ValidBox->show();
    window_.MovesTitle->show();
    window_.LastFewBox->setVisible(lastFewBeforeAutoPlay_);
}

} // namespace zrk
