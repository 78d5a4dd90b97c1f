#pragma once

#include <QPoint>
#include <utility>
#include <vector>

#include "mainwindow/setup_position.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;

namespace zrk {

class AreaHost;
class Session;

// File | Create: the panel over the right-hand side of the main window on which a start position
// is built on the main board. While it is up the game's menus are hidden or switched off, the list
// and the comment box are covered and every other command beeps; OK hands the position to the
// session as a new game, Abort leaves a new empty game. Whichever way it ends, what the set-up
// switched off or hid is given back as it was.
class SetUpPanel {
public:
    SetUpPanel(AreaHost& window, Session& session) : window_(window), session_(session) {}
    SetUpPanel(const SetUpPanel&) = delete;
    SetUpPanel& operator=(const SetUpPanel&) = delete;

    // The File | Create item and the panel, hidden until the item is chosen.
    void create();
    // The panel, for the window's layout.
    QFrame* frame() const { return SetUp; }

    void CreateClick();
    // A press on the palette at this point of it.
    void ChoiceMouseDown(QPoint point);
    // The set-up branch of BoardImageMouseDown: places, removes or refuses with a beep.
    void setUpBoardPress(Square square);
    void WhiteMoveClick();
    void SetUpOKClick();
    void SetUpAbortClick();
    bool setUpMode() const { return setUpMode_; }
    const SetUpBoard& setUpBoard() const { return setUp_; }
    // While the set-up is on the board every other command beeps and does nothing: true then.
    bool refusedInSetUp();

private:
    void endSetUp();
    void showSelectedItem();

    AreaHost& window_;
    Session& session_;
    bool setUpMode_ = false;
    SetUpBoard setUp_;
    // What the set-up switched off, to be given back as it was.
    std::vector<std::pair<QAction*, bool>> setUpSwitchedOff_;
    std::vector<std::pair<QAction*, bool>> setUpHidden_;
    QFrame* SetUp = nullptr;
    QLabel* Choice = nullptr;
    QLabel* SelectedImage = nullptr;
    QCheckBox* WhiteMove = nullptr;
    QCheckBox* WhiteOO = nullptr;
    QCheckBox* WhiteOOO = nullptr;
    QCheckBox* BlackOO = nullptr;
    QCheckBox* BlackOOO = nullptr;
};

} // namespace zrk
