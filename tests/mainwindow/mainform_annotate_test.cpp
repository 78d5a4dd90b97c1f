// Move > Annotate and its keys on the current move, and the annotations shown after the moves in
// the move list, beside the board and in the Backtrack list.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"

namespace {

const QString kNew = QString(QChar(0xA0));

std::vector<int> codesOf(const zrk::NagList& nags) {
    return {nags.begin(), nags.end()};
}

} // namespace

class MainFormAnnotateTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    zrk::GameNode* current() { return session().tree.currentNode; }
    void key(int digit, QWidget* where = nullptr) {
        QTest::keyClick(where ? where : list(), static_cast<Qt::Key>(Qt::Key_0 + digit),
                        Qt::ControlModifier);
    }

private slots:
    void init() {
        freshWindowFakes();
        window = std::make_unique<zrk::TChess>(ports());
        window->New1Click();
        window->show();
        // The keys are the window's shortcuts, which only an active window takes.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { dropWindow(); }

    void theKeysSetReplaceAndTakeAwayTheGlyphOfTheCurrentMove() {
        playLine(kNew + "  e4");
        session().tree.modified = false;
        key(1);
        QCOMPARE(codesOf(current()->nags), std::vector<int>{1});
        QVERIFY(session().tree.modified);
        QCOMPARE(label("NextMove"), QString("After  e4!"));
        // Another glyph takes the place of the first; the same one again takes it away.
        current()->nags.add(14);
        key(6);
        QCOMPARE(codesOf(current()->nags), (std::vector<int>{6, 14}));
        key(6, window->findChild<QPlainTextEdit*>("CommentMemo"));
        QCOMPARE(codesOf(current()->nags), std::vector<int>{14});
        QCOMPARE(label("NextMove"), QString("After  e4 ") + QChar(0x2A72));
        session().tree.modified = false;
        window->findChild<QAction*>("ClearAnnotations1")->trigger();
        QVERIFY(current()->nags.empty());
        QVERIFY(session().tree.modified);
        QCOMPARE(label("NextMove"), QString("After  e4"));
        // At the start there is no move to mark.
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home);
        ui->beeps.clear();
        key(3);
        QVERIFY(current()->nags.empty());
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Warning});
    }

    void theMoveListAndTheBacktrackListShowTheAnnotations() {
        playLine(kNew + "  e4");
        key(3);
        current()->nags.add(16);
        playLine(kNew + "  e5");
        QTest::keyClick(list(), Qt::Key_PageUp);
        // The line shows the annotations; the move is still played from it.
        QCOMPARE(list()->item(0)->text(), QString("*  e5"));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home);
        QCOMPARE(list()->item(0)->text(), QString("*  e4!! ") + QChar(0x00B1));
        list()->setCurrentRow(0);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(current()->longMove, std::string(" e2-e4"));
        playLine("*  e5");
        QStringList shown;
        answerDialog = [&shown](QDialog& dialog) {
            auto* box = dialog.findChild<QListWidget*>("GameBox");
            for (int i = 0; i < box->count(); ++i) shown << box->item(i)->text();
        };
        window->findChild<QToolButton*>("BackTrack")->click();
        QCOMPARE(shown, (QStringList{QString("1.  e4!! ") + QChar(0x00B1), "    e5"}));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainFormAnnotateTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_annotate_test.moc"
