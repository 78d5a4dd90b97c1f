#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interchange/genius_file.h"
#include "mainwindow/board_view.h"
#include "mainwindow/move_list_lines.h"
#include "mainwindow/qt/area_host.h"
#include "mainwindow/qt/autoplay_area.h"
#include "mainwindow/qt/bitmap_set.h"
#include "mainwindow/qt/import_progress.h"
#include "mainwindow/qt/library_controls.h"
#include "mainwindow/qt/setup_panel.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/email_window.h"
#include "platform/file_dialog.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_picture_clipboard.h"
#include "platform/qt/qt_ui.h"
#include "record/file_commands.h"
#include "record/session.h"
#include "reports/text_search.h"

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTimer;
class QToolButton;
class QKeyEvent;
class QMouseEvent;

namespace zrk {

class EmailWindow;
class MainDialogs;
struct ImportOptions;
class TBitmapDirectoryList;
class TCalendarPanel;
class TTreeForm;
struct TreeArea;
// Frees the opening tree's state where it is complete (mainform_opening_tree.cpp).
struct TreeAreaDeleter {
    void operator()(TreeArea* area) const;
};

// The board image: shows the picture the main window composed and hands mouse presses and
// releases back to it.
class BoardImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardImageWidget(QWidget* parent);
    void setPicture(const QImage& picture);
    // The picture at 48-pixel squares; a larger board shows each square smoothly scaled.
    const QImage& picture() const { return picture_; }
    // The width of one square as shown: 48 at the window's default size.
    int squareSize() const { return width() / 8; }

    std::function<void(QMouseEvent*)> onMouseDown;
    std::function<void(QMouseEvent*)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

// What the main window talks to besides its own controls. Left empty, each is the Qt one; tests
// hand in scripted fakes and a start directory of their own.
struct MainWindowPorts {
    Ui* ui = nullptr;
    FileDialog* fileDialog = nullptr;
    Clock* clock = nullptr;
    Clipboard* clipboard = nullptr;
    PictureClipboard* pictureClipboard = nullptr;
    // The directory the program was started in; the current directory when empty.
    std::string startDir;
    // Shows a dialog modally and returns its result; exec() when empty. Tests answer the
    // dialog here instead of waiting for a user.
    std::function<int(QDialog&)> runDialog;
};

// The main window: the board, the status labels, the legal-move list and the comment box in a
// fixed layout of 632 x 433 logical pixels, with the menus, the tool bar and the right-mouse
// menu around them. It owns the one Session of the process and shows what the core computes;
// every handler runs its work guarded, so an internal error ends the program with the fatal
// error box. The code is split by area: mainform.cpp (creation, redraw), mainform_menus.cpp,
// mainform_files.cpp (start-up, files, close), mainform_board.cpp, mainform_moves.cpp (list,
// keys, comment), mainform_navigation.cpp and the others named after their menus. The areas with
// state of their own are objects the window owns, whose handlers it forwards to: the set-up panel
// (SetUpPanel), the library controls (LibraryControls), auto play (AutoPlayArea) and the import
// panel (ImportProgress). The first three reach the window only through AreaHost, which it
// implements for them.
class TChess : public QMainWindow, public AreaHost {
    Q_OBJECT
public:
    TChess();
    explicit TChess(Ui& ui);
    explicit TChess(const MainWindowPorts& ports);
    ~TChess() override;

    // False when the board bitmaps could not be loaded; the error was shown and the program is
    // to end.
    bool startedWell() const { return startedWell_; }

    Session& session() { return session_; }
    FileCommands& fileCommands() override { return files_; }
    const std::string& startDir() const { return session_.settings.startDir; }

    // The program's arguments after its name; the first names a game to open at the first
    // activation.
    void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }

    // Loads the 26 bitmaps of the directory (the built-in set when it holds none of them). A set
    // that is only partly there is reported; the caller then ends the program.
    bool loadBitmaps(const std::string& directory);

    // --- what the core changes on the screen (GameDisplay) ---
    void redraw() override;
    void redisplayAll() override;
    void enableGameControls() override;
    // computeLegalMoves and what it found: the list, its title, the end of the game.
    void showLegalMoves() override;
    void refillMoveListBox() override;
    void playSelectedMove(bool forceVariation);

    // The help window at a topic.
    void showHelp(int topic);
    // F1: the topic of the menu item, control or dialog that is active.
    void helpForWidget(const QObject* object);
    // F1 pressed with the pointer at this point of the screen: the topic of what the pointer is
    // over in this window, else of the control that has the focus.
    void helpAt(QPoint globalPos, const QObject* focused);

    // --- start-up and shutdown ---
    void FormActivate();
    // True when the window may close: asks "Game in progress - Save it?" for a modified game.
    bool FormCloseQuery();
    // Writes the settings file; "INI file not updated" when that fails.
    void FormClose();
    void TimerTick();
    // Starts the timer replaying Game moves (the auto play window).
    void startAutoPlay(int intervalMs) { autoPlay_.start(intervalMs); }
    bool autoPlaying() const { return autoPlay_.autoPlaying(); }
    bool savingShown() const { return savingShown_; }
    int timerInterval() const;

    // --- menu and key commands, named after their items ---
    void New1Click();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void QuickSave(bool fromPopup);
    void OpenLatestReversed();
    void OpenNextNumber();
    void BAKfiles1Click();
    void CompressDirectoryClick();
    void RecentFileClick(int entry);
    void ExitMenu();
    void DeutschHilfe1Click();
    void About1Click();
    void Homepage1Click();

    void White1Click() { setOrientation(ViewOrientation::White); }
    void Black1Click() { setOrientation(ViewOrientation::Black); }
    void Sidetomove1Click() { setOrientation(ViewOrientation::SideToMove); }
    void SideNottoMove1Click() { setOrientation(ViewOrientation::SideNotToMove); }
    void SwapClick();
    void ReversedKnightsClick();
    void LoadbitmapsClick();
    void DirectoryListBoxClick(const std::string& directory, const std::string& entry);
    void DifferClick();
    void DifferCancelClick();

    void ShortAlgebraicClick();
    void Win95ordering1Click();
    void MovesOnly1Click();
    void InternationalaswellClick();
    void Language1Click();
    void toggleHints();

    void Back1Click();
    void BackTrackClick();
    void BackTreeClick();
    void Startofgame1Click();
    void Endofgame1Click();
    void NextGameClick();
    void GamemoveClick();
    void Gametovariation1Click();
    void KillVariationClick();
    void toggleLastFew();
    void LastCancelClick();

    // --- event handlers of the controls ---
    void BoardImageMouseDown(QMouseEvent* event);
    void BoardImageMouseUp(QMouseEvent* event);
    void ValidBoxMouseDown(QMouseEvent* event);
    void FormMouseDown(QMouseEvent* event);
    // Returns true when the key was handled here and is not to reach the control.
    bool FormKeyDown(QKeyEvent* event, bool inCommentBox = false);
    void CommentMemoChange();
    void CommentMemoKeyPress(QKeyEvent* event);
    // The right-mouse menu for a press at this point of the control.
    void RightMousePopup(QWidget* control, QPoint point);
    // Where the right-mouse menu opens for a press at this point of the control.
    QPoint rightMousePosition(QWidget* control, QPoint point) const;

    // --- library (library_controls.cpp) ---
    void createLibraryMenus() { libraryControls_.createMenus(); }
    void Create1Click() { libraryControls_.Create1Click(); }
    void Load1Click() { libraryControls_.Load1Click(); }
    void LoadonStartup1Click() { libraryControls_.LoadonStartup1Click(); }
    void Ignore1Click() { libraryControls_.Ignore1Click(); }
    void LibHitClick() { libraryControls_.LibHitClick(); }
    // The hits wait for the dialogs, which are made after the first redraws.
    void lookupHits() {
        if (dialogs_) libraryControls_.lookupHits();
    }
    void openHit(const std::string& path, NodeId node) { libraryControls_.openHit(path, node); }
    PositionLibrary& library() { return libraryControls_.library(); }
    int analysisDepth() const { return libraryControls_.analysisDepth(); }
    // --- opening tree (mainform_opening_tree.cpp) ---
    void createTreeMenus();
    // Library | Opening tree (Ctrl+T): shows the tree window beside the board, or hides it.
    void Openingtree1Click();
    // The tree of the position on the board into the window, while it is shown. The first time
    // after a load or creation the games of the library are read for it on a thread of their
    // own; the window says so meanwhile and fills itself when they are read.
    void refreshTree() override;
    // Plays the move of a row of the tree as a click on it in the legal-move list would: a new
    // move becomes a Game move at the end of the Game line and a Variation anywhere else.
    void TreeGridDblClick(int row);
    // The Hit List with the games behind the move of a row.
    void GamesBtnClick(int row);
    TTreeForm& treeForm() const;
    // True while the games of the library are read for the tree.
    bool treeBuilding() const;
    // --- correspondence (mainform_correspondence.cpp) ---
    // Edit | Game details and F11: the game details, with the reversal offered for a game from a
    // set-up position; the flag is as before afterwards.
    void Gamedetails1Click();
    // The game details dialog as it stands (the new game shows it so).
    void showGameDetails();
    // Edit | Move details and F12.
    void openMoveDetails();
    void createCorrespondenceMenus();
    // --- annotations (mainform_annotate.cpp) ---
    // Move > Annotate, Ctrl+1 to Ctrl+6: the glyph "!", "?", "!!", "??", "!?" or "?!" on the
    // current move, replacing another glyph, or taken away when it is the one there.
    void AnnotateClick(int code);
    // Move > Annotate > Clear annotations: every annotation of the current move goes.
    void ClearAnnotationsClick();
    void createAnnotateMenu();
    // --- set-up (setup_panel.cpp) ---
    void createSetUpMenus() { setUpPanel_.create(); }
    void CreateClick() { setUpPanel_.CreateClick(); }
    void ChoiceMouseDown(QPoint point) { setUpPanel_.ChoiceMouseDown(point); }
    void setUpBoardPress(Square square) { setUpPanel_.setUpBoardPress(square); }
    void WhiteMoveClick() { setUpPanel_.WhiteMoveClick(); }
    void SetUpOKClick() { setUpPanel_.SetUpOKClick(); }
    void SetUpAbortClick() { setUpPanel_.SetUpAbortClick(); }
    bool setUpMode() const { return setUpPanel_.setUpMode(); }
    const SetUpBoard& setUpBoard() const { return setUpPanel_.setUpBoard(); }
    // While the set-up is on the board every other command beeps and does nothing: true then.
    bool refusedInSetUp() override { return setUpPanel_.refusedInSetUp(); }
    // --- merge (mainform_merge.cpp) ---
    void createMergeMenus();
    void MergeClick();
    // --- analysis (mainform_analysis.cpp) ---
    void createAnalysisMenus();
    void AnalysisClick();
    // --- auto play (autoplay_area.cpp) ---
    void createAutoPlayMenus() { autoPlay_.createMenus(); }
    void AutoplayClick() { autoPlay_.AutoplayClick(); }
    void autoPlayTick() { autoPlay_.tick(); }
    void stopAutoPlay() { autoPlay_.stop(); }
    // --- interchange (mainform_interchange.cpp) ---
    void createInterchangeMenus();
    // File | Import | Clipboard: a new game read from the text on the clipboard.
    void ImportfromClipboard1Click();
    // File | PGN file(s): the games of a PGN file to choose from and import.
    void PGNfiles1Click();
    // The board as the window draws it: the bitmaps in use, in the window's orientation.
    QImage boardBitmap() const;
    // --- email (mainform_email.cpp) ---
    void createEmailMenus();
    void connectEmailDialogs();
    void Export1Click();
    void SaveClipboardClick();
    void SaveGamePageClick();
    // The PGN file window on this file, as File > PGN file(s) shows it after its dialog.
    void showPgnList(const std::string& path);
    void SetClipboardmoves1Click();
    void EmailWindow1Click();
    // F8: SIG.TXT into the e-mail window.
    void insertSignature();
    // F5: a stock phrase into the comment at its caret.
    void ShortcutTextsClick();
    // F10: the path becomes the Game line, the move is sent today, the extract goes out.
    void simpleGameMove();
    // At the end: ShortCut.TXT written anew when its phrases were changed.
    void writeShortcutFileAtClose();
    // The e-mail window the exports paste into.
    EmailWindow& emailWindow();
    // --- reports (mainform_reports.cpp) ---
    void createReportsMenus();
    void Results1Click();
    void Gamessummary1Click();
    void Movestatistics1Click();
    void TextSearch1Click();
    void Ages1Click();
    // Opens a hit of the text search at the move whose line held the text, or with the game
    // details when the text was in them.
    void openSearchHit(const SearchHit& hit);

    // --- print (mainform_print.cpp) ---
    void createPrintMenus();
    // File | Print Game: the diagram, the details, the comment and the Game line on the printer.
    void NewPrint1Click();
    // File | Print Setup: whether the diagram is printed, then the printer's own dialog.
    void PrintSetup1Click();
    void FlipCalendar();
    void Freememory1Click();
    void RunningClick();
    // The printer of both print commands, kept from one print to the next.
    QPrinter& printer();
    // --- genius (mainform_genius.cpp) ---
    void createGeniusMenus();
    // File | Import | Genius: a new game whose Game line is read from a Genius file.
    void ImportfromGenius1Click();
    // File | Export | Genius: the Game line written to a Genius file.
    void ExportToGeniusClick();

    QAction* action(const char* name) const override;
    // The menu-bar menu of this name, made with the caption (placed before Help) the first time
    // it is asked for. Every area of the window adds its items through it.
    QMenu* topMenu(const char* name, const char* caption) override;
    QMenu* rightMouseMenu() const { return RightMouse; }
    MainDialogs& dialogs() override { return *dialogs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createToolBar();
    void createRightMouseMenu();
    // A menu item with the program's name for it; its handler runs guarded, and the check marks,
    // caption and recent files are brought up to date after it.
    QAction* addItem(QMenu* menu, const char* name, const char* caption,
                     std::function<void()> handler, bool checkable = false) override;
    QLabel* makeLabel(const char* name, int left, int top, int width, bool centred);
    void applySettings();
    void syncChecks();
    void syncRecentFiles();
    void syncCaption();
    // Places the controls for the client area's size: the fixed layout at the default size, a
    // larger board and a larger list and comment box beyond it.
    void layoutClient();
    void showDate();
    void drawBoard();
    void afterMove() override;
    void keepFocusInGame();
    void afterNavigation();
    void afterOpen(bool loaded) override;
    void setOrientation(ViewOrientation orientation);
    void refillLastFew() override;
    void setHintsShown(bool shown);
    void runCommand(const std::function<void()>& work) override;
    int runDialog(QDialog& dialog) override;
    MoveListOptions listOptions() const;
    std::vector<std::string> shownListLines() const;
    // --- what the areas ask of the window besides the above (AreaHost, mainform_areas.cpp) ---
    void goToStartOfGame() override { Startofgame1Click(); }
    void forgetBoardSelection() override;
    Ui& ui() override { return ui_; }
    const BitmapSet& bitmaps() const override { return bitmaps_; }
    QWidget* clientArea() override { return client_; }
    void addToToolBar(QWidget* control) override;
    void showMoveList(bool shown) override;
    void showMovesTitle(bool shown) override;
    void setMovesTitle(const std::string& title) override;
    void showLatestMoves(bool shown) override;
    bool latestMovesShown() const override;
    void clearStatusLines() override;
    void hideListAndComment() override;
    void focusComment() override;
    void setTickInterval(int intervalMs) override;

    MainWindowPorts ports_;
    QtUi qtUi_;
    QtFileDialog qtFileDialog_;
    QtClock qtClock_;
    QtClipboard qtClipboard_;
    Ui& ui_;
    Session session_;
    FileCommands files_;
    BitmapSet bitmaps_;
    std::unique_ptr<MainDialogs> dialogs_;
    std::vector<std::string> arguments_;
    std::string preselectMove_;
    std::optional<Square> selectedFrom_;
    bool startedWell_ = false;
    bool fillingComment_ = false;
    bool firstActivation_ = true;
    bool savingShown_ = false;
    bool closing_ = false;

    QWidget* client_ = nullptr;
    BoardImageWidget* BoardImage = nullptr;
    std::array<QLabel*, 8> fileLabels_{}; // la .. lh
    std::array<QLabel*, 8> rankLabels_{}; // l1 .. l8
    QLabel* NextMove = nullptr;
    QLabel* NextMove2 = nullptr;
    QLabel* IDMover = nullptr;
    QLabel* MovesTitle = nullptr;
    QLabel* SavingLabel = nullptr;
    QListWidget* ValidBox = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QToolButton* NextGame = nullptr;
    QWidget* ToolBar = nullptr;
    QFrame* DifferPanel = nullptr;
    QLabel* DifferTable = nullptr;
    QFrame* LastFewBox = nullptr;
    QListWidget* LastFew = nullptr;
    TBitmapDirectoryList* DirectoryListBox = nullptr;
    QTimer* Timer = nullptr;

    std::map<std::string, QAction*> actions_;
    std::array<QAction*, Settings::kRecentFiles> recentItems_{};
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* Move1 = nullptr;
    QMenu* View1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* N12 = nullptr;
    QAction* Date1 = nullptr;
    QMenu* RightMouse = nullptr;

    // The areas with state of their own. The library is declared before the opening tree, so that
    // the tree's reading of its games has ended before the library goes.
    LibraryControls libraryControls_{*this, session_};
    SetUpPanel setUpPanel_{*this, session_};
    AutoPlayArea autoPlay_{*this, session_};
    ImportProgress importProgress_;
    // --- interchange (mainform_interchange.cpp) ---
    void chooseImportLanguage();
    void importListedGame(int row);
    bool importSelectedRange();
    Clipboard& clipboard();
    FileDialog& fileDialog();
    QtPictureClipboard qtPictureClipboard_;
    // --- print (mainform_print.cpp) ---
    std::shared_ptr<QPrinter> printer_;
    TCalendarPanel* CalendarGroup = nullptr;

    // --- genius (mainform_genius.cpp) ---
    GeniusFiles genius_;

    // --- opening tree (mainform_opening_tree.cpp) ---
    void startTreeBuild();
    std::unique_ptr<TreeArea, TreeAreaDeleter> tree_;
};

} // namespace zrk
