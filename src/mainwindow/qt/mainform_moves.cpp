// The legal-move list, the keys of the main window and the comment box.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>

#include "mainwindow/game_steps.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_text.h"
#include "platform/typed_text.h"
#include "platform/unicode_text.h"

namespace zrk {

// Connects the keys, the mouse and the comment box of the main window with the game. eventFilter
// sees the events of the watched widgets first and passes them to FormKeyDown or the mouse
// methods; keyPressEvent and mousePressEvent take those of the window itself. A chosen line goes
// through playSelectedMove to the session, after which afterMove drops the preselected move,
// redraws and lists the new position's moves. fillingComment_ is shared by the code that fills the
// comment box, so that CommentMemoChange does not take a fill for typing.
void TChess::afterMove() {
    preselectMove_.clear();
    redraw();
    showLegalMoves();
}

// The list and its title are brought up to date before any message, so the user reads "Checkmate"
// over the list that belongs to it.
void TChess::showLegalMoves() {
    const PositionOutcome outcome = session_.computeLegalMoves();
    refillMoveListBox();
    MovesTitle->setText(toQString(validMovesTitle(outcome.moveCount)));
    // Without an announcement the comment box is left alone too, not just the messages.
    if (!outcome.announced) return;
    if (outcome.checkmate) ui_.message("Checkmate");
    if (outcome.stalemate) ui_.message("Stalemate");
    if (outcome.commentChanged && session_.tree.currentNode) {
        // setPlainText reports a text change like typing does; with the flag up CommentMemoChange
        // returns at once and neither stores the text nor marks the game as modified.
        fillingComment_ = true;
        CommentMemo->setPlainText(toQString(session_.tree.currentNode->comment));
        fillingComment_ = false;
    }
    if (outcome.fiftyMoveDraw) ui_.message("Draw on 50 move rule");
}

namespace {

// The list line an item stands for: its text without the annotations shown after the move.
std::string listLineOf(const QListWidgetItem* item) {
    // refillMoveListBox stores the bare line under UserRole. An item without it falls back to its
    // visible text.
    const QVariant line = item->data(Qt::UserRole);
    return markedLineFromQString(line.isValid() ? line.toString() : item->text());
}

} // namespace

// Rebuilds the list from the session without computing the moves again, so it can follow a mere
// change of order or filter and repeats no checkmate message.
void TChess::refillMoveListBox() {
    const MoveListView view = moveListView(session_, listOptions(), preselectMove_);
    // Painting is held back until the end, so the list does not flicker while it is emptied and
    // filled.
    ValidBox->setUpdatesEnabled(false);
    ValidBox->clear();
    for (size_t i = 0; i < view.lines.size(); ++i) {
        // The item shows the move's annotations after the line; the line alone names the move.
        auto* item = new QListWidgetItem(toQString(view.lines[i]) +
                                         QString::fromStdString(view.annotations[i]));
        // A move annotated with "!" shows the sign, but the stored line lacks it, so listLineOf
        // still gives a line that entryForListLine can match.
        item->setData(Qt::UserRole, toQString(view.lines[i]));
        ValidBox->addItem(item);
    }
    NextGame->setVisible(view.showNextGame && session_.tree.gameOpen);
    // The view itself can ask for this order; the setting and its menu mark then follow here.
    if (view.switchToWin95) {
        session_.settings.win95Ordering = true;
        syncChecks();
        ui_.message("View | Win 95 ordering will be set");
    }
    ValidBox->setCurrentRow(view.selected);
    // A negative index means no line is proposed. The selection must then really be empty, because
    // playSelectedMove plays whatever is selected.
    if (view.selected < 0) ValidBox->clearSelection();
    ValidBox->setUpdatesEnabled(true);
}

// Gives the lines in the order shown, without their annotations.
std::vector<std::string> TChess::shownListLines() const {
    std::vector<std::string> lines;
    lines.reserve(ValidBox->count());
    for (int i = 0; i < ValidBox->count(); ++i) lines.push_back(listLineOf(ValidBox->item(i)));
    return lines;
}

// Plays the selected line, as a variation if forced. With no legal moves, as after mate, it
// returns silently instead of asking for a selection that cannot be made.
void TChess::playSelectedMove(bool forceVariation) {
    if (session_.ensureLegalMoves().empty()) return;
    const QList<QListWidgetItem*> selected = ValidBox->selectedItems();
    if (selected.isEmpty()) {
        ui_.beep(BeepKind::Warning);
        ui_.message("You must select an item in the list");
        // Nothing was played, but the list is still rebuilt, with the preselected move forgotten.
        afterMove();
        return;
    }
    const std::string entry = entryForListLine(session_, listLineOf(selected.front()));
    session_.playEntry(entry, forceVariation);
    afterMove();
}

void TChess::ValidBoxMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton || !session_.tree.gameOpen) return;
    if (refusedInSetUp()) return;
    runGuarded(ui_, [&] {
        // A left press has to hit a line: one below the last line plays nothing. Other buttons
        // skip this and play the line already selected.
        if (event->button() == Qt::LeftButton) {
            QListWidgetItem* item = ValidBox->itemAt(event->position().toPoint());
            if (!item) return;
            // Selected by hand, because eventFilter keeps the press from the list, which would
            // otherwise do it itself.
            ValidBox->setCurrentItem(item);
        }
        playSelectedMove(event->modifiers() & Qt::ControlModifier);
    });
}

// Returns true when the key is used up and false when the focused widget should still get it. F1
// does not arrive here, as both callers test for the help key first.
bool TChess::FormKeyDown(QKeyEvent* event, bool inCommentBox) {
    const int key = event->key();
    // During the set-up all keys are used up. Pressing a modifier alone brings no refusal,
    // otherwise Shift or Ctrl would raise it before the actual key.
    if (setUpMode()) {
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
            key != Qt::Key_Meta)
            refusedInSetUp();
        return true;
    }
    // The keypad flag is masked out, so Enter on the keypad compares as a key without modifiers.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool functionKey = key >= Qt::Key_F2 && key <= Qt::Key_F12;
    // In the comment box only Page Up, Page Down and F2 to F12 act on the game; letters, Home, End
    // and Enter stay with the text.
    if ((inCommentBox || CommentMemo->hasFocus()) && key != Qt::Key_PageUp &&
        key != Qt::Key_PageDown && !functionKey)
        return false;
    if (modifiers == Qt::AltModifier) return false;
    // Ctrl counts only with Enter, to force a variation, and with F2. Other Ctrl combinations are
    // left to the widget or the menus.
    if (modifiers == Qt::ControlModifier && !enter && key != Qt::Key_F2) return false;
    if (modifiers == Qt::ShiftModifier && key != Qt::Key_F2) return false;

    const bool open = session_.tree.gameOpen;
    bool handled = true;
    runCommand([&] {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (open) playSelectedMove(modifiers == Qt::ControlModifier);
            break;
        case Qt::Key_PageUp:
            if (open) Back1Click();
            break;
        case Qt::Key_PageDown:
            if (open) NextGameClick();
            break;
        case Qt::Key_Home:
            if (open) Startofgame1Click();
            break;
        case Qt::Key_End:
            if (open) Endofgame1Click();
            break;
        case Qt::Key_F2:
            if (modifiers == Qt::ControlModifier)
                OpenLatestReversed();
            else if (modifiers == Qt::ShiftModifier)
                OpenNextNumber();
            else
                OpenClick();
            break;
        case Qt::Key_F3:
            QuickSave(false);
            break;
        case Qt::Key_F4:
            New1Click();
            break;
        case Qt::Key_F7:
            if (open) toggleLastFew();
            break;
        case Qt::Key_F9:
            toggleHints();
            break;
        case Qt::Key_F5:
            ShortcutTextsClick();
            break;
        case Qt::Key_F6:
            if (open) EmailWindow1Click();
            break;
        case Qt::Key_F8:
            insertSignature();
            break;
        case Qt::Key_F10:
            simpleGameMove();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            handled = false; // they move the selection in the list
            break;
        case Qt::Key_F11:
            if (open) Gamedetails1Click();
            break;
        case Qt::Key_F12:
            if (open) openMoveDetails();
            break;
        default:
            // An unknown key goes on to the widget, with a beep, so a letter typed over the list
            // is heard; a modifier alone stays silent.
            handled = false;
            if (!(functionKey || key == Qt::Key_Shift || key == Qt::Key_Control ||
                  key == Qt::Key_Alt || key == Qt::Key_Meta))
                ui_.beep(BeepKind::Question);
            break;
        }
    });
    return handled;
}

// --- the View menu's switches ---

void TChess::ShortAlgebraicClick() {
    // The session changes first and the setting is copied from it, so the two cannot differ
    // afterwards.
    session_.setShortAlgebraic(!session_.style().shortAlgebraic);
    session_.settings.shortAlgebraic = session_.style().shortAlgebraic;
    showLegalMoves();
    redraw();
}

// The position is the same, so the list is refilled without computing the moves again;
// MovesOnly1Click does likewise.
void TChess::Win95ordering1Click() {
    session_.settings.win95Ordering = !session_.settings.win95Ordering;
    refillMoveListBox();
}

void TChess::MovesOnly1Click() {
    session_.settings.existingMovesOnly = !session_.settings.existingMovesOnly;
    refillMoveListBox();
}

void TChess::InternationalaswellClick() {
    session_.setInternational(!session_.style().international);
    // The switch travels with the game file.
    session_.tree.modified = true;
    redraw();
}

// Stores the box's text in the current node after each change. Without a node nothing is stored,
// but the caption is still brought up to date.
void TChess::CommentMemoChange() {
    if (fillingComment_) return;
    runGuarded(ui_, [&] {
        GameNode* node = session_.tree.currentNode;
        if (!node) return;
        std::string text = blankControlCharacters(fromQString(CommentMemo->toPlainText()));
        // Counted in characters, not bytes. A text of exactly kMaxCommentText stays whole; one
        // character more is cut off.
        if (characterCount(text) > kMaxCommentText) {
            text = cutToCharacters(text, kMaxCommentText);
            // The box holds no more than the node can store.
            fillingComment_ = true;
            CommentMemo->setPlainText(toQString(text));
            // setPlainText puts the cursor at the start, where further typing would land without
            // this step.
            CommentMemo->moveCursor(QTextCursor::End);
            fillingComment_ = false;
        }
        // Whatever changed the text (a key, a paste, a cut with the mouse), the game now
        // differs from its file.
        if (node->comment != text) session_.tree.modified = true;
        node->comment = text;
    });
    syncCaption();
}

// Only warns and marks the game; the text itself is stored by CommentMemoChange. Keys without
// text, such as the arrows, change nothing and are passed over.
void TChess::CommentMemoKeyPress(QKeyEvent* event) {
    if (event->text().isEmpty()) return;
    const GameNode* node = session_.tree.currentNode;
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // The comment is full at the limit itself, hence the test for equal as well, while the cut in
    // CommentMemoChange begins above it. Erasing is still allowed.
    if (node && characterCount(node->comment) >= kMaxCommentText && !erases)
        ui_.beep(BeepKind::Default);
    else
        session_.tree.modified = true;
}

void TChess::FormMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return; // the right-mouse menu, by eventFilter
    if (setUpMode()) return;                        // the set-up position has no moves to list
    // A press beside the board gives the whole list back after a press on a piece.
    if (session_.tree.gameOpen) runCommand([&] { showLegalMoves(); });
}

void TChess::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        RightMousePopup(this, event->position().toPoint());
    else
        FormMouseDown(event);
}

// The help key comes before FormKeyDown, so F1 also works during the set-up. Keys not handled
// there go to the base class.
void TChess::keyPressEvent(QKeyEvent* event) {
    if (isHelpKey(*event)) {
        helpAt(QCursor::pos(), QApplication::focusWidget());
        return;
    }
    if (!FormKeyDown(event)) QMainWindow::keyPressEvent(event);
}

// True ends the event here, false lets the widget have it. The order of the key tests decides who
// wins: help, then an open menu, then the list's first Down, then the window's keys, and the
// comment box last.
bool TChess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) layoutClient();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isHelpKey(*key)) {
            // F1 on an open menu asks for the topic of the item under the cursor.
            if (auto* menu = qobject_cast<QMenu*>(watched))
                helpForWidget(menu->activeAction() ? static_cast<QObject*>(menu->activeAction())
                                                   : menu);
            else
                helpAt(QCursor::pos(), watched);
            return true;
        }
        // An open menu keeps its keys; otherwise Enter or an arrow in it would reach the game as
        // well.
        if (qobject_cast<QMenu*>(watched)) return false;
        if (watched == ValidBox && key->key() == Qt::Key_Down &&
            key->modifiers() == Qt::NoModifier && ValidBox->selectedItems().isEmpty() &&
            ValidBox->count() > 0) {
            // With no line selected (a new position, or the list just given the focus), the
            // first Down selects the first line rather than the one after the current row.
            ValidBox->setCurrentRow(0);
            return true;
        }
        if (FormKeyDown(key, watched == CommentMemo)) return true;
        if (watched == CommentMemo) {
            // FormKeyDown leaves Enter to the comment box, and here it is dropped, so typing
            // cannot break the comment into lines.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
            if (key->key() == Qt::Key_Escape) {
                ValidBox->setFocus();
                return true;
            }
            // The key still goes on to the box afterwards, which then changes its text.
            CommentMemoKeyPress(key);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // A list receives its mouse presses through its viewport, so the viewport is compared and
        // not the list. The press ends here, and the list's own selection by mouse does not run.
        if (watched == ValidBox->viewport()) {
            if (mouse->button() == Qt::RightButton)
                RightMousePopup(ValidBox, mouse->position().toPoint());
            else
                ValidBoxMouseDown(mouse);
            return true;
        }
        // Only the right button is caught for these widgets; a left press on a label or the tool
        // bar falls through to the tests below.
        if (widget && mouse->button() == Qt::RightButton &&
            (watched == client_ || qobject_cast<QLabel*>(watched) || watched == ToolBar ||
             watched == LastFewBox || watched == LastFew->viewport())) {
            RightMousePopup(widget, mouse->position().toPoint());
            return true;
        }
        if (watched == client_) {
            FormMouseDown(mouse);
            return true;
        }
        if (std::find(fileLabels_.begin(), fileLabels_.end(), watched) != fileLabels_.end() ||
            std::find(rankLabels_.begin(), rankLabels_.end(), watched) != rankLabels_.end()) {
            // laClick: a click on a coordinate gives the whole list back.
            if (session_.tree.gameOpen && !setUpMode()) runCommand([&] { showLegalMoves(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zrk
