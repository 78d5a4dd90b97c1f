// The opening tree window: its item and key, the tree following the board as moves are played
// and taken back, a double click playing a move as the legal-move list would, and the Games
// button opening the Hit List of a move.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/opening_tree_form.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/library_build.h"

using zrk::Answer;
using zrk::testing::FakeUi;

namespace {

const QString kNew = QString(QChar(0xA0));

void writeGame(const std::string& path, const std::vector<std::string>& moves,
               zrk::GameResult result) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    for (const std::string& move : moves) {
        session.computeLegalMoves();
        for (const std::string& entry : session.ensureLegalMoves())
            if (entry.substr(2) == move) {
                session.playEntry(entry);
                break;
            }
    }
    session.header.result = result;
    session.header.excludedFromLibrary = false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zrk::saveGame(session, path);
}

} // namespace

class MainFormOpeningTreeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeUi> ui;
    zrk::testing::FakeFileDialog dialogs;
    std::unique_ptr<zrk::TChess> window;
    std::function<void(QDialog&)> answerDialog;
    std::vector<QString> shownDialogs;

    std::string path(const char* name) { return dir->filePath(name).toStdString(); }
    QListWidget* list() { return window->findChild<QListWidget*>("ValidBox"); }
    zrk::TTreeForm& form() { return window->treeForm(); }
    QAbstractItemModel* model() { return form().TreeGrid->model(); }
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    // The rows as "move games score".
    QStringList rows() {
        QStringList rows;
        for (int row = 0; row < model()->rowCount(); ++row)
            rows << cell(row, 0) + " " + cell(row, 1) + " " + cell(row, 3);
        return rows;
    }
    int rowOf(const QString& move) {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (cell(row, 0) == move) return row;
        return -1;
    }
    void doubleClick(const QString& move) {
        const int row = rowOf(move);
        QVERIFY2(row >= 0, qPrintable("no row " + move));
        QWidget* viewport = form().TreeGrid->viewport();
        const QPoint at = form().TreeGrid->visualRect(model()->index(row, 0)).center();
        // The view takes a double click only on the row a press went to first, as with a mouse.
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
    void play(const QString& line) {
        const auto items = list()->findItems(line, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable("no line " + line));
        list()->setFocus();
        list()->setCurrentItem(items.front());
        QTest::keyClick(list(), Qt::Key_Return);
    }
    zrk::MainWindowPorts ports() {
        zrk::MainWindowPorts ports;
        ports.ui = ui.get();
        ports.fileDialog = &dialogs;
        ports.startDir = dir->path().toStdString();
        ports.runDialog = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.objectName());
            if (answerDialog) answerDialog(dialog);
            answerDialog = nullptr;
            return dialog.result();
        };
        return ports;
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<FakeUi>();
        writeGame(path("a.zrk"), {" e2-e4", " e7-e5", "Ng1-f3"}, zrk::GameResult::WhiteWin);
        writeGame(path("sub/b.zrk"), {" e2-e4", " c7-c5"}, zrk::GameResult::Draw);
        writeGame(path("c.zrk"), {" d2-d4", " d7-d5"}, zrk::GameResult::BlackWin);
        zrk::PositionLibrary made;
        zrk::createLibrary(made, dir->path().toStdString(), 23);
        window = std::make_unique<zrk::TChess>(ports());
        window->New1Click();
        window->show();
        shownDialogs.clear();
    }
    void cleanup() {
        window.reset();
        ui.reset();
        dir.reset();
    }

    void theWindowOpensFromTheLibraryMenuWithItsKey() {
        QAction* item = window->action("Openingtree1");
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence("Ctrl+T"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(form().isVisible());
        QCOMPARE(form().Total->text(), QString("Library not yet loaded"));
        QCOMPARE(model()->rowCount(), 0);
        // The main window keeps the keys.
        QCOMPARE(QApplication::activeWindow(), window.get());
        item->trigger();
        QVERIFY(!form().isVisible());
    }

    // Wherever the main window stands, the tree window opens beside it and covers neither the
    // board nor the move list: with no room on the right it goes to the left or below.
    void theWindowOpensBesideTheMainWindow() {
        const QRect screen = window->screen()->availableGeometry();
        window->move(screen.center().x() - window->frameGeometry().width() / 2, screen.top());
        window->action("Openingtree1")->trigger();
        QVERIFY(form().isVisible());
        QVERIFY2(!form().frameGeometry().intersects(window->frameGeometry()),
                 qPrintable(QString("tree %1,%2 %3x%4")
                                .arg(form().x())
                                .arg(form().y())
                                .arg(form().width())
                                .arg(form().height())));
        QVERIFY(screen.contains(form().frameGeometry()));
    }

    void theTreeFollowsTheBoard() {
        window->action("Openingtree1")->trigger();
        window->action("Load1")->trigger();
        QTRY_VERIFY(!window->treeBuilding());
        QCOMPARE(form().Total->text(), QString("3 games"));
        QCOMPARE(rows(), (QStringList{"e4 2 75.0%", "d4 1 0.0%"}));
        QCOMPARE(cell(0, 2), QString("66.7%")); // its share of the tree's games

        play(kNew + "  e4");
        QCOMPARE(rows(), (QStringList{"c5 1 50.0%", "e5 1 0.0%"}));
        QTest::keyClick(list(), Qt::Key_PageUp); // back one move
        QCOMPARE(rows(), (QStringList{"e4 2 75.0%", "d4 1 0.0%"}));
        // The notation follows the View menu: the long form.
        window->ShortAlgebraicClick();
        QCOMPARE(cell(0, 0), QString("e2-e4"));
    }

    void aDoubleClickPlaysTheMoveAsTheListWould() {
        window->action("Openingtree1")->trigger();
        window->action("Load1")->trigger();
        QTRY_VERIFY(!window->treeBuilding());
        zrk::Session& session = window->session();

        // At the end of the Game line a new move is a Game move.
        doubleClick("e4");
        QCOMPARE(session.tree.currentNode->longMove, std::string(" e2-e4"));
        QVERIFY(session.tree.currentNode->isGame);
        QCOMPARE(rows(), (QStringList{"c5 1 50.0%", "e5 1 0.0%"}));
        // Where the Game line goes on with another move it is a Variation.
        QTest::keyClick(list(), Qt::Key_PageUp);
        doubleClick("d4");
        QCOMPARE(session.tree.currentNode->longMove, std::string(" d2-d4"));
        QVERIFY(!session.tree.currentNode->isGame);
        QCOMPARE(rows(), (QStringList{"d5 1 100.0%"})); // Black won it
        // A move the game already has is followed, not added again.
        QTest::keyClick(list(), Qt::Key_PageUp);
        const int ids = session.tree.lastId;
        doubleClick("e4");
        QCOMPARE(session.tree.lastId, ids);
        QVERIFY(session.tree.currentNode->isGame);
        // Enter on a selected row plays it too.
        form().TreeGrid->selectRow(rowOf("e5"));
        QTest::keyClick(&form(), Qt::Key_Return);
        QCOMPARE(session.tree.currentNode->longMove, std::string(" e7-e5"));
    }

    void theGamesButtonOpensTheHitListOfTheMove() {
        window->action("Openingtree1")->trigger();
        window->action("Load1")->trigger();
        QTRY_VERIFY(!window->treeBuilding());
        play(kNew + "  e4");
        play(kNew + "  e5");
        QCOMPARE(rows(), (QStringList{"Nf3 1 100.0%"}));
        QVERIFY(!form().GamesBtn->isEnabled());
        form().TreeGrid->selectRow(0);
        QVERIFY(form().GamesBtn->isEnabled());

        ui->script({Answer::No}); // the game in progress is not saved
        answerDialog = [](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>("hitGrid");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->item(0, 3)->text(), QString("a.zrk"));
            QCOMPARE(dialog.findChild<QLabel*>("Total")->text(),
                     QString("1 White, 0 Drawn, 0 Black."));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, 2)).center());
        };
        QTest::mouseClick(form().GamesBtn, Qt::LeftButton);
        QCOMPARE(shownDialogs.back(), QString("THitForm"));
        // The game opens at the move of the tree.
        QCOMPARE(window->session().tree.fileName, path("a.zrk"));
        QCOMPARE(window->session().tree.currentNode->longMove, std::string("Ng1-f3"));
        // The game on display is not in its own tree.
        QCOMPARE(form().Total->text(), QString("0 games"));
    }

    void aSavedGameLeavesTheTree() {
        window->action("Openingtree1")->trigger();
        window->action("Load1")->trigger();
        QTRY_VERIFY(!window->treeBuilding());
        window->library().disableGameEntries(path("c.zrk"));
        window->redraw();
        QCOMPARE(rows(), (QStringList{"e4 2 75.0%"}));
    }
};

QTEST_MAIN(MainFormOpeningTreeTest)
#include "mainform_opening_tree_test.moc"
