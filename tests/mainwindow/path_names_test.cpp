// The recent files and the names of game files, through the main window. Names that are not
// ASCII ("é.zrk", "игра.zrk"): named on the command line, chosen in the real Open dialog, listed
// in the recent files and written to the settings file as the bytes of their names, opened again
// from there, and shown in the caption as the system spells them. And the recent-file entries
// usable again once a position set-up is over.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

using zrk::testing::readAll;

namespace {

// A game of one move saved under the path, given as its bytes.
void writeGame(const std::string& path) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    session.computeLegalMoves();
    for (const std::string& entry : session.ensureLegalMoves())
        if (entry.substr(2) == " e2-e4") session.playEntry(entry);
    QCOMPARE(zrk::saveGame(session, path), zrk::SaveOutcome::Saved);
}

// Answers the next Open dialog as a user would who picks the file: the dialog's directory is
// noted, then the file is selected and the dialog accepted.
void answerOpenDialog(const QString& file, QString* shownDirectory) {
    QTimer::singleShot(0, [file, shownDirectory] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        *shownDirectory = dialog->directory().absolutePath();
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

} // namespace

class PathNamesTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // The path of a name in the directory, as the system's bytes and as Qt spells it.
    std::string bytesOf(const QString& name) const {
        return QFile::encodeName(dir->filePath(name)).toStdString();
    }
    // A window with the real file dialogs; every other dialog is cancelled.
    void create(std::vector<std::string> arguments = {}) {
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.fileDialog = nullptr;
        cancelUnanswered = true;
        createWindow(windowPorts);
        window->setArguments(std::move(arguments));
        window->FormActivate();
    }
    void checkOpened(const QString& name) {
        QCOMPARE(ui->messages(), std::vector<std::string>{});
        QCOMPARE(window->session().tree.fileName, bytesOf(name));
        QCOMPARE(window->session().tree.currentNode->longMove, std::string(" e2-e4"));
        QCOMPARE(window->windowTitle(), "ZRK Chess : " + dir->filePath(name));
        QCOMPARE(window->action("NFile1")->text(), "&1 " + dir->filePath(name));
    }

private slots:
    void init() { freshWindowFakes(); }
    void cleanup() { dropWindow(); }

    void aNonAsciiNameOpensEveryWayAndIsKeptAsItsBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin") << QString::fromUtf8("é game.zrk");
        QTest::newRow("Cyrillic") << QString::fromUtf8("игра.zrk");
    }
    void aNonAsciiNameOpensEveryWayAndIsKeptAsItsBytes() {
        QFETCH(QString, name);
        const QString folder = QString::fromUtf8("партии é");
        QVERIFY(QDir(dir->path()).mkdir(folder));
        const QString inFolder = folder + "/" + name;
        writeGame(bytesOf(name));
        writeGame(bytesOf(inFolder));

        // The command line gives the name relative to the start directory, as typed.
        create({QFile::encodeName(name).toStdString()});
        checkOpened(name);

        // F2: the Open dialog starts in the folder of that game and gives the chosen file back.
        window->session().settings.lastGamesDir = bytesOf(folder) + "/";
        QString shown;
        answerOpenDialog(dir->filePath(inFolder), &shown);
        window->OpenClick();
        QCOMPARE(shown, dir->filePath(folder));
        checkOpened(inFolder);
        QCOMPARE(window->session().settings.lastGamesDir, bytesOf(folder) + "/");

        // The recent files open it again, and the settings file holds the names' bytes.
        window->RecentFileClick(2);
        checkOpened(name);
        QVERIFY(window->close());
        const QByteArray settings = readAll(dir->filePath("ZAVERORU.INI"));
        QVERIFY(settings.contains("\r\n&1 " + QFile::encodeName(dir->filePath(name)) + "\r\n"));
        QVERIFY(settings.contains("\r\n&2 " + QFile::encodeName(dir->filePath(inFolder)) + "\r\n"));

        // Read back at the next start, the entries name the same files.
        create();
        QCOMPARE(window->session().settings.recentPath(2), bytesOf(inFolder));
        window->RecentFileClick(2);
        checkOpened(inFolder);
    }

    // The set-up greys the entries while it is on the board; afterwards every entry, those shown
    // only later included, can be chosen again.
    void recentFilesCanBeChosenAgainAfterASetUp_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("Abort") << "SetUpAbort";
        QTest::newRow("OK") << "SetUpOK";
    }
    void recentFilesCanBeChosenAgainAfterASetUp() {
        QFETCH(QString, end);
        writeGame(bytesOf("a.zrk"));
        writeGame(bytesOf("b.zrk"));
        create({"a.zrk"});
        window->action("Create")->trigger();
        QVERIFY(!window->action("NFile1")->isEnabled());
        if (end == "SetUpOK") {
            // The two kings, taken from the palette and put on the board.
            auto* palette = window->findChild<QWidget*>("Choice");
            auto* board = window->findChild<QWidget*>("BoardImage");
            for (const auto& [code, rank] : {std::pair{zrk::WhiteKing, 1}, {zrk::BlackKing, 8}}) {
                const int column = code > 6 ? 1 : 0, row = (code - 1) % 6;
                QTest::mouseClick(palette, Qt::LeftButton, {},
                                  QPoint(column * 48 + 24, row * 48 + 24));
                QTest::mouseClick(board, Qt::LeftButton, {},
                                  QPoint(4 * 48 + 24, (8 - rank) * 48 + 24));
            }
            ui->script({zrk::Answer::No}); // the new game is not saved
        }
        window->findChild<QPushButton*>(end)->click();
        QVERIFY(!window->setUpMode());
        QString shown;
        answerOpenDialog(dir->filePath("b.zrk"), &shown);
        window->OpenClick();
        for (const char* entry : {"NFile1", "NFile2"}) {
            QVERIFY(window->action(entry)->isVisible());
            QVERIFY2(window->action(entry)->isEnabled(), entry);
        }
        window->RecentFileClick(2);
        QCOMPARE(window->session().tree.fileName, bytesOf("a.zrk"));
    }
};

QTEST_MAIN(PathNamesTest)
#include "path_names_test.moc"
