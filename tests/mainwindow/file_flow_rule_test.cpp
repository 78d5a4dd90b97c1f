// The rule every flow of the window that writes keeps: no file that is there changes or goes
// unless a question about that very file was answered Yes, or a copy of its previous bytes stays
// as its backup, and a backup that held something else is replaced only after such a Yes. One
// table drives each writing flow (Save, Save As with and without the rename question, F3 and File
// > Save after a game taken from a PGN file, Merge, the Genius import, the settings file at the
// exit, Compress) through the window, over folders that already hold the game file, its backup and
// files of other kinds under the names a flow might propose, with backups on and off, and compares
// the bytes of every file before and after with the answers given. Beside it, one window test for
// each way the unsaved game used to be lost.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "interchange/qt/select_pgn_form.h"
#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/file_bytes.h"
#include "record/file_commands.h"
#include "record/game_file_fixtures.h"
#include "record/qt/compress_form.h"

using zrk::Answer;
using zrk::testing::readAll;
using zrk::testing::writeAll;

namespace {

const QString kNew = QString(QChar(0xA0));

// The game 1. e4 e5 as the program writes it, under the players given.
QByteArray gameFile(const QByteArray& white) {
    const QByteArray s("\x1C");
    return white + s + "Jones" + s + "Cup" + s + "01/02/1996" + s + s + "R1" + s + s +
           "Uw\r\n3 LEW*\r\n" + "3" + s + "2" + s + "0" + s + "3" + s + "T" + s + s + s + s +
           " e7-e5" + s + " e5" + s + "-1\r\n" + "2" + s + "1" + s + "3" + s + "2" + s + "T" + s +
           s + s + s + " e2-e4" + s + " e4" + s + "-1\r\n" + "1" + s + "0" + s + "2" + s + "0" + s +
           "T" + s + s + s + s + "Start node" + s + "Start" + s + "-1\r\n";
}

// Four games, each with its Event alone, so the name made from its details is the Event.
const char* const kPgn = "[Event \"ZAVERORU.INI\"]\n\n1. e4 *\n\n"
                         "[Event \"LibFile1.dat\"]\n\n1. d4 *\n\n"
                         "[Event \"x.pgn\"]\n\n1. c4 *\n\n"
                         "[Event \"Smith.zrk\"]\n\n1. Nf3 *\n";

// What each file of a folder holds before a row runs; the PGN file is the list the imports read.
QByteArray fixtureBytes(const QString& name) {
    if (name == "Smith.zrk") return gameFile("Smith");
    if (name == "Smith.bak") return gameFile("Older");
    if (name == "Merged.zrk") return "an earlier merge";
    if (name == "Merged.bak") return "the merge before that";
    if (name == "ZAVERORU.INI") return "S\r\nFFFFFFFF\r\n";
    if (name == "LibFile1.dat") return "library index";
    if (name == "x.pgn") return kPgn;
    if (name == "other.zrk") return gameFile("Other");
    if (name == "Big.zrk") return QByteArray::fromStdString(zrk::testing::gameFileText({}));
    if (name == "e4e5.gam") {
        // A Genius file of 1. e4 e5: 70 fixed bytes, the move count, the two move bytes, one more.
        QByteArray bytes(70, '\0');
        bytes += QByteArray("\x02\x00\x09\x0E\x00", 5);
        return bytes;
    }
    return "notes";
}

enum class Flow {
    Save,          // F2 on the file "opened", a move, File > Save
    SaveAs,        // File > New, a move, File > Save As with the name "typed"
    PgnF3,         // File > PGN file(s), game "pgnGame" taken, F3
    PgnF11Save,    // the same, then F11 (Game details) and File > Save
    Merge,         // File > New, a move, File > Merge with other.zrk, File > Save
    GeniusF3,      // File > Import > Genius of e4e5.gam, F3
    SaveAsExit,    // Save As as above, then the window closed
    Exit,          // the window closed; the settings file is written
    ExitSavingOwn, // F2 on "opened", a move, the window closed with Yes to "Save it?"
    Compress,      // File > Compress Directory on the start directory
};

struct Row {
    std::string name;
    Flow flow;
    bool backups;
    QStringList there;           // the folder before
    std::vector<Answer> answers; // to the questions, in the order they come
    QStringList typed;           // the names given to the save dialogs, "" for Cancel
    QString opened;              // the file F2 opens (Save, ExitSavingOwn)
    int pgnGame = 0;             // the row clicked in the PGN list
    QString gameIn;              // the file that holds the game afterwards; empty: none written
    QString marker;              // a move text the game has there
};

const QStringList kAll = {"Smith.zrk", "Smith.bak", "ZAVERORU.INI", "LibFile1.dat", "x.pgn"};

std::vector<Row> rows() {
    const Answer Y = Answer::Yes, N = Answer::No, C = Answer::Cancel;
    std::vector<Row> r;
    for (const bool backups : {true, false}) {
        const char* on = backups ? ", backups" : ", no backups";
        auto name = [&](const char* what) { return std::string(what) + on; };
        // The game's own file is written over; with backups on, its previous bytes are the .bak.
        r.push_back({name("Save, own file alone"),
                     Flow::Save,
                     backups,
                     {"Smith.zrk"},
                     {},
                     {},
                     "Smith.zrk",
                     0,
                     "Smith.zrk",
                     "Ng1-f3"});
        r.push_back({name("Save, own file and its backup"),
                     Flow::Save,
                     backups,
                     kAll,
                     {},
                     {},
                     "Smith.zrk",
                     0,
                     "Smith.zrk",
                     "Ng1-f3"});
        // A game opened from its backup goes to the newer .zrk only after a Yes about it.
        r.push_back({name("Save of a .bak"),
                     Flow::Save,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{Y} : std::vector<Answer>{},
                     {},
                     "Smith.bak",
                     0,
                     backups ? "Smith.zrk" : "Smith.bak",
                     "Ng1-f3"});
        if (backups)
            r.push_back({name("Save of a .bak, Save As cancelled"),
                         Flow::Save,
                         backups,
                         kAll,
                         {N},
                         {""},
                         "Smith.bak",
                         0,
                         "",
                         ""});
        // Save As "Smith": the rename question, then the name finally written and its backup.
        r.push_back({name("Save As Smith, not renamed"),
                     Flow::SaveAs,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{N, Y, Y} : std::vector<Answer>{N},
                     {"Smith"},
                     "",
                     0,
                     backups ? "Smith.zrk" : "Smith",
                     " d2-d4"});
        r.push_back({name("Save As Smith, renamed, backup kept"),
                     Flow::SaveAs,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{Y, Y, N} : std::vector<Answer>{Y, Y},
                     {"Smith"},
                     "",
                     0,
                     "Smith.zrk",
                     " d2-d4"});
        r.push_back({name("Save As Smith, renamed, another name cancelled"),
                     Flow::SaveAs,
                     backups,
                     kAll,
                     {Y, N},
                     {"Smith", ""},
                     "",
                     0,
                     "",
                     ""});
        r.push_back({name("Save As Smith, renamed, cancelled"),
                     Flow::SaveAs,
                     backups,
                     kAll,
                     {Y, C},
                     {"Smith"},
                     "",
                     0,
                     "",
                     ""});
        r.push_back({name("Save As Smith.zrk"),
                     Flow::SaveAs,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{Y, Y} : std::vector<Answer>{Y},
                     {"Smith.zrk"},
                     "",
                     0,
                     "Smith.zrk",
                     " d2-d4"});
        r.push_back({name("Save As into an empty folder"),
                     Flow::SaveAs,
                     backups,
                     {},
                     {},
                     {"Smith.zrk"},
                     "",
                     0,
                     "Smith.zrk",
                     " d2-d4"});
        // Names made from a PGN game's details: the files of other kinds are never touched.
        r.push_back({name("PGN game ZAVERORU.INI, F3"),
                     Flow::PgnF3,
                     backups,
                     kAll,
                     {},
                     {},
                     "",
                     1,
                     "ZAVERORU.INI.zrk",
                     " e2-e4"});
        r.push_back({name("PGN game LibFile1.dat, F3"),
                     Flow::PgnF3,
                     backups,
                     kAll,
                     {},
                     {},
                     "",
                     2,
                     "LibFile1.dat.zrk",
                     " d2-d4"});
        r.push_back({name("PGN game x.pgn, F3"),
                     Flow::PgnF3,
                     backups,
                     kAll,
                     {},
                     {},
                     "",
                     3,
                     "x.pgn.zrk",
                     " c2-c4"});
        r.push_back({name("PGN game Smith.zrk, F3"),
                     Flow::PgnF3,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{Y, Y} : std::vector<Answer>{Y},
                     {},
                     "",
                     4,
                     "Smith.zrk",
                     "Ng1-f3"});
        r.push_back({name("PGN game Smith.zrk, F3, Save As cancelled"),
                     Flow::PgnF3,
                     backups,
                     kAll,
                     {N},
                     {""},
                     "",
                     4,
                     "",
                     ""});
        r.push_back({name("PGN game ZAVERORU.INI, F11, Save"),
                     Flow::PgnF11Save,
                     backups,
                     kAll,
                     {},
                     {},
                     "",
                     1,
                     "ZAVERORU.INI.zrk",
                     " e2-e4"});
        r.push_back({name("PGN game Smith.zrk, F11, Save, backup kept"),
                     Flow::PgnF11Save,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{Y, N} : std::vector<Answer>{Y},
                     {},
                     "",
                     4,
                     "Smith.zrk",
                     "Ng1-f3"});
        // Merge proposes Merged.zrk beside the file read.
        const QStringList merged = {"other.zrk", "Merged.zrk", "Merged.bak", "ZAVERORU.INI"};
        r.push_back({name("Merge, Merged.zrk there"),
                     Flow::Merge,
                     backups,
                     merged,
                     backups ? std::vector<Answer>{N, Y, Y} : std::vector<Answer>{N, Y},
                     {},
                     "",
                     0,
                     "Merged.zrk",
                     " d2-d4"});
        r.push_back({name("Merge, Merged.zrk there, Save As cancelled"),
                     Flow::Merge,
                     backups,
                     merged,
                     {N, N},
                     {""},
                     "",
                     0,
                     "",
                     ""});
        r.push_back({name("Merge into a folder without Merged.zrk"),
                     Flow::Merge,
                     backups,
                     {"other.zrk", "Merged.bak"},
                     {N},
                     {},
                     "",
                     0,
                     "Merged.zrk",
                     " d2-d4"});
        // The Genius import starts an unnamed game: its save is a Save As.
        r.push_back({name("Genius import, F3, Save As Smith.zrk"),
                     Flow::GeniusF3,
                     backups,
                     QStringList(kAll) << "e4e5.gam",
                     backups ? std::vector<Answer>{Y, Y} : std::vector<Answer>{Y},
                     {"Smith.zrk"},
                     "",
                     0,
                     "Smith.zrk",
                     " e7-e5"});
        r.push_back({name("Genius import, F3, Save As x.pgn, not renamed"),
                     Flow::GeniusF3,
                     backups,
                     QStringList(kAll) << "e4e5.gam",
                     backups ? std::vector<Answer>{N} : std::vector<Answer>{N, C},
                     {"x.pgn"},
                     "",
                     0,
                     backups ? "x.zrk" : "",
                     " e7-e5"});
        // A game is never saved as the settings file, which the exit would write over: the
        // .zrk of that name with backups on, a refusal without.
        r.push_back({name("Save As ZAVERORU.INI, not renamed, then the exit"),
                     Flow::SaveAsExit,
                     backups,
                     kAll,
                     backups ? std::vector<Answer>{N} : std::vector<Answer>{N, N},
                     {"ZAVERORU.INI"},
                     "",
                     0,
                     backups ? "ZAVERORU.zrk" : "",
                     " d2-d4"});
        // The exit writes the settings file, the program's own, and nothing else.
        r.push_back({name("Exit"), Flow::Exit, backups, kAll, {}, {}, "", 0, "", ""});
        r.push_back({name("Exit saving the own game"),
                     Flow::ExitSavingOwn,
                     backups,
                     kAll,
                     {Y},
                     {},
                     "Smith.zrk",
                     0,
                     "Smith.zrk",
                     "Ng1-f3"});
        // Compress rewrites the game files of the directory and only those.
        r.push_back({name("Compress"),
                     Flow::Compress,
                     backups,
                     QStringList(kAll) << "Big.zrk",
                     {},
                     {},
                     "",
                     0,
                     "Big.zrk",
                     ""});
    }
    // The answers given are part of the row's name.
    for (Row& row : r) {
        row.name += ":";
        for (Answer a : row.answers)
            row.name += a == Y ? " Yes" : a == N ? " No" : a == C ? " Cancel" : " ?";
        if (row.answers.empty()) row.name += " no question";
    }
    return r;
}

// The files a flow is asked to write by the command itself: the game's own file and its rolling
// backup for a Save, the settings file for the exit, the game files for Compress.
QStringList ownFiles(const Row& row) {
    QStringList own;
    if (row.flow == Flow::Save || row.flow == Flow::ExitSavingOwn) {
        own << row.opened;
        if (row.opened.endsWith(".zrk")) own << QString(row.opened).replace(".zrk", ".bak");
    }
    if (row.flow == Flow::Exit || row.flow == Flow::ExitSavingOwn || row.flow == Flow::SaveAsExit)
        own << "ZAVERORU.INI";
    if (row.flow == Flow::Compress)
        for (const QString& name : row.there)
            if (name.endsWith(".zrk", Qt::CaseInsensitive)) own << name;
    return own;
}

QString backupOf(const QString& name) {
    const int dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.left(dot)) + ".bak";
}

} // namespace

class FileFlowRuleTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QString previousCurrent;

    zrk::Session& session() { return window->session(); }
    void create() {
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        windowPorts.clipboard = &clipboard;
        createWindow(windowPorts);
        answers["TLingoSelect"] = [](QDialog& dialog) {
            static_cast<zrk::TLingoSelect&>(dialog)
                .languageButtons[static_cast<size_t>(zrk::Language::English)]
                ->click();
        };
    }
    void openAndPlay(const QString& name) {
        dialogs->scriptOpen(inDir(name).toStdString());
        window->OpenClick();
        playLine(kNew + " Nf3");
    }
    void newGameAndPlay() {
        window->New1Click();
        playLine(kNew + "  d4");
    }
    void takePgnGame(int game) {
        dialogs->scriptOpen(inDir("x.pgn").toStdString());
        answers["TSelectPGNForm"] = [game](QDialog& dialog) {
            static_cast<zrk::TSelectPGNForm&>(dialog).Choice->cellClicked(game, 0);
        };
        window->action("PGNfiles1")->trigger();
    }
    void run(const Row& row) {
        switch (row.flow) {
        case Flow::Save:
            openAndPlay(row.opened);
            window->SaveClick();
            break;
        case Flow::SaveAs:
            newGameAndPlay();
            window->SaveAsClick();
            break;
        case Flow::PgnF3:
            takePgnGame(row.pgnGame);
            window->QuickSave(false);
            break;
        case Flow::PgnF11Save:
            takePgnGame(row.pgnGame);
            QTest::keyClick(list(), Qt::Key_F11);
            window->SaveClick();
            break;
        case Flow::Merge:
            newGameAndPlay();
            dialogs->scriptOpen(inDir("other.zrk").toStdString());
            window->action("Merge1")->trigger();
            window->SaveClick();
            break;
        case Flow::GeniusF3:
            dialogs->scriptOpen(inDir("e4e5.gam").toStdString());
            window->action("ImportfromGenius1")->trigger();
            window->QuickSave(false);
            break;
        case Flow::SaveAsExit:
            newGameAndPlay();
            window->SaveAsClick();
            QVERIFY(window->close());
            break;
        case Flow::Exit:
            QVERIFY(window->close());
            break;
        case Flow::ExitSavingOwn:
            openAndPlay(row.opened);
            QVERIFY(window->close());
            break;
        case Flow::Compress:
            answers["TCompressForm"] = [](QDialog& dialog) {
                auto& form = static_cast<zrk::TCompressForm&>(dialog);
                form.FormActivate();
                form.DoItClick();
                form.accept();
            };
            window->CompressDirectoryClick();
            break;
        }
    }

    // The names of the files of the folder with their bytes.
    std::map<QString, QByteArray> folder() const {
        std::map<QString, QByteArray> files;
        for (const QFileInfo& info : QDir(dir->path()).entryInfoList(QDir::Files))
            files[info.fileName()] = readAll(info.filePath());
        return files;
    }

private slots:
    void init() {
        freshWindowFakes();
        // Every dialog without an answer of its own is cancelled.
        cancelUnanswered = true;
        previousCurrent = QDir::currentPath();
        // Names made from a game's details are relative: they land in the current directory.
        QDir::setCurrent(dir->path());
    }
    void cleanup() {
        window.reset();
        QDir::setCurrent(previousCurrent);
        dropWindow();
    }

    void everyFlowKeepsTheRule_data() {
        QTest::addColumn<int>("index");
        const std::vector<Row> table = rows();
        for (size_t i = 0; i < table.size(); ++i)
            QTest::newRow(table[i].name.c_str()) << static_cast<int>(i);
    }
    void everyFlowKeepsTheRule() {
        QFETCH(int, index);
        const Row row = rows()[static_cast<size_t>(index)];
        for (const QString& name : row.there) writeAll(inDir(name), fixtureBytes(name));
        create();
        session().settings.makeBakBackups = row.backups;
        const std::map<QString, QByteArray> before = folder();
        for (Answer a : row.answers) ui->script({a});
        for (const QString& name : row.typed)
            dialogs->scriptSave(name.isEmpty() ? std::nullopt
                                               : std::optional(inDir(name).toStdString()));
        run(row);
        const std::map<QString, QByteArray> after = folder();

        // Which files a Yes was about.
        const std::vector<std::string> asked = ui->questions();
        QStringList yesAbout;
        const std::string replace = " already exists - Replace it?";
        for (size_t i = 0; i < asked.size() && i < row.answers.size(); ++i) {
            const std::string& q = asked[i];
            if (row.answers[i] == Answer::Yes && q.size() > replace.size() &&
                q.compare(q.size() - replace.size(), replace.size(), replace) == 0)
                yesAbout << QFileInfo(
                                QString::fromStdString(q.substr(0, q.size() - replace.size())))
                                .fileName();
        }
        const QStringList own = ownFiles(row);
        auto consented = [&](const QString& name) {
            return own.contains(name) || yesAbout.contains(name);
        };
        auto bytesAfter = [&](const QString& name) {
            const auto found = after.find(name);
            return found == after.end() ? QByteArray("<gone>") : found->second;
        };
        for (const auto& [name, bytes] : before) {
            if (bytesAfter(name) == bytes || consented(name)) continue;
            const QString backup = backupOf(name);
            const bool kept = backup != name && bytesAfter(backup) == bytes &&
                              (!before.count(backup) || consented(backup));
            QVERIFY2(kept, qPrintable(name + " changed without a Yes or a backup"));
        }
        // A name made up from outside text touches no file that is not a game file, not even by
        // moving it to a backup.
        const bool proposed =
            row.flow == Flow::PgnF3 || row.flow == Flow::PgnF11Save || row.flow == Flow::Merge;
        for (const auto& [name, bytes] : before)
            if (proposed && !name.endsWith(".zrk") && !name.endsWith(".bak"))
                QVERIFY2(bytesAfter(name) == bytes, qPrintable(name + " was touched"));
        // Nothing appears but game files, their backups and the files the flow owns.
        for (const auto& [name, bytes] : after)
            if (!before.count(name))
                QVERIFY2(name.endsWith(".zrk") || name.endsWith(".bak") || own.contains(name) ||
                             name == row.gameIn,
                         qPrintable("new file " + name));
        // Every answer was asked for, and the flow did what the user asked of it.
        QVERIFY2(ui->allAnswersUsed(), "fewer questions than answers");
        if (!row.gameIn.isEmpty()) {
            const QByteArray game = bytesAfter(row.gameIn);
            QVERIFY2(game.contains(row.marker.toLatin1()), qPrintable(row.gameIn));
            QVERIFY(!before.count(row.gameIn) || before.at(row.gameIn) != game);
        } else if (row.flow != Flow::Exit && row.flow != Flow::SaveAsExit &&
                   row.flow != Flow::Compress) {
            QVERIFY(session().tree.modified); // nothing saved: the game is still to be saved
        }
    }

    // No to "Save current game?" lets a command go on, but a command that then stops short
    // replaces nothing: the game keeps its moves and stays marked, so the close still asks.
    void aGameStaysModifiedUntilAnotherReplacesIt_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("F2, the file dialog cancelled") << 0;
        QTest::newRow("Merge, the file dialog cancelled") << 1;
        QTest::newRow("PGN file(s), the file dialog cancelled") << 2;
        QTest::newRow("PGN file(s), the list closed") << 3;
        QTest::newRow("Library > Create, the depth cancelled") << 4;
        QTest::newRow("Shift+F2 to a number that is not there") << 5;
        QTest::newRow("a recent file that is gone") << 6;
    }
    void aGameStaysModifiedUntilAnotherReplacesIt() {
        QFETCH(int, command);
        writeAll(inDir("x.pgn"), kPgn);
        create();
        newGameAndPlay();
        session().tree.fileName = inDir("G1.zrk").toStdString();
        zrk::updateRecentFiles(session().settings, inDir("gone.zrk").toStdString(), false);
        ui->script({Answer::No});
        switch (command) {
        case 0:
            dialogs->scriptOpen(std::nullopt);
            window->OpenClick();
            break;
        case 1:
            dialogs->scriptOpen(std::nullopt);
            window->action("Merge1")->trigger();
            break;
        case 2:
            dialogs->scriptOpen(std::nullopt);
            window->action("PGNfiles1")->trigger();
            break;
        case 3:
            dialogs->scriptOpen(inDir("x.pgn").toStdString());
            window->action("PGNfiles1")->trigger();
            break;
        case 4:
            window->action("Create1")->trigger();
            break;
        case 5:
            window->OpenNextNumber();
            break;
        case 6:
            window->RecentFileClick(1);
            break;
        }
        // Asked once; the move is on the board and still to be saved.
        QCOMPARE(ui->questions(),
                 std::vector<std::string>{"Game in progress - Save current game?"});
        QCOMPARE(session().tree.currentNode->longMove, std::string(" d2-d4"));
        QVERIFY(session().tree.modified);
        ui->script({Answer::Cancel});
        QVERIFY(!window->close());
        QCOMPARE(ui->questions().back(), std::string("Game in progress - Save it?"));
    }

    // Library > Create ends with a new game: a Yes whose save does not go through keeps the
    // game, and no library is made.
    void libraryCreateKeepsAGameWhoseSaveDidNotGoThrough() {
        create();
        newGameAndPlay();
        answers["TDepthForm"] = [](QDialog& dialog) { dialog.accept(); };
        ui->script({Answer::Yes});
        dialogs->scriptSave(std::nullopt); // the Save As is cancelled
        window->action("Create1")->trigger();
        QVERIFY(!shownDialogs.contains("TDepthForm"));
        QCOMPARE(session().tree.currentNode->longMove, std::string(" d2-d4"));
        QVERIFY(session().tree.modified);
        QVERIFY(!QFile::exists(inDir("LibFile1.dat")));
        QCOMPARE(ui->questions(),
                 std::vector<std::string>{"Game in progress - Save current game?"});
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FileFlowRuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "file_flow_rule_test.moc"
