// A game file that cannot be read, opened every way the main window opens one, with the real
// message boxes and progress window: the reader's messages are answered with Enter as a user
// answers them, and afterwards nothing modal is left over the window. A failed open from the Hit
// List leaves the game on display as it was.
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"
#include "platform/qt/qt_ui.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

using zrk::testing::writeAll;

namespace {

const QString kCannotRestore = "Cannot restore from this file - absent or corrupt?";

// A game of one move, as the program writes it.
QByteArray goodGame() {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    session.computeLegalMoves();
    for (const std::string& entry : session.ensureLegalMoves())
        if (entry.substr(2) == " e2-e4") session.playEntry(entry);
    return QByteArray::fromStdString(zrk::gameFileText(session));
}

// The same game with the id of its first node line spoilt: the reader names the node in a box
// of its own before its general message.
QByteArray badNodeGame() {
    QByteArray text = goodGame();
    const qsizetype line = text.indexOf("\r\n", text.indexOf("\r\n") + 2) + 2;
    text.replace(line, text.indexOf('\x1C', line) - line, "x");
    return text;
}

} // namespace

class FailedOpenTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    // The real Ui of the window: its own message boxes and progress window.
    void create(std::vector<std::string> arguments = {}) {
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.ui = nullptr;
        cancelUnanswered = true;
        createWindow(windowPorts);
        window->setArguments(std::move(arguments));
        window->show();
    }
    void openGood(const char* name) {
        writeAll(dir->filePath(name), goodGame());
        dialogs->scriptOpen(path(name));
        window->OpenClick();
        QCOMPARE(session().tree.fileName, path(name));
    }
    void checkNothingModalIsLeft(const zrk::testing::MessageBoxAnswerer& answerer,
                                 const QStringList& expected) {
        QCOMPARE(answerer.texts, expected);
        QCOMPARE(answerer.boxesWithProgress, QStringList());
        QCOMPARE(answerer.stuckBoxes, QStringList());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget))
                QVERIFY(!progress->isVisible());
    }

private slots:
    void init() { freshWindowFakes(); }
    void cleanup() { dropWindow(); }

    void aFailedOpenLeavesNothingModal_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("boxes");
        const QStringList junk{kCannotRestore};
        const QStringList badNode{"Node x", kCannotRestore};
        for (const char* way : {"command line", "F2", "Shift+F2", "Merge"}) {
            QTest::addRow("%s, junk", way) << way << QByteArray("junk junk\r\n") << junk;
            QTest::addRow("%s, bad node", way) << way << badNodeGame() << badNode;
        }
        QTest::addRow("Shift+F2, no such number") << "Shift+F2" << QByteArray() << junk;
        QTest::addRow("Hit List, bad node") << "Hit List" << badNodeGame() << badNode;
    }
    void aFailedOpenLeavesNothingModal() {
        QFETCH(QString, way);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, boxes);
        // game2.zrk is the file that cannot be read; Shift+F2 comes to it from game1.zrk.
        if (!file.isEmpty()) writeAll(dir->filePath("game2.zrk"), file);
        const std::string bad = path("game2.zrk");
        if (way == "command line") {
            create({bad});
            zrk::testing::MessageBoxAnswerer answerer;
            window->FormActivate();
            checkNothingModalIsLeft(answerer, boxes);
            return;
        }
        create();
        window->FormActivate();
        openGood("game1.zrk");
        zrk::testing::MessageBoxAnswerer answerer;
        if (way == "F2") {
            dialogs->scriptOpen(bad);
            window->OpenClick();
        } else if (way == "Shift+F2") {
            window->OpenNextNumber();
        } else if (way == "Merge") {
            dialogs->scriptOpen(bad);
            window->MergeClick();
        } else {
            window->openHit(bad, 2);
        }
        checkNothingModalIsLeft(answerer, boxes);
    }

    // Whatever long task has its progress open, a box closes it first and is then the one
    // window that takes the keys; later steps show nothing until a new progress begins.
    void aBoxClosesAnOpenProgressFirst() {
        QWidget parent;
        parent.show();
        zrk::QtUi qtUi(&parent);
        zrk::Ui& ui = qtUi;
        for (const bool question : {false, true}) {
            ui.progressBegin("Restoring the game", 100);
            ui.progressStep(40);
            zrk::testing::MessageBoxAnswerer answerer;
            if (question)
                QCOMPARE(ui.question("Shall I?", zrk::Buttons::YesNo), zrk::Answer::Yes);
            else
                ui.message("Said");
            ui.progressStep(60);
            QCOMPARE(answerer.texts, QStringList{question ? "Shall I?" : "Said"});
            QCOMPARE(answerer.boxesWithProgress, QStringList());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(parent.findChildren<QProgressDialog*>().size(), 0);
            ui.progressEnd();
        }
    }

    // The game on display stays, under its own name, when the hit's file cannot be read.
    void aHitThatCannotBeOpenedKeepsTheGameOnDisplay() {
        create();
        window->FormActivate();
        openGood("game1.zrk");
        const QString caption = window->windowTitle();
        QCOMPARE(caption, QString::fromStdString("ZRK Chess : " + path("game1.zrk")));
        for (const QByteArray& file : {QByteArray(), QByteArray("junk junk\r\n"), badNodeGame()}) {
            if (!file.isEmpty()) writeAll(dir->filePath("hit.zrk"), file);
            zrk::testing::MessageBoxAnswerer answerer;
            window->openHit(path("hit.zrk"), 2);
            QCOMPARE(answerer.texts.back(), kCannotRestore);
            QCOMPARE(window->windowTitle(), caption);
            QCOMPARE(session().tree.fileName, path("game1.zrk"));
            QCOMPARE(session().tree.currentNode->longMove, std::string(" e2-e4"));
            QVERIFY(!session().tree.modified);
        }
    }
};

QTEST_MAIN(FailedOpenTest)
#include "failed_open_test.moc"
