// The interchange commands driven through the window: the import from the clipboard, the game
// list of a PGN file (list, search, single and range import, the name made from the tags, the
// dialog closed without an import) and the copy of the position, the board picture above all.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "correspondence/qt/clipboard_form.h"
#include "interchange/compressed_files.h"
#include "interchange/position_text.h"
#include "interchange/qt/select_pgn_form.h"
#include "mainwindow/board_bitmaps.h"
#include "mainwindow/qt/bitmap_set.h"
#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"
#include "platform/qt/qt_text.h"
#include "record/game_file.h"
#include "rules/notation.h"

using zrk::Answer;
using zrk::testing::readAll;
using zrk::testing::writeAll;

namespace {

// Takes the place of the picture clipboard for the window: setImage() keeps the last QImage handed
// over, so a test can compare its pixels without touching the desktop's clipboard.
struct PictureKeeper : zrk::PictureClipboard {
    void setImage(const QImage& image) override { held = image; }
    // Null until a picture is copied. QImage shares its pixels and detaches on write, so later
    // painting on the sender's image does not change this one.
    QImage held;
};

// Three games; the second and third have no Date tag, the third no Black tag.
const char* const kPgn = "[Event \"Club\"]\n"
                         "[Site \"London\"]\n"
                         "[White \"Smith\"]\n"
                         "[Black \"Jones\"]\n"
                         "[Date \"1997.03.01\"]\n"
                         "\n"
                         "1. e4 e5 2. Nf3 1-0\n"
                         "\n"
                         "[Event \"Club\"]\n"
                         "[White \"Brown\"]\n"
                         "[Black \"Green\"]\n"
                         "\n"
                         "1. d4 d5 *\n"
                         "\n"
                         "[Event \"Open\"]\n"
                         "[White \"Smith\"]\n"
                         "\n"
                         "1. c4 *\n";

// One game with a variation holding a variation, each with a comment.
const char* const kVariationPgn = "[Event \"Club\"]\n"
                                  "[White \"Smith\"]\n"
                                  "[Black \"Jones\"]\n"
                                  "\n"
                                  "1. e4 (1. d4 {queen} d5 (1... Nf6 {Indian})) e5 *\n";

// Reads the row over the grid's full columnCount(), so comparing the result with a literal list
// also checks how many columns there are.
QStringList rowOf(const zrk::TRowTable* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << grid->text(row, c);
    return cells;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and again around each data row. The
// tests share one pattern: they put answers into the fakes first, then trigger a menu action. The
// dialogs are answered by the handlers in answers while trigger() is still running, and the checks
// afterwards read the session, the fakes' records and the files in the test's directory. An answer
// scripted after the trigger would come too late.
class MainFormInterchangeTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // The window gets a pointer to this in init(), so it is a member that outlives the window and
    // not a local of init().
    PictureKeeper pictures;
    // The current directory belongs to the whole process. It is kept here so that cleanup() can
    // put it back, also after tests in which a range import has moved it.
    QString previousCurrent;

    // The session belongs to the window, so this may be called only between createWindow() and the
    // reset in cleanup().
    zrk::Session& session() { return window->session(); }
    const zrk::GameNode* current() { return session().tree.currentNode; }

    // Registers the answer to the language dialog under its class name. The lambda copies language
    // because it runs later, when the import opens the dialog. The cast is unchecked, so the key
    // and the type must name the same class, and languageButtons is indexed by the enum's value.
    void answerLanguage(zrk::Language language) {
        answers["TLingoSelect"] = [language](QDialog& dialog) {
            static_cast<zrk::TLingoSelect&>(dialog)
                .languageButtons[static_cast<size_t>(language)]
                ->click();
        };
    }
    // File | PGN file(s) on the fixture, with the list answered by choose.
    void openPgnList(const std::function<void(zrk::TSelectPGNForm&)>& choose,
                     const QByteArray& pgn = kPgn) {
        // The file and both answers must be in place before the trigger, because the file dialog
        // and the game list are answered inside it. Once this function returns, choose has run and
        // the import it started is over, so callers check the outcome straight away.
        writeAll(inDir("club.pgn"), pgn);
        dialogs->scriptOpen(inDir("club.pgn").toStdString());
        answers["TSelectPGNForm"] = [choose](QDialog& dialog) {
            choose(static_cast<zrk::TSelectPGNForm&>(dialog));
        };
        window->action("PGNfiles1")->trigger();
    }
    // Finds the list by object name, which works after it has closed too; that is how tests read
    // result() later. The pointer is not checked, so the list must have been opened in this test.
    QDialog& pgnForm() { return *window->findChild<QDialog*>("TSelectPGNForm"); }

private slots:
    void init() {
        freshWindowFakes();
        // Must be read before setCurrent() below, or cleanup() would restore the test's own
        // directory.
        previousCurrent = QDir::currentPath();
        // Names made from tags are relative: they land in the current directory.
        QDir::setCurrent(dir->path());
        // The same test object serves all the tests, so a picture from an earlier one would
        // otherwise still be here.
        pictures.held = QImage();
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        windowPorts.clipboard = &clipboard;
        windowPorts.pictureClipboard = &pictures;
        createWindow(windowPorts);
        // Set after createWindow() because the settings are part of the window's session.
        session().settings.makeBakBackups = false;
    }
    void cleanup() {
        // The window is destroyed while the current directory is still the one it worked in. The
        // process then leaves that directory before dropWindow() takes down the rest of the
        // fixture.
        window.reset();
        QDir::setCurrent(previousCurrent);
        dropWindow();
    }

    // --- the import from the clipboard ---

    void clipboardImportAsksTheLanguageAndLeavesTheGameOnTheBoard_data() {
        // In the rows, lastMove is the long form of the node the board stands on after the import.
        // Pawn moves have a blank where a piece has its letter, as in " e7-e5", and the start
        // position reads "Start node".
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("lastMove");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("English") << "1. e4 e5 2. Nf3 Nc6" << int(zrk::Language::English) << "Nb8-c6"
                                 << QStringList{};
        // Sc6 uses the German letter for the knight; the tree still holds "Nb8-c6", so the chosen
        // language affects the reading of the text but not the stored move.
        QTest::newRow("German letters")
            << "1. e4 e5 2. Sf3 Sc6" << int(zrk::Language::German) << "Nb8-c6" << QStringList{};
        // Number 3 arrives where 2 is due. The import stops there with a message and keeps the
        // moves already read, so the board stands after e7-e5.
        QTest::newRow("stops at a wrong number")
            << "1. e4 e5 3. Nf3" << int(zrk::Language::English) << " e7-e5"
            << QStringList{"Move numbers out of sync"};
        // Even with nothing to read the language is asked first and a game is open afterwards,
        // standing at its start node; the test body checks both for this row as for the others.
        QTest::newRow("empty clipboard") << "" << int(zrk::Language::English) << "Start node"
                                         << QStringList{"There is no text in the clipboard to "
                                                        "import from"};
    }
    void clipboardImportAsksTheLanguageAndLeavesTheGameOnTheBoard() {
        QFETCH(QString, text);
        QFETCH(int, language);
        QFETCH(QString, lastMove);
        QFETCH(QStringList, messages);
        clipboard.held = text.toStdString();
        answerLanguage(static_cast<zrk::Language>(language));
        window->action("ImportfromClipboard1")->trigger();

        QCOMPARE(shownDialogs, QStringList{"TLingoSelect"}); // no game details on the way
        // The language picked for reading stays on as the session's notation language.
        QCOMPARE(int(session().style().language), language);
        QStringList said;
        for (const std::string& m : ui->messages()) said << QString::fromStdString(m);
        QCOMPARE(said, messages);
        QCOMPARE(QString::fromStdString(current()->longMove), lastMove);
        QVERIFY(session().tree.gameOpen);
        QVERIFY(list()->count() > 0);
        QVERIFY(window->action("Export1")->isEnabled());
        // The progress widget named "Importing" must be hidden again at the end, also in the rows
        // where the import stops early or finds no text.
        QVERIFY(!window->findChild<QWidget*>("Importing")->isVisible());
    }

    void clipboardImportIsSavedWithoutARecentFileEntry() {
        clipboard.held = "1. e4 e5";
        answerLanguage(zrk::Language::English);
        window->action("ImportfromClipboard1")->trigger();
        // Taken after the import and before the save, so the comparison below shows the effect of
        // the save alone.
        const std::string before = session().settings.recentFiles[0].caption;
        dialogs->scriptSave(inDir("mine.zrk").toStdString());
        window->SaveClick();
        QVERIFY(QFile::exists(inDir("mine.zrk")));
        QCOMPARE(session().settings.recentFiles[0].caption, before);
        // A game opened afterwards is a file's game again and enters the list.
        dialogs->scriptOpen(inDir("mine.zrk").toStdString());
        // Opening the saved file ends the state in which saves leave the recent list alone. The
        // SaveAsClick() that follows therefore puts again.zrk in the first place, with the "&1 "
        // shortcut before its path.
        window->OpenClick();
        dialogs->scriptSave(inDir("again.zrk").toStdString());
        window->SaveAsClick();
        QCOMPARE(session().settings.recentFiles[0].caption,
                 "&1 " + inDir("again.zrk").toStdString());
    }

    // A clipboard game without tags for them has no players, event or date, whatever the game
    // before it kept for a return game; its PGN says so.
    void clipboardImportTakesNoDetailsFromTheGameBefore() {
        // Builds the hardest case: a game with a player and an event, and offerReversal set, so
        // that its details are being held for a return game when the clipboard import begins.
        window->New1Click();
        session().header.white = "Kasparov";
        session().header.tournament = "Club Ch 2026";
        window->fileCommands().offerReversal = true;
        clipboard.held = "[Event \"Linares\"]\n[Round \"12\"]\n1. e4 e5";
        answerLanguage(zrk::Language::English);
        window->action("ImportfromClipboard1")->trigger();
        QCOMPARE(shownDialogs, (QStringList{"TNewGameEntry", "TLingoSelect"}));
        // Event and Round are joined into one field, with two blanks after each value: "Linares"
        // and "12" give "Linares  12  ".
        QCOMPARE(QString::fromStdString(session().header.tournament), QString("Linares  12  "));
        answers["TMyClipboard"] = [](QDialog& dialog) {
            static_cast<zrk::TMyClipboard&>(dialog).PGN->click();
        };
        // Exports the game just imported, which overwrites the text the import was read from;
        // clipboard.held is the export from here on.
        window->action("ExporttoClipboard1")->trigger();
        const QString pgn = QString::fromStdString(clipboard.held);
        // The game's own tags come back as they came, and nothing of the game before.
        QVERIFY2(pgn.startsWith("[Event \"Linares\"]\r\n[Round \"12\"]\r\n\r\n1.e4 e5"),
                 qPrintable(pgn));
        // An absent Date tag must stay absent; the word "Date" anywhere would mean the export had
        // filled one in.
        QVERIFY(!pgn.contains("Kasparov") && !pgn.contains("Club Ch") && !pgn.contains("Date"));
    }

    // --- the PGN game list ---

    void pgnListShowsTheGamesAndTheRange() {
        // A QCOMPARE that fails in this lambda returns from the lambda alone. The failure is
        // recorded, but the test function around it goes on.
        openPgnList([this](zrk::TSelectPGNForm& form) {
            QCOMPARE(form.windowTitle(), "3 games in " + inDir("club.pgn"));
            // Three games and the heading, which is row 0. Game n is therefore in row n, and the
            // tests that click a row rely on it.
            QCOMPARE(form.Choice->rowCount(), 4);
            QCOMPARE(rowOf(form.Choice, 0), (QStringList{"#", "Line", "  Details"}));
            QCOMPARE(rowOf(form.Choice, 1),
                     (QStringList{"1", "1", "Club : London : Smith : Jones : 1997.03.01"}));
            QCOMPARE(rowOf(form.Choice, 3), (QStringList{"3", "15", "Open : Smith"}));
            // The range starts as the whole file, 1 to 3, so a range import with untouched boxes
            // takes all the games.
            QCOMPARE(form.Edit1->text(), QString("1"));
            QCOMPARE(form.Edit2->text(), QString("3"));
            QCOMPARE(form.turnip->text(), "in " + dir->path() + QDir::separator());
            QVERIFY(form.ExLib->isChecked());
            QVERIFY(form.RadioTop->isChecked());
            form.BitBtn1->click();
        });
        // The compressed endings belong to the same filter entry as plain .pgn, so they show up
        // without changing the file type.
        QCOMPARE(dialogs->calls.front().options.filter,
                 std::string("PGN  (*.PGN)|*.pgn;*.pgn.gz;*.pgn.bz2;*.pgn.xz;*.pgn.zst;*.zip|"
                             "Text (*.txt)|*.txt|All  (*.*)|*.*"));
        QVERIFY(ui->messages().empty());
    }

    void searchGoesOnFromTheLatestFindAndSaysNotFound() {
        openPgnList([this](zrk::TSelectPGNForm& form) {
            QStringList asked;
            // Replaces the form's question for the search text. It notes the text offered as the
            // default and answers in capitals, which also shows that the search ignores case.
            form.askSearchText = [&](const std::string& previous) {
                asked << QString::fromStdString(previous);
                return std::optional<std::string>("SMITH");
            };
            form.Search->click();
            QCOMPARE(form.Choice->currentRow(), 1);
            QCOMPARE(form.Choice->currentColumn(), 2);
            // A find moves the choice from Top to Latest. That is why the next click goes on after
            // row 1 and reaches row 3, the other game with Smith in it, instead of finding row 1
            // again.
            QVERIFY(form.RadioLatest->isChecked());
            form.Search->click();
            QCOMPARE(form.Choice->currentRow(), 3);
            form.Search->click();
            QCOMPARE(ui->messages(), std::vector<std::string>{"Not found"});
            // A search that fails puts the cursor back on the heading's first cell.
            QCOMPARE(form.Choice->currentRow(), 0);
            QCOMPARE(form.Choice->currentColumn(), 0);
            // The box is empty the first time and afterwards offers the text last searched for.
            QCOMPARE(asked, (QStringList{"", "SMITH", "SMITH"}));
            // From the top the heading row is searched too; a cancelled box finds nothing.
            form.RadioTop->setChecked(true);
            form.askSearchText = [](const std::string&) {
                return std::optional<std::string>("line");
            };
            form.Search->click();
            QCOMPARE(form.Choice->currentRow(), 0);
            QCOMPARE(form.Choice->currentColumn(), 1);
            form.askSearchText = [](const std::string&) { return std::optional<std::string>(); };
            form.Search->click();
            // The count is still the one "Not found" from before, so cancelling the question is
            // not reported as a failed search.
            QCOMPARE(ui->messages().size(), size_t(1));
            form.BitBtn1->click();
        });
    }

    // The fetched game's details are its tags alone, also when the game before it was confirmed
    // without reversal and so keeps its players and event for a return game.
    void aClickedGameIsFetchedAndStartsAsANewGame_data() {
        QTest::addColumn<bool>("reversal");
        QTest::newRow("new players") << false;
        QTest::newRow("return game on offer") << true;
    }
    void aClickedGameIsFetchedAndStartsAsANewGame() {
        QFETCH(bool, reversal);
        window->New1Click();
        // Details of the game being replaced, all different from those in the file, so that
        // anything carried over shows in the header checks below.
        session().header.black = "Kasparov";
        session().header.tournament = "Match  ";
        session().header.comment = "old";
        window->fileCommands().offerReversal = reversal;
        answerLanguage(zrk::Language::English);
        openPgnList([](zrk::TSelectPGNForm& form) {
            // The box is ticked by default; clearing it here is what makes excludedFromLibrary
            // false at the end.
            form.ExLib->setChecked(false);
            // Invokes the grid's cell click directly. Row 3 is game 3 because the heading takes
            // row 0, and the click alone fetches the game and closes the form as accepted.
            form.Choice->cellClicked(3, 0);
        });
        // The new game of the test's start shows its game details; the fetched game does not.
        QCOMPARE(shownDialogs, (QStringList{"TNewGameEntry", "TSelectPGNForm", "TLingoSelect"}));
        QVERIFY(pgnForm().result() == QDialog::Accepted);
        // The fetched game reaches the clipboard by itself, without its neighbours in the file,
        // and with CR LF line ends although the file has bare LF.
        QCOMPARE(clipboard.held, std::string("[Event \"Open\"]\r\n[White \"Smith\"]\r\n\r\n"
                                             "1. c4 *\r\n"));
        QCOMPARE(current()->longMove, std::string(" c2-c4"));
        const zrk::GameHeader& h = session().header;
        QCOMPARE(QString::fromStdString(h.white), QString("Smith"));
        QCOMPARE(QString::fromStdString(h.black), QString());
        QCOMPARE(QString::fromStdString(h.tournament), QString("Open  "));
        QCOMPARE(h.startDate, std::string()); // no Date tag, no date
        QCOMPARE(h.comment, std::string());
        QVERIFY(!h.excludedFromLibrary);
        // The name comes from the tags, joined with " _ " where the list shows " : ". It has
        // neither directory nor extension, so a save resolves it against the current directory.
        QCOMPARE(session().tree.fileName, std::string("Open _ Smith"));
        QVERIFY(session().tree.gameOpen);
        QVERIFY(list()->count() > 0);
    }

    // A compressed file lists its games and gives each as the plain file does.
    void aCompressedPgnFileListsAndFetchesItsGames() {
        window->New1Click();
        answerLanguage(zrk::Language::English);
        // Packs the same text as the plain test uses, so the titles, line numbers and moves
        // expected here are the same too.
        const std::string packed =
            zrk::testing::packed(zrk::testing::Packing::Xz, {{"club.pgn", std::string(kPgn)}});
        writeAll(inDir("club.pgn.xz"), QByteArray::fromStdString(packed));
        dialogs->scriptOpen(inDir("club.pgn.xz").toStdString());
        answers["TSelectPGNForm"] = [this](QDialog& dialog) {
            auto& form = static_cast<zrk::TSelectPGNForm&>(dialog);
            QCOMPARE(form.windowTitle(), "3 games in " + inDir("club.pgn.xz"));
            QCOMPARE(form.Choice->rowCount(), 4);
            QCOMPARE(rowOf(form.Choice, 3), (QStringList{"3", "15", "Open : Smith"}));
            form.Choice->cellClicked(3, 0);
        };
        window->action("PGNfiles1")->trigger();
        QVERIFY(pgnForm().result() == QDialog::Accepted);
        QCOMPARE(clipboard.held, std::string("[Event \"Open\"]\r\n[White \"Smith\"]\r\n\r\n"
                                             "1. c4 *\r\n"));
        QCOMPARE(current()->longMove, std::string(" c2-c4"));
        QVERIFY(ui->messages().empty());
    }

    // A name made from the tags is written as the .zrk file of that name: a file of the bare
    // name, which is no game file, is never touched, and the .zrk file is asked about.
    void aSaveUnderTheTagNameAsksBeforeReplacingAFile_data() {
        // Here there is the file put in place beforehand, empty for none, and answer is the reply
        // to the question, with -1 meaning that no question may come. The columns replaced and
        // savedElsewhere say which file gets the game; with both false it stays unsaved.
        QTest::addColumn<QString>("there");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("savedElsewhere");
        QTest::newRow("no such file") << "" << -1 << true << false;
        QTest::newRow("a file of the bare name") << "Club _ Brown _ Green" << -1 << true << false;
        QTest::newRow("Yes replaces it")
            << "Club _ Brown _ Green.zrk" << int(Answer::Yes) << true << false;
        QTest::newRow("No asks for a name")
            << "Club _ Brown _ Green.zrk" << int(Answer::No) << false << true;
        QTest::newRow("Cancel saves nothing")
            << "Club _ Brown _ Green.zrk" << int(Answer::Cancel) << false << false;
    }
    void aSaveUnderTheTagNameAsksBeforeReplacingAFile() {
        QFETCH(QString, there);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, savedElsewhere);
        const QString written = inDir("Club _ Brown _ Green.zrk");
        // The content is a marker: if a file still begins with it after the save, it was not
        // written over.
        if (!there.isEmpty()) writeAll(inDir(there), "precious");
        answerLanguage(zrk::Language::English);
        // Row 2 is Brown against Green, a game without Date and Site, which gives the name "Club _
        // Brown _ Green".
        openPgnList([](zrk::TSelectPGNForm& form) { form.Choice->cellClicked(2, 1); });
        QCOMPARE(session().tree.fileName, std::string("Club _ Brown _ Green"));
        if (answer >= 0) ui->script({static_cast<Answer>(answer)});
        // Only the No row goes on to ask for a name, so only there a file name is scripted.
        if (savedElsewhere) dialogs->scriptSave(inDir("other.zrk").toStdString());
        window->QuickSave(false);
        const bool asked = answer >= 0;
        QCOMPARE(ui->questions().size(), size_t(asked ? 1 : 0));
        if (asked)
            QCOMPARE(ui->questions().front(),
                     std::string("Club _ Brown _ Green.zrk already exists - Replace it?"));
        if (!there.isEmpty() && there != "Club _ Brown _ Green.zrk")
            QCOMPARE(readAll(inDir(there)), QByteArray("precious"));
        // The marker survives in the .zrk file just when the question came and was not answered
        // Yes. For No and Cancel it is still there; for Yes it is gone; in the first two rows the
        // file is new and never held it.
        QCOMPARE(readAll(written).startsWith("precious"), asked && !replaced);
        QCOMPARE(QFile::exists(written), asked || replaced);
        QCOMPARE(QFile::exists(inDir("other.zrk")), savedElsewhere);
        // Cancel is the one row where nothing was saved, and there the game must still count as
        // modified.
        QCOMPARE(session().tree.modified, !replaced && !savedElsewhere);
        // Once saved, or once the user has said Yes, the name is the user's: no second question.
        if (replaced || savedElsewhere) {
            window->QuickSave(false);
            // The total stays where the first save left it, 1 if that save asked and 0 if not.
            QCOMPARE(ui->questions().size(), size_t(asked ? 1 : 0));
        }
    }

    // Closing the list without an import leaves the window as it was, open game or none.
    void aClosedListLeavesTheGameAsItWas_data() {
        QTest::addColumn<bool>("gameBefore");
        QTest::addColumn<bool>("cancelFileDialog");
        QTest::newRow("no game, list closed") << false << false;
        QTest::newRow("open game, list closed") << true << false;
        QTest::newRow("open game, file dialog cancelled") << true << true;
    }
    void aClosedListLeavesTheGameAsItWas() {
        QFETCH(bool, gameBefore);
        QFETCH(bool, cancelFileDialog);
        if (gameBefore) window->New1Click();
        // Position and node are noted before the command, also in the row without a game, where
        // the window has a start position all the same.
        const std::string fen = zrk::fenText(session());
        const zrk::GameNode* node = current();
        if (cancelFileDialog) {
            dialogs->scriptOpen(std::nullopt);
            window->action("PGNfiles1")->trigger();
        } else {
            openPgnList([](zrk::TSelectPGNForm& form) { form.BitBtn1->click(); });
        }
        QCOMPARE(session().tree.gameOpen, gameBefore);
        // Compares addresses, so a tree rebuilt with the same position would not do: the current
        // node itself must have been left in place.
        QCOMPARE(current(), node);
        QCOMPARE(zrk::fenText(session()), fen);
        QCOMPARE(window->action("Save1")->isEnabled(), gameBefore);
        QCOMPARE(window->action("Export1")->isEnabled(), gameBefore);
        // The language comes into play only when a game is to be read, so neither way of
        // cancelling may ask for it.
        QVERIFY(!shownDialogs.contains("TLingoSelect"));
    }

    void rangeImportWritesNumberedFilesIntoANewFolder_data() {
        // In the refused rows files is empty and message holds the complaint; in the others
        // message is empty. The test derives whether an import happened from files alone.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::newRow("2 to 3") << "2"
                                << "3" << false << QStringList{"0002.ZRK", "0003.ZRK"} << "";
        QTest::newRow("3 to 3") << "3"
                                << "3" << false << QStringList{"0003.ZRK"} << "";
        QTest::newRow("0 to 2") << "0"
                                << "2" << false << QStringList{} << "Invalid range of Game numbers";
        QTest::newRow("3 to 2") << "3"
                                << "2" << false << QStringList{} << "Invalid range of Game numbers";
        QTest::newRow("past the last")
            << "1"
            << "4" << false << QStringList{} << "Invalid range of Game numbers";
        QTest::newRow("no number")
            << "x"
            << "2" << false << QStringList{} << "Invalid range of Game numbers";
        QTest::newRow("folder exists") << "1"
                                       << "2" << true << QStringList{}
                                       << QString("Could not create a new subdir/folder %DIR%") +
                                              QDir::separator() + "club : Already exists?";
    }
    void rangeImportWritesNumberedFilesIntoANewFolder() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, folderThere);
        QFETCH(QStringList, files);
        QFETCH(QString, message);
        // The _data function runs before init(), when this run's directory is not yet known, so
        // the row carries %DIR% and the path is filled in here.
        message.replace("%DIR%", dir->path());
        if (folderThere) QVERIFY(QDir(dir->path()).mkdir("club"));
        answerLanguage(zrk::Language::English);
        QString caption;
        // The lambda refers to locals of this function, which works because the list is answered
        // before openPgnList() returns. The caption is picked up in there, right after the import
        // and before the form is closed.
        openPgnList([&](zrk::TSelectPGNForm& form) {
            form.DirName->setText("club");
            form.Edit1->setText(first);
            form.Edit2->setText(last);
            form.ImportAll->click();
            caption = form.windowTitle();
            // A refused range leaves the form open for another try, so the test has to close it;
            // an import that went through has already accepted it.
            if (form.isVisible() || form.result() != QDialog::Accepted) form.BitBtn1->click();
        });
        const bool imported = !files.isEmpty();
        // The language is asked only once the range is valid and the folder could be made, so a
        // refusal comes before any other dialog.
        QCOMPARE(shownDialogs.contains("TLingoSelect"), imported);
        if (message.isEmpty()) {
            QVERIFY(ui->messages().empty());
        } else {
            QCOMPARE(ui->messages().size(), size_t(1));
            QCOMPARE(QString::fromStdString(ui->messages().front()), message);
        }
        const QDir club(inDir("club"));
        // A folder that does not exist lists as empty, so this line serves the refused rows as
        // well, including the one where club was there beforehand and must stay empty.
        QCOMPARE(club.entryList(QDir::Files, QDir::Name), files);
        QCOMPARE(session().tree.gameOpen, imported);
        if (!imported) return;
        // The title counts the games as they go in, right-aligned in four places; after the last
        // one, game 3, it reads "   3".
        QCOMPARE(caption, QString("%1").arg(last, 4));
        // The new folder is the current one; the board shows the last game, saved there.
        QCOMPARE(QDir::current().canonicalPath(), club.canonicalPath());
        QCOMPARE(QString::fromStdString(session().tree.fileName), club.filePath(files.last()));
        QVERIFY(!session().tree.modified);
        QVERIFY(window->action("Save1")->isEnabled());
        // Each file reads back as its game.
        session().tree.fileName = club.filePath("0003.ZRK").toStdString();
        // Game 3 is in both successful rows, so 0003.ZRK exists whichever ran. Loading it replaces
        // the tree and header, and the checks below therefore see what was written to disk.
        QVERIFY(zrk::restoreGame(session(), false));
        QCOMPARE(current()->longMove, std::string(" c2-c4"));
        // ExLib was left ticked, its default, and the mark has gone into the file along with the
        // game.
        QVERIFY(session().header.excludedFromLibrary);
    }

    // While a range import runs, the form lets nothing else start: a second click on Import
    // selection, Close and a click in the list, all made while the games go in, change nothing.
    // Before, the second click began a second import into a folder of its own, and Close took
    // the file away from under the first.
    void rangeImportIgnoresTheFormUntilItIsDone() {
        answerLanguage(zrk::Language::English);
        openPgnList([&](zrk::TSelectPGNForm& form) {
            form.DirName->setText("club");
            // The hook runs from inside the import, at a point where it lets events through. That
            // is the moment when a user's clicks could reach the form.
            ui->duringEvents = [&] {
                form.ImportAll->click();
                form.BitBtn1->click();
                form.Choice->cellClicked(2, 1);
                // Escape closes a QDialog by default, so it needs stopping just like the Close
                // button.
                QTest::keyClick(&form, Qt::Key_Escape);
            };
            form.ImportAll->click();
            // Without this check the test would also pass if the hook had never run and no click
            // had been made.
            QVERIFY(!ui->duringEvents); // the clicks came while the import ran
            QCOMPARE(form.result(), int(QDialog::Accepted));
        });
        QVERIFY(ui->messages().empty());
        // Hidden folders are listed too, so a second folder could not go unnoticed whatever its
        // name.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"club"});
        QCOMPARE(QDir(inDir("club")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"0001.ZRK", "0002.ZRK", "0003.ZRK"}));
        QCOMPARE(QDir::current().canonicalPath(), QDir(inDir("club")).canonicalPath());
    }

    // The folder typed for a range import lies below the start directory: ".." is refused, and
    // a single import after it still lands in the start directory.
    void rangeImportFolderStaysBelowTheStartDirectory() {
        // A sibling of the test's directory: for a directory /tmp/x it is /tmp/x_out, and the text
        // typed below is "../x_out".
        const QString outside = dir->path() + "_out";
        // Whatever the outcome, nothing is left beside the test's folder.
        struct Removed {
            QString path;
            // A failed check returns from the test function early, and a destructor runs on that
            // way out too.
            ~Removed() { QDir(path).removeRecursively(); }
        } removed{outside};
        answerLanguage(zrk::Language::English);
        openPgnList([&](zrk::TSelectPGNForm& form) {
            form.DirName->setText("../" + QFileInfo(outside).fileName());
            form.ImportAll->click();
            QVERIFY(form.result() != QDialog::Accepted);
            // The refusal left the form open, so the single import can follow in the same dialog.
            // Its relative name would land elsewhere if the refused folder had changed the current
            // directory.
            form.Choice->cellClicked(2, 1);
        });
        QCOMPARE(ui->messages().size(), size_t(1));
        QVERIFY2(QString::fromStdString(ui->messages().front())
                     .endsWith(" : it must lie below " + dir->path()),
                 ui->messages().front().c_str());
        QVERIFY(!QFileInfo::exists(outside));
        QCOMPARE(QDir::current().canonicalPath(), QDir(dir->path()).canonicalPath());
        QCOMPARE(session().tree.fileName, std::string("Club _ Brown _ Green"));
    }

    // The box steers the single import and the range import alike; a variation nested in a
    // variation, and the comments of both, land in the tree.
    void variationsAsVariationsReadsTheTreeInBothImports_data() {
        QTest::addColumn<bool>("range");
        QTest::addColumn<bool>("checked");
        QTest::newRow("single, box off") << false << false;
        QTest::newRow("single, box on") << false << true;
        QTest::newRow("range, box off") << true << false;
        QTest::newRow("range, box on") << true << true;
    }
    void variationsAsVariationsReadsTheTreeInBothImports() {
        QFETCH(bool, range);
        QFETCH(bool, checked);
        answerLanguage(zrk::Language::English);
        openPgnList(
            [&](zrk::TSelectPGNForm& form) {
                // Checked in all four rows, so the default holds before the test sets the box
                // itself.
                QVERIFY(!form.VarsAsVars->isChecked()); // off until ticked
                form.VarsAsVars->setChecked(checked);
                if (!range) {
                    form.Choice->cellClicked(1, 0);
                    return;
                }
                form.DirName->setText("vars");
                form.ImportAll->click();
            },
            kVariationPgn);
        QVERIFY(ui->messages().empty());
        // kVariationPgn has one game, so a range import leaves that same game on the board as a
        // click on row 1 does, and the checks from here on fit both.
        const zrk::GameNode* e4 = session().tree.startNode->firstChild;
        QCOMPARE(e4->longMove, std::string(" e2-e4"));
        QVERIFY(e4->isGame);
        // Siblings form a ring: the next sibling of an only child is the child itself, not null.
        const zrk::GameNode* d4 = e4->nextSibling;
        if (!checked) {
            // The variation is text of the move before it, and the tree has the Game line only.
            QCOMPARE(d4, e4); // the only child, alone in its ring
            QVERIFY(e4->comment.find("d4") != std::string::npos);
            QVERIFY(e4->comment.find("queen") != std::string::npos);
            return;
        }
        // Ticked, the variation becomes a second child of the start node. Having isGame false
        // tells it from the Game line.
        QVERIFY(d4 != e4 && !d4->isGame);
        QCOMPARE(d4->longMove, std::string(" d2-d4"));
        QCOMPARE(d4->comment, std::string("queen"));
        const zrk::GameNode* d5 = d4->firstChild;
        QCOMPARE(d5->longMove, std::string(" d7-d5"));
        // 1...Nf6 is the alternative to 1...d5, so it hangs beside d5 under d4, one level deeper
        // than the variation that contains it.
        const zrk::GameNode* nf6 = d5->nextSibling;
        QVERIFY(nf6 != d5 && !nf6->isGame);
        QCOMPARE(nf6->longMove, std::string("Ng8-f6"));
        QCOMPARE(nf6->comment, std::string("Indian"));
        // The Game line goes on past the variations: the e5 after the closing brackets belongs to
        // e4 and not to d4.
        QCOMPARE(zrk::GameTree::gameChild(e4)->longMove, std::string(" e7-e5"));
    }

    // "PGN with variations" writes the whole tree, nested as the import reads it, to the
    // clipboard and the e-mail window.
    void pgnWithVariationsCopiesTheWholeTree() {
        answerLanguage(zrk::Language::English);
        openPgnList(
            [](zrk::TSelectPGNForm& form) {
                // The variations have to be read into the tree first; with the box off they would
                // be comment text and there would be nothing to nest on export.
                form.VarsAsVars->setChecked(true);
                form.Choice->cellClicked(1, 0);
            },
            kVariationPgn);
        answers["TMyClipboard"] = [](QDialog& dialog) {
            auto& form = static_cast<zrk::TMyClipboard&>(dialog);
            QCOMPARE(form.PGNTree->text(), QString("PGN with &variations"));
            form.PGNTree->click();
        };
        window->action("ExporttoClipboard1")->trigger();
        // The move number is repeated with three dots wherever Black's move does not directly
        // follow White's: after the comment on d4, at the start of the inner variation and after
        // the outer one closes.
        const std::string moves = "1.e4 (1.d4 {queen} 1...d5 (1...Nf6 {Indian})) 1...e5 *";
        QVERIFY2(clipboard.held.find("[White \"Smith\"]\r\n") != std::string::npos,
                 clipboard.held.c_str());
        // The blank line before the moves ends the tags, and the line break after them shows that
        // the whole move text fits the expected string with nothing added.
        QVERIFY2(clipboard.held.find("\r\n\r\n" + moves + "\r\n") != std::string::npos,
                 clipboard.held.c_str());
        const QString letter =
            QString::fromStdString(window->dialogs().emailForm.composition().text());
        QVERIFY2(letter.contains(QString::fromStdString(moves)), qPrintable(letter));
        QVERIFY(window->action("SaveClipboard1")->isEnabled());
    }

    // "HTML with board" puts the game page on the clipboard (not into the e-mail window), and
    // File > Export > Game page writes the same page into the file named.
    void theGamePageGoesToTheClipboardAndToAFile() {
        answerLanguage(zrk::Language::English);
        openPgnList([](zrk::TSelectPGNForm& form) { form.Choice->cellClicked(1, 0); },
                    kVariationPgn);
        const zrk::GameNode* before = current();
        // The mail text is noted first because, unlike the PGN choice, the page must leave the
        // e-mail window unchanged.
        const std::string letter = window->dialogs().emailForm.composition().text();
        answers["TMyClipboard"] = [](QDialog& dialog) {
            auto& form = static_cast<zrk::TMyClipboard&>(dialog);
            QCOMPARE(form.HTMLBoard->text(), QString("HTML with boa&rd"));
            form.HTMLBoard->click();
        };
        window->action("ExporttoClipboard1")->trigger();
        // Making the page needs the moves of the game, but the board must still stand on the same
        // node afterwards.
        QCOMPARE(current(), before);
        // rfind() with position 0 tests whether the text begins with this string, so nothing may
        // precede the document type.
        QVERIFY2(clipboard.held.rfind("<!DOCTYPE html>\r\n", 0) == 0, clipboard.held.c_str());
        QVERIFY(clipboard.held.find("<div id=\"board\" class=\"board\" data-fen=\"") !=
                std::string::npos);
        QVERIFY(clipboard.held.find(">1.e4</span>") != std::string::npos);
        QCOMPARE(window->dialogs().emailForm.composition().text(), letter);

        dialogs->scriptSave(inDir("game.html").toStdString());
        window->action("SaveGamePage1")->trigger();
        QCOMPARE(dialogs->calls.back().options.defaultExtension, std::string("html"));
        const QByteArray page = readAll(inDir("game.html"));
        // The clipboard still holds the page from the first export, so file and clipboard are
        // compared character for character, line ends included.
        QCOMPARE(page.toStdString(), clipboard.held);
    }

    // --- the copy of the position ---

    static void checkFormat(zrk::TMyClipboard& form, const QString& caption) {
        // The format is picked by its caption. If no button has that caption, the default
        // BoardBitmap stays selected and the check below reports it.
        for (QRadioButton* choice : form.Radio->findChildren<QRadioButton*>())
            if (choice->text() == caption) choice->setChecked(true);
        QVERIFY(form.boardLayout() != zrk::ClipboardLayout::BoardBitmap);
    }

    void theBitmapIsTheBoardAsDrawnInTheWindowsOrientation_data() {
        // The points are the top left pixels of the corner squares. A square is 48 pixels wide, so
        // the last row or column starts at 7 * 48 = 336; turning the board swaps the two corners.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QPoint>("a1");
        QTest::addColumn<QPoint>("h8");
        QTest::newRow("White at the bottom") << "White1" << QPoint(0, 336) << QPoint(336, 0);
        QTest::newRow("Black at the bottom") << "Black1" << QPoint(336, 0) << QPoint(0, 336);
    }
    void theBitmapIsTheBoardAsDrawnInTheWindowsOrientation() {
        QFETCH(QString, view);
        QFETCH(QPoint, a1);
        QFETCH(QPoint, h8);
        window->New1Click();
        window->action(view.toLatin1().constData())->trigger();
        answers["TMyClipboard"] = [](QDialog& dialog) {
            auto& form = static_cast<zrk::TMyClipboard&>(dialog);
            QCOMPARE(form.boardLayout(), zrk::ClipboardLayout::BoardBitmap); // the default
            form.BoardClip->click();
        };
        window->action("ExporttoClipboard1")->trigger();
        QCOMPARE(shownDialogs, (QStringList{"TNewGameEntry", "TMyClipboard"}));
        const QImage picture = pictures.held;
        // Eight squares of 48 pixels each way, with no border around them, which is why the corner
        // squares can be cut out at 0 and 336.
        QCOMPARE(picture.size(), QSize(384, 384));
        QCOMPARE(picture, window->findChild<zrk::BoardImageWidget*>("BoardImage")->picture());
        zrk::BitmapSet set;
        QVERIFY(!set.load(dir->path().toStdString())); // the built-in set, as the window uses
        const auto square = [&](QPoint at) { return picture.copy(QRect(at, QSize(48, 48))); };
        const auto bitmap = [&](int code, bool light) {
            // QImage's comparison takes the pixel format into account, so the bitmap is brought to
            // RGB32 before it is compared with a piece of the picture.
            return set.bitmap(zrk::bitmapIndex(code, light)).convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(square(a1), bitmap(2, false)); // White rook on a dark square
        QCOMPARE(square(h8), bitmap(8, false)); // Black rook on a dark square
        // Guards the two checks above: if both rooks looked alike, a board drawn the wrong way
        // round would pass them.
        QVERIFY(square(a1) != square(h8));
        QVERIFY(clipboard.held.empty()); // the text clipboard is not touched
    }

    void fenAndTextGoOnTheClipboardAndACancelledTraKeepsTheWindow() {
        window->New1Click();
        answers["TMyClipboard"] = [](QDialog& dialog) {
            static_cast<zrk::TMyClipboard&>(dialog).FEN->click();
        };
        window->action("ExporttoClipboard1")->trigger();
        // The copied line ends in CR LF, as the PGN texts on the clipboard do.
        QCOMPARE(clipboard.held,
                 std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\n"));
        answers["TMyClipboard"] = [](QDialog& dialog) {
            auto& form = static_cast<zrk::TMyClipboard&>(dialog);
            checkFormat(form, "Text");
            form.BoardClip->click();
        };
        window->action("ExporttoClipboard1")->trigger();
        QVERIFY(clipboard.held.find("8 | r   n   b   q   k   b   n   r |") != std::string::npos);
        // A marker in place of the diagram copied before; it shows whether the cancelled copy
        // wrote anything.
        clipboard.held = "kept";
        dialogs->scriptOpen(std::nullopt);
        answers["TMyClipboard"] = [](QDialog& dialog) {
            auto& form = static_cast<zrk::TMyClipboard&>(dialog);
            // Sets a known result first, so that the check after the click can tell that BoardClip
            // did not accept the form.
            form.setResult(QDialog::Rejected);
            checkFormat(form, "Figurine");
            form.BoardClip->click();
            QCOMPARE(form.result(), int(QDialog::Rejected)); // still open
        };
        window->action("ExporttoClipboard1")->trigger();
        // Shows that the scripted cancel was answered to the font file question, and so that
        // Figurine asks for that file before it copies anything.
        QCOMPARE(dialogs->calls.back().options.title,
                 std::string("Select the font translation file"));
        QCOMPARE(clipboard.held, std::string("kept"));
    }
};

// Makes the main function with a QApplication, which the widgets need, and runs the private slots.
// The .moc include has to follow because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code that way.
QTEST_MAIN(MainFormInterchangeTest)
#include "mainform_interchange_test.moc"
