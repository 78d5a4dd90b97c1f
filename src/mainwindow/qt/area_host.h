#pragma once

#include <functional>
#include <string>

#include "record/session.h"

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace zrk {

class BitmapSet;
class FileCommands;
class MainDialogs;
class Ui;

// What the main window does for the areas it owns (the set-up panel, the library controls, auto
// play): the display calls of the game, its menus and dialogs, and a few named changes to its
// own controls. An area keeps its own state and controls and reaches the window only through
// these, so that the window's controls stay its own business.
class AreaHost : public GameDisplay {
public:
    // --- the game on the screen ---
    // computeLegalMoves and what it found: the list, its title, the end of the game.
    virtual void showLegalMoves() = 0;
    // The list for the legal moves computed last.
    virtual void refillMoveListBox() = 0;
    // The latest moves up to the current node.
    virtual void refillLastFew() = 0;
    // After a move: the board, the list and its title.
    virtual void afterMove() = 0;
    // After a game was read (or its read failed): the controls, the board and the list.
    virtual void afterOpen(bool loaded) = 0;
    // Move | Start of game.
    virtual void goToStartOfGame() = 0;
    // The opening tree for the position on the board, while it is shown.
    virtual void refreshTree() = 0;
    // The square chosen on the board and the move to preselect in the list are forgotten.
    virtual void forgetBoardSelection() = 0;
    // While the set-up is on the board every other command beeps and does nothing: true then.
    virtual bool refusedInSetUp() = 0;

    // --- commands, dialogs and the ports ---
    // Runs the work guarded; the caption, the check marks and the recent files follow it.
    virtual void runCommand(const std::function<void()>& work) = 0;
    // Shows the dialog modally and returns its result.
    virtual int runDialog(QDialog& dialog) = 0;
    virtual Ui& ui() = 0;
    virtual MainDialogs& dialogs() = 0;
    virtual FileCommands& fileCommands() = 0;
    virtual const BitmapSet& bitmaps() const = 0;

    // --- menus ---
    // A menu item with the program's name for it, added to the menu unless that is null; its
    // handler is run as a command.
    virtual QAction* addItem(QMenu* menu, const char* name, const char* caption,
                             std::function<void()> handler, bool checkable = false) = 0;
    // The menu-bar menu of this name, made with the caption the first time it is asked for.
    virtual QMenu* topMenu(const char* name, const char* caption) = 0;
    // The menu item of this name; null when there is none.
    virtual QAction* action(const char* name) const = 0;

    // --- the window's controls ---
    // The client area, on which an area places its panels.
    virtual QWidget* clientArea() = 0;
    // A control of an area's own on the tool bar, right of the tool bar's buttons.
    virtual void addToToolBar(QWidget* control) = 0;
    // The legal-move list.
    virtual void showMoveList(bool shown) = 0;
    // The title above the list ("20 valid moves").
    virtual void showMovesTitle(bool shown) = 0;
    virtual void setMovesTitle(const std::string& title) = 0;
    // The "Latest moves" box over the list.
    virtual void showLatestMoves(bool shown) = 0;
    virtual bool latestMovesShown() const = 0;
    // The two status lines of the move to play go blank.
    virtual void clearStatusLines() = 0;
    // The list with its title and buttons, the latest moves and the comment box go, for a panel
    // that covers them; enableGameControls and showMovesTitle bring them back.
    virtual void hideListAndComment() = 0;
    // The comment box takes the keys.
    virtual void focusComment() = 0;
    // The window's timer ticks at this interval from now on.
    virtual void setTickInterval(int intervalMs) = 0;
};

} // namespace zrk
