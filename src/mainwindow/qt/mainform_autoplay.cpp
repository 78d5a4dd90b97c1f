// Move | Auto play: the Game line replayed on the board by the main window's timer.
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

void TChess::createAutoPlayMenus() {
    addItem(Move1, "Autoplay1", "&Auto play", [this] { AutoplayClick(); });
}

void TChess::AutoplayClick() {
    if (!session_.tree.gameOpen || autoPlaying_ || refusedInSetUp()) return;
    Startofgame1Click();
    TAutoplay& form = dialogs_->autoplay;
    form.start();
    startAutoPlay(form.interval());
    LastFewBox->show();
    refillLastFew();
    ValidBox->hide();
    MovesTitle->hide();
    runDialog(form);
    // Cancel, or the end of the Game line, closed the window.
    stopAutoPlay();
}

void TChess::autoPlayTick() {
    inAutoPlayTick_ = true;
    runGuarded(ui_, [&] {
        GameNode* game = GameTree::gameChild(session_.tree.currentNode);
        if (!game) {
            stopAutoPlay();
            return;
        }
        // As if the move had been chosen from the list: a mate or a draw is announced.
        session_.playEntry("* " + game->longMove);
        afterMove();
    });
    inAutoPlayTick_ = false;
}

void TChess::stopAutoPlay() {
    if (dialogs_->autoplay.isVisible()) dialogs_->autoplay.reject();
    if (!autoPlaying_) return;
    Timer->setInterval(kIdleInterval);
    autoPlaying_ = false;
    timerSuspended_ = false;
    redraw();
    // The list comes back as it stands; the end of the game was announced by the last tick.
    const PositionOutcome outcome = session_.computeLegalMoves();
    refillMoveListBox();
    MovesTitle->setText(toQString(validMovesTitle(outcome.moveCount)));
    ValidBox->show();
    MovesTitle->show();
    LastFewBox->setVisible(lastFewBeforeAutoPlay_);
}

} // namespace zrk
