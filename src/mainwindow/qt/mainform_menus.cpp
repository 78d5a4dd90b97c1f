// The menus, the tool bar and the right-mouse menu of the main window, and the check marks and
// enabling that follow the settings and the game.
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/tool_glyphs.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// Builds the window's menus, tool bar and right-mouse menu, and keeps their check marks and
// enabling in step with the settings and the game. addItem files each action under its name in
// actions_, and action finds it again, so the names are the keys on which syncChecks,
// enableGameControls and RightMousePopup depend. The items therefore have to be created before
// those methods run. Menu and tool bar choices both go through runCommand. What needs a game
// starts hidden or disabled, and enableGameControls releases it.
QAction* TChess::addItem(QMenu* menu, const char* name, const char* caption,
                         std::function<void()> handler, bool checkable) {
    auto* item = new QAction(QString::fromUtf8(caption), this);
    item->setObjectName(name);
    item->setCheckable(checkable);
    // A checkable item shows its setting; the handler sets the setting and the marks follow.
    connect(item, &QAction::triggered, this,
            [this, handler = std::move(handler)] { runCommand(handler); });
    // With a null menu the action is only registered, and the caller places it: createMergeMenus
    // does so to put Merge1 in front of BAKfiles1.
    if (menu) menu->addAction(item);
    // A later item of the same name would take over this entry, so names have to be unique across
    // all menus, the right-mouse menu included.
    actions_[name] = item;
    return item;
}

// Gives null for a name that was never registered. The callers here use the result at once, so a
// renamed item has to be renamed at its lookups too.
QAction* TChess::action(const char* name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

// Finds the menu or makes it, so several creators can ask for the same name and add to one menu,
// whichever of them comes first.
QMenu* TChess::topMenu(const char* name, const char* caption) {
    if (auto* existing = menuBar()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    // The menu bar as parent is what lets the search above find this menu on the next call.
    auto* menu = new QMenu(QString::fromUtf8(caption), menuBar());
    menu->setObjectName(name);
    menu->installEventFilter(this);
    // Each new menu goes directly in front of Help, so the menus stand in the order of their
    // creation. This works during createMenus because Help1 is set before the later creators are
    // called.
    menuBar()->insertMenu(Help1 ? Help1->menuAction() : Date1, menu);
    return menu;
}

// The order of the steps matters. File1 and its BAKfiles1 item must exist before createMergeMenus
// inserts beside them, and Help1 before topMenu uses it as the place to insert.
void TChess::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");

    File1 = bar->addMenu("&File");
    File1->setObjectName("File1");
    addItem(File1, "New1", "&New    F4", [this] { New1Click(); });
    addItem(File1, "Open", "&Open    F2", [this] { OpenClick(); });
    // Save and Save As stay grey until enableGameControls enables them.
    addItem(File1, "Save1", "&Save    F3", [this] { SaveClick(); })->setEnabled(false);
    addItem(File1, "SaveAs1", "Save &As", [this] { SaveAsClick(); })->setEnabled(false);
    File1->addSeparator();
    addItem(
        File1, "BAKfiles1", "BA&K backup files", [this] { BAKfiles1Click(); }, true);
    addItem(File1, "CompressDirectory1", "Compress &Directory",
            [this] { CompressDirectoryClick(); });
    // The separator is kept in N12 because syncRecentFiles hides it together with the recent
    // files.
    N12 = File1->addSeparator();
    N12->setObjectName("N12");
    actions_["N12"] = N12;
    // The names count from 1 and the array from 0: NFile1 is recentItems_[0], and its click calls
    // RecentFileClick(1). The captions stay empty until syncRecentFiles fills them.
    for (int k = 1; k <= Settings::kRecentFiles; ++k) {
        const std::string name = "NFile" + std::to_string(k);
        recentItems_[k - 1] = addItem(File1, name.c_str(), "", [this, k] { RecentFileClick(k); });
    }
    File1->addSeparator();
    addItem(File1, "ExitMenu", "E&xit", [this] { ExitMenu(); });

    Edit1 = bar->addMenu("&Edit");
    Edit1->setObjectName("Edit1");
    addItem(Edit1, "Loadbitmaps1", "&Load bitmaps", [this] { LoadbitmapsClick(); });
    Edit1->addSeparator();
    addItem(Edit1, "Markasgametohere1", "&Mark as game to here", [this] { GamemoveClick(); });
    addItem(Edit1, "Gametovariation1", "&Game to variation", [this] { Gametovariation1Click(); });
    addItem(Edit1, "KillVariation1", "&Kill Variation", [this] { KillVariationClick(); });

    Move1 = bar->addMenu("&Move");
    Move1->setObjectName("Move1");
    addItem(Move1, "Back1move1", "Back &1 move", [this] { Back1Click(); });
    addItem(Move1, "Backtrack1", "&Backtrack", [this] { BackTrackClick(); });
    addItem(Move1, "Startofvariation1", "Start of &variation", [this] { BackTreeClick(); });
    addItem(Move1, "Startofgame1", "&Start of game", [this] { Startofgame1Click(); });
    addItem(Move1, "Endofgame1", "&End of game", [this] { Endofgame1Click(); });
    createAnnotateMenu();

    View1 = bar->addMenu("&View");
    View1->setObjectName("View1");
    // An action group is exclusive by default, so the four views of the board act as radio
    // buttons: checking one clears the others. Reversed Knights below is not in the group and
    // switches on its own.
    auto* sides = new QActionGroup(this);
    for (QAction* item :
         {addItem(
              View1, "White1", "&White at the bottom", [this] { White1Click(); }, true),
          addItem(
              View1, "Black1", "&Black at the bottom", [this] { Black1Click(); }, true),
          addItem(
              View1, "SidetoMove1", "Side &to move at the bottom", [this] { Sidetomove1Click(); },
              true),
          addItem(
              View1, "SideNottoMove1", "Side &not to move at the bottom",
              [this] { SideNottoMove1Click(); }, true)})
        sides->addAction(item);
    addItem(
        View1, "ReversedKnights", "&Reversed Knights", [this] { ReversedKnightsClick(); }, true);
    View1->addSeparator();
    addItem(
        View1, "ShortAlgebraic", "&Short Algebraic ", [this] { ShortAlgebraicClick(); }, true);
    addItem(
        View1, "Win95ordering1", "Win &95 ordering", [this] { Win95ordering1Click(); }, true);
    // In a caption a single ampersand marks the access key and a double one shows as itself, so
    // this reads "* & ? Moves Only" with the star as access key.
    addItem(
        View1, "MovesOnly1", "&* && ? Moves Only", [this] { MovesOnly1Click(); }, true);
    addItem(
        View1, "Internationalaswell", "&International (as well)",
        [this] { InternationalaswellClick(); }, true);
    addItem(View1, "Language1", "&Language", [this] { Language1Click(); });
    View1->addSeparator();
    addItem(
        View1, "LastFew1", "Last &Few Moves  F7", [this] { toggleLastFew(); }, true);

    Help1 = bar->addMenu("&Help");
    Help1->setObjectName("Help1");
    addItem(Help1, "ChessHelp", "&Chess Help    F1", [this] { showHelp(1); });
    addItem(Help1, "DeutschHilfe1", "&Deutsch Hilfe", [this] { DeutschHilfe1Click(); });
    addItem(Help1, "About1", "&About", [this] { About1Click(); });
    addItem(Help1, "Homepage1", "&Homepage", [this] { Homepage1Click(); });

    createCorrespondenceMenus();
    createSetUpMenus();
    createMergeMenus();
    createAnalysisMenus();
    createAutoPlayMenus();

    createInterchangeMenus();
    createEmailMenus();
    createReportsMenus();
    createPrintMenus();
    createGeniusMenus();
    createLibraryMenus();
    createTreeMenus();
    // Today's date, right of the menus, never chosen.
    Date1 = bar->addAction(QString());
    Date1->setObjectName("Date1");
    Date1->setEnabled(false);
    actions_["Date1"] = Date1;

    // Until a game is open only the File and Help menus are there.
    for (QMenu* menu : {Edit1, Move1, View1}) menu->menuAction()->setVisible(false);
    // The filter lets F1 on an open menu reach eventFilter, which shows the help for the active
    // item. Menus made by topMenu install it themselves.
    for (QMenu* menu : {File1, Edit1, Move1, View1, Help1}) menu->installEventFilter(this);
}

// The bar starts disabled and hidden, and enableGameControls brings it out. Its filter is needed
// for a right press on the bar to open the right-mouse menu.
void TChess::createToolBar() {
    ToolBar = new QWidget(client_);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setGeometry(0, 0, 632, 33);
    ToolBar->setEnabled(false);
    ToolBar->hide();
    ToolBar->installEventFilter(this);
    // The name serves twice, as object name and as the key by which toolGlyph picks the icon, so
    // changing it affects both.
    struct Button {
        const char* name;
        const char* hint;
        void (TChess::*command)();
    };
    static const Button buttons[] = {
        {"Vartext", "Alphabetic display of Analysis", &TChess::AnalysisClick},
        {"Differ", "Vive la différence", &TChess::DifferClick},
        {"LastFewButton", "Display recent moves", &TChess::toggleLastFew},
        {"Swap", "Exchange view, White «=» Black or To «=» Not to Play", &TChess::SwapClick},
        {"Back1", "Single move back", &TChess::Back1Click},
        {"BackTree", "Back to last divergence", &TChess::BackTreeClick},
        {"BackTrack", "Back to an earlier position", &TChess::BackTrackClick},
        {"EndGame", "End of the moves marked as Game", &TChess::Endofgame1Click},
        {"MakeGame", "Make them Game moves up to this point", &TChess::GamemoveClick},
        {"Killvars", "Remove Variations from here on", &TChess::KillVariationClick},
        {"GameToVar", "Convert Game to Variation status only from now on",
         &TChess::Gametovariation1Click},
    };
    // The buttons are 28 wide and placed 30 apart, which leaves a gap of 2: the first stands at 4,
    // the second at 34, the eleventh at 304. createLibraryControls measures the buttons to place
    // LibHit to their right.
    int left = 4;
    for (const Button& b : buttons) {
        auto* button = new QToolButton(ToolBar);
        button->setObjectName(b.name);
        button->setGeometry(left, 3, 28, 27);
        button->setIcon(toolGlyph(b.name));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(QString::fromUtf8(b.hint));
        // Without focus of its own a button leaves the keyboard with the move list or the comment
        // box, so the keys go on working there after a click.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        const auto command = b.command;
        connect(button, &QToolButton::clicked, this, [this, command] {
            // Tested before the command, so that no button changes the game while a position is
            // being set up.
            if (refusedInSetUp()) return;
            runCommand([this, command] { (this->*command)(); });
        });
        left += 30;
    }
}

// Repeats the function keys as menu items. Those that need a game test gameOpen in the handler or
// are greyed by RightMousePopup just before the menu appears.
void TChess::createRightMouseMenu() {
    RightMouse = new QMenu(this);
    RightMouse->setObjectName("RightMouse");
    RightMouse->installEventFilter(this);
    addItem(RightMouse, "F1HELP1", "F1 = HELP", [this] { showHelp(1); });
    addItem(RightMouse, "F2Open1", "F2 = Open", [this] { OpenClick(); });
    addItem(RightMouse, "F2CtrlOpenlatestreverseview1", "   F2/Ctrl = Open latest && reverse view",
            [this] { OpenLatestReversed(); });
    addItem(RightMouse, "F1ShiftOpenfilewithnumberincremented1",
            "   F2/Shift = Open file with number incremented", [this] { OpenNextNumber(); });
    // Passes true, where the F3 key in FormKeyDown passes false.
    addItem(RightMouse, "F3SaveGame1", "F3 = Save game", [this] { QuickSave(true); });
    addItem(RightMouse, "F4Newgame1", "F4 = New game", [this] { New1Click(); });
    addItem(RightMouse, "F5Shortcuttexts1", "F5 = Shortcut  texts",
            [this] { ShortcutTextsClick(); });
    addItem(RightMouse, "F6Emailwindow1", "F6 = Email window", [this] {
        if (session_.tree.gameOpen) EmailWindow1Click();
    });
    addItem(RightMouse, "F7Lastfewtoggle1", "F7 = Last few toggle", [this] {
        if (session_.tree.gameOpen) toggleLastFew();
    });
    addItem(RightMouse, "F8SIGfile1", "F8 = SIG file", [this] { insertSignature(); });
    addItem(RightMouse, "F9Suppresshint1", "F9 = Suppress hint", [this] { toggleHints(); });
    addItem(RightMouse, "F10Gamemovesimplesetting1", "F10 = Game move (simple setting)",
            [this] { simpleGameMove(); });
    addItem(RightMouse, "F11Gamedetails1", "F11 = Game details", [this] { Gamedetails1Click(); });
    addItem(RightMouse, "F12Movedetails1", "F12 = Move details", [this] { openMoveDetails(); });
}

QPoint TChess::rightMousePosition(QWidget* control, QPoint point) const {
    // Beside the press, towards the middle of the window, and never below the window.
    (void)control;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // A press at x = 100 gives 270 and one at x = 400 gives 230, both counted from the window's
    // left edge. The press at exactly 170 still goes right.
    const int x = origin.x() + point.x() + (point.x() <= 170 ? 170 : -170);
    // The lower bound of 1 keeps the remainder defined for a window of no height.
    const int y = (origin.y() + point.y()) % std::max(1, height());
    return {x, y};
}

// Sets the enabling afresh at each press, since the items are not updated when a game opens or the
// set-up begins.
void TChess::RightMousePopup(QWidget* control, QPoint point) {
    const bool open = session_.tree.gameOpen;
    // This loop has to come first: it enables by the open game alone, and the next one takes back
    // some of the same items during the set-up.
    for (const char* name :
         {"F2CtrlOpenlatestreverseview1", "F1ShiftOpenfilewithnumberincremented1", "F3SaveGame1",
          "F7Lastfewtoggle1", "F5Shortcuttexts1", "F6Emailwindow1", "F8SIGfile1",
          "F10Gamemovesimplesetting1", "F11Gamedetails1", "F12Movedetails1"})
        action(name)->setEnabled(open);
    // While the set-up is on the board only the help is offered.
    for (const char* name :
         {"F2Open1", "F2CtrlOpenlatestreverseview1", "F1ShiftOpenfilewithnumberincremented1",
          "F3SaveGame1", "F4Newgame1", "F7Lastfewtoggle1", "F9Suppresshint1"})
        if (setUpMode()) action(name)->setEnabled(false);
    // These three do not depend on an open game and are missing from the first loop, so without
    // this step they would stay grey after a set-up.
    for (const char* name : {"F2Open1", "F4Newgame1", "F9Suppresshint1"})
        if (!setUpMode()) action(name)->setEnabled(true);
    ui_.processEvents();
    QPoint at = rightMousePosition(control, point);
    // Centred on its position, as long as the screen has room for it.
    const QSize size = RightMouse->sizeHint();
    // A menu of 200 by 300 moves 100 to the left and 150 up.
    at -= QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // With a room from 0 to 1919 and a menu 200 wide, the left edge stays between 0 and 1719.
        // The inner maximum keeps the upper bound from falling below the lower one when the menu
        // is wider than the screen, a case std::clamp does not allow.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(
            std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    // popup returns at once, unlike exec; the chosen item reports later through its triggered
    // signal.
    RightMouse->popup(at);
}

// Carries the stored settings into the session and the window. The session takes the notation
// first, because syncChecks reads that mark from the session's style and not from the settings.
void TChess::applySettings() {
    const Settings& s = session_.settings;
    session_.setShortAlgebraic(s.shortAlgebraic);
    setHintsShown(!s.hintsSuppressed);
    syncChecks();
    syncRecentFiles();
}

// Setting a mark from code emits toggled but not triggered, so no menu handler runs and no setting
// flips back.
void TChess::syncChecks() {
    const Settings& s = session_.settings;
    action("BAKfiles1")->setChecked(s.makeBakBackups);
    action("ShortAlgebraic")->setChecked(session_.style().shortAlgebraic);
    action("Win95ordering1")->setChecked(s.win95Ordering);
    action("MovesOnly1")->setChecked(s.existingMovesOnly);
    // Taken from the session, because this switch belongs to the game and can change with it.
    action("Internationalaswell")->setChecked(session_.style().international);
    action("ReversedKnights")->setChecked(s.reversedKnights);
    action("LastFew1")->setChecked(s.showLastFew);
    action("White1")->setChecked(session_.orientation() == ViewOrientation::White);
    action("Black1")->setChecked(session_.orientation() == ViewOrientation::Black);
    action("SidetoMove1")->setChecked(session_.orientation() == ViewOrientation::SideToMove);
    action("SideNottoMove1")->setChecked(session_.orientation() == ViewOrientation::SideNotToMove);
}

// Unused places are hidden rather than removed, so recentItems_ keeps its fixed size and each
// action its number.
void TChess::syncRecentFiles() {
    const Settings& s = session_.settings;
    for (int k = 0; k < Settings::kRecentFiles; ++k) {
        recentItems_[k]->setText(pathToQString(s.recentFiles[k].caption));
        recentItems_[k]->setVisible(s.recentFiles[k].shown);
    }
    N12->setVisible(s.recentSeparatorShown());
}

// An empty tip shows nothing. Only the board and the move list are affected; the tool bar keeps
// its hints.
void TChess::setHintsShown(bool shown) {
    BoardImage->setToolTip(shown ? QString("Click on piece to show just its moves") : QString());
    ValidBox->setToolTip(shown ? QString("Click on required move") : QString());
}

// Does nothing without an open game. The setting says suppressed and the method wants shown, hence
// the negation.
void TChess::toggleHints() {
    if (!session_.tree.gameOpen) return;
    session_.settings.hintsSuppressed = !session_.settings.hintsSuppressed;
    setHintsShown(!session_.settings.hintsSuppressed);
}

// Undoes the hiding and disabling done at creation. It can be called again with a game already
// open, since each step only sets a state. The actions named below must have been created by then.
void TChess::enableGameControls() {
    for (QMenu* menu : {Edit1, Move1, View1}) menu->menuAction()->setVisible(true);
    ToolBar->setEnabled(true);
    ToolBar->show();
    BoardImage->setEnabled(true);
    for (QLabel* label : {NextMove, NextMove2, MovesTitle, IDMover}) label->setEnabled(true);
    CommentMemo->setEnabled(true);
    CommentMemo->show();
    ValidBox->setEnabled(true);
    // Create1Click hides the list again after this call, so there the order of the two matters.
    ValidBox->show();
    action("Save1")->setEnabled(true);
    action("SaveAs1")->setEnabled(true);
    action("Merge1")->setEnabled(true);
    action("Export1")->setEnabled(true);
    action("NewPrint1")->setEnabled(true);
    action("Movestatistics1")->setEnabled(true);
    // Unlike the other controls this box appears only if the user's setting asks for it.
    LastFewBox->setVisible(session_.settings.showLastFew);
}

} // namespace zrk
