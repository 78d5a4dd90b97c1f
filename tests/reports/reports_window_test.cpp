// The collection reports from the main window: the menu items, the dialogs as the user works
// them, and a search hit opened at its move.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "reports/qt/walk_input_guard.h"
#include "reports/report_collection.h"

// Qt Test runs each private slot as a test, with init before and cleanup after it. The helpers
// stay out of that section so that they are not run as tests themselves.
class ReportsWindowTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // Built anew for each test, as the tests write files into it.
    std::unique_ptr<zrk::testing::ReportCollection> collection;

    // A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its next
    // lines still run. The answer to a dialog is given inside trigger(), so answerDialog has to be
    // set before the call and the outcome can be checked right after it.
    void trigger(const char* item) {
        QAction* action = window->action(item);
        QVERIFY2(action, item);
        QVERIFY2(action->isEnabled(), item);
        action->trigger();
    }
    // The box is set either way, so no test depends on its default. Return runs the search to its
    // end before keyClick comes back, which lets callers read the count at once.
    static void searchFor(QDialog& dialog, const QString& text, bool moves) {
        child<QCheckBox>(dialog, "Moves")->setChecked(moves);
        QTest::keyClicks(child<QLineEdit>(dialog, "UserText"), text);
        QTest::keyClick(child<QLineEdit>(dialog, "UserText"), Qt::Key_Return);
    }
    static void clickRow(QDialog& dialog, int row) {
        auto* grid = child<zrk::TRowTable>(dialog, "DirList");
        // The click goes to the viewport because that is the widget which gets the mouse in a Qt
        // scroll area, and the cell's rectangle is given in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 1).center());
    }

private slots:
    void init() {
        // Comes first because the window takes its start folder from the collection.
        collection = std::make_unique<zrk::testing::ReportCollection>();
        freshWindowFakes();
        // A fixed day, so that nothing here depends on the date of the run.
        clock = zrk::testing::FixedClock{{2024, 3, 1}};
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        windowPorts.clipboard = &clipboard;
        windowPorts.startDir = collection->top;
        // Each dialog is on the screen while it is answered.
        windowPorts.runDialog = [run = windowPorts.runDialog](QDialog& dialog) {
            // isVisible() is false for any child of a hidden dialog, so without this the
            // visibility checks in the answers would tell nothing. The lambda took its copy of the
            // harness's runDialog before the port was replaced, so run() does not call this
            // wrapper again.
            dialog.show();
            run(dialog);
            dialog.hide();
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(windowPorts);
        window->show();
    }
    void cleanup() {
        // The window goes before the folder it works in is deleted.
        dropWindow();
        collection.reset();
    }

    void searchHitInACommentOpensTheGameAtThatMove() {
        answerDialog = [](QDialog& dialog) {
            searchFor(dialog, "quiet", false);
            QCOMPARE(child<QLabel>(dialog, "HitNumberBox")->text(),
                     QString("1 hit out of 5 files"));
            QVERIFY(child<QLabel>(dialog, "complete")->isVisible());
            clickRow(dialog, 0);
        };
        trigger("TextSearch1");
        QCOMPARE(shownDialogs, QStringList{"TSearchForm"});
        const zrk::Session& s = window->session();
        QCOMPARE(s.tree.fileName, collection->top + "/Aachen.zrk");
        // "quiet move" is the comment of node 3, Black's e5. The two blanks in the label below
        // come from the short move, which is stored as " e5".
        QCOMPARE(s.tree.currentNode->id, 3);
        QCOMPARE(window->findChild<QLabel*>("NextMove")->text(), QString("After  e5"));
        QVERIFY(ui->messages().empty());
    }

    void searchHitInTheMovesOrTheDetails() {
        int detailsShown = 0;
        // Replaces the details dialog by a counter, so the test learns whether it was asked for
        // without having to answer it.
        window->fileCommands().showGameDetails = [&] { ++detailsShown; };
        // A move text is found only with "Text of move as well"; the hit opens at that move.
        answerDialog = [](QDialog& dialog) {
            searchFor(dialog, "Nf3", true);
            QCOMPARE(child<QLabel>(dialog, "HitNumberBox")->text(),
                     QString("2 hits out of 5 files"));
            // Row 0 is Aachen, where Nf3 is the move of node 4. The other hit is the comment in
            // Celle, which comes later because its folder is walked after top.
            clickRow(dialog, 0);
        };
        trigger("TextSearch1");
        QCOMPARE(window->session().tree.currentNode->id, 4);
        QCOMPARE(detailsShown, 0);
        // A player's name is in the header line: the game opens with its details.
        answerDialog = [](QDialog& dialog) {
            searchFor(dialog, "miller", false);
            clickRow(dialog, 0);
        };
        trigger("TextSearch1");
        QCOMPARE(window->session().tree.fileName, collection->top + "/Bonn.zrk");
        // Still 0 after the move hit and 1 now: only the hit in the header line asked for the
        // details.
        QCOMPARE(detailsShown, 1);
        // No text: the message and no search.
        answerDialog = [](QDialog& dialog) {
            QTest::mouseClick(child<QPushButton>(dialog, "Search"), Qt::LeftButton);
            QVERIFY(!child<zrk::TRowTable>(dialog, "DirList")->isVisible());
        };
        trigger("TextSearch1");
        // The list holds this one message, so the two searches before it raised none.
        QCOMPARE(ui->messages(), std::vector<std::string>{"No text given"});
    }

    // A player named 3 found in the details opens the game with its details, not at node 3.
    void aHitInTheDetailsOpensTheDetailsWhateverTheFirstFieldReads() {
        using zrk::testing::ReportCollection;
        // The game has four nodes so that its end, node 4, differs from node 3; otherwise the last
        // check could not tell an ordinary opening from a jump to the node named like the player.
        ReportCollection::write(
            collection->top + "/empty/Three.zrk",
            ReportCollection::header("3", "Jones", "Linares 2026", "Uw") + "4 LE*\r\n" +
                ReportCollection::node(4, 3, 0, 4, "T", "", "", "", "Ng1-f3", "Nf3") +
                ReportCollection::node(3, 2, 4, 3, "T", "", "", "", " e7-e5", " e5") +
                ReportCollection::node(2, 1, 3, 2, "T", "", "", "", " e2-e4", " e4") +
                ReportCollection::node(1, 0, 2, 0, "T", "", "", "", "Start node", "Start"));
        int detailsShown = 0;
        window->fileCommands().showGameDetails = [&] { ++detailsShown; };
        answerDialog = [](QDialog& dialog) {
            searchFor(dialog, "linares", false);
            clickRow(dialog, 0);
        };
        trigger("TextSearch1");
        const zrk::Session& s = window->session();
        QCOMPARE(s.tree.fileName, collection->top + "/empty/Three.zrk");
        QCOMPARE(detailsShown, 1);
        QCOMPARE(s.tree.currentNode->id, 4); // the end of the game, not node 3
        QVERIFY(ui->messages().empty());
    }

    void onlyTheWalksOwnCancelTakesInput() {
        QDialog dialog;
        auto* cancel = new QPushButton("Cancel", &dialog);
        auto* other = new QPushButton("Other", &dialog);
        // New child widgets both start at the top left corner, so one is moved clear of the other.
        other->move(0, 40);
        dialog.show();
        int cancels = 0, others = 0;
        connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
        connect(other, &QPushButton::clicked, [&] { ++others; });
        {
            // The guard works for as long as it exists, and the inner block sets that span. The
            // click on Other after the block shows that input is taken again once it is gone.
            const zrk::WalkInputGuard guard(cancel);
            QTest::mouseClick(other, Qt::LeftButton);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QTest::keyClick(window.get(), Qt::Key_F4); // New, were it taken
        }
        QCOMPARE(others, 0);
        QCOMPARE(cancels, 1);
        // A New that got through would have left a game open.
        QVERIFY(!window->session().tree.gameOpen);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(others, 1);
    }

    void resultsFillTheGridAndCopyIt() {
        trigger("Results1");
        // This form is still open when trigger() returns, unlike the dialogs answered through
        // answerDialog, so it is read here and closed at the end of the test.
        auto& form = window->dialogs().resultsForm;
        QVERIFY(form.isVisible());
        // Two folders with games, the empty row and the total.
        QCOMPARE(form.Grid->rowCount(), 4);
        QCOMPARE(form.Grid->text(3, 0), QString("Total"));
        QCOMPARE(form.Grid->text(3, 1), QString(" +1, =1, -1, (50.0%); ?1, &1"));
        QCOMPARE(form.ProgList->rowCount(), 2);
        QVERIFY(form.exit->isEnabled());
        QVERIFY(!form.ProgList->isVisible());
        QTest::mouseClick(form.InProg, Qt::LeftButton);
        QVERIFY(form.ProgList->isVisible());
        QTest::mouseClick(form.clip, Qt::LeftButton);
        // Each row ends in CR LF, and the empty row is just the tab between its two cells. Only
        // the end is compared, which leaves out the rows that carry the temporary path.
        QVERIFY(clipboard.held.ends_with("\r\n\t\r\nTotal\t +1, =1, -1, (50.0%); ?1, &1\r\n"));
        form.close();
    }

    void summaryOfTheTickedFieldsGoesToTheClipboard() {
        answerDialog = [](QDialog& dialog) {
            // Leaves White as the only ticked box of the seven. The result column has no part in
            // this loop and still appears in the text below.
            for (int k = 1; k <= 7; ++k)
                child<QCheckBox>(dialog, qPrintable(QString("CheckBox%1").arg(k)))
                    ->setChecked(k == 1);
            QVERIFY(!child<QPlainTextEdit>(dialog, "Memo1")->isVisible());
            QTest::mouseClick(child<QPushButton>(dialog, "Perform"), Qt::LeftButton);
            QVERIFY(child<QLabel>(dialog, "Label1")->isVisible());
            QVERIFY(child<QPlainTextEdit>(dialog, "Memo1")
                        ->toPlainText()
                        .contains(QString::fromUtf8("Miller\t½-½  ")));
        };
        trigger("Gamessummary1");
        const std::string top = collection->top;
        // Copied without a click of its own. Celle's line ends after the tab as the game has no
        // result yet, and Kasparov is listed because the choice is not limited to the user's
        // games.
        QCOMPARE(clipboard.held, "White\tResult\r\n" + top +
                                     "/\r\nSmith\t1-0  \r\nMiller\t\xC2\xBD-\xC2\xBD  \r\n" + top +
                                     "/sub/\r\nSmith\t\r\nKasparov\t1-0  \r\nJones\t1-0  \r\n");
    }

    void moveStatisticsOfTheOpenGame() {
        // Without an open game there is nothing to count, so the item is off until the game is
        // open and the controls have been updated; trigger() would fail on it before that.
        QVERIFY(!window->action("Movestatistics1")->isEnabled());
        window->fileCommands().openNamed(collection->top + "/Aachen.zrk");
        window->enableGameControls();
        answerDialog = [](QDialog& dialog) {
            // The game opens at its end, so all three moves are in the total and none comes after
            // Nf3.
            QCOMPARE(child<QLabel>(dialog, "Overall")->text(),
                     QString("Total : 3 game and 0 variation moves"));
            QCOMPARE(child<QLabel>(dialog, "At")->text(),
                     QString("After Nf3 : 0 game and 0 variation moves"));
        };
        trigger("Movestatistics1");
        QCOMPARE(shownDialogs, QStringList{"TStatsForm"});
    }

    void agesOfTheLastGamesDirectory() {
        window->session().settings.lastGamesDir = collection->top;
        answerDialog = [this](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), "Ages of " + QString::fromStdString(collection->top));
            // Aachen and Bonn only: the three games in sub are not counted, as this list does not
            // go into subfolders, unlike the search and the results.
            QCOMPARE(child<QLabel>(dialog, "Number")->text(), QString("2 files"));
            QCOMPARE(child<zrk::TRowTable>(dialog, "FileDetails")->rowCount(), 2);
        };
        trigger("Ages1");
        // Without a directory only the directory list is shown.
        window->session().settings.lastGamesDir.clear();
        answerDialog = [](QDialog& dialog) {
            QVERIFY(!child<zrk::TRowTable>(dialog, "FileDetails")->isVisible());
            QVERIFY(!child<QLabel>(dialog, "Number")->isVisible());
            QCOMPARE(dialog.windowTitle(), QString("Last Alterations to Games"));
        };
        trigger("Ages1");
        // The dialog opened both times, also when there was no directory to list.
        QCOMPARE(shownDialogs.size(), 2);
    }
};

// Supplies main() with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ReportsWindowTest)
#include "reports_window_test.moc"
