// Moving through the game and reshaping its tree: back and forward, start and end, Backtrack,
// Start of variation, Mark as game, Game to variation, Kill Variation and the latest moves.
#include <QFrame>
#include <QListWidget>

#include "mainwindow/game_steps.h"
#include "mainwindow/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"
#include "record/game_tree.h"

namespace zrk {

// Called once the session has changed, so the board and then the legal moves are brought up to
// date with it.
void TChess::afterNavigation() {
    redraw();
    showLegalMoves();
}

void TChess::Back1Click() {
    GameNode* current = session_.tree.currentNode;
    // The null and parent tests come before the move, so goToNode below is given a real node; at
    // the start node the click only beeps.
    if (!current || current == session_.tree.startNode || !current->parent) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    session_.goToNode(current->parent, false);
    afterMove();
}

void TChess::NextGameClick() {
    if (!session_.tree.gameOpen) return;
    runGuarded(ui_, [&] {
        // This only moves the highlight to the top row; the move played comes from nextGameMove,
        // not from the selected line.
        if (ValidBox->count() > 0) ValidBox->setCurrentRow(0);
        const GameStep step = nextGameMove(session_);
        // A message takes the place of a move: it is shown, and the return leaves the lambda
        // before step.entry is played.
        if (!step.message.empty()) {
            ui_.message(step.message);
            return;
        }
        session_.playEntry(step.entry);
        afterMove();
    });
}

void TChess::Startofgame1Click() {
    session_.resetPosition();
    showLegalMoves();
    redraw();
}

void TChess::Endofgame1Click() {
    session_.playGameLine();
    afterNavigation();
}

void TChess::GamemoveClick() {
    session_.markGameToHere();
    afterNavigation();
}

void TChess::Gametovariation1Click() {
    session_.gameToVariation();
    showLegalMoves();
}

void TChess::BackTrackClick() {}
void TChess::BackTreeClick() {}
void TChess::KillVariationClick() {}

void TChess::toggleLastFew() {
    const bool show = !LastFewBox->isVisible();
    session_.settings.showLastFew = show;
    LastFewBox->setVisible(show);
    // The box is filled only on being shown, because its contents may be out of date after a spell
    // hidden.
    if (show) refillLastFew();
    syncChecks();
}

void TChess::LastCancelClick() {
    LastFewBox->hide();
    // The setting changes together with the box, as in toggleLastFew, so the two agree when
    // syncChecks runs.
    session_.settings.showLastFew = false;
    syncChecks();
}

} // namespace zrk
