// The set-up panel beside the position library: while a start position is built on the board the
// library's "LibHit" button is refused as every other command is.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"

using zrk::BeepKind;

class SetUpLibraryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<zrk::testing::FakeUi> ui;
    zrk::testing::FakeFileDialog dialogs;
    std::unique_ptr<zrk::TChess> window;
    std::function<void(QDialog&)> answerDialog;
    std::vector<QString> shownDialogs;

    std::string path(const char* name) { return dir->filePath(name).toStdString(); }
    QWidget* widget(const char* name) { return window->findChild<QWidget*>(name); }
    QToolButton* libHit() { return window->findChild<QToolButton*>("LibHit"); }
    // A press on a square of the board, White at the bottom.
    void pressSquare(int file, int rank) {
        QTest::mouseClick(widget("BoardImage"), Qt::LeftButton, {},
                          QPoint((file - 1) * 48 + 24, (8 - rank) * 48 + 24));
    }
    // The piece of this code from the palette onto the square.
    void place(int code, int file, int rank) {
        const int column = code > 6 ? 1 : 0;
        const int row = (code - 1) % 6;
        QTest::mouseClick(widget("Choice"), Qt::LeftButton, {},
                          QPoint(column * 48 + 24, row * 48 + 24));
        pressSquare(file, rank);
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<zrk::testing::FakeUi>();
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
        window = std::make_unique<zrk::TChess>(ports);
        window->show();
    }
    void cleanup() {
        window.reset();
        ui.reset();
        dir.reset();
    }

    void theHitButtonIsRefusedWhileTheSetUpIsOnTheBoard() {
        // A game of one move, 1.Nf3, makes the library.
        answerDialog = [](QDialog& dialog) { dialog.reject(); }; // the new game's details
        window->New1Click();
        auto* list = window->findChild<QListWidget*>("ValidBox");
        const auto knight = list->findItems("Nf3", Qt::MatchEndsWith);
        QCOMPARE(knight.size(), 1);
        list->setFocus();
        list->setCurrentItem(knight.front());
        QTest::keyClick(list, Qt::Key_Return);
        // A new game is kept out of the library until its details say otherwise.
        window->session().header.excludedFromLibrary = false;
        dialogs.scriptSave(path("knight.zrk"));
        window->SaveAsClick();
        answerDialog = [](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        };
        window->action("Create1")->trigger();
        QCOMPARE(ui->messages().back(),
                 std::string("Library information from 1 files, 1 positions."));

        // The position after 1.Nf3 built on the set-up board: the library has it.
        window->action("Create")->trigger();
        zrk::Board board = zrk::initialBoard();
        std::swap(board[zrk::cellIndex(7, 1)], board[zrk::cellIndex(6, 3)]);
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                if (const int piece = board[zrk::cellIndex(file, rank)]; piece != zrk::Empty)
                    place(piece, file, rank);
        QVERIFY(window->setUpBoard().board == board);
        QVERIFY(libHit()->isVisible());

        ui->beeps.clear();
        shownDialogs.clear();
        answerDialog = [](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>("hitGrid");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, 2)).center());
        };
        QTest::mouseClick(libHit(), Qt::LeftButton);
        answerDialog = nullptr;
        QCOMPARE(ui->beeps, std::vector<BeepKind>{BeepKind::Warning});
        QVERIFY(shownDialogs.empty());
        QVERIFY(window->setUpMode());
        QVERIFY(widget("SetUp")->isVisible());
        QCOMPARE(window->session().tree.fileName, std::string());
    }
};

QTEST_MAIN(SetUpLibraryTest)
#include "setup_library_test.moc"
