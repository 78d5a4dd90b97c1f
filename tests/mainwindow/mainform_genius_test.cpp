// The Genius commands driven through the window: the import into a new game from the Import
// submenu, the export of the Game line from the Export submenu, the dialogs they show and the
// directory they remember, and what they refuse.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "interchange/genius_file.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "platform/file_bytes.h"
#include "platform/fixed_clock.h"

using zrk::Answer;
using zrk::testing::FakeFileDialog;
using zrk::testing::FakeUi;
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

class MainFormGeniusTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeUi> ui;
    std::unique_ptr<FakeFileDialog> fileDialog;
    zrk::testing::FixedClock clock;
    std::unique_ptr<zrk::TChess> window;
    QStringList shown;

    zrk::Session& session() { return window->session(); }
    QString inDir(const QString& name) const { return dir->filePath(name); }
    QListWidget* list() { return window->findChild<QListWidget*>("ValidBox"); }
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
        fileDialog->scriptOpen(path.toStdString());
        window->action("ImportfromGenius1")->trigger();
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<FakeUi>();
        fileDialog = std::make_unique<FakeFileDialog>();
        shown.clear();
        zrk::MainWindowPorts ports;
        ports.ui = ui.get();
        ports.fileDialog = fileDialog.get();
        ports.clock = &clock;
        ports.startDir = dir->path().toStdString();
        ports.runDialog = [this](QDialog& dialog) {
            shown << dialog.objectName();
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(ports);
        QVERIFY(window->startedWell());
    }
    void cleanup() {
        window.reset();
        dir.reset();
    }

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

        const FakeFileDialog::Call& call = fileDialog->calls.front();
        QVERIFY(!call.save);
        QCOMPARE(call.options.title, std::string("Genius"));
        QCOMPARE(call.options.filter, std::string("Genius (*.gam)|*.gam"));
        QCOMPARE(call.options.initialDirectory, dir->path().toStdString());
        QCOMPARE(call.options.defaultExtension, std::string("gam"));
        QCOMPARE(shown, QStringList{"TNewGameEntry"}); // the new game's details come first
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
        fileDialog->scriptOpen(std::nullopt);
        window->action("ImportfromGenius1")->trigger();
        QCOMPARE(fileDialog->calls.back().options.initialDirectory, inDir("gen").toStdString());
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
        fileDialog->scriptSave(path.toStdString());
        window->action("ExportToGenius")->trigger();

        const FakeFileDialog::Call& call = fileDialog->calls.back();
        QVERIFY(call.save);
        QCOMPARE(call.options.filter, std::string("Games (*.gam)|*.gam"));
        QCOMPARE(call.options.initialDirectory, dir->path().toStdString());
        QCOMPARE(readAll(path), e4e5File());
        QVERIFY(ui->events.empty());

        // Cancel writes nothing; the dialog now starts in the export's directory.
        fileDialog->scriptSave(std::nullopt);
        window->action("ExportToGenius")->trigger();
        QCOMPARE(fileDialog->calls.back().options.initialDirectory, inDir("out").toStdString());
        QCOMPARE(QDir(inDir("out")).entryList(QDir::Files), QStringList{"back.gam"});
    }

    void exportRefusesAGameFromASetUpPositionBeforeAskingForAName() {
        window->New1Click();
        session().tree.setUpStart = true;
        window->action("ExportToGenius")->trigger();
        QCOMPARE(messages(), QStringList{"\"Created\" games not implemented (yet)"});
        QVERIFY(fileDialog->calls.empty());
    }

    void aFailedExportSaysSoAndLeavesNoFile() {
        window->New1Click();
        fileDialog->scriptSave(inDir("missing/game.gam").toStdString());
        window->action("ExportToGenius")->trigger();
        QCOMPARE(messages(), QStringList{"Export was unsuccessful"});
        QVERIFY(!QFile::exists(inDir("missing")));
        QVERIFY(ui->fatalErrors().empty());
    }
};

QTEST_MAIN(MainFormGeniusTest)
#include "mainform_genius_test.moc"
