// The Genius commands driven through the window: the import into a new game from the Import
// submenu, the export of the Game line from the Export submenu, the dialogs they show and the
// directory they remember, and what they refuse.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <memory>

#include "interchange/genius_file.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"

using zrk::Answer;
using zrk::testing::readAll;
using zrk::testing::writeAll;

namespace {

// The 70 bytes before the move count, then 1. e4 e5 and the byte after the moves.
QByteArray e4e5File() {
    QByteArray bytes(6, '\0');
    bytes += QByteArray::fromHex("D84C545CC8544CD8") + QByteArray(8, '\x44') +
             QByteArray(32, '\0') + QByteArray(8, '\x04') + QByteArray::fromHex("980C141C88140C98");
    bytes += QByteArray::fromHex("0200090E00");
    return bytes;
}

} // namespace

class MainFormGeniusTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    QStringList gameLine() {
        QStringList moves;
        for (const zrk::GameNode* n = zrk::GameTree::gameChild(session().tree.startNode); n;
             n = zrk::GameTree::gameChild(n))
            moves << QString::fromStdString(n->longMove);
        return moves;
    }
    QStringList messages() {
        QStringList said;
        for (const std::string& m : ui->messages()) said << QString::fromStdString(m);
        return said;
    }
    void importGenius(const QString& path) {
        dialogs->scriptOpen(path.toStdString());
        window->action("ImportfromGenius1")->trigger();
    }

private slots:
    void init() {
        freshWindowFakes();
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        createWindow(windowPorts);
    }
    void cleanup() { dropWindow(); }

    void theItemsAreInTheImportAndExportSubmenus() {
        auto* importMenu = window->findChild<QMenu*>("Import1");
        auto* exportMenu = window->findChild<QMenu*>("Export1");
        QVERIFY(importMenu->actions().contains(window->action("ImportfromGenius1")));
        QVERIFY(exportMenu->actions().contains(window->action("ExportToGenius")));
        QCOMPARE(window->action("ImportfromGenius1")->text(), QString("&Genius (version1-4)"));
        QCOMPARE(window->action("ExportToGenius")->text(), QString("&Genius"));
        // The export waits, with the whole Export submenu, for a game.
        QVERIFY(!window->action("Export1")->isEnabled());
    }

    void importReadsTheFileIntoANewGameAndRemembersItsDirectory() {
        QDir(dir->path()).mkdir("gen");
        const QString path = QDir(inDir("gen")).filePath("open.gam");
        writeAll(path, e4e5File());
        importGenius(path);

        const zrk::testing::FakeFileDialog::Call& call = dialogs->calls.front();
        QVERIFY(!call.save);
        QCOMPARE(call.options.title, std::string("Genius"));
        QCOMPARE(call.options.filter, std::string("Genius (*.gam)|*.gam"));
        QCOMPARE(call.options.initialDirectory, dir->path().toStdString());
        QCOMPARE(call.options.defaultExtension, std::string("gam"));
        QCOMPARE(shownDialogs, QStringList{"TNewGameEntry"}); // the new game's details come first
        QCOMPARE(gameLine(), (QStringList{" e2-e4", " e7-e5"}));
        QCOMPARE(session().tree.currentNode->longMove, std::string(" e7-e5"));
        QVERIFY(session().tree.modified);
        QVERIFY(session().tree.gameOpen);
        // The imported game is not saved yet: its caption carries the unsaved-changes marker.
        QCOMPARE(window->windowTitle(), "Genius : " + path + "[*]");
        QVERIFY(window->isWindowModified());
        QCOMPARE(list()->count(), 29); // White's moves after 1. e4 e5
        QVERIFY(window->action("Export1")->isEnabled());
        QVERIFY(ui->events.empty());

        // The next Genius dialog, either one, opens where that file was.
        // The imported game is not kept, and the return game the details offer is declined.
        ui->script({Answer::No, Answer::No});
        dialogs->scriptOpen(std::nullopt);
        window->action("ImportfromGenius1")->trigger();
        QCOMPARE(dialogs->calls.back().options.initialDirectory, inDir("gen").toStdString());
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(ui->questions(), (std::vector<std::string>{"Game in progress - Save current game?",
                                                            "Reverse opponents?"}));
        // Cancelled, the new empty game stays.
        QVERIFY(gameLine().isEmpty());
        QVERIFY(session().tree.gameOpen);
        QVERIFY(!session().tree.modified);
    }

    void aDamagedFileSaysSoAndKeepsTheMovesRead() {
        QByteArray bytes = e4e5File();
        bytes[73] = '\x63'; // the second move names place 99 of 20
        writeAll(inDir("bad.gam"), bytes);
        importGenius(inDir("bad.gam"));
        QCOMPARE(messages(), QStringList{"Error in import"});
        QCOMPARE(gameLine(), QStringList{" e2-e4"});
        QVERIFY(!session().tree.modified);
        QCOMPARE(list()->count(), 20); // Black's moves after 1. e4
    }

    void exportWritesTheGameLineWhereTheUserSays() {
        writeAll(inDir("open.gam"), e4e5File());
        importGenius(inDir("open.gam"));
        QDir(dir->path()).mkdir("out");
        const QString path = QDir(inDir("out")).filePath("back.gam");
        dialogs->scriptSave(path.toStdString());
        window->action("ExportToGenius")->trigger();

        const zrk::testing::FakeFileDialog::Call& call = dialogs->calls.back();
        QVERIFY(call.save);
        QCOMPARE(call.options.filter, std::string("Games (*.gam)|*.gam"));
        QCOMPARE(call.options.initialDirectory, dir->path().toStdString());
        QCOMPARE(readAll(path), e4e5File());
        QVERIFY(ui->events.empty());

        // Cancel writes nothing; the dialog now starts in the export's directory.
        dialogs->scriptSave(std::nullopt);
        window->action("ExportToGenius")->trigger();
        QCOMPARE(dialogs->calls.back().options.initialDirectory, inDir("out").toStdString());
        QCOMPARE(QDir(inDir("out")).entryList(QDir::Files), QStringList{"back.gam"});
    }

    void exportRefusesAGameFromASetUpPositionBeforeAskingForAName() {
        window->New1Click();
        session().tree.setUpStart = true;
        window->action("ExportToGenius")->trigger();
        QCOMPARE(messages(), QStringList{"\"Created\" games not implemented (yet)"});
        QVERIFY(dialogs->calls.empty());
    }

    void aFailedExportSaysSoAndLeavesNoFile() {
        window->New1Click();
        dialogs->scriptSave(inDir("missing/game.gam").toStdString());
        window->action("ExportToGenius")->trigger();
        QCOMPARE(messages(), QStringList{"Export was unsuccessful"});
        QVERIFY(!QFile::exists(inDir("missing")));
        QVERIFY(ui->fatalErrors().empty());
    }
};

QTEST_MAIN(MainFormGeniusTest)
#include "mainform_genius_test.moc"
