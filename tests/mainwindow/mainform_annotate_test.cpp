// Move > Annotate and its keys on the current move, and the annotations shown after the moves in
// the move list, beside the board and in the Backtrack list.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"

using zrk::testing::FakeUi;

namespace {

const QString kNew = QString(QChar(0xA0));

std::vector<int> codesOf(const zrk::NagList& nags) {
    return {nags.begin(), nags.end()};
}

} // namespace

class MainFormAnnotateTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeUi> ui;
    zrk::testing::FakeFileDialog dialogs;
    std::unique_ptr<zrk::TChess> window;
    std::function<void(QDialog&)> answerDialog;

    QListWidget* list() { return window->findChild<QListWidget*>("ValidBox"); }
    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    zrk::Session& session() { return window->session(); }
    zrk::GameNode* current() { return session().tree.currentNode; }
    void play(const QString& line) {
        const auto items = list()->findItems(line, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable("no line " + line));
        list()->setCurrentItem(items.front());
        // After a move the comment box has the focus; the user clicks back into the list.
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
    }
    void key(int digit, QWidget* where = nullptr) {
        QTest::keyClick(where ? where : list(), static_cast<Qt::Key>(Qt::Key_0 + digit),
                        Qt::ControlModifier);
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<FakeUi>();
        zrk::MainWindowPorts ports;
        ports.ui = ui.get();
        ports.fileDialog = &dialogs;
        ports.startDir = dir->path().toStdString();
        ports.runDialog = [this](QDialog& dialog) {
            if (answerDialog) answerDialog(dialog);
            answerDialog = nullptr;
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(ports);
        window->New1Click();
        window->show();
        // The keys are the window's shortcuts, which only an active window takes.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        ui.reset();
        dir.reset();
    }

    void theKeysSetReplaceAndTakeAwayTheGlyphOfTheCurrentMove() {
        play(kNew + "  e4");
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
        play(kNew + "  e4");
        key(3);
        current()->nags.add(16);
        play(kNew + "  e5");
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
        play("*  e5");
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
