// The keys of the main window as a user types them: navigation from wherever the focus is, moves
// entered one after another from the list, F1 on what the pointer is over, the language window,
// and the focus after a message box.
#include "mainwindow/qt/mainform.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/window_harness.h"
#include "platform/qt/qt_ui.h"

class MainFormKeysTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QPlainTextEdit* memo() { return window->findChild<QPlainTextEdit*>("CommentMemo"); }
    QWidget* board() { return window->findChild<QWidget*>("BoardImage"); }
    int ply() { return window->session().position().plyCount; }
    static QPoint at(const char* square) {
        return {(square[0] - 'a') * 48 + 24, (8 - (square[1] - '0')) * 48 + 24};
    }
    void drag(const char* from, const char* to) {
        QTest::mousePress(board(), Qt::LeftButton, {}, at(from));
        QTest::mouseRelease(board(), Qt::LeftButton, {}, at(to));
    }
    // A key as the user types it: to whatever has the focus.
    void type(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, "nothing has the focus");
        QTest::keyClick(focused, key);
    }
    QString helpPage() { return window->dialogs().helpWindow.Browser->source().fileName(); }

private slots:
    void init() {
        freshWindowFakes();
        // Without an answer every dialog is cancelled at once.
        cancelUnanswered = true;
        createWindow(ports());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->New1Click();
    }
    void cleanup() { dropWindow(); }

    // Home, End, Page Up and Page Down move through the game from the board and from the list,
    // and the focus stays where the user put it.
    void navigationKeysWorkFromTheBoardAndTheList() {
        drag("e2", "e4");
        drag("e7", "e5");
        drag("g1", "f3");
        QCOMPARE(QApplication::focusWidget(), board());
        const struct {
            Qt::Key key;
            int ply;
        } steps[] = {{Qt::Key_Home, 0},   {Qt::Key_End, 3},      {Qt::Key_PageUp, 2},
                     {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 3}};
        for (QWidget* holder : {board(), static_cast<QWidget*>(list())}) {
            holder->setFocus();
            for (const auto& step : steps) {
                type(step.key);
                QCOMPARE(ply(), step.ply);
                QCOMPARE(QApplication::focusWidget(), holder);
            }
        }
        QVERIFY(ui->messages().empty());
    }

    // While the user types a comment, Home and End edit it; Page Up and Page Down still move,
    // and the typing goes on in the box.
    void theCommentBoxKeepsItsEditingKeys() {
        drag("e2", "e4");
        memo()->setFocus();
        QTest::keyClicks(memo(), "Sharp");
        type(Qt::Key_Home);
        QCOMPARE(memo()->textCursor().position(), 0);
        QCOMPARE(ply(), 1);
        type(Qt::Key_End);
        QCOMPARE(memo()->textCursor().position(), 5);
        type(Qt::Key_PageUp);
        QCOMPARE(ply(), 0);
        QCOMPARE(QApplication::focusWidget(), memo());
        type(Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), memo());
        QCOMPARE(window->session().tree.currentNode->comment, std::string("Sharp"));
    }

    // A whole game can be entered from the keyboard: Down selects the first line, Enter plays it
    // and the list keeps the focus for the next move.
    void movesAreEnteredOneAfterAnotherFromTheList() {
        list()->setFocus();
        for (int move = 1; move <= 3; ++move) {
            type(Qt::Key_Down);
            QCOMPARE(list()->selectedItems().size(), 1);
            QCOMPARE(list()->currentRow(), 0);
            type(Qt::Key_Down);
            QCOMPARE(list()->currentRow(), 1);
            type(Qt::Key_Return);
            QCOMPARE(ply(), move);
            QCOMPARE(QApplication::focusWidget(), list());
        }
        QVERIFY(ui->messages().empty());
    }

    // The first Down after the list got the focus from the comment box selects the first line.
    void escapeToTheListThenDownSelectsTheFirstLine() {
        memo()->setFocus();
        type(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), list());
        type(Qt::Key_Down);
        QCOMPARE(list()->currentRow(), 0);
        QCOMPARE(list()->selectedItems().size(), 1);
    }

    // F1 opens the page of what the pointer is over; outside the window, of what has the focus.
    void f1HelpsWhatThePointerIsOver() {
        auto* back1 = window->findChild<QToolButton*>("Back1");
        auto* toolBar = window->findChild<QWidget*>("ToolBar");
        auto* nextMove = window->findChild<QLabel*>("NextMove");
        const struct {
            QWidget* widget;
            QPoint point;
            const char* page;
        } rows[] = {
            {list(), {20, 20}, "04.html"}, {board(), at("e4"), "01.html"},
            {back1, {5, 5}, "13.html"},    {toolBar, {toolBar->width() - 5, 5}, "09.html"},
            {nextMove, {5, 5}, "01.html"}, {memo(), {20, 20}, "17.html"},
        };
        for (const auto& row : rows) {
            // The help window opens where it likes; this row asks about the main window.
            window->dialogs().helpWindow.hide();
            window->helpAt(row.widget->mapToGlobal(row.point), list());
            QCOMPARE(helpPage(), QString(row.page));
        }
        // Over another window in front of this one, or off the window, the focused control is
        // helped.
        auto& help = window->dialogs().helpWindow;
        help.show();
        window->helpAt(help.mapToGlobal(help.rect().center()), memo());
        QCOMPARE(helpPage(), QString("17.html"));
        // F1 itself asks where the pointer is.
        help.hide();
        QCursor::setPos(back1->mapToGlobal(QPoint(5, 5)));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_F1);
        QCOMPARE(helpPage(), QString("13.html"));
        window->helpAt(window->mapToGlobal(QPoint(-50, -50)), memo());
        QCOMPARE(helpPage(), QString("17.html"));
        window->helpAt(window->mapToGlobal(QPoint(-50, -50)), list());
        QCOMPARE(helpPage(), QString("04.html"));
    }

    // The language window: arrows move the choice, Enter or OK takes it, a click on a language
    // takes it at once, a click beside the choices or Esc takes nothing.
    void theLanguageWindowTakesTheChoiceByKeyOrClick() {
        zrk::TLingoSelect form;
        auto* ok = form.findChild<QPushButton*>("OKBtn");
        QVERIFY(ok);
        // The caption fits: the window is wider than its caption's text.
        form.setLanguage(zrk::Language::English);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.width() >= form.fontMetrics().horizontalAdvance(form.windowTitle()) + 80);

        // Down moves the choice without closing; Enter takes it.
        form.languageButtons[0]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(form.isVisible());
        QVERIFY(!form.chosen());
        QVERIFY(form.languageButtons[1]->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.chosen(), std::optional(zrk::Language::Spanish));

        // OK takes the checked language.
        form.setLanguage(zrk::Language::German);
        form.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(form.chosen(), std::optional(zrk::Language::German));

        // A click beside the choices chooses nothing and leaves the window open.
        form.setLanguage(zrk::Language::French);
        form.show();
        QWidget* group = form.Group;
        QTest::mouseClick(group, Qt::LeftButton, {},
                          QPoint(group->width() - 3, group->height() / 2));
        QRadioButton* english = form.languageButtons[0];
        QTest::mouseClick(english, Qt::LeftButton, {},
                          QPoint(english->width() - 2, english->height() / 2));
        QVERIFY(form.isVisible());
        QVERIFY(!form.chosen());
        QVERIFY(form.languageButtons[2]->isChecked());
        // A click on a language takes it.
        QTest::mouseClick(form.languageButtons[3], Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.chosen(), std::optional(zrk::Language::German));

        // Esc takes nothing.
        form.setLanguage(zrk::Language::French);
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.chosen());
    }

    // View | Language shown as the user meets it: the window takes the keys, Down and Enter choose
    // Spanish, and then the keys are back in the list.
    void theFocusComesBackAfterTheLanguageWindow() {
        list()->setFocus();
        answerDialog = [](QDialog& dialog) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTRY_VERIFY(QApplication::focusWidget() &&
                        QApplication::focusWidget()->window() == &dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        window->action("Language1")->trigger();
        QCOMPARE(window->session().style().language, zrk::Language::Spanish);
        QVERIFY(!list()->findItems(" Cc3", Qt::MatchEndsWith).isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), list());
        type(Qt::Key_Down);
        type(Qt::Key_Return);
        QCOMPARE(ply(), 1);
    }

    // After a message box the keys go where they went before it.
    void theFocusComesBackAfterAMessageBox() {
        QWidget owner;
        auto* layout = new QVBoxLayout(&owner);
        auto* first = new QLineEdit(&owner);
        auto* second = new QLineEdit(&owner);
        layout->addWidget(first);
        layout->addWidget(second);
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        second->setFocus();
        QCOMPARE(QApplication::focusWidget(), second);

        zrk::QtUi qtUi(&owner);
        bool answered = false;
        bool boxHadTheKeys = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->isActiveWindow()) return;
            poll.stop();
            boxHadTheKeys =
                QApplication::focusWidget() && QApplication::focusWidget()->window() == box;
            QTest::keyClick(box, Qt::Key_Return);
            answered = true;
        });
        poll.start();
        qtUi.message("Checkmate");
        QVERIFY(answered);
        // The box had the keys while it was up.
        QVERIFY(boxHadTheKeys);
        QTRY_COMPARE(QApplication::focusWidget(), second);
        QTest::keyClicks(QApplication::focusWidget(), "ab");
        QCOMPARE(second->text(), QString("ab"));
        QCOMPARE(first->text(), QString());
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainFormKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_keys_test.moc"
