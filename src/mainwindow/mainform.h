#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "mainwindow/bitmap_set.h"
#include "mainwindow/board_view.h"
#include "mainwindow/move_list_lines.h"
#include "platform/qt/qt_ui.h"
#include "record/session.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;
class QKeyEvent;
class QMouseEvent;

namespace zrk {

// The board image: shows the picture the main window composed and hands mouse presses and
// releases back to it.
class BoardImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardImageWidget(QWidget* parent);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    std::function<void(QMouseEvent*)> onMouseDown;
    std::function<void(QMouseEvent*)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

// The main window: the board, the status labels, the legal-move list and the comment box, in a
// fixed layout of 632 x 433 logical pixels. It owns the one Session of the process and shows what
// the core computes; every handler runs its work guarded, so an internal error ends the program
// with the fatal error box.
class TChess : public QMainWindow, public GameDisplay {
    Q_OBJECT
public:
    // The window talks to the user through its own Qt boxes, or through the given Ui (tests).
    TChess();
    explicit TChess(Ui& ui);
    ~TChess() override;

    // False when the board bitmaps could not be loaded; the error was shown and the program is
    // to end.
    bool startedWell() const { return startedWell_; }

    Session& session() { return session_; }
    MoveListOptions& moveListOptions() { return options_; }

    // Loads the 26 bitmaps of the directory (the built-in set when it holds none of them). A set
    // that is only partly there is reported; the caller then ends the program.
    bool loadBitmaps(const std::string& directory);

    // Starts a new game from the initial position and makes the board usable.
    void newGame();

    // --- what the core changes on the screen ---
    void redraw() override;
    // computeLegalMoves and what it found: the list, its title, the end of the game.
    void showLegalMoves();
    void refillMoveListBox();
    void playSelectedMove(bool forceVariation);

    // --- event handlers, named after their control and event ---
    void BoardImageMouseDown(QMouseEvent* event);
    void BoardImageMouseUp(QMouseEvent* event);
    void ValidBoxMouseDown(QMouseEvent* event);
    // Returns true when the key was handled here and is not to reach the control.
    bool FormKeyDown(QKeyEvent* event);
    void CommentMemoChange();
    void CommentMemoKeyPress(QKeyEvent* event);
    void NextGameClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TChess(Ui* ui);
    void createControls();
    QLabel* makeLabel(const char* name, int left, int top, int width, bool centred);
    void drawBoard();
    void backOneMove();
    void forwardOneGameMove();
    void afterMove();

    QtUi qtUi_;
    Ui& ui_;
    Session session_;
    BitmapSet bitmaps_;
    MoveListOptions options_;
    bool reversedKnights_ = false;
    std::string preselectMove_;
    std::optional<Square> selectedFrom_;
    bool startedWell_ = false;
    bool fillingComment_ = false;

    QWidget* client_ = nullptr;
    BoardImageWidget* BoardImage = nullptr;
    std::array<QLabel*, 8> fileLabels_{}; // la .. lh
    std::array<QLabel*, 8> rankLabels_{}; // l1 .. l8
    QLabel* NextMove = nullptr;
    QLabel* NextMove2 = nullptr;
    QLabel* IDMover = nullptr;
    QLabel* MovesTitle = nullptr;
    QListWidget* ValidBox = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QToolButton* NextGame = nullptr;
};

} // namespace zrk
