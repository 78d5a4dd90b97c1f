// The main window's commands on a small tree, driven through the menus, the tool bar and the
// dialogs as the user drives them: Backtrack, Start of variation, Kill Variation, Mark as game,
// the material panel, the language window, the bitmap directories and the help.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwindow/board_bitmaps.h"
#include "mainwindow/qt/backtrak_form.h"
#include "mainwindow/qt/help_window.h"
#include "mainwindow/qt/kill_var_form.h"
#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "rules/fen.h"

using zrk::Answer;

namespace {

// The mark in front of a move the tree does not hold yet. Going through QChar makes it one
// character whatever encoding the source text has.
const QString kNew = QString(QChar(0xA0));

} // namespace

// The slots work on state kept by the harness: window, ui, shownDialogs and answerDialog. An
// answer has to be put into answerDialog or ui->script before the click that needs it, because the
// command runs to its end inside that click.
class MainFormTreeTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    // Asks the tree again at each call, since most of the commands driven here move the current
    // node.
    const zrk::GameNode* current() { return session().tree.currentNode; }
    // The name is the button's object name. The result of findChild goes on unchecked, so a
    // renamed button breaks the click itself and not a later comparison.
    void click(const char* button) {
        QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
    }
    // Gives an empty string when nothing is selected, because front() on an empty list is
    // undefined.
    QString selectedLine() {
        const auto selected = list()->selectedItems();
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    // 1. e4 e5 2. Nf3 (Game) with the Variation 2. Nc3 Nf6 3. f4; the current node is f4.
    void buildTree() {
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        playLine(kNew + " Nf3");
        // Page Up steps back from Nf3 to the position after 1...e5. Nc3 then becomes the second
        // child of e5 and so a Variation; without the step it would be Black's turn and the list
        // would hold no Nc3.
        QTest::keyClick(list(), Qt::Key_PageUp);
        playLine(kNew + " Nc3");
        playLine(kNew + " Nf6");
        playLine(kNew + "  f4");
    }

private slots:
    // Qt Test calls this before each slot, so no slot sees the tree or the messages of the one
    // before. The fakes are renewed before ports() is passed to the window, and shownDialogs is
    // emptied last so that nothing from the start-up counts.
    void init() {
        freshWindowFakes();
        window = std::make_unique<zrk::TChess>(ports());
        window->New1Click();
        window->show();
        shownDialogs.clear();
    }
    // Qt Test calls this after each slot. A failed QCOMPARE leaves its slot early, so dropping the
    // window at the end of a slot would be skipped.
    void cleanup() { dropWindow(); }

    void backtrackPreselectsTheFirstVariationMoveAndGoesBeforeTheClickedMove() {
        buildTree();
        // Runs while the dialog is open. A QCOMPARE that fails in here returns from the lambda
        // alone and the slot goes on, though the failure is still recorded.
        answerDialog = [](QDialog& dialog) {
            auto* box = dialog.findChild<QListWidget*>("GameBox");
            // The rows are e4, e5, Nc3, Nf6 and f4, numbered from 0.
            QCOMPARE(box->count(), 5);
            QCOMPARE(box->currentRow(), 2); // 2. Nc3, the first move off the Game line
            // The click goes to the viewport because that is the child widget which receives the
            // mouse in a Qt item view. Row 3 is 2...Nf6, so the command has to stop one node
            // earlier, at Nc3.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                              box->visualItemRect(box->item(3)).center());
        };
        click("BackTrack");
        QCOMPARE(shownDialogs, QStringList{"TBackTrakForm"});
        QCOMPARE(current()->longMove, std::string("Nb1-c3")); // the position before ...Nf6
        QCOMPARE(label("NextMove2"), QString("2: Black to move"));
    }

    void startOfVariationSelectsTheMoveThatLedAway() {
        buildTree();
        // From f4 the command climbs past Nf6 and Nc3 and stops at e5, the last position shared
        // with the Game line. The move it then selects is the one that left that line.
        click("BackTree");
        QCOMPARE(label("NextMove"), QString("After  e5"));
        QCOMPARE(selectedLine(), QString("? Nc3"));
        // On the Game line there is no branch before the start: a beep and no move.
        QTest::keyClick(list(), Qt::Key_Home);
        // The mark is now "*" because e4 was played first from the start and is the Game move
        // there.
        playLine("*  e4");
        // Emptied so that the comparison below sees just the beep of this click.
        ui->beeps.clear();
        click("BackTree");
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Warning});
        // The long form keeps a blank where a piece letter would stand, here in front of e2.
        QCOMPARE(current()->longMove, std::string(" e2-e4"));
    }

    void killVariationAsksForOneAndOffersAChoiceOfSeveral() {
        buildTree();
        click("BackTree");                    // after 1...e5: Nf3 is the Game move, Nc3 a Variation
        // Two answers are needed because Nc3 has moves below it: Nc3, Nf6 and f4 make the three of
        // the second question.
        ui->script({Answer::Ok, Answer::Ok}); // the question, then "3 variation moves"
        click("Killvars");
        QCOMPARE(ui->questions().front(), std::string("Delete variation  Nc3"));
        // The move itself stays legal, so it returns to the list as a new move and can be played
        // again below with the new mark.
        QVERIFY(list()->findItems("? Nc3", Qt::MatchExactly).isEmpty());
        QVERIFY(shownDialogs.empty());

        // Two Variations are set up from the position after 1...e5. Each is followed by Page Up,
        // so that both become siblings of Nf3 and not moves of one line.
        playLine(kNew + " Nc3");
        QTest::keyClick(list(), Qt::Key_PageUp);
        playLine(kNew + "  d4");
        QTest::keyClick(list(), Qt::Key_PageUp);
        answerDialog = [](QDialog& dialog) {
            auto* vars = dialog.findChild<QListWidget*>("AvailVars");
            QCOMPARE(vars->count(), 2);
            QTest::mouseClick(vars->viewport(), Qt::LeftButton, {},
                              vars->visualItemRect(vars->item(0)).center());
        };
        click("Killvars");
        QCOMPARE(shownDialogs, QStringList{"TKillVarForm"});
        // One of the two is gone and the other is still marked. Which of them was in row 0 is left
        // open.
        QCOMPARE(list()->findItems("?", Qt::MatchStartsWith).size(), 1);

        // From the start the tree holds nothing but the Game move e4, so the command has nothing
        // to offer and says so.
        QTest::keyClick(list(), Qt::Key_Home);
        click("Killvars");
        QCOMPARE(ui->messages().back(), std::string("No variations exist from this position"));
    }

    void markAsGameMakesTheVariationTheGameLine() {
        buildTree();
        click("MakeGame");
        QVERIFY(current()->isGame);
        // Home and End walk the Game line from its start. Ending at f4 shows that Nc3 and Nf6 were
        // marked along with it; on the old line End would have stopped at Nf3.
        QTest::keyClick(list(), Qt::Key_Home);
        QTest::keyClick(list(), Qt::Key_End);
        QCOMPARE(current()->longMove, std::string(" f2-f4"));
        click("GameToVar");
        QVERIFY(ui->fatalErrors().empty());
    }

    // After 1. e4 d5 2. exd5 White is one pawn up, so the panel should draw one white pawn and
    // nothing more.
    void theMaterialPanelShowsTheDifference() {
        playLine(kNew + "  e4");
        playLine(kNew + "  d5");
        playLine(kNew + "  exd5");
        click("Differ");
        auto* panel = window->findChild<QWidget*>("DifferPanel");
        QVERIFY(panel->isVisibleTo(window.get()));
        const QImage table = window->findChild<QLabel*>("DifferTable")->pixmap().toImage();
        // Brought to the format of the table first, since two QImages of different formats do not
        // compare equal even with the same picture.
        const QImage pawn = QImage(":/bitmaps/wpl.bmp").convertToFormat(table.format());
        // A cell is 48 pixels square and the first piece stands at the left of the lower row, at x
        // 0 and y 48. The cell to its right must still be the bare light square.
        QCOMPARE(table.copy(0, 48, 48, 48), pawn);
        QCOMPARE(table.copy(48, 48, 48, 48),
                 QImage(":/bitmaps/light.bmp").convertToFormat(table.format()));
        QTest::mouseClick(panel->findChild<QWidget*>("DifferCancel"), Qt::LeftButton);
        QVERIFY(!panel->isVisibleTo(window.get()));
    }

    void theLanguageWindowChangesTheListAndMarksTheGame() {
        answerDialog = [](QDialog& dialog) {
            const auto buttons = dialog.findChildren<QRadioButton*>();
            for (QRadioButton* button : buttons)
                if (button->text() == "Deutsch") QTest::mouseClick(button, Qt::LeftButton);
        };
        window->action("Language1")->trigger();
        QCOMPARE(shownDialogs, QStringList{"TLingoSelect"});
        // No move has been played yet, so the change of language alone has set the flag.
        QVERIFY(session().tree.modified);
        QVERIFY(!list()->findItems(kNew + " Sf3", Qt::MatchExactly).isEmpty());
        // A Variation deleted in German notation is found as the list shows it.
        playLine(kNew + " Sf3");
        QTest::keyClick(list(), Qt::Key_PageUp);
        // Played as the second move from the start, after Sf3, which makes it a Variation that the
        // list shows as "? Sc3".
        playLine(kNew + " Sc3");
        QTest::keyClick(list(), Qt::Key_PageUp);
        // One answer is enough here, as Sc3 has no moves below it.
        ui->script({Answer::Ok});
        click("Killvars");
        QVERIFY(ui->fatalErrors().empty());
        QVERIFY(list()->findItems("? Sc3", Qt::MatchExactly).isEmpty());
    }

    void aBitmapDirectoryMustEndInBmpAndAPartSetKeepsTheOldOne() {
        QVERIFY(QDir(dir->path()).mkpath("WOOD"));
        // The name passes the check of the ending, but the directory gets just one of the 26
        // pictures, so loading has to give up part of the way through.
        QVERIFY(QDir(dir->path()).mkpath("HALF.BMP"));
        QVERIFY(QImage(":/bitmaps/wpl.bmp").save(dir->filePath("HALF.BMP/wpl.bmp"), "BMP"));
        window->DirectoryListBoxClick(dir->filePath("WOOD").toStdString(), "WOOD");
        QCOMPARE(ui->messages().back(), std::string("WOOD : This is not a ????.bmp directory"));
        // The cast is unchecked, so the widget named BoardImage must really be a BoardImageWidget.
        // The picture is kept as it was before the failed load.
        const QImage before =
            static_cast<zrk::BoardImageWidget*>(window->findChild<QWidget*>("BoardImage"))
                ->picture();
        window->DirectoryListBoxClick(dir->filePath("HALF.BMP").toStdString(), "HALF.BMP");
        // A result of 0 from find means that the message begins with this text; what follows it is
        // not compared.
        QVERIFY(ui->messages().back().find("Unable to open all the 26 BMP files") == 0);
        QVERIFY(ui->fatalErrors().empty());
        // Draws the board again from the bitmaps now held. Without this an old picture could hide
        // a set that had been half replaced.
        window->redraw();
        QCOMPARE(static_cast<zrk::BoardImageWidget*>(window->findChild<QWidget*>("BoardImage"))
                     ->picture(),
                 before);
    }

    void castlingAndPromotionByDrag() {
        // One position serves both drags: the king on e1 and the rook on h1 can still castle, and
        // the pawn on a7 is one step from promotion.
        const zrk::FenResult fen = zrk::readFen("4k3/P7/8/8/8/8/8/4K2R w K - 0 1");
        QVERIFY(fen.position);
        session().startFromPosition(fen.position->board, true, fen.position->castlingLost,
                                    fen.position->enPassantFile);
        window->redisplayAll();
        QWidget* board = window->findChild<QWidget*>("BoardImage");
        // Gives the middle of a square of 48 pixels, with file 1 at the left and rank 8 at the
        // top. For e1, at(5, 1), that is x 4 * 48 + 24 = 216 and y 7 * 48 + 24 = 360.
        const auto at = [](int file, int rank) {
            return QPoint((file - 1) * 48 + 24, (8 - rank) * 48 + 24);
        };
        // Only the file of the release counts for the king: e1 to g2 castles.
        QTest::mousePress(board, Qt::LeftButton, {}, at(5, 1));
        QTest::mouseRelease(board, Qt::LeftButton, {}, at(7, 2));
        QCOMPARE(current()->longMove, std::string(" O-O"));
        // Black has to answer before White can move the pawn.
        playLine(kNew + " Kd7");
        // The four promotions share the squares a7 and a8, so the drag cannot tell them apart and
        // the list is narrowed to them instead of a move being played.
        QTest::mousePress(board, Qt::LeftButton, {}, at(1, 7));
        QTest::mouseRelease(board, Qt::LeftButton, {}, at(1, 8));
        QCOMPARE(ui->messages().back(),
                 std::string("There are several options available - please choose from the list"));
        QCOMPARE(list()->count(), 4); // the promotions, to choose from
        list()->setCurrentRow(0);
        QTest::keyClick(list(), Qt::Key_Return);
        // Searched for and not compared whole, because the row chosen decides which piece the pawn
        // becomes.
        QVERIFY(current()->longMove.find("a7-a8") != std::string::npos);
    }

    void theRightMouseMenuOpensBesideThePressAndKnowsTheGame() {
        QWidget* board = window->findChild<QWidget*>("BoardImage");
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        // The menu opens 170 pixels to the side of the press: 100 + 170 = 270 for a press on the
        // left of the board and 300 - 170 = 130 for one on the right. The height is taken modulo
        // the height of the window.
        QCOMPARE(window->rightMousePosition(board, QPoint(100, 50)).x(), origin.x() + 270);
        QCOMPARE(window->rightMousePosition(board, QPoint(300, 50)).x(), origin.x() + 130);
        QCOMPARE(window->rightMousePosition(board, QPoint(300, 50)).y(),
                 (origin.y() + 50) % window->height());
        QTest::mousePress(board, Qt::RightButton, {}, QPoint(100, 50));
        QVERIFY(window->action("F3SaveGame1")->isEnabled());
        // The press returns with the menu still open, so it is closed here before the window is
        // dropped.
        window->rightMouseMenu()->hide();
    }

    void everyChangeOfTheCommentMarksTheGame() {
        playLine(kNew + "  e4");
        // Cleared after the move, so that the flag can come from the comment alone.
        session().tree.modified = false;
        auto* memo = window->findChild<QPlainTextEdit*>("CommentMemo");
        memo->setPlainText("pasted\nwith a line break"); // as a paste or a cut with the mouse does
        QVERIFY(session().tree.modified);
        QCOMPARE(current()->comment, std::string("pasted with a line break"));
        // Fills the comment to 4000 characters, where one more key is refused with a beep.
        memo->setPlainText(QString(4000, 'x'));
        ui->beeps.clear();
        memo->setFocus();
        // setPlainText leaves the cursor at the start, where Backspace would have nothing to
        // delete.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Y);
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Default});
        session().tree.modified = false;
        QTest::keyClick(memo, Qt::Key_Backspace);
        QVERIFY(session().tree.modified);
        // 4000 less one. Had the Y been taken in, the size would be 4000 again.
        QCOMPARE(current()->comment.size(), size_t(3999));
    }

    void f1OpensTheTopicOfWhatHasTheFocus() {
        list()->setFocus();
        // Called directly with the widget, and further down with an action, so the topic does not
        // depend on a key reaching the right window.
        window->helpForWidget(list());
        auto& help = window->dialogs().helpWindow;
        QVERIFY(help.isVisible());
        QVERIFY(help.Browser->source().toString().endsWith("04.html"));
        window->helpForWidget(window->action("Startofgame1"));
        QVERIFY(help.Browser->source().toString().endsWith("09.html"));
        window->action("DeutschHilfe1")->trigger();
        QCOMPARE(ui->messages().back(), std::string("Bitte suchen README.TXT : Deutsche.hlp"));
        window->action("Homepage1")->trigger();
        QVERIFY(ui->messages().back().find("ZRK Homepage is (url in clipboard) ") == 0);
    }
};

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainFormTreeTest test;
    // qExec returns the number of failed tests, so the exit code is zero just when they pass.
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_tree_test.moc"
