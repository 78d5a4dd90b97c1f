// The legal-move list, the keys of the main window and the comment box.
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include "mainwindow/game_steps.h"
#include "mainwindow/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// Common end of a step through the game. The remembered preselection is cleared before
// showLegalMoves reads it, and the board is redrawn first, so that a message such as "Checkmate"
// appears over the position it speaks of.
void TChess::afterMove() {
    preselectMove_.clear();
    redraw();
    showLegalMoves();
}

void TChess::showLegalMoves() {
    const PositionOutcome outcome = session_.computeLegalMoves();
    refillMoveListBox();
    MovesTitle->setText(toQString(validMovesTitle(outcome.moveCount)));
    if (!outcome.announced) return;
    if (outcome.checkmate) ui_.message("Checkmate");
    if (outcome.stalemate) ui_.message("Stalemate");
    if (outcome.commentChanged && session_.tree.currentNode) {
        // redraw filled the box before computeLegalMoves changed the comment, so it is filled
        // again, under the flag that keeps CommentMemoChange out.
        fillingComment_ = true;
        CommentMemo->setPlainText(toQString(session_.tree.currentNode->comment));
        fillingComment_ = false;
    }
    if (outcome.fiftyMoveDraw) ui_.message("Draw on 50 move rule");
}

void TChess::refillMoveListBox() {
    const MoveListView view = moveListView(session_, options_, preselectMove_);
    ValidBox->setUpdatesEnabled(false);
    ValidBox->clear();
    for (const std::string& line : view.lines) ValidBox->addItem(toQString(line));
    NextGame->setVisible(view.showNextGame && session_.tree.gameOpen);
    if (view.switchToWin95) {
        options_.win95Ordering = true;
        ui_.message("View | Win 95 ordering will be set");
    }
    ValidBox->setCurrentRow(view.selected);
    if (view.selected < 0) ValidBox->clearSelection();
    ValidBox->setUpdatesEnabled(true);
}

void TChess::playSelectedMove(bool forceVariation) {
    if (session_.legalMoves.empty()) return;
    const QList<QListWidgetItem*> selected = ValidBox->selectedItems();
    // Nothing is played without a selection; after the message afterMove fills the list anew.
    if (selected.isEmpty()) {
        ui_.beep(BeepKind::Warning);
        ui_.message("You must select an item in the list");
        afterMove();
        return;
    }
    const std::string entry = entryForListLine(session_, fromQString(selected.front()->text()));
    session_.playEntry(entry, forceVariation);
    afterMove();
}

void TChess::ValidBoxMouseDown(QMouseEvent* event) {
    // The right-mouse menu belongs to the menus; a right press does nothing in the list yet.
    if (event->button() == Qt::RightButton || !session_.tree.gameOpen) return;
    runGuarded(ui_, [&] {
        // eventFilter keeps the press from the list, so the item under the mouse is made current
        // here. A left press on empty space plays nothing; another button, such as the middle one,
        // plays the line already selected.
        if (event->button() == Qt::LeftButton) {
            QListWidgetItem* item = ValidBox->itemAt(event->position().toPoint());
            if (!item) return;
            ValidBox->setCurrentItem(item);
        }
        playSelectedMove(event->modifiers() & Qt::ControlModifier);
    });
}

void TChess::backOneMove() {
    GameNode* current = session_.tree.currentNode;
    // The start node is the limit: from there only the warning sounds and nothing is redrawn.
    if (!current || current == session_.tree.startNode || !current->parent) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    session_.goToNode(current->parent, false);
    afterMove();
}

void TChess::forwardOneGameMove() {
    if (ValidBox->count() > 0) ValidBox->setCurrentRow(0);
    const GameStep step = nextGameMove(session_);
    // A message from nextGameMove stops the step: the position stays as it was, though the first
    // row has been selected.
    if (!step.message.empty()) {
        ui_.message(step.message);
        return;
    }
    session_.playEntry(step.entry);
    afterMove();
}

void TChess::NextGameClick() {
    runGuarded(ui_, [&] { forwardOneGameMove(); });
}

bool TChess::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    // Only these three count, so the keypad flag Qt sets for the keypad's Enter does not spoil the
    // exact comparisons below.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool functionKey = key >= Qt::Key_F2 && key <= Qt::Key_F12;
    // While the user types a comment, only PageUp, PageDown and F2 to F12 go on to the commands;
    // Enter, arrows and letters are left to eventFilter.
    if (CommentMemo->hasFocus() && key != Qt::Key_PageUp && key != Qt::Key_PageDown &&
        !functionKey)
        return false;
    if (modifiers == Qt::AltModifier) return false;
    if (modifiers == Qt::ControlModifier && !enter && key != Qt::Key_F2) return false;
    if (modifiers == Qt::ShiftModifier && key != Qt::Key_F2) return false;

    // Past the checks above, Enter, PageUp and PageDown count as handled even with no game open,
    // so the control does not see them.
    bool handled = true;
    runGuarded(ui_, [&] {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (session_.tree.gameOpen) playSelectedMove(modifiers == Qt::ControlModifier);
            break;
        case Qt::Key_PageUp:
            if (session_.tree.gameOpen) backOneMove();
            break;
        case Qt::Key_PageDown:
            if (session_.tree.gameOpen) forwardOneGameMove();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            handled = false; // they move the selection in the list
            break;
        default:
            // Home, End and the function keys come with the navigation, file and
            // correspondence commands; until then they pass without a sound.
            handled = false;
            if (!(key == Qt::Key_Home || key == Qt::Key_End || functionKey ||
                  key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt))
                ui_.beep(BeepKind::Question);
            break;
        }
    });
    return handled;
}

void TChess::CommentMemoChange() {
    if (fillingComment_) return;
    runGuarded(ui_, [&] {
        GameNode* node = session_.tree.currentNode;
        if (!node) return;
        std::string text = fromQString(CommentMemo->toPlainText());
        // Each break becomes one space, so the length does not change and the node's comment stays
        // a single line.
        for (char& c : text)
            if (c == '\r' || c == '\n' || c == '\f') c = ' ';
        if (text.size() > kMaxCommentText) {
            text.resize(kMaxCommentText);
            // The box holds no more than the node can store.
            fillingComment_ = true;
            // setPlainText puts the cursor at the start, so it is moved back to the end, where
            // typing goes on.
            CommentMemo->setPlainText(toQString(text));
            CommentMemo->moveCursor(QTextCursor::End);
            fillingComment_ = false;
        }
        node->comment = text;
    });
}

// eventFilter calls this before the box has taken the key, so the size tested is that of the
// comment so far. Keys without text, such as the arrows, are passed over.
void TChess::CommentMemoKeyPress(QKeyEvent* event) {
    if (event->text().isEmpty()) return;
    const GameNode* node = session_.tree.currentNode;
    if (node && node->comment.size() >= kMaxCommentText)
        ui_.beep(BeepKind::Default);
    else
        session_.tree.modified = true;
}

// Returning true keeps an event from the control, false lets it through. FormKeyDown has the first
// say on a key; in the comment box Enter is then swallowed, so no line break is typed, and Escape
// moves the focus to the list.
bool TChess::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key)) return true;
        if (watched == CommentMemo) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
            if (key->key() == Qt::Key_Escape) {
                ValidBox->setFocus();
                return true;
            }
            CommentMemoKeyPress(key);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == ValidBox->viewport()) {
        ValidBoxMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zrk
