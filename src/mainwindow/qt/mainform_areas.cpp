// What the main window does for the areas it owns (AreaHost): the changes to its own controls
// that the set-up panel, the library controls and auto play ask for.
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "mainwindow/qt/mainform.h"
#include "platform/qt/qt_text.h"

namespace zrk {

void TChess::forgetBoardSelection() {
    selectedFrom_.reset();
    preselectMove_.clear();
}

void TChess::addToToolBar(QWidget* control) {
    // Right of the tool bar's buttons, whichever there are.
    int left = 4;
    for (const QToolButton* button : ToolBar->findChildren<QToolButton*>())
        left = std::max(left, button->geometry().right() + 1);
    control->setParent(ToolBar);
    control->move(left + 8, 3);
}

void TChess::showMoveList(bool shown) {
    ValidBox->setVisible(shown);
}

void TChess::showMovesTitle(bool shown) {
    MovesTitle->setVisible(shown);
}

void TChess::setMovesTitle(const std::string& title) {
    MovesTitle->setText(toQString(title));
}

void TChess::showLatestMoves(bool shown) {
    LastFewBox->setVisible(shown);
}

bool TChess::latestMovesShown() const {
    return LastFewBox->isVisible();
}

void TChess::clearStatusLines() {
    NextMove->clear();
    NextMove2->clear();
}

void TChess::hideListAndComment() {
    for (QWidget* control : {static_cast<QWidget*>(ValidBox), static_cast<QWidget*>(CommentMemo),
                             static_cast<QWidget*>(NextGame), static_cast<QWidget*>(LastFewBox),
                             static_cast<QWidget*>(MovesTitle)})
        control->hide();
}

void TChess::focusComment() {
    CommentMemo->setFocus();
}

void TChess::setTickInterval(int intervalMs) {
    // The timer runs from the window's creation on; a new interval starts its count afresh.
    Timer->start(intervalMs);
}

} // namespace zrk
