// A game file that cannot be read, opened every way the main window opens one, with the real
// message boxes and progress window: the reader's messages are answered with Enter as a user
// answers them, and afterwards nothing modal is left over the window. A failed open from the Hit
// List leaves the game on display as it was.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "platform/fake_file_dialog.h"
#include "platform/file_bytes.h"
#include "platform/qt/qt_ui.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

using zrk::testing::FakeFileDialog;
using zrk::testing::writeAll;

namespace {

const QString kCannotRestore = "Cannot restore from this file - absent or corrupt?";

// Answers every message box as a user would: Enter, sent to the modal window that has the keys.
// Notes each box's text, and whether a progress window was still there while the box was up
// (it would cover the box and take the keys). A box that Enter cannot close is closed by force
// after a few seconds and noted, so a fault fails the test instead of hanging it.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }

    QStringList texts;
    QStringList boxesWithProgress;
    QStringList stuckBoxes;

private:
    void tick() {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
                box = found;
        if (!box) return;
        if (box != current_) {
            current_ = box;
            ticks_ = 0;
            texts << box->text();
            for (QWidget* widget : QApplication::allWidgets())
                if (qobject_cast<QProgressDialog*>(widget)) {
                    boxesWithProgress << box->text();
                    break;
                }
        }
        if (++ticks_ > 150) {
            stuckBoxes << box->text();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* stuck = qobject_cast<QMessageBox*>(widget)) stuck->done(QMessageBox::Ok);
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Return);
    }

    QTimer timer_;
    QPointer<QMessageBox> current_;
    int ticks_ = 0;
};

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

class FailedOpenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    FakeFileDialog dialogs;
    std::unique_ptr<zrk::TChess> window;

    std::string path(const char* name) const { return dir->filePath(name).toStdString(); }
    zrk::Session& session() { return window->session(); }
    // The real Ui of the window: its own message boxes and progress window.
    void create(std::vector<std::string> arguments = {}) {
        zrk::MainWindowPorts ports;
        ports.fileDialog = &dialogs;
        ports.startDir = dir->path().toStdString();
        ports.runDialog = [](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(ports);
        QVERIFY(window->startedWell());
        window->setArguments(std::move(arguments));
        window->show();
    }
    void openGood(const char* name) {
        writeAll(dir->filePath(name), goodGame());
        dialogs.scriptOpen(path(name));
        window->OpenClick();
        QCOMPARE(session().tree.fileName, path(name));
    }
    void checkNothingModalIsLeft(const BoxAnswerer& answerer, const QStringList& expected) {
        QCOMPARE(answerer.texts, expected);
        QCOMPARE(answerer.boxesWithProgress, QStringList());
        QCOMPARE(answerer.stuckBoxes, QStringList());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget))
                QVERIFY(!progress->isVisible());
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() {
        window.reset();
        dir.reset();
    }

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
            BoxAnswerer answerer;
            window->FormActivate();
            checkNothingModalIsLeft(answerer, boxes);
            return;
        }
        create();
        window->FormActivate();
        openGood("game1.zrk");
        BoxAnswerer answerer;
        if (way == "F2") {
            dialogs.scriptOpen(bad);
            window->OpenClick();
        } else if (way == "Shift+F2") {
            window->OpenNextNumber();
        } else if (way == "Merge") {
            dialogs.scriptOpen(bad);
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
            BoxAnswerer answerer;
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
            BoxAnswerer answerer;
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
