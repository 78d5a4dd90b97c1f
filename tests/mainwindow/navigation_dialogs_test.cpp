// The three small dialogs of the navigation commands, driven by clicks.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "mainwindow/qt/backtrak_form.h"
#include "mainwindow/qt/kill_var_form.h"
#include "mainwindow/qt/lingo_select.h"

namespace {

// The rectangle comes from the laid-out list, so the form has to be on the screen before this is
// called.
void clickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// Pictures of the windows for a look by eye, when ZRK_SCREENSHOTS names a directory.
void screenshot(QWidget& window, const char* name) {
    const QByteArray dir = qgetenv("ZRK_SCREENSHOTS");
    if (!dir.isEmpty()) window.grab().save(QString(dir) + "/" + name + ".png");
}

// A short path as the program writes it: White's moves carry the number and Black's are indented.
// The index of a line is its half-move, counted from 0.
const std::vector<std::string> kPath = {"1.  e4", "    e5", "2. Nf3", "   Nc6"};

} // namespace

class NavigationDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void backtrackShowsThePreselectedLineAndAClickChooses() {
        zrk::TBackTrakForm form;
        QCOMPARE(form.windowTitle(), QString("ZAVEroru - Backtracking"));
        QCOMPARE(form.Label1->text(), QString("Backtrack to before ..."));
        QCOMPARE(form.GameBox->toolTip(), QString("Click on a move  to select the position  before "
                                                  "it - first variation move hghlighted"));
        // Row 2 is preselected and row 1 is clicked further down, so the answer cannot be the
        // preselection handed back.
        form.setLines(kPath, 2);
        // open() returns at once, where exec() would hold the test until the dialog closed. The
        // wait that follows lets the window appear before anything in it is clicked.
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.GameBox->count(), 4);
        QCOMPARE(form.GameBox->currentRow(), 2);
        QCOMPARE(form.GameBox->selectedItems().size(), 1);
        QCOMPARE(form.GameBox->selectedItems().front()->text(), QString("2. Nf3"));

        clickItem(form.GameBox, 1);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.chosen(), std::optional<int>(1));

        // The next showing starts without a choice and without a selection.
        form.setLines(kPath, -1);
        // Setting new lines has to drop the choice of the last showing, as the same form is used
        // again. If it stayed, a Cancel would look like a click on row 1.
        QVERIFY(!form.chosen());
        QVERIFY(form.GameBox->selectedItems().isEmpty());
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // Cancel closes the form but leaves no choice, which is how a caller can tell it from a
        // click.
        QVERIFY(!form.chosen());
    }

    void backtrackListRunsDownColumns() {
        zrk::TBackTrakForm form;
        std::vector<std::string> lines;
        // Two lines share each number: i of 0 and 1 give 1, and i of 59 gives 30.
        for (int i = 0; i < 60; ++i) lines.push_back(std::to_string(i / 2 + 1) + ". Nf3");
        form.setLines(lines, -1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        screenshot(form, "backtrak_form");
        const QRect first = form.GameBox->visualItemRect(form.GameBox->item(0));
        const QRect second = form.GameBox->visualItemRect(form.GameBox->item(1));
        const QRect last = form.GameBox->visualItemRect(form.GameBox->item(59));
        // The second item lies under the first with the same left edge, so the list fills
        // downwards before it goes to the right.
        QCOMPARE(second.left(), first.left());
        QVERIFY(second.top() > first.top());
        // Two or more column widths to the right of the first item, so the sixty lines take at
        // least three columns.
        QVERIFY(last.left() >= first.left() + 2 * first.width());
        // Four columns are in view.
        QVERIFY(form.GameBox->viewport()->width() >= 4 * first.width());
    }

    void killVarClickChoosesTheLine() {
        zrk::TKillVarForm form;
        QCOMPARE(form.windowTitle(), QString("Select Variation to remove"));
        QCOMPARE(form.AvailVars->toolTip(), QString("Click on variation to remove"));
        form.setChoices({"?  d4", "? Sf3"});
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        clickItem(form.AvailVars, 1);
        QVERIFY(!form.isVisible());
        // The choice is the text of the line and not its row, because the variation is later
        // looked up by what the list shows.
        QCOMPARE(form.chosen(), std::optional<std::string>("? Sf3"));

        // The same two lines are set again, and even so the earlier choice must be gone.
        form.setChoices({"?  d4", "? Sf3"});
        QVERIFY(!form.chosen());
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.chosen());
    }

    void lingoClickChoosesTheLanguage() {
        zrk::TLingoSelect form;
        QCOMPARE(form.windowTitle(), QString("Select language for moves"));
        QStringList names;
        for (const QRadioButton* button : form.Group->findChildren<QRadioButton*>())
            names << button->text();
        // The order matters as well as the names: it is the order of languageButtons, used by
        // index below.
        QCOMPARE(names, QStringList({"English", QString::fromUtf8("Espa\u00f1ol"),
                                     QString::fromUtf8("Fran\u00e7ais"), "Deutsch"}));

        form.setLanguage(zrk::Language::French);
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        screenshot(form, "lingo_select");
        // Index 2 is Français, checked by setLanguage; the click then goes to index 3, Deutsch.
        QVERIFY(form.languageButtons[2]->isChecked());
        QTest::mouseClick(form.languageButtons[3], Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.chosen(), std::optional<zrk::Language>(zrk::Language::German));

        // A click on the language already checked chooses it too; closing chooses nothing.
        form.setLanguage(zrk::Language::Spanish);
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Index 1 is Español, which is already checked. Clicking it changes no check mark, so a
        // form that waited for a change would stay open here.
        QTest::mouseClick(form.languageButtons[1], Qt::LeftButton);
        QCOMPARE(form.chosen(), std::optional<zrk::Language>(zrk::Language::Spanish));
        // Clears the Spanish just chosen; without that the empty result after Escape would prove
        // nothing.
        form.setLanguage(zrk::Language::Spanish);
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.chosen());
    }

    void f1AsksForEachDialogsHelpTopic() {
        zrk::TBackTrakForm backtrack;
        zrk::TKillVarForm killVar;
        zrk::TLingoSelect lingo;
        // Pairs each dialog with the number of its help topic. The order must match that of spies,
        // as one index runs over both.
        const std::pair<QDialog*, int> rows[] = {{&backtrack, 14}, {&killVar, 3}, {&lingo, 22}};
        // A spy records just what is emitted after it is made, so the three exist before the first
        // key is pressed.
        QSignalSpy backtrackSpy(&backtrack, &zrk::TBackTrakForm::helpRequested);
        QSignalSpy killVarSpy(&killVar, &zrk::TKillVarForm::helpRequested);
        QSignalSpy lingoSpy(&lingo, &zrk::TLingoSelect::helpRequested);
        // Pointers, because a QSignalSpy cannot be copied into an array.
        QSignalSpy* spies[] = {&backtrackSpy, &killVarSpy, &lingoSpy};
        for (int i = 0; i < 3; ++i) {
            QDialog* dialog = rows[i].first;
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::keyClick(dialog, Qt::Key_F1);
            QCOMPARE(spies[i]->count(), 1);
            // The first argument of the first signal, which carries the topic.
            QCOMPARE(spies[i]->front().front().toInt(), rows[i].second);
            // Asking for help must not close the dialog or count as an answer to it.
            QVERIFY(dialog->isVisible());
        }
    }
};

int main(int argc, char** argv) {
    // Widgets need a QApplication before the first of them is made. The platform is left to the
    // environment, so the windows can be real ones.
    QApplication app(argc, argv);
    NavigationDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "navigation_dialogs_test.moc"
