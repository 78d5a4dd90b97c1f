// The correspondence commands of the main window: the game details and the move details.
#include <QMenu>

#include "mainwindow/navigation.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"

namespace zrk {

void TChess::createCorrespondenceMenus() {
    Edit1->addSeparator();
    addItem(Edit1, "Gamedetails1", "Game &details     F11", [this] { Gamedetails1Click(); });
    addItem(Edit1, "Movedetails1", "Mo&ve details     F12", [this] { openMoveDetails(); });
}

void TChess::showGameDetails() {
    TNewGameEntry& form = dialogs_->newGameEntry;
    form.FormActivate();
    runDialog(form);
}

void TChess::Gamedetails1Click() {
    if (!session_.tree.gameOpen) return;
    const bool before = files_.offerReversal;
    files_.offerReversal = session_.tree.setUpStart;
    showGameDetails();
    files_.offerReversal = before;
    redraw();
}

void TChess::openMoveDetails() {
    if (!session_.tree.gameOpen) return;
    TMoveDetails& form = dialogs_->moveDetails;
    form.FormActivate(moveDetailsCaption(session_));
    runDialog(form);
    // The new comment in the comment box; a move made the Game move changes the list's marks.
    redraw();
    showLegalMoves();
}

} // namespace zrk
