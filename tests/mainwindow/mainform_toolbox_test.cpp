// The main window's set-up, merge, analysis document and auto play, driven as the user drives
// them: the menus, the tool bar, the palette and the board, and the dialogs.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "record/game_file.h"

using zrk::Answer;
using zrk::BeepKind;

namespace {

// A fake Ui that runs a hook while a message box would be open.
class HookUi : public zrk::testing::FakeUi {
public:
    // Empty unless a test sets it, and then message() simply records the text.
    std::function<void()> whileMessageShown;
    void message(const std::string& text) override {
        // The text is recorded before the hook runs, so a hook can already find it among the
        // messages. The hook runs inside the call, as events would while a modal box is open.
        FakeUi::message(text);
        if (whileMessageShown) whileMessageShown();
    }
};

} // namespace

class MainFormToolboxTest : public QObject, zrk::testing::MainWindowHarness<HookUi> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    QAction* item(const char* name) { return window->action(name); }
    QWidget* widget(const char* name) { return window->findChild<QWidget*>(name); }
    bool menuShown(const char* name) {
        // Only menus placed directly on the menu bar are searched. The visibility tested is that
        // of the menu's title in the bar, not whether the menu is open; a name that isn't found
        // counts as not shown.
        auto* menu = window->menuBar()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
        return menu && menu->menuAction()->isVisible();
    }
    // Plays moves by their long texts, as list entries hold them, then shows the position.
    void play(std::initializer_list<const char*> moves) {
        for (const char* move : moves) {
            // The legal moves are worked out again on each turn, because the move just played has
            // changed the position.
            session().computeLegalMoves();
            bool found = false;
            for (const std::string& entry : session().ensureLegalMoves())
                if (entry.substr(2) == move) {
                    // The loop is left straight after the move, since its list belongs to the
                    // position before it.
                    session().playEntry(entry);
                    found = true;
                    break;
                }
            QVERIFY2(found, move);
        }
        // The moves went to the session and not through the window, so the window has to be
        // brought up to date.
        window->redisplayAll();
    }
    void click(const char* name) {
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // A press on a square of the board, White at the bottom.
    void pressSquare(int file, int rank) {
        // Files and ranks count from 1: square e1 is (5, 1) and gives x = 4 * 48 + 24 = 216 and y
        // = 7 * 48 + 24 = 360.
        QTest::mouseClick(widget("BoardImage"), Qt::LeftButton, {},
                          QPoint((file - 1) * 48 + 24, (8 - rank) * 48 + 24));
    }
    // A press on the palette cell of a piece code.
    void pick(int code) {
        // The palette has two columns of six cells, with codes 1 to 6 on the left and 7 to 12 on
        // the right. Code 8 is in column 1, row 1, at point (72, 72).
        const int column = code > 6 ? 1 : 0;
        const int row = (code - 1) % 6;
        QTest::mouseClick(widget("Choice"), Qt::LeftButton, {},
                          QPoint(column * 48 + 24, row * 48 + 24));
    }
    void writeOther(const std::string& file, std::initializer_list<const char*> moves) {
        zrk::testing::FakeUi otherUi;
        // A separate session with its own Ui builds the file, so the window's game and its
        // recorded messages are not touched.
        zrk::Session other(otherUi);
        // A name unlike the one in the window's game lets the merge test see whose details
        // survive.
        other.header.white = "From the file";
        for (const char* move : moves) {
            other.computeLegalMoves();
            for (const std::string& entry : other.ensureLegalMoves())
                if (entry.substr(2) == move) {
                    other.playEntry(entry);
                    break;
                }
        }
        QCOMPARE(zrk::saveGame(other, file), zrk::SaveOutcome::Saved);
    }
    std::string describeRing(const zrk::GameNode* parent) {
        std::string text;
        const zrk::GameNode* first = parent->firstChild;
        // Siblings form a ring in which the last one points back to the first, so the walk has to
        // stop there or it would never end. Game moves get a "*", as in "* e7-e5; c7-c5;", and a
        // node without children gives an empty string.
        for (const zrk::GameNode* c = first; c;
             c = c->nextSibling == first ? nullptr : c->nextSibling)
            text += (c->isGame ? "*" : "") + c->longMove + ";";
        return text;
    }

private slots:
    void init() {
        freshWindowFakes();
        window = std::make_unique<zrk::TChess>(ports());
        answerDialog = [](QDialog& dialog) { dialog.reject(); }; // the new game's details
        window->New1Click();
        window->show();
        // The details dialog of the new game is dropped from the record, so that a test can
        // compare the list with just the dialogs it opens itself.
        shownDialogs.clear();
    }
    void cleanup() { dropWindow(); }

    void setUpBuildsAStartPositionAndEverythingElseBeeps() {
        item("Create")->trigger();
        QVERIFY(window->setUpMode());
        QVERIFY(widget("SetUp")->isVisible());
        // The SetUp panel and the move list change places: one is hidden while the other is shown.
        QVERIFY(!list()->isVisible());
        for (const char* name : {"New1", "Open", "Create", "Merge1", "Save1", "SaveAs1",
                                 "Analysis1", "ShortAlgebraic", "LastFew1"})
            QVERIFY2(!item(name)->isEnabled(), name);
        QVERIFY(!menuShown("Edit1") && !menuShown("Move1"));
        QVERIFY(!window->findChild<QMenu*>("Export1")->menuAction()->isEnabled());
        QCOMPARE(widget("BoardImage")->toolTip(),
                 QString("Copy to an empty square or remove a piece"));

        pick(zrk::WhiteKing);
        pressSquare(5, 1);
        pressSquare(4, 4); // a second White king
        // The refused king causes one warning, and the check of d4 further down shows that the
        // square stayed empty.
        QCOMPARE(ui->beeps, std::vector<BeepKind>{BeepKind::Warning});
        pick(zrk::BlackKing);
        pressSquare(5, 8);
        pick(zrk::WhiteRook);
        pressSquare(8, 1);
        pick(zrk::WhitePawn);
        pressSquare(1, 8); // no pawn on the last rank
        // The pawn is still the active item after the refusal on a8, so it can be put on a7
        // without being picked again.
        pressSquare(1, 7);
        // This reference is used to the end of the test, where the start position read back from
        // the file is compared with it.
        const zrk::Board& board = window->setUpBoard().board;
        QCOMPARE(int(board[zrk::cellIndex(5, 1)]), int(zrk::WhiteKing));
        QCOMPARE(int(board[zrk::cellIndex(8, 1)]), int(zrk::WhiteRook));
        QCOMPARE(int(board[zrk::cellIndex(1, 7)]), int(zrk::WhitePawn));
        QCOMPARE(int(board[zrk::cellIndex(1, 8)]), int(zrk::Empty));
        QCOMPARE(int(board[zrk::cellIndex(4, 4)]), int(zrk::Empty));

        // Keys, tool buttons and presses beside the board do nothing but beep meanwhile.
        ui->beeps.clear();
        QTest::keyClick(window.get(), Qt::Key_F4);
        QTest::keyClick(window.get(), Qt::Key_Home);
        QTest::keyClick(window.get(), Qt::Key_A);
        click("Back1");
        // One beep for each of the three keys and one for the tool button.
        QCOMPARE(ui->beeps.size(), size_t(4));
        QVERIFY(window->setUpMode());
        QVERIFY(ui->questions().empty());

        // All four castling boxes are ticked, but with a king on e1 and a rook on h1 only White's
        // short castling is possible. OK accepts the position, clears the other boxes and says so.
        for (const char* box : {"WhiteOO", "WhiteOOO", "BlackOO", "BlackOOO"})
            window->findChild<QCheckBox*>(box)->setChecked(true);
        QTest::mouseClick(window->findChild<QPushButton*>("SetUpOK"), Qt::LeftButton);
        QCOMPARE(ui->messages(), std::vector<std::string>{"NB Castling checks amended"});
        QVERIFY(!window->setUpMode());
        QVERIFY(!widget("SetUp")->isVisible());
        QVERIFY(list()->isVisible());
        QVERIFY(item("New1")->isEnabled() && item("Save1")->isEnabled() && menuShown("Edit1"));
        QVERIFY(window->findChild<QMenu*>("Export1")->menuAction()->isEnabled());
        QVERIFY(window->findChild<QCheckBox*>("WhiteOO")->isChecked());
        QVERIFY(!window->findChild<QCheckBox*>("BlackOO")->isChecked());
        QVERIFY(session().tree.setUpStart);
        // The flags name the three corners without a castling rook. H1 is not among them, so White
        // may still castle short.
        QCOMPARE(int(session().tree.startNode->startFlags),
                 int(zrk::A1Touched | zrk::A8Touched | zrk::H8Touched));
        QVERIFY(session().tree.modified);
        QVERIFY(session().tree.fileName.empty());
        // The flags reach the move list too: castling is offered, as f1 and g1 are empty.
        QVERIFY(!list()->findItems("O-O", Qt::MatchContains).isEmpty());
        QCOMPARE(label("NextMove2"), QString("1: White to move"));

        // Saved and read back: the set-up block brings the same start.
        dialogs->scriptSave(path("setup.zrk"));
        // The answer of the file dialog must be scripted before the click that opens it.
        window->SaveAsClick();
        dialogs->scriptOpen(path("setup.zrk"));
        window->OpenClick();
        QVERIFY(session().tree.setUpStart);
        QVERIFY(session().tree.startBoard == board);
        QCOMPARE(int(session().tree.startNode->startFlags),
                 int(zrk::A1Touched | zrk::A8Touched | zrk::H8Touched));
    }

    void aRefusedSetUpStaysAndAbortGivesTheNormalStart() {
        item("Create")->trigger();
        // OK on an empty board is refused for want of a king, and set-up goes on with the menu
        // items still disabled.
        QTest::mouseClick(window->findChild<QPushButton*>("SetUpOK"), Qt::LeftButton);
        QCOMPARE(ui->messages(), std::vector<std::string>{"Needs a King"});
        QVERIFY(window->setUpMode());
        QVERIFY(!item("Save1")->isEnabled() && !item("Open")->isEnabled());

        pick(zrk::WhiteKing);
        pressSquare(5, 1);
        pick(zrk::BlackKing);
        pressSquare(5, 8);
        pick(zrk::BlackRook);
        pressSquare(5, 5);
        auto* whiteMove = window->findChild<QCheckBox*>("WhiteMove");
        // The black rook on e5 looks down the open file at the king on e1. With Black to move the
        // king could be taken, so this click is what makes the position illegal.
        QTest::mouseClick(whiteMove, Qt::LeftButton);
        QVERIFY(!whiteMove->isChecked());
        // The label follows the box at once, before OK is pressed.
        QCOMPARE(label("NextMove2"), QString("1: Black to move"));
        QTest::mouseClick(window->findChild<QPushButton*>("SetUpOK"), Qt::LeftButton);
        QCOMPARE(ui->messages().back(), std::string("King can be taken"));
        QVERIFY(window->setUpMode());

        // A piece taken off becomes the active item.
        pressSquare(5, 5);
        QCOMPARE(window->setUpBoard().activeItem, int(zrk::BlackRook));

        // Abort throws away the pieces placed so far and brings back the normal start with its 20
        // moves.
        QTest::mouseClick(window->findChild<QPushButton*>("SetUpAbort"), Qt::LeftButton);
        QVERIFY(!window->setUpMode());
        QVERIFY(!session().tree.setUpStart);
        QVERIFY(session().position().board == zrk::initialBoard());
        QCOMPARE(list()->count(), 20);
        QVERIFY(item("Save1")->isEnabled());
    }

    void setUpWithBlackToMoveStartsWithBlack() {
        item("Create")->trigger();
        pick(zrk::WhiteKing);
        pressSquare(1, 1);
        pick(zrk::BlackKing);
        pressSquare(8, 8);
        QTest::mouseClick(window->findChild<QCheckBox*>("WhiteMove"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>("SetUpOK"), Qt::LeftButton);
        QVERIFY(ui->messages().empty());
        QCOMPARE(label("NextMove2"), QString("1: Black to move"));
        // A start with Black to move counts as one ply, the same as after a first White move, so
        // the move number is still 1.
        QCOMPARE(int(session().position().plyCount), 1);
        QCOMPARE(int(session().tree.startNode->startFlags), 63);
    }

    void mergeAddsTheOtherFilesMovesAndAsksBeforeReplacingMergedZrk() {
        play({" e2-e4", " e7-e5"});
        session().header.white = "This game's";
        const std::string other = path("other.zrk");
        writeOther(other, {" e2-e4", " c7-c5", "Ng1-f3"});
        // play() has changed the game, so the merge first asks whether to save it. The answer has
        // to be waiting before the menu item is triggered.
        ui->script({Answer::No}); // the two moves need not be saved first
        dialogs->scriptOpen(other);
        item("Merge1")->trigger();
        QCOMPARE(dialogs->calls.back().options.title, std::string("Source of new variations"));
        QCOMPARE(ui->messages(),
                 std::vector<std::string>{other + " has been merged into ? to give \"Merged\""});
        // Both games begin with e2-e4, which is joined into one node, and the replies stand side
        // by side below it. c7-c5 was a game move in the other file but comes in as a variation,
        // without "*".
        QCOMPARE(describeRing(session().tree.startNode->firstChild),
                 std::string("* e7-e5; c7-c5;"));
        // The merged game gets this name in the same folder before anything is written under it.
        QCOMPARE(session().tree.fileName, path("Merged.zrk"));
        // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it as it
        // stands.
        QVERIFY(window->windowTitle().endsWith("Merged.zrk[*]")); // not saved yet
        QVERIFY(session().tree.modified);
        QCOMPARE(session().header.white, std::string("This game's")); // the details stay

        // A Merged.zrk already there: No keeps it and asks for a name instead.
        QFile existing(QString::fromStdString(path("Merged.zrk")));
        // The file is made after the merge and by other means, so the window must treat it as one
        // that isn't its own.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
        existing.close();
        ui->script({Answer::No});
        // After the answer No a save dialog follows, and nullopt cancels it. Nothing may be
        // written then, and the game stays modified.
        dialogs->scriptSave(std::nullopt);
        window->SaveClick();
        QCOMPARE(ui->questions().back(), path("Merged.zrk") + " already exists - Replace it?");
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("kept"));
        existing.close();
        QVERIFY(session().tree.modified);
        ui->script({Answer::Yes});
        window->SaveClick();
        QVERIFY(!session().tree.modified);
        // The file is opened again for each look at it and closed afterwards, so that the window
        // can write to it in between.
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QVERIFY(existing.readAll().contains(" c7-c5"));
        existing.close();
        // Once saved, it is the user's file: no more questions.
        const size_t asked = ui->questions().size();
        // A further move makes the game modified again, so the next save has something to write.
        play({"Ng1-f3"});
        window->SaveClick();
        QCOMPARE(ui->questions().size(), asked);
    }

    void aMergeThatCannotReadTheFileChangesNothing() {
        play({" d2-d4"});
        dialogs->scriptSave(path("mine.zrk"));
        window->SaveAsClick();
        play({" d7-d5"});
        // The address of the node is kept, not its text. Finding the same node afterwards shows
        // that the tree was not rebuilt by the failed merge.
        const zrk::GameNode* current = session().tree.currentNode;
        ui->script({Answer::No}); // the unsaved move is not to be saved
        dialogs->scriptOpen(path("missing.zrk"));
        item("Merge1")->trigger();
        QCOMPARE(ui->messages(),
                 std::vector<std::string>{"Cannot restore from this file - absent or corrupt?"});
        QCOMPARE(session().tree.currentNode, current);
        QCOMPARE(session().tree.fileName, path("mine.zrk"));
        QCOMPARE(label("NextMove"), QString("After  d5"));
    }

    void theAnalysisWindowListsTheTreeAndGoesToADoubleClickedMove() {
        play({" e2-e4", " e7-e5"});
        // Going back to the start makes d2-d4 a second first move beside e2-e4. The tree then
        // holds three moves, which gives the three rows below.
        session().goToNode(session().tree.startNode, false);
        play({" d2-d4"});
        const zrk::GameNode* d4 = session().tree.currentNode;
        // This runs while the dialog is open, so its checks come before those that follow the
        // click on the tool button.
        answerDialog = [&](QDialog& dialog) {
            // The dialog has to be shown first, since the clicks below depend on its laid-out
            // widgets and cells.
            dialog.show();
            auto* grid = dialog.findChild<QTableView*>("DocGrid");
            QCOMPARE(grid->model()->rowCount(), 3);
            // Row 1 is d2-d4, so the alternatives e4 and d4 are listed before e5, the reply to e4.
            QCOMPARE(grid->currentIndex().row(), 1); // the main window's move
            QCOMPARE(grid->model()->index(1, 4).data().toString(), QString("?1 "));
            QCOMPARE(grid->model()->index(2, 4).data().toString(), QString("     e5"));
            QVERIFY(grid->isColumnHidden(0) && !grid->isColumnHidden(6));
            // The point is near the left edge, where the box itself is drawn; the middle of a wide
            // check box may lie outside the part that reacts.
            QTest::mouseClick(dialog.findChild<QCheckBox*>("IncDates"), Qt::LeftButton, {},
                              QPoint(8, 10));
            QVERIFY(!grid->isColumnHidden(0));
            QTest::mouseClick(dialog.findChild<QCheckBox*>("IncInternational"), Qt::LeftButton, {},
                              QPoint(8, 10));
            // Squares are written as file and rank numbers: e2 is 52 and e4 is 54, so e2-e4
            // becomes (5254).
            QCOMPARE(grid->model()->index(0, 5).data().toString(), QString("(5254)"));
            const QRect cell = grid->visualRect(grid->model()->index(2, 4));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        click("Vartext");
        QCOMPARE(shownDialogs, QStringList{"Tdoc"});
        QCOMPARE(session().tree.currentNode->longMove, std::string(" e7-e5"));
        // The choice made in the dialog outlasts it: the session's style and the menu item both
        // follow.
        QVERIFY(session().style().international);
        QVERIFY(item("Internationalaswell")->isChecked());
        // Going to e7-e5 leaves the order of the variations alone, with d4 still the second one.
        QCOMPARE(session().tree.startNode->firstChild->nextSibling, d4);
        QCOMPARE(widget("ToolBar")->findChildren<QToolButton*>().front()->objectName(),
                 QString("Vartext"));
    }

    void autoPlayReplaysTheGameLineOnTheTimer() {
        play({" e2-e4", " e7-e5", "Ng1-f3"});
        answerDialog = [&](QDialog& dialog) {
            // Auto play goes back to the start by itself; the game was at its last move when it
            // was called.
            QCOMPARE(session().tree.currentNode, session().tree.startNode);
            QVERIFY(window->autoPlaying());
            QCOMPARE(window->timerInterval(), 2000);
            QVERIFY(!list()->isVisible());
            QCOMPARE(dialog.findChild<QLabel*>("Rate")->text(), QString("2.00 secs"));
            // Ticks are called directly, so the test doesn't wait for the real timer. Two of them
            // play e4 and e5.
            window->TimerTick();
            window->TimerTick();
            QCOMPARE(label("NextMove"), QString("After  e5"));
            auto* faster = dialog.findChild<QToolButton*>("SpinUp");
            // Ten clicks bring the interval from 2000 ms down to 200, where it stays, with one
            // warning in all.
            for (int i = 0; i < 10; ++i) QTest::mouseClick(faster, Qt::LeftButton);
            QCOMPARE(window->timerInterval(), 200);
            QCOMPARE(dialog.findChild<QLabel*>("Rate")->text(), QString("0.20 secs"));
            QCOMPARE(ui->beeps, std::vector<BeepKind>{BeepKind::Warning});
            auto* pause = dialog.findChild<QPushButton*>("Pause");
            QTest::mouseClick(pause, Qt::LeftButton);
            QCOMPARE(pause->text(), QString("Resume"));
            window->TimerTick();
            QCOMPARE(label("NextMove"), QString("After  e5")); // paused: nothing
            QTest::mouseClick(pause, Qt::LeftButton);
            // Resuming keeps the faster rate and doesn't go back to 2000 ms.
            QCOMPARE(window->timerInterval(), 200);
            window->TimerTick();
            QCOMPARE(label("NextMove"), QString("After Nf3"));
            // The third move was the last. Auto play ends on the tick after it, when there is
            // nothing left to play.
            window->TimerTick(); // the end of the Game line
            QVERIFY(!window->autoPlaying());
        };
        item("Autoplay1")->trigger();
        QCOMPARE(shownDialogs, QStringList{"TAutoplay"});
        QVERIFY(!window->autoPlaying());
        // The timer is not stopped with auto play but goes back to its interval of a minute.
        QCOMPARE(window->timerInterval(), 60000);
        QVERIFY(list()->isVisible());
        QCOMPARE(list()->count(), int(session().ensureLegalMoves().size()));
        QCOMPARE(label("NextMove"), QString("After Nf3"));
    }

    void aTickNeverRunsWhileThePreviousTicksMessageIsShown() {
        // Fool's mate: the last tick announces the mate in a message box.
        play({" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"});
        bool nestedTickRan = false;
        answerDialog = [&](QDialog&) {
            // These three ticks play f3, e5 and g4, so the next one plays the mate.
            for (int i = 0; i < 3; ++i) window->TimerTick();
            ui->events.clear();
            // The hook is set just for the mating tick and taken away after it. The tick inside it
            // finds the line at its end and would stop auto play if it were carried out.
            ui->whileMessageShown = [&] {
                // The timer keeps ticking behind the box; the end of the game must wait.
                window->TimerTick();
                nestedTickRan = true;
                QVERIFY(window->autoPlaying());
            };
            window->TimerTick();
            ui->whileMessageShown = nullptr;
            QVERIFY(window->autoPlaying());
            // With the box closed, an ordinary tick now ends auto play.
            window->TimerTick();
        };
        item("Autoplay1")->trigger();
        // Without this check the test could pass with the hook never called and the checks inside
        // it never made.
        QVERIFY(nestedTickRan);
        QCOMPARE(ui->messages(), std::vector<std::string>{"Checkmate"});
        QCOMPARE(session().tree.currentNode->longMove, std::string("Qd8-h4 +"));
        QVERIFY(!window->autoPlaying());
    }
};

// The macro writes main() with a QApplication, which the widgets need before they are created.
QTEST_MAIN(MainFormToolboxTest)
#include "mainform_toolbox_test.moc"
