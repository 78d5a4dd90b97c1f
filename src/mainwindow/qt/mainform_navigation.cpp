// Moving through the game and reshaping its tree: back and forward, start and end, Backtrack,
// Start of variation, Mark as game, Game to variation, Kill Variation and the latest moves.
#include <QFrame>
#include <QListWidget>

#include "mainwindow/game_steps.h"
#include "mainwindow/kill_variation.h"
#include "mainwindow/navigation.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"
#include "record/game_tree.h"

namespace zrk {

// Moves the session through the game tree and then brings the window into line with it. A handler
// first changes the session and, when that worked, mostly ends in afterNavigation, which forgets
// the piece picked on the board before the move list is filled, so that the list is not narrowed
// to a piece of the position just left. Handlers with a dialog fill it, run it, and then read
// chosen(), which is empty when nothing was picked.
void TChess::afterNavigation() {
    selectedFrom_.reset();
    redraw();
    showLegalMoves();
}

void TChess::Back1Click() {
    if (!backMoves(session_, 1)) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    afterNavigation();
}

void TChess::NextGameClick() {
    if (!session_.tree.gameOpen) return;
    runGuarded(ui_, [&] {
        // The list's first row is selected before the step is asked for; an empty list has no row
        // 0 and is left alone.
        if (ValidBox->count() > 0) ValidBox->setCurrentRow(0);
        const GameStep step = nextGameMove(session_);
        // A step that carries a message is not played: its text is shown and the entry is ignored.
        if (!step.message.empty()) {
            ui_.message(step.message);
            return;
        }
        session_.playEntry(step.entry);
        afterNavigation();
    });
}

void TChess::Startofgame1Click() {
    startOfGame(session_);
    afterNavigation();
}

void TChess::Endofgame1Click() {
    session_.playGameLine();
    afterNavigation();
}

void TChess::BackTrackClick() {
    const PathList path = buildPathList(session_);
    TBackTrakForm& form = dialogs_->backTrakForm;
    form.setLines(path.lines, path.preselected, path.annotations);
    runDialog(form);
    if (!form.chosen()) return;
    if (backtrackTo(session_, *form.chosen())) afterNavigation();
}

void TChess::BackTreeClick() {
    const std::optional<std::string> leadingMove = backToDivergence(session_);
    if (!leadingMove) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    // The move that led away from the branch is the selected line.
    selectedFrom_.reset();
    redraw();
    // Set for this one filling of the list and cleared after it, so that a later filling does not
    // take over the move of this branch.
    preselectMove_ = *leadingMove;
    showLegalMoves();
    preselectMove_.clear();
}

void TChess::GamemoveClick() {
    session_.markGameToHere();
    afterNavigation();
}

void TChess::Gametovariation1Click() {
    session_.gameToVariation();
    showLegalMoves();
}

void TChess::KillVariationClick() {
    // There are three outcomes: several variations to choose from, one already removed, or nothing
    // done. Only a removal, here or through the dialog, reaches the refresh at the end.
    const KillVariationOutcome outcome = killVariation(session_, shownListLines());
    if (!outcome.choices.empty()) {
        TKillVarForm& form = dialogs_->killVarForm;
        form.setChoices(outcome.choices);
        runDialog(form);
        if (!form.chosen() || !deleteShownVariation(session_, *form.chosen())) return;
    } else if (!outcome.removed) {
        return;
    }
    afterNavigation();
}

void TChess::toggleLastFew() {
    const bool show = !LastFewBox->isVisible();
    session_.settings.showLastFew = show;
    LastFewBox->setVisible(show);
    if (show) refillLastFew();
    syncChecks();
}

void TChess::LastCancelClick() {
    LastFewBox->hide();
    session_.settings.showLastFew = false;
    syncChecks();
}

void TChess::Language1Click() {
    TLingoSelect& form = dialogs_->lingoSelect;
    form.setLanguage(session_.style().language);
    runDialog(form);
    if (!form.chosen()) return;
    session_.setLanguage(*form.chosen());
    // The language travels with the game file.
    session_.tree.modified = true;
    showLegalMoves();
    redraw();
}

} // namespace zrk
