#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/qt/mainform.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "platform/fixed_clock.h"
#include "platform/qt/qt_path.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

namespace zrk::testing {

// Answers every message box as a user would: Enter, sent to the modal window that has the keys.
// Notes each box's text, and whether a progress window was still there while the box was up
// (it would cover the box and take the keys). A box that Enter cannot close is closed by force
// after a few seconds and noted, so a fault fails the test instead of hanging it.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer() {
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

// What the window tests share: the main window over a scripted FakeUi and a fake file dialog,
// started in a temporary folder of its own, and the dialogs it runs reached by the test.
//
// A test class derives from QObject and from this; its init() calls freshWindowFakes() and then
// creates the window from ports() (adding a clock or a clipboard where it needs them), and its
// cleanup() calls dropWindow(), so every test starts from a new folder, new fakes and a new
// window. Every dialog the window runs is noted in shownDialogs, then handed to answerDialog
// (which answers the next dialog only, or every one while answerEveryDialog is set) or else to the
// answer kept for its object name. A dialog nobody answers is cancelled while cancelUnanswered is
// set, or else returns the result it has, Rejected for a dialog never shown. A test whose Ui
// does more than FakeUi names its own kind of FakeUi.
template <class TestUi = FakeUi> class MainWindowHarness {
protected:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestUi> ui;
    std::unique_ptr<FakeFileDialog> dialogs;
    FixedClock clock;
    FakeClipboard clipboard;
    std::unique_ptr<TChess> window;

    QStringList shownDialogs;
    std::function<void(QDialog&)> answerDialog;
    bool answerEveryDialog = false;
    bool cancelUnanswered = false;
    std::map<QString, std::function<void(QDialog&)>> answers;

    void freshWindowFakes() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<TestUi>();
        dialogs = std::make_unique<FakeFileDialog>();
        clock = FixedClock{};
        clipboard = FakeClipboard{};
        shownDialogs.clear();
        answerDialog = nullptr;
        answerEveryDialog = false;
        cancelUnanswered = false;
        answers.clear();
    }
    void dropWindow() {
        window.reset();
        dialogs.reset();
        ui.reset();
        dir.reset();
    }

    // The Ui, the file dialog, the folder as the start directory, and the dialogs run as above.
    MainWindowPorts ports() {
        MainWindowPorts ports;
        ports.ui = ui.get();
        ports.fileDialog = dialogs.get();
        ports.startDir = pathFromQString(dir->path());
        ports.runDialog = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.objectName());
            if (answerDialog) {
                answerDialog(dialog);
                if (!answerEveryDialog) answerDialog = nullptr;
            } else if (const auto kept = answers.find(dialog.objectName()); kept != answers.end()) {
                kept->second(dialog);
            } else if (cancelUnanswered) {
                dialog.reject();
            }
            return dialog.result();
        };
        return ports;
    }
    // A window on these ports that has started well.
    void createWindow(const MainWindowPorts& windowPorts) {
        window = std::make_unique<TChess>(windowPorts);
        QVERIFY(window->startedWell());
    }

    // A game file with the moves of each line (their long texts) played from the start, made
    // with its folder, its result given and the game open to the library.
    static void writeGameLines(const std::string& path,
                               const std::vector<std::vector<std::string>>& lines,
                               GameResult result) {
        QuietUi quiet;
        Session session(quiet);
        for (const auto& line : lines) {
            session.goToNode(session.tree.startNode, false);
            for (const std::string& move : line) {
                session.computeLegalMoves();
                for (const std::string& entry : session.ensureLegalMoves())
                    if (entry.substr(2) == move) {
                        session.playEntry(entry);
                        break;
                    }
            }
        }
        session.header.result = result;
        session.header.excludedFromLibrary = false;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        saveGame(session, path);
    }

    std::string path(const char* name) const { return pathFromQString(dir->filePath(name)); }
    QString inDir(const QString& name) const { return dir->filePath(name); }

    QListWidget* list() const { return window->findChild<QListWidget*>("ValidBox"); }
    QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    QStringList lines() const {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i) texts << list()->item(i)->text();
        return texts;
    }
    // Plays the list line with this text by Enter, as a user does after a click in the list
    // (which takes the focus from the comment box).
    void playLine(const QString& line) {
        const auto items = list()->findItems(line, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable("no line " + line));
        list()->setFocus();
        list()->setCurrentItem(items.front());
        QTest::keyClick(list(), Qt::Key_Return);
    }

    // A control of a dialog by its object name; a name the dialog lacks ends the test program,
    // as a test that went on with no control would only fail further on.
    template <typename T> static T* child(QDialog& dialog, const char* name) {
        T* found = dialog.findChild<T*>(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }

    // A dialog the window runs, put on the screen and made active, so that the focus and the keys
    // move in it as they do for a user.
    static void showActive(QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
};

} // namespace zrk::testing
