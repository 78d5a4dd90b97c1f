// The main window's life and its files, driven through the window: the settings file read at
// creation and written at the close, the close query, the game named on the command line, the
// recent files, the quick save and the keys of the window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "interchange/compressed_files.h"
#include "interchange/qt/select_pgn_form.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"
#include "platform/qt/qt_instance_lock.h"
#include "platform/qt/qt_text.h"
#include "platform/single_instance.h"
#include "record/game_file.h"

using zrk::Answer;
using zrk::testing::FakeUi;
using zrk::testing::readAll;
using zrk::testing::writeAll;

namespace {

// Leads the list line of a move played for the first time. The move after it is padded to four
// characters, so e4 takes two blanks and Nf3 one, and a line given to playLine has to match that.
const QString kNew = QString(QChar(0xA0));

} // namespace

// The tests call create themselves instead of leaving it to init, so that a settings file or a
// game can be put into the start directory before the window reads it. The window, the fakes and
// the directory come from the harness; writeGame supplies a saved game where a test needs one.
class MainFormFilesTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // Looks at each dialog before it is cancelled.
    std::function<void(QDialog&)> onDialog;

    void create(std::vector<std::string> arguments = {}) {
        // Starts from the harness's ports and replaces two of them, the clock and the way dialogs
        // are run.
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        // The game details of every new game are cancelled, which leaves them as they are.
        windowPorts.runDialog = [this](QDialog& dialog) {
            // The hook runs while the dialog still holds its data, and the rejection follows
            // whatever the hook did. No event loop is entered for the dialog, so a test cannot
            // hang waiting for an answer.
            if (onDialog) onDialog(dialog);
            dialog.reject();
            return dialog.result();
        };
        createWindow(windowPorts);
        // The arguments have to be in place before FormActivate, which is where a game named among
        // them is opened. It is called directly, so the tests need not wait for the system to
        // activate the window.
        window->setArguments(std::move(arguments));
        window->FormActivate();
    }
    QAction* item(const char* name) { return window->action(name); }
    zrk::Session& session() { return window->session(); }
    // A small game saved as a file of the start directory: 1. e4 e5 2. Nf3 with 2. Nc3 beside it.
    QString writeGame(const QString& name) {
        // The details dialog this brings up is cancelled by the port set in create, so the game
        // starts with its details unchanged.
        window->New1Click();
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        playLine(kNew + " Nf3");
        // Takes 2. Nf3 back so that 2. Nc3 is played from the same position and becomes its
        // sibling. Nf3 stays the Game move, and the window is left standing after Nc3, a
        // Variation; the tests that play on or press keys start from there.
        QTest::keyClick(list(), Qt::Key_PageUp);
        playLine(kNew + " Nc3");
        // The answer to the file dialog has to be scripted before SaveAsClick asks for it.
        dialogs->scriptSave(inDir(name).toStdString());
        window->SaveAsClick();
        return inDir(name);
    }

private slots:
    void init() { freshWindowFakes(); }
    void cleanup() {
        // Cleared before the window goes, because a hook may hold references to locals of a test
        // that has already ended, and a dialog opened during the teardown would call it.
        onDialog = nullptr;
        dropWindow();
    }

    void withoutASettingsFileTheDefaultsAreWrittenAtTheClose() {
        create();
        QVERIFY(session().style().shortAlgebraic);
        // N12 is hidden while there is no recent file; recentFilesMoveToTheFront finds it shown
        // once there are some.
        QVERIFY(!item("N12")->isVisible());
        QVERIFY(!item("Save1")->isEnabled());
        QVERIFY(!window->findChild<QMenu*>("Edit1")->menuAction()->isVisible());
        QCOMPARE(item("Date1")->text(), QString("5 Jan 1998"));
        QCOMPARE(window->windowTitle(), QString("ZRK Chess (16 bit)"));
        QVERIFY(window->close());
        // The file is compared byte for byte, CR LF line ends included. All eight recent-file
        // entries are written although none is in use, each with its placeholder text such as "&1
        // File 1".
        QByteArray expected = "S\r\nFFFFFFFF\r\n";
        for (int k = 1; k <= 8; ++k)
            expected +=
                QByteArray("&") + QByteArray::number(k) + " File " + QByteArray::number(k) + "\r\n";
        QCOMPARE(readAll(inDir("ZAVERORU.INI")), expected);
    }

    void aSettingsFileIsAppliedAndWrittenBackInItsOrder() {
        // The letters are given out of order on purpose: LRHI must come back as LHIR, so the
        // writer uses its own order and does not echo the line. The S that the defaults write is
        // absent, and short algebraic comes out off.
        writeAll(inDir("ZAVERORU.INI"), "LRHI\r\n/games/corr/\r\nTFFFFFFF\r\n&1 /games/a.zrk\r\n");
        create();
        QVERIFY(!session().style().shortAlgebraic);
        QVERIFY(item("ReversedKnights")->isChecked());
        QVERIFY(!item("ShortAlgebraic")->isChecked());
        QCOMPARE(window->findChild<QWidget*>("BoardImage")->toolTip(), QString());
        QVERIFY(item("NFile1")->isVisible());
        QCOMPARE(item("NFile1")->text(), QString("&1 /games/a.zrk"));
        QVERIFY(!item("NFile2")->isVisible());
        QVERIFY(window->close());
        // The file had one recent entry of eight, so the seven missing ones are written back as
        // empty lines. The directory and the line of T and F letters return unchanged.
        QCOMPARE(readAll(inDir("ZAVERORU.INI")),
                 QByteArray("LHIR\r\n/games/corr/\r\nTFFFFFFF\r\n&1 /games/a.zrk\r\n\r\n\r\n"
                            "\r\n\r\n\r\n\r\n\r\n"));
    }

    void aDamagedSettingsFileStartsWithDefaults() {
        // The first line is 102400 characters long with a zero byte inside it, and the next holds
        // bytes that are not valid UTF-8. Reading this must neither raise a fatal error nor keep
        // the window from closing.
        QByteArray junk(100 * 1024, 'x');
        junk[10] = '\0';
        junk += "\r\n\xff\xfe\x01\r\n";
        writeAll(inDir("ZAVERORU.INI"), junk);
        create();
        QVERIFY(ui->fatalErrors().empty());
        QVERIFY(window->close());
    }

    void aSecondStartInTheSameDirectorySaysAlreadyRunning() {
        // This lock has to stay alive for the whole test, since it is what the second claim runs
        // into.
        zrk::QtInstanceLock first(dir->path().toStdString());
        QVERIFY(zrk::claimInstance(first, *ui));
        zrk::QtInstanceLock second(dir->path().toStdString());
        QVERIFY(!zrk::claimInstance(second, *ui));
        QCOMPARE(ui->messages(), std::vector<std::string>{"Already running"});
        // The claim is per directory: a start in another collection is granted while the first
        // lock is still held.
        QTemporaryDir otherCollection;
        zrk::QtInstanceLock elsewhere(otherCollection.path().toStdString());
        QVERIFY(zrk::claimInstance(elsewhere, *ui));
    }

    void theCloseQueryKeepsEveryUnsavedGame() {
        create();
        window->New1Click();
        playLine(kNew + "  e4");
        // Cancel keeps the window and the game.
        ui->script({Answer::Cancel});
        QVERIFY(!window->close());
        QVERIFY(session().tree.modified);
        // Yes with the Save As cancelled: nothing is saved, so nothing may close.
        ui->script({Answer::Yes});
        dialogs->scriptSave(std::nullopt);
        QVERIFY(!window->close());
        QVERIFY(session().tree.modified);
        // The settings are written only by a close that goes through, so no file may exist after
        // two refused attempts.
        QVERIFY(!QFile::exists(inDir("ZAVERORU.INI")));
        // Yes with a name saves and closes.
        ui->script({Answer::Yes});
        dialogs->scriptSave(inDir("game.zrk").toStdString());
        QVERIFY(window->close());
        QVERIFY(QFile::exists(inDir("game.zrk")));
        QVERIFY(QFile::exists(inDir("ZAVERORU.INI")));
        // Exactly three questions, one for each attempt: the cancelled Save As does not lead to a
        // second one.
        QCOMPARE(ui->questions(), (std::vector<std::string>(3, "Game in progress - Save it?")));
    }

    void noAtTheCloseQueryDropsTheGame() {
        create();
        window->New1Click();
        playLine(kNew + "  e4");
        ui->script({Answer::No});
        QVERIFY(window->close());
        // Dropping the game also clears its modified mark, although nothing was saved.
        QVERIFY(!session().tree.modified);
    }

    void theCommandLineGameIsOpenedAtTheFirstActivation() {
        {
            // The first window only leaves a game and a settings file behind. The second create
            // makes a new window over the same directory, as a later start of the program would.
            create();
            writeGame("corr game.zrk");
            QVERIFY(window->close());
        }
        // A relative name is taken against the start directory, its letter case kept.
        create({"corr game.zrk"});
        QCOMPARE(QString::fromStdString(session().tree.fileName),
                 QDir::toNativeSeparators(inDir("corr game.zrk")));
        QCOMPARE(window->windowTitle(), "ZRK Chess : " + inDir("corr game.zrk"));
        // Opening goes to the end of the Game line. Nc3 was the move on the board when the file
        // was saved, but it is a Variation, so the position shown is the one after Nf3.
        QCOMPARE(label("NextMove"), QString("After Nf3"));
        QVERIFY(item("Save1")->isEnabled());
        QCOMPARE(QString::fromStdString(session().settings.lastGamesDir), dir->path() + "/");
        // The file was already the first recent entry from the earlier window, and opening it
        // keeps it there.
        QCOMPARE(item("NFile1")->text(), "&1 " + inDir("corr game.zrk"));
    }

    // A PGN file given to the program (as the file manager does) opens the list of its games,
    // compressed or not.
    void aCommandLinePgnFileOpensTheListOfItsGames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("packing");
        // The extension in capitals checks that a PGN file is recognised whatever its letter case;
        // the blank in the names checks that an argument is not split.
        QTest::newRow("plain") << "Club Games.PGN" << int(zrk::testing::Packing::Plain);
        QTest::newRow("gzip") << "Club Games.pgn.gz" << int(zrk::testing::Packing::Gzip);
        QTest::newRow("zip") << "Club Games.zip" << int(zrk::testing::Packing::Zip);
    }
    void aCommandLinePgnFileOpensTheListOfItsGames() {
        QFETCH(QString, name);
        QFETCH(int, packing);
        // Two games, each with one tag and one move, which is what the count of 2 below rests on.
        const std::string text = "[White \"A\"]\n\n1. e4 *\n\n[White \"B\"]\n\n1. d4 *\n";
        writeAll(inDir(name),
                 QByteArray::fromStdString(zrk::testing::packed(
                     static_cast<zrk::testing::Packing>(packing), {{"club.pgn", text}})));
        QString path;
        int games = 0;
        // The list form is there only while create runs and is rejected straight after the hook,
        // so its path and count are copied out here. Dialogs of another class, or a form without a
        // file, are passed over.
        onDialog = [&](QDialog& dialog) {
            if (const auto* form = qobject_cast<zrk::TSelectPGNForm*>(&dialog);
                form && form->file()) {
                path = QString::fromStdString(form->file()->path());
                games = form->file()->gameCount();
            }
        };
        create({name.toStdString()});
        // The hook refers to path and games, which end with this function.
        onDialog = nullptr;
        QCOMPARE(path, QDir::toNativeSeparators(inDir(name)));
        QCOMPARE(games, 2);
        // Listing the games opens none of them: with the list cancelled, the session has no file.
        QVERIFY(session().tree.fileName.empty());
        QVERIFY(ui->messages().empty());
    }

    void aCommandLineGameThatCannotBeReadLeavesAnEmptyBoard() {
        writeAll(inDir("broken.zrk"), QByteArray("\x01\x02 not a game\r\n"));
        // Three ways to fail: a file that is not there, one whose content is no game, and a
        // directory instead of a file. They share one message.
        for (const char* name : {"missing.zrk", "broken.zrk", "."}) {
            // A new fake for each name, so that the messages checked below belong to this start
            // alone. The window of the round before was reset first, because it was built with the
            // old fake.
            ui = std::make_unique<FakeUi>();
            create({name});
            QVERIFY(ui->fatalErrors().empty());
            QCOMPARE(ui->messages().back(),
                     std::string("Cannot restore from this file - absent or corrupt?"));
            QVERIFY(session().tree.fileName.empty());
            window.reset();
        }
    }

    void recentFilesMoveToTheFront() {
        create();
        std::vector<QString> files;
        // Each save puts its file at entry 1, so the list ends as g4, g3, g2, g1.
        for (int i = 1; i <= 4; ++i) files.push_back(writeGame(QString("g%1.zrk").arg(i)));
        // g4 is entry 1, g1 entry 4; opening g1 puts it first and shifts the others down.
        QCOMPARE(item("NFile4")->text(), "&4 " + files[0]);
        window->RecentFileClick(4);
        // The list is now g1, g4, g3, g2: files[3], g4, has moved to entry 2 and files[1], g2, to
        // entry 4. The reopened file moved and was not added again, so entry 5 stays hidden.
        QCOMPARE(item("NFile1")->text(), "&1 " + files[0]);
        QCOMPARE(item("NFile2")->text(), "&2 " + files[3]);
        QCOMPARE(item("NFile4")->text(), "&4 " + files[1]);
        QVERIFY(!item("NFile5")->isVisible());
        QVERIFY(item("N12")->isVisible());
    }

    void openWithUnsavedWorkAsksOnceAndNeverWritesTheFileBeingOpened() {
        create();
        const QString other = writeGame("other.zrk");
        const QByteArray before = readAll(other);
        window->New1Click();
        playLine(kNew + "  d4");
        // Yes followed by a cancelled Save As means the work is still unsaved, so the opening has
        // to be given up as well. The new game has no file of its own and must not land in
        // other.zrk, which is why that file's bytes are compared.
        ui->script({Answer::Yes});
        dialogs->scriptSave(std::nullopt); // the Save As is cancelled
        window->OpenClick();
        QCOMPARE(ui->questions(),
                 std::vector<std::string>{"Game in progress - Save current game?"});
        QCOMPARE(readAll(other), before);
        QVERIFY(session().tree.modified); // still the unsaved game
        QCOMPARE(session().tree.currentNode->longMove, std::string(" d2-d4"));
    }

    void quickSaveShowsSavingForASecond() {
        create();
        const QString file = writeGame("quick.zrk");
        playLine(kNew + "  d6");
        // The game already has a file name from writeGame, so F3 saves to it without a dialog.
        QTest::keyClick(list(), Qt::Key_F3);
        QVERIFY(window->savingShown());
        // isVisibleTo asks whether the label would show if the window did, so the check does not
        // depend on the window being on the screen.
        QVERIFY(window->findChild<QLabel*>("SavingLabel")->isVisibleTo(window.get()));
        QCOMPARE(window->timerInterval(), 1000);
        QVERIFY(!session().tree.modified);
        // Stands for the end of the second, so the test does not wait for it. The tick hides the
        // label and sets the timer back to one minute, 60000 ms.
        window->TimerTick();
        QVERIFY(!window->savingShown());
        QCOMPARE(window->timerInterval(), 60000);
        // The file keeps the long form of a move, from square and to square, though it was played
        // from the short line "  d6".
        QVERIFY(readAll(file).contains(" d7-d6"));
    }

    void theKeysOfTheWindow() {
        create();
        writeGame("keys.zrk");
        struct Row {
            const char* what;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString nextMove; // the status line after the key
        };
        // From the position after 2. Nc3 (a Variation), one key at a time.
        const Row rows[] = {
            {"Home goes to the start", Qt::Key_Home, {}, ""},
            {"End plays the Game line", Qt::Key_End, {}, "After Nf3"},
            {"Page Up takes one move back", Qt::Key_PageUp, {}, "After  e5"},
            {"Page Down plays the Game move", Qt::Key_PageDown, {}, "After Nf3"},
            {"Alt passes keys on", Qt::Key_Home, Qt::AltModifier, "After Nf3"},
            {"Shift passes keys on", Qt::Key_Home, Qt::ShiftModifier, "After Nf3"},
            {"Ctrl passes keys on", Qt::Key_PageUp, Qt::ControlModifier, "After Nf3"},
        };
        for (const Row& row : rows) {
            QTest::keyClick(list(), row.key, row.modifiers);
            QVERIFY2(label("NextMove") == row.nextMove, row.what);
        }
        ui->beeps.clear();
        // X stands for a key that has no command; the window answers with the question beep
        // instead of ignoring it.
        QTest::keyClick(list(), Qt::Key_X);
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Question});
        // F7 toggles the latest moves; F9 the hints; F4 starts a new game.
        QTest::keyClick(list(), Qt::Key_F7);
        QVERIFY(item("LastFew1")->isChecked());
        // Three half-moves, e4, e5 and Nf3, lead to the position the table of keys ended on.
        QCOMPARE(window->findChild<QListWidget*>("LastFew")->count(), 3);
        // The hints are on at the start, so the first F9 takes the tool tip away and the second
        // brings it back.
        QTest::keyClick(list(), Qt::Key_F9);
        QCOMPARE(list()->toolTip(), QString());
        QTest::keyClick(list(), Qt::Key_F9);
        QCOMPARE(list()->toolTip(), QString("Click on required move"));
        QTest::keyClick(list(), Qt::Key_F4);
        QCOMPARE(session().tree.currentNode, session().tree.startNode);
        // The new game must not keep the name keys.zrk.
        QVERIFY(session().tree.fileName.empty());
    }

    void noKeyOrClickEndsTheProgramWithoutAGame() {
        create();
        QWidget* board = window->findChild<QWidget*>("BoardImage");
        // New1Click has not been called, so the keys meet a window in which no game was begun. F4
        // is left out because it would start one. With three modifier states the 14 keys give 42
        // presses.
        const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                Qt::Key_End,    Qt::Key_F3,     Qt::Key_F5,       Qt::Key_F6,
                                Qt::Key_F7,     Qt::Key_F8,     Qt::Key_F9,       Qt::Key_F10,
                                Qt::Key_F11,    Qt::Key_F12};
        for (const Qt::Key key : keys)
            for (const Qt::KeyboardModifiers modifiers :
                 {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier},
                  Qt::KeyboardModifiers{Qt::ShiftModifier}})
                QTest::keyClick(window.get(), key, modifiers);
        // With squares of 48 pixels this drags from row 6 to row 2 in the third column, from c2 to
        // c6 when White is at the bottom.
        QTest::mousePress(board, Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(100, 100));
        for (const char* name :
             {"Back1move1", "Startofvariation1", "Endofgame1", "Markasgametohere1",
              "Gametovariation1", "KillVariation1", "Save1", "SaveAs1"})
            item(name)->trigger();
        QVERIFY(ui->fatalErrors().empty());
        // None of the keys, the drag or the commands may have made a move.
        QVERIFY(session().tree.currentNode == session().tree.startNode);
    }

    void aReleaseJustBesideTheBoardIsOffIt() {
        create();
        window->New1Click();
        QWidget* board = window->findChild<QWidget*>("BoardImage");
        QTest::mousePress(board, Qt::LeftButton, {}, QPoint(24, 6 * 48 + 24)); // a2
        // 20 pixels left of the board, level with a3. Dividing -20 by 48 in whole numbers gives 0,
        // the a-file, so without a check of the sign this release would count as the legal move
        // a2-a3.
        QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(-20, 5 * 48 + 24));
        QCOMPARE(ui->messages(), std::vector<std::string>{"Please keep on the board"});
        QCOMPARE(session().tree.currentNode, session().tree.startNode);
    }

    void aGameThatHoldsTheMostMovesRefusesOneMore() {
        create();
        window->New1Click();
        // Sets the last number used to its limit directly, since playing that many moves would
        // take too long. The next move would need a number beyond it and must be refused with a
        // message, leaving the game at the start.
        session().tree.lastId = zrk::kMaxNodeId;
        playLine(kNew + "  e4");
        QCOMPARE(ui->messages(), std::vector<std::string>{zrk::moveLimitMessage()});
        QCOMPARE(session().tree.currentNode, session().tree.startNode);
        QVERIFY(ui->fatalErrors().empty());
    }

    void viewOrientationMarksTheGameAndSwapDoesNot() {
        create();
        window->New1Click();
        window->Sidetomove1Click();
        QVERIFY(session().tree.modified);
        QVERIFY(item("SidetoMove1")->isChecked());
        // Cleared so that the check after the swap sees only what the swap does.
        session().tree.modified = false;
        window->SwapClick();
        QCOMPARE(session().orientation(), zrk::ViewOrientation::SideNotToMove);
        QVERIFY(item("SideNottoMove1")->isChecked());
        QVERIFY(!item("SidetoMove1")->isChecked());
        QVERIFY(!session().tree.modified);
    }

    void aGameMadeInTheWindowReadsBackAsMade() {
        create();
        const QString file = writeGame("made.zrk");
        // A session and fake of its own, so that what is checked can only have come from the file.
        zrk::testing::FakeUi readerUi;
        zrk::Session reader(readerUi);
        reader.tree.fileName = file.toStdString();
        QVERIFY(zrk::restoreGame(reader, false));
        // The start position and the four moves e4, e5, Nf3 and Nc3 make five.
        QCOMPARE(reader.tree.lastId, 5);
        // From the start the first child is e4 and its first child e5.
        const zrk::GameNode* e5 = reader.tree.startNode->firstChild->firstChild;
        QCOMPARE(e5->longMove, std::string(" e7-e5"));
        QCOMPARE(e5->firstChild->longMove, std::string("Ng1-f3"));
        QVERIFY(e5->firstChild->isGame);
        // The alternative to Nf3 hangs beside it as the next sibling, not below it, and only the
        // first of the two carries the Game mark.
        QCOMPARE(e5->firstChild->nextSibling->longMove, std::string("Nb1-c3"));
        QVERIFY(!e5->firstChild->nextSibling->isGame);
    }
};

int main(int argc, char** argv) {
    // Has to come before QApplication, which reads it when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainFormFilesTest test;
    // The result is the number of failed tests, so the process ends with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_files_test.moc"
