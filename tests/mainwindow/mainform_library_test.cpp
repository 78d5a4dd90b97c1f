// The position library from the main window: the Library menu, the depth dialog, the creation's
// caption, the "LibHit" button, Ignore, the Hit List opening a hit at its node, and the loading
// window at the first activation.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/library_build.h"

using zrk::Answer;
using zrk::testing::FakeUi;

namespace {

// The lines that play() looks up begin with this no-break space (U+00A0) and two ordinary spaces.
// The lookup is an exact match, so an ordinary space in its place would find nothing.
const QString kNew = QString(QChar(0xA0));

// A game file with the moves of each line played from the start.
void writeGame(const std::string& path, const std::vector<std::vector<std::string>>& lines,
               zrk::GameResult result) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    for (const auto& line : lines) {
        // Every line starts again from the start node, so a second line branches off there instead
        // of continuing the first.
        session.goToNode(session.tree.startNode, false);
        for (const std::string& move : line) {
            session.computeLegalMoves();
            // An entry carries two characters before the move, which substr(2) drops. Moves are
            // therefore written as the rest of the entry, with a leading blank for a pawn: "
            // e2-e4", but "Ng1-f3". A move that matches no entry is passed over without an error,
            // leaving a shorter game.
            for (const std::string& entry : session.ensureLegalMoves())
                if (entry.substr(2) == move) {
                    session.playEntry(entry);
                    break;
                }
        }
    }
    session.header.result = result;
    // Set explicitly, so that the game counts for the library whatever a new session's header
    // holds.
    session.header.excludedFromLibrary = false;
    // A path such as "sub/b.zrk" needs its folder made first, as a new temporary directory has
    // none.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zrk::saveGame(session, path);
}

} // namespace

// Each test runs on its own temporary folder with two saved games: a.zrk (1-0: e4 e5 Nf3) and
// sub/b.zrk (drawn: e4 c5). They share the first move and part at the second, which is where the
// expected hit counts come from.
class MainFormLibraryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeUi> ui;
    zrk::testing::FakeFileDialog dialogs;
    std::unique_ptr<zrk::TChess> window;
    // The answer to the next dialog; it serves one dialog and is then cleared.
    std::function<void(QDialog&)> answerDialog;
    std::vector<QString> shownDialogs;

    std::string path(const char* name) { return dir->filePath(name).toStdString(); }
    QListWidget* list() { return window->findChild<QListWidget*>("ValidBox"); }
    QToolButton* libHit() { return window->findChild<QToolButton*>("LibHit"); }
    // A failed check here leaves this helper but not the calling test, which runs on with the
    // failure recorded.
    void play(const QString& line) {
        const auto items = list()->findItems(line, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable("no line " + line));
        // As a click in the list would, which takes the focus from the comment box.
        list()->setFocus();
        list()->setCurrentItem(items.front());
        QTest::keyClick(list(), Qt::Key_Return);
    }
    zrk::MainWindowPorts ports() {
        zrk::MainWindowPorts ports;
        ports.ui = ui.get();
        ports.fileDialog = &dialogs;
        ports.startDir = dir->path().toStdString();
        // Stands in for running the dialog modally: the name is noted, the answer works the
        // controls directly, and the result it leaves goes back to the window. Without an answer
        // the dialog returns the result it already had.
        ports.runDialog = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.objectName());
            if (answerDialog) answerDialog(dialog);
            answerDialog = nullptr;
            return dialog.result();
        };
        return ports;
    }

private slots:
    // Qt Test calls this before every test. The folder and the fake UI must exist before ports()
    // hands them to the window.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<FakeUi>();
        writeGame(path("a.zrk"), {{" e2-e4", " e7-e5", "Ng1-f3"}}, zrk::GameResult::WhiteWin);
        writeGame(path("sub/b.zrk"), {{" e2-e4", " c7-c5"}}, zrk::GameResult::Draw);
        window = std::make_unique<zrk::TChess>(ports());
        window->New1Click();
        window->show();
        // Forgets any dialog the new game brought up, so that a test sees just its own.
        shownDialogs.clear();
    }
    // The window goes first, because its ports hold a plain pointer to the fake UI.
    void cleanup() {
        window.reset();
        ui.reset();
        dir.reset();
    }

    void theLibraryMenuHoldsItsItems() {
        auto* menu = window->findChild<QMenu*>("Library1");
        QVERIFY(menu);
        QStringList captions;
        for (QAction* item : menu->actions()) captions << item->text();
        QCOMPARE(captions,
                 (QStringList{"&Create", "&Load", "Load on &Startup", "&Ignore", "Opening &tree"}));
        window->action("LoadonStartup1")->trigger();
        QVERIFY(window->session().settings.loadLibraryOnStartup);
        QVERIFY(window->action("LoadonStartup1")->isChecked());
        // With no library loaded, Ignore answers with a message and its check mark stays off.
        window->action("Ignore1")->trigger();
        QCOMPARE(ui->messages().back(), std::string("Library not yet loaded"));
        QVERIFY(!window->action("Ignore1")->isChecked());
    }

    void theDepthDialogSetsTheDepthAtEveryChange() {
        answerDialog = [this](QDialog& dialog) {
            auto* choose = dialog.findChild<QLineEdit*>("Choose");
            auto* ok = dialog.findChild<QPushButton*>("BitBtn1");
            QCOMPARE(choose->text(), QString("24"));
            // Two Backspaces empty the "24". An empty field and a 0 both keep the OK button
            // disabled, but it is the 0 that brings the message.
            QTest::keyClick(choose, Qt::Key_Backspace);
            QTest::keyClick(choose, Qt::Key_Backspace);
            QVERIFY(!ok->isEnabled());
            QTest::keyClicks(choose, "0");
            QCOMPARE(ui->messages().back(), std::string("Invalid number"));
            QVERIFY(!ok->isEnabled());
            QTest::keyClick(choose, Qt::Key_Backspace);
            QTest::keyClicks(choose, "12");
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        };
        window->action("Create1")->trigger();
        QCOMPARE(shownDialogs, std::vector<QString>{"TDepthForm"});
        // Cancelled: nothing created, the depth typed stays.
        QCOMPARE(window->analysisDepth(), 11);
        QVERIFY(!std::filesystem::exists(path("LibFile1.dat")));
    }

    void createShowsHitsAndTheHitListOpensTheGameAtTheHit() {
        answerDialog = [](QDialog& dialog) {
            auto* choose = dialog.findChild<QLineEdit*>("Choose");
            choose->selectAll();
            // The text was selected first, so the 3 replaces the 24 instead of being added to it.
            QTest::keyClicks(choose, "3");
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        };
        window->action("Create1")->trigger();
        // The count is one position per move and file: three from a.zrk and two from b.zrk. The
        // position after e4 counts twice, and the start position not at all.
        QCOMPARE(ui->messages().back(),
                 std::string("Library information from 2 files, 5 positions."));
        QCOMPARE(window->windowTitle(), QString("ZRK Chess : Library now created"));
        QCOMPARE(window->session().tree.fileName, std::string());
        QVERIFY(std::filesystem::exists(path("LibFile2.dat")));
        QVERIFY(!libHit()->isVisible());

        play(kNew + "  e4");
        QVERIFY(libHit()->isVisible());
        // Both games pass through the position after e4.
        QCOMPARE(libHit()->text(), QString("2 hits"));
        window->action("Ignore1")->trigger();
        QVERIFY(window->action("Ignore1")->isChecked());
        play(kNew + "  e5");
        // The position after e5 does occur in a.zrk; the button stays hidden because Ignore is on.
        QVERIFY(!libHit()->isVisible());
        window->action("Ignore1")->trigger();
        QTest::keyClick(list(), Qt::Key_PageUp); // back one move
        QCOMPARE(libHit()->text(), QString("2 hits"));
        list()->setFocus();
        // End returns to the last move played, e5, which a.zrk alone contains.
        QTest::keyClick(list(), Qt::Key_End);
        QCOMPARE(libHit()->text(), QString("1 hit"));
        QVERIFY(libHit()->isVisible());

        // Scripted before the click, since opening a hit replaces the unsaved game and asks about
        // it.
        ui->script({Answer::No}); // the game in progress is not saved
        answerDialog = [](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>("hitGrid");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 0)->text(), QString("1-0"));
            QCOMPARE(grid->item(0, 3)->text(), QString("a.zrk"));
            // The path's column is shown selected, and it alone.
            QVERIFY(grid->item(0, 2)->isSelected());
            QCOMPARE(grid->selectedItems().size(), 1);
            QCOMPARE(dialog.findChild<QLabel*>("Total")->text(),
                     QString("1 White, 0 Drawn, 0 Black."));
            // A row that holds no game does nothing.
            static_cast<zrk::THitForm&>(dialog).hitGridClick(1);
            // The grid has one row, so row 1 lies past its end; a result of 0 shows that the
            // dialog was not accepted.
            QCOMPARE(dialog.result(), 0);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, 2)).center());
        };
        QTest::mouseClick(libHit(), Qt::LeftButton);
        QCOMPARE(shownDialogs.back(), QString("THitForm"));
        QCOMPARE(window->session().tree.fileName, path("a.zrk"));
        QCOMPARE(window->session().tree.currentNode->id, 3);
        // The game opens at the position that was looked up, its second move, and not at its end,
        // Ng1-f3.
        QCOMPARE(window->session().tree.currentNode->longMove, std::string(" e7-e5"));
        QVERIFY(!window->session().tree.modified);
        // The game on display is not its own hit.
        QVERIFY(!libHit()->isVisible());
    }

    void theFirstActivationLoadsTheLibraryWhenSoSet() {
        zrk::PositionLibrary made;
        // Built through a separate object, so that the library files are in the folder before the
        // new window starts.
        zrk::createLibrary(made, dir->path().toStdString(), 23);
        // Rewriting b.zrk after the build makes its entries out of date. The load then lists it as
        // omitted and reports a.zrk's three positions alone.
        writeGame(path("sub/b.zrk"), {{" d2-d4"}}, zrk::GameResult::Draw); // changed since
        window.reset();
        window = std::make_unique<zrk::TChess>(ports());
        // Must be set before show(), because the first activation reads it.
        window->session().settings.loadLibraryOnStartup = true;
        window->show();
        auto& loading = window->dialogs().loadingForm;
        // The activation arrives through the event loop, so the check is repeated until the
        // loading window appears.
        QTRY_VERIFY(loading.isVisible());
        QCOMPARE(loading.windowTitle(), QString("Loading Library"));
        QCOMPARE(loading.Omitted->count(), 1);
        QCOMPARE(loading.Omitted->item(0)->text(), QString("b.zrk"));
        QCOMPARE(loading.Summary->text(),
                 QString("Library information from 1 files, 3 positions."));
        QVERIFY(loading.exit->isEnabled());
        QVERIFY(window->library().libraryLoaded);
        loading.exit->click();
        QVERIFY(!loading.isVisible());

        // With one library file gone the load fails, and it also drops the library loaded before:
        // nothing stays loaded, and Ignore is refused as at the start.
        std::filesystem::remove(path("LibFile2.dat"));
        window->action("Load1")->trigger();
        QCOMPARE(ui->messages().back(),
                 std::string("Cannot load from the library files - use Library | Create"));
        QVERIFY(!window->library().libraryLoaded);
        QVERIFY(window->library().libraryFiles().empty());
        window->action("Ignore1")->trigger();
        QCOMPARE(ui->messages().back(), std::string("Library not yet loaded"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainFormLibraryTest)
#include "mainform_library_test.moc"
