// The board image: drawing it and entering moves by dragging a piece.
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include "mainwindow/board_bitmaps.h"
#include "mainwindow/board_moves.h"
#include "mainwindow/material_difference.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// Shows the board picture and turns mouse presses and releases on it into moves. The widget only
// paints and forwards mouse events to its callbacks; the handlers of TChess map the pointer to a
// square and work on the session. A press on an own piece narrows the move list and stores the
// square in selectedFrom_, which the release needs to find the move. In set-up mode a press goes
// to setUpBoardPress instead and a release does nothing. The remaining commands change the
// orientation or the knights and redraw, or show the table of material difference.
BoardImageWidget::BoardImageWidget(QWidget* parent) : QWidget(parent) {}

void BoardImageWidget::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void BoardImageWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    // Each square's bitmap is scaled on its own, so that a larger board keeps sharp edges between
    // the squares; at the default size each is drawn as it is.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture must be square, eight squares each way, because its width sets the row height
    // too: 384 pixels wide gives source squares of 48.
    const int source = picture_.width() / 8;
    const int shown = squareSize();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            painter.drawImage(QRect(column * shown, row * shown, shown, shown),
                              picture_.copy(column * source, row * source, source, source));
}

void BoardImageWidget::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown) onMouseDown(event);
}

void BoardImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp) onMouseUp(event);
}

namespace {

// Uses the same squareSize() as paintEvent, so that the pointer meets the square drawn under it.
// Qt goes on reporting a drag that has left the widget, so the point may lie outside the board.
Square squareOf(const BoardImageWidget& board, const QMouseEvent* event, bool whiteAtBottom) {
    const QPoint point = event->position().toPoint();
    return squareAt(point.x(), point.y(), whiteAtBottom, board.squareSize());
}

bool boardWhiteAtBottom(const Session& session) {
    return whiteAtBottom(session.orientation(), session.position().whiteToMove());
}

} // namespace

void TChess::BoardImageMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        RightMousePopup(BoardImage, event->position().toPoint());
        return;
    }
    if (setUpMode()) {
        const Square square = squareOf(*BoardImage, event, boardWhiteAtBottom(session_));
        if (square.onBoard()) runGuarded(ui_, [&] { setUpBoardPress(square); });
        return;
    }
    runGuarded(ui_, [&] {
        const Square square = squareOf(*BoardImage, event, boardWhiteAtBottom(session_));
        if (!square.onBoard()) return;
        // Dropped before the press is judged, so that after a refused press the release finds no
        // start square.
        selectedFrom_.reset();
        const BoardPress press = classifyPress(session_.position(), square);
        if (press.kind != BoardPress::Kind::OwnPiece) {
            showLegalMoves();
            ui_.message(press.message);
            return;
        }
        if (!session_.shortListBuilt()) showLegalMoves();
        const int count = session_.narrowToSquare(square.file, square.rank);
        refillMoveListBox();
        MovesTitle->setText(toQString(narrowedTitle(count, square)));
        // Set last: if a step above throws, no start square is left for the release.
        selectedFrom_ = square;
    });
}

void TChess::BoardImageMouseUp(QMouseEvent* event) {
    // The right button belongs to the popup menu, so letting it go never ends a drag. An empty
    // selectedFrom_ must stop here, as it is dereferenced below.
    if (setUpMode() || !selectedFrom_ || event->button() == Qt::RightButton) return;
    runGuarded(ui_, [&] {
        const Square to = squareOf(*BoardImage, event, boardWhiteAtBottom(session_));
        const BoardRelease release =
            resolveRelease(session_.position(), session_.ensureLegalMoves(), *selectedFrom_, to);
        switch (release.kind) {
        // A click without a drag leaves the narrowed list standing, with the piece's moves to
        // choose from.
        case BoardRelease::Kind::SameSquare:
            return;
        case BoardRelease::Kind::OffBoard:
        case BoardRelease::Kind::Several:
            ui_.message(release.message);
            return;
        case BoardRelease::Kind::Invalid:
            ui_.message(release.message);
            showLegalMoves();
            return;
        case BoardRelease::Kind::Play: {
            // Ctrl counts as it is at the release, not at the press.
            const bool ctrl = event->modifiers() & Qt::ControlModifier;
            session_.playEntry(release.entry, ctrl);
            afterMove();
            return;
        }
        }
    });
}

void TChess::setOrientation(ViewOrientation orientation) {
    session_.setOrientation(orientation);
    // The orientation is stored in the game file.
    session_.tree.modified = true;
    syncChecks();
    redraw();
}

void TChess::SwapClick() {
    session_.setOrientation(swapped(session_.orientation()));
    syncChecks();
    redraw();
}

void TChess::ReversedKnightsClick() {
    session_.settings.reversedKnights = !session_.settings.reversedKnights;
    redraw();
}

void TChess::DifferClick() {
    // A picture of the difference as it stands now; it is not updated while it is shown.
    QPixmap table(384, 96);
    QPainter painter(&table);
    const QImage& light = bitmaps_.bitmap(kLightSquareBitmap);
    // Two rows of eight cells, 48 pixels each, fill the 384 by 96 table: cell 11 lands at 144, 48.
    // A new QPixmap has undefined contents, so every cell needs this background before the pieces
    // go on top.
    for (int cell = 0; cell < 16; ++cell)
        painter.drawImage(QRect((cell % 8) * 48, (cell / 8) * 48, 48, 48), light);
    for (const DifferCell& cell : materialDifference(session_.position().board))
        painter.drawImage(QRect(cell.left, cell.top, 48, 48), bitmaps_.bitmap(cell.bitmap));
    painter.end();
    DifferTable->setPixmap(table);
    DifferPanel->setEnabled(true);
    DifferPanel->show();
    DifferPanel->raise();
}

void TChess::DifferCancelClick() {
    DifferPanel->hide();
    DifferPanel->setEnabled(false);
    CommentMemo->setFocus();
}

} // namespace zrk
