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
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "record/game_file.h"
#include "record/library_build.h"

using zrk::Answer;

namespace {

const QString kNew = QString(QChar(0xA0));

} // namespace

class MainFormLibraryTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QToolButton* libHit() { return window->findChild<QToolButton*>("LibHit"); }

private slots:
    void init() {
        freshWindowFakes();
        writeGameLines(path("a.zrk"), {{" e2-e4", " e7-e5", "Ng1-f3"}}, zrk::GameResult::WhiteWin);
        writeGameLines(path("sub/b.zrk"), {{" e2-e4", " c7-c5"}}, zrk::GameResult::Draw);
        window = std::make_unique<zrk::TChess>(ports());
        window->New1Click();
        window->show();
        shownDialogs.clear();
    }
    void cleanup() { dropWindow(); }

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
        window->action("Ignore1")->trigger();
        QCOMPARE(ui->messages().back(), std::string("Library not yet loaded"));
        QVERIFY(!window->action("Ignore1")->isChecked());
    }

    void theDepthDialogSetsTheDepthAtEveryChange() {
        answerDialog = [this](QDialog& dialog) {
            auto* choose = dialog.findChild<QLineEdit*>("Choose");
            auto* ok = dialog.findChild<QPushButton*>("BitBtn1");
            QCOMPARE(choose->text(), QString("24"));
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
        QCOMPARE(shownDialogs, QStringList{"TDepthForm"});
        // Cancelled: nothing created, the depth typed stays.
        QCOMPARE(window->analysisDepth(), 11);
        QVERIFY(!std::filesystem::exists(path("LibFile1.dat")));
    }

    void createShowsHitsAndTheHitListOpensTheGameAtTheHit() {
        answerDialog = [](QDialog& dialog) {
            auto* choose = dialog.findChild<QLineEdit*>("Choose");
            choose->selectAll();
            QTest::keyClicks(choose, "3");
            QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        };
        window->action("Create1")->trigger();
        QCOMPARE(ui->messages().back(),
                 std::string("Library information from 2 files, 5 positions."));
        QCOMPARE(window->windowTitle(), QString("ZRK Chess : Library now created"));
        QCOMPARE(window->session().tree.fileName, std::string());
        QVERIFY(std::filesystem::exists(path("LibFile2.dat")));
        QVERIFY(!libHit()->isVisible());

        playLine(kNew + "  e4");
        QVERIFY(libHit()->isVisible());
        QCOMPARE(libHit()->text(), QString("2 hits"));
        window->action("Ignore1")->trigger();
        QVERIFY(window->action("Ignore1")->isChecked());
        playLine(kNew + "  e5");
        QVERIFY(!libHit()->isVisible());
        window->action("Ignore1")->trigger();
        QTest::keyClick(list(), Qt::Key_PageUp); // back one move
        QCOMPARE(libHit()->text(), QString("2 hits"));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_End);
        QCOMPARE(libHit()->text(), QString("1 hit"));
        QVERIFY(libHit()->isVisible());

        ui->script({Answer::No}); // the game in progress is not saved
        answerDialog = [](QDialog& dialog) {
            auto* grid = dialog.findChild<zrk::TRowTable*>("hitGrid");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->text(0, 0), QString("1-0"));
            QCOMPARE(grid->text(0, 3), QString("a.zrk"));
            // The path's column is shown selected, and it alone.
            QVERIFY(grid->isCellSelected(0, 2));
            QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);
            QCOMPARE(dialog.findChild<QLabel*>("Total")->text(),
                     QString("1 White, 0 Drawn, 0 Black."));
            // A row that holds no game does nothing.
            static_cast<zrk::THitForm&>(dialog).hitGridClick(1);
            QCOMPARE(dialog.result(), 0);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 2).center());
        };
        QTest::mouseClick(libHit(), Qt::LeftButton);
        QCOMPARE(shownDialogs.back(), QString("THitForm"));
        QCOMPARE(window->session().tree.fileName, path("a.zrk"));
        QCOMPARE(window->session().tree.currentNode->id, 3);
        QCOMPARE(window->session().tree.currentNode->longMove, std::string(" e7-e5"));
        QVERIFY(!window->session().tree.modified);
        // The game on display is not its own hit.
        QVERIFY(!libHit()->isVisible());
    }

    void theFirstActivationLoadsTheLibraryWhenSoSet() {
        zrk::PositionLibrary made;
        zrk::createLibrary(made, dir->path().toStdString(), 23);
        writeGameLines(path("sub/b.zrk"), {{" d2-d4"}}, zrk::GameResult::Draw); // changed since
        window.reset();
        window = std::make_unique<zrk::TChess>(ports());
        window->session().settings.loadLibraryOnStartup = true;
        window->show();
        auto& loading = window->dialogs().loadingForm;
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

QTEST_MAIN(MainFormLibraryTest)
#include "mainform_library_test.moc"
