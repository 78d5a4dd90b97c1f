#include "record/file_commands.h"

#include <gtest/gtest.h>

#include "platform/fake_file_dialog.h"
#include "platform/fixed_clock.h"
#include "record/game_file_fixture.h"

namespace zrk {
namespace {

using testing::FakeFileDialog;
using testing::FakeUi;
using testing::GameFileFixture;
using testing::twoMoveGame;

struct FileCommandsFixture : GameFileFixture {
    FakeFileDialog dialogs;
    zrk::testing::FixedClock clock;
    FileCommands commands{session, dialogs, clock};
};

TEST_F(FileCommandsFixture, NewGameResetsTheRecord) {
    session.header.white = "Smith";
    session.header.comment = "old";
    session.header.result = GameResult::Draw;
    session.tree.fileName = "old.zrk";
    session.tree.setUpStart = true;
    session.setOrientation(ViewOrientation::Black);
    int detailsShown = 0;
    commands.showGameDetails = [&] { ++detailsShown; };
    commands.newGame();
    EXPECT_EQ(detailsShown, 1);
    EXPECT_TRUE(session.tree.gameOpen);
    EXPECT_FALSE(session.tree.setUpStart);
    EXPECT_TRUE(session.tree.fileName.empty());
    EXPECT_EQ(session.caption(), "ZRK Chess : ");
    EXPECT_EQ(session.orientation(), ViewOrientation::White);
    EXPECT_EQ(session.header.white, "");
    EXPECT_EQ(session.header.comment, "");
    EXPECT_EQ(session.header.result, GameResult::Unknown);
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Neither);
    EXPECT_EQ(session.header.startDate, "05/01/1998");
    EXPECT_TRUE(session.header.excludedFromLibrary);

    // A return game keeps the players.
    session.header.white = "Smith";
    commands.offerReversal = true;
    commands.newGame();
    EXPECT_EQ(session.header.white, "Smith");
}

TEST_F(FileCommandsFixture, OpenAsksAboutUnsavedWorkFirst) {
    write("g.zrk", twoMoveGame());
    play(" d2-d4");
    ui.script({Answer::No});
    dialogs.scriptOpen(path("g.zrk"));
    ASSERT_TRUE(commands.openWithDialog());
    EXPECT_EQ(ui.questions(), std::vector<std::string>{"Game in progress - Save current game?"});
    ASSERT_EQ(dialogs.calls.size(), 1u);
    const FileDialogOptions& o = dialogs.calls[0].options;
    EXPECT_EQ(o.title, "Source of game");
    EXPECT_EQ(o.filter, "Games (*.zrk)|*.zrk|Backups (*.bak)|*.bak|All (*.*)|*.*");
    EXPECT_EQ(o.defaultExtension, "zrk");
    EXPECT_EQ(session.settings.lastGamesDir, dir.string() + "/");
    EXPECT_EQ(session.tree.currentNode->longMove, " e7-e5");
    EXPECT_EQ(session.settings.recentPath(1), path("g.zrk"));

    // Yes on a game without a name saves it through Save As before the dialog.
    play("Ng1-f3");
    ui.script({Answer::Yes});
    session.tree.fileName.clear();
    dialogs.scriptSave(path("saved.zrk"));
    dialogs.scriptOpen(std::nullopt);
    EXPECT_FALSE(commands.openWithDialog());
    EXPECT_TRUE(dialogs.calls[1].save);
    EXPECT_FALSE(dialogs.calls[2].save);
    EXPECT_NE(read("saved.zrk").find("Ng1-f3"), std::string::npos);
}

TEST_F(FileCommandsFixture, SaveAsRenameQuestion) {
    struct Row {
        const char* chosen;
        Answer answer; // Ok: no question expected
        const char* written;
    } rows[] = {
        {"TEST", Answer::Yes, "TEST.zrk"},     {"TEST", Answer::No, "TEST"},
        {"TEST.Zrk", Answer::Yes, "TEST.zrk"}, // the comparison is exact
        {"TEST.txt", Answer::Yes, "TEST.zrk"}, {"TEST.ZRK", Answer::Ok, "TEST.ZRK"},
        {"TEST.zrk", Answer::Ok, "TEST.zrk"},  {"TEST", Answer::Cancel, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.chosen) + " " + std::to_string(static_cast<int>(row.answer)));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ui.events.clear();
        session.tree.fileName = "before.zrk";
        session.tree.modified = true;
        if (row.answer != Answer::Ok) ui.script({row.answer});
        dialogs.scriptSave(path(row.chosen));
        EXPECT_EQ(commands.saveAs(), row.written != nullptr);
        if (row.answer != Answer::Ok) {
            EXPECT_EQ(ui.questions(),
                      std::vector<std::string>{"Shall I rename " + path(row.chosen) +
                                               " to have a zrk extension?"});
            EXPECT_EQ(ui.lastKind, QuestionKind::Warning);
            EXPECT_EQ(ui.lastButtons, Buttons::YesNoCancel);
        } else {
            EXPECT_TRUE(ui.questions().empty());
        }
        if (row.written) {
            EXPECT_TRUE(exists(row.written));
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
            EXPECT_EQ(session.tree.fileName, path(row.written));
            EXPECT_EQ(session.caption(), "ZRK Chess : " + path(row.written));
            EXPECT_FALSE(session.tree.modified);
        } else {
            EXPECT_EQ(session.tree.fileName, "before.zrk");
            EXPECT_TRUE(session.tree.modified);
        }
    }
    EXPECT_EQ(dialogs.calls[0].options.filter, "Games (*.zrk)|*.zrk");
    EXPECT_EQ(dialogs.calls[0].options.initialDirectory, "./games");
}

// Save As onto a game that is there with its backup: the name finally written, after the rename
// question, is asked about, and so is the older backup its bytes would replace. Nothing goes
// without a Yes about it; a No to the backup keeps it and replaces the game file alone.
TEST_F(FileCommandsFixture, SaveAsAsksAboutTheFileItWritesAndItsBackup) {
    const std::string zrk = path("Smith.zrk"), bak = path("Smith.bak");
    const std::string rename = "Shall I rename " + path("Smith") + " to have a zrk extension?";
    const std::string replaceZrk = zrk + " already exists - Replace it?";
    const std::string replaceBak = bak + " already exists - Replace it?";
    struct Row {
        const char* name;
        bool backups;
        std::vector<Answer> answers;
        std::vector<std::string> questions;
        bool saved;
        const char* zrkAfter; // "old", "new"
        const char* bakAfter; // "older", "old"
    } rows[] = {
        {"backups, rename No, Yes, Yes",
         true,
         {Answer::No, Answer::Yes, Answer::Yes},
         {rename, replaceZrk, replaceBak},
         true,
         "new",
         "old"},
        {"backups, rename Yes, Yes, backup kept",
         true,
         {Answer::Yes, Answer::Yes, Answer::No},
         {rename, replaceZrk, replaceBak},
         true,
         "new",
         "older"},
        {"backups, replace No, then the dialog again, cancelled",
         true,
         {Answer::Yes, Answer::No},
         {rename, replaceZrk},
         false,
         "old",
         "older"},
        {"backups, replace Yes, backup Cancel",
         true,
         {Answer::No, Answer::Yes, Answer::Cancel},
         {rename, replaceZrk, replaceBak},
         false,
         "old",
         "older"},
        {"backups, Cancel",
         true,
         {Answer::Yes, Answer::Cancel},
         {rename, replaceZrk},
         false,
         "old",
         "older"},
        {"no backups, rename Yes, Yes",
         false,
         {Answer::Yes, Answer::Yes},
         {rename, replaceZrk},
         true,
         "new",
         "older"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ui.events.clear();
        write("Smith.zrk", twoMoveGame());
        write("Smith.bak", "older backup");
        session.settings.makeBakBackups = row.backups;
        session.startNewTree(false);
        session.tree.fileName.clear();
        play(" d2-d4");
        dialogs.calls.clear();
        dialogs.scriptSave(path("Smith"));
        if (row.answers.size() == 2 && row.answers[1] == Answer::No)
            dialogs.scriptSave(std::nullopt);
        for (Answer a : row.answers) ui.script({a});
        EXPECT_EQ(commands.saveAs(), row.saved);
        EXPECT_TRUE(ui.allAnswersUsed());
        EXPECT_EQ(ui.questions(), row.questions);
        EXPECT_FALSE(dialogs.calls[0].options.confirmReplace);
        const std::string zrkBytes = read("Smith.zrk");
        EXPECT_EQ(zrkBytes == twoMoveGame(), std::string(row.zrkAfter) == "old");
        EXPECT_EQ(zrkBytes.find("d2-d4") != std::string::npos, std::string(row.zrkAfter) == "new");
        EXPECT_EQ(read("Smith.bak"),
                  std::string(row.bakAfter) == "old" ? twoMoveGame() : "older backup");
        EXPECT_FALSE(exists("Smith")); // with backups on, No to the rename still writes .zrk
        EXPECT_EQ(session.tree.modified, !row.saved);
        session.tree.modified = false;
    }
}

// A game is never saved as one of the program's own files in the start directory: the exit's
// settings, or the next library creation, would write over it without a word.
TEST_F(FileCommandsFixture, SaveAsRefusesTheProgramsOwnFiles) {
    session.settings.startDir = dir.string();
    for (const char* name : {"ZAVERORU.INI", "zaveroru.ini", "LibFile2.dat", "SIG.TXT"}) {
        SCOPED_TRACE(name);
        ui.events.clear();
        write(name, "own");
        play(" d2-d4");
        dialogs.scriptSave(path(name));
        ui.script({Answer::No}); // keep the name as typed
        EXPECT_FALSE(commands.saveAs());
        EXPECT_EQ(ui.messages(), std::vector<std::string>{programFileRefusal(path(name))});
        EXPECT_EQ(read(name), "own");
        EXPECT_TRUE(session.tree.modified);
        session.startNewTree(false);
    }
    // Elsewhere the name is a name like any other.
    std::filesystem::create_directories(dir / "games");
    dialogs.scriptSave(path("games/ZAVERORU.INI"));
    ui.script({Answer::No});
    EXPECT_TRUE(commands.saveAs());
}

// A name made up from a PGN game's details never touches a file that is not a game file of that
// exact name: it is written as that name's .zrk file, and the files of the bare name stay.
TEST_F(FileCommandsFixture, AProposedNameTouchesNoOtherFile) {
    for (const char* name : {"ZAVERORU.INI", "LibFile1.dat", "x.pgn", "Club _ Smith"}) {
        for (const bool backups : {true, false}) {
            SCOPED_TRACE(std::string(name) + (backups ? ", backups" : ""));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            ui.events.clear();
            write(name, "not a game");
            session.settings.makeBakBackups = backups;
            session.startNewTree(false);
            session.tree.fileName = path(name);
            commands.setNameProposed(true);
            play(" d2-d4");
            ASSERT_TRUE(commands.saveCurrent());
            EXPECT_TRUE(ui.questions().empty());
            EXPECT_EQ(read(name), "not a game");
            const std::string written = std::string(name) + ".zrk";
            EXPECT_EQ(session.tree.fileName, path(written));
            EXPECT_NE(read(written).find("d2-d4"), std::string::npos);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);

            // Taken from the next game, the same name finds its game file and asks about it;
            // with backups on the older game becomes its backup under that same Yes.
            session.tree.fileName = path(name);
            commands.setNameProposed(true);
            play(" d7-d5");
            ui.script({Answer::Yes});
            ASSERT_TRUE(commands.saveCurrent());
            EXPECT_EQ(ui.questions(),
                      std::vector<std::string>{path(written) + " already exists - Replace it?"});
            EXPECT_EQ(read(name), "not a game");
            EXPECT_EQ(exists(std::string(name) + ".bak"), backups);
        }
    }
}

// A game opened through a symbolic link is saved into the file the link leads to, and the link
// stays a link; with backups on, the previous bytes go to the link's .bak beside it.
TEST_F(FileCommandsFixture, SavingThroughALinkWritesItsTarget) {
    for (const bool backups : {false, true}) {
        SCOPED_TRACE(backups);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "real");
        write("real/G.zrk", twoMoveGame());
        std::filesystem::create_symlink("real/G.zrk", dir / "G.zrk");
        session.settings.makeBakBackups = backups;
        session.tree.modified = false;
        ASSERT_TRUE(commands.openNamed(path("G.zrk")));
        play("Ng1-f3");
        ASSERT_TRUE(commands.saveCurrent());
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "G.zrk"));
        EXPECT_NE(read("real/G.zrk").find("Ng1-f3"), std::string::npos);
        EXPECT_EQ(exists("G.bak"), backups);
        if (backups) EXPECT_EQ(read("G.bak"), twoMoveGame());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
    }
}

TEST_F(FileCommandsFixture, SaveAsThatCannotCreateTheFile) {
    session.tree.modified = true;
    dialogs.scriptSave(path("no/such/dir/g.zrk"));
    EXPECT_FALSE(commands.saveAs());
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Save was unsuccessful"});
    EXPECT_TRUE(session.tree.modified);
    EXPECT_EQ(session.tree.fileName, path("no/such/dir/g.zrk"));
}

TEST_F(FileCommandsFixture, SaveOfANewGameIsSaveAs) {
    dialogs.scriptSave(std::nullopt);
    EXPECT_FALSE(commands.saveCurrent());
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls[0].save);
}

TEST_F(FileCommandsFixture, BackupsKeepThePreviousSave) {
    session.settings.makeBakBackups = true;
    session.tree.fileName = path("SMITH.ZRK");
    play(" e2-e4");
    ASSERT_TRUE(commands.saveCurrent());
    EXPECT_FALSE(exists("SMITH.bak"));
    const std::string first = read("SMITH.ZRK");
    play(" e7-e5");
    ASSERT_TRUE(commands.saveCurrent());
    EXPECT_EQ(read("SMITH.bak"), first);
    EXPECT_NE(read("SMITH.ZRK"), first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);

    // A name with another extension: the file becomes the backup, the game goes to the .zrk name.
    write("OTHER.txt", "old content");
    session.tree.fileName = path("OTHER.txt");
    ASSERT_TRUE(commands.saveCurrent());
    EXPECT_EQ(read("OTHER.bak"), "old content");
    EXPECT_FALSE(exists("OTHER.txt"));
    EXPECT_EQ(session.tree.fileName, path("OTHER.zrk"));

    commands.toggleBackups();
    EXPECT_FALSE(session.settings.makeBakBackups);
}

// A game opened from its .bak file: with backups on it is written as the .zrk file of that name,
// which is newer and not the game's own, so the save asks first and keeps it as the .bak; without
// backups the game goes back into the .bak file itself.
TEST_F(FileCommandsFixture, GameOpenedFromItsBackup) {
    std::string older = twoMoveGame();
    older.replace(older.find("Smith"), 5, "Older");
    const std::string question = path("X.zrk") + " already exists - Replace it?";
    struct Row {
        const char* name;
        bool backups;
        bool zrkThere;
        std::vector<Answer> answers;
        bool saved;
    } rows[] = {
        {"backups, Yes", true, true, {Answer::Yes}, true},
        {"backups, No, Save As cancelled", true, true, {Answer::No}, false},
        {"backups, Cancel", true, true, {Answer::Cancel}, false},
        {"backups, no .zrk yet", true, false, {}, true},
        {"no backups", false, true, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ui.events.clear();
        write("X.bak", older);
        if (row.zrkThere) write("X.zrk", twoMoveGame());
        session.settings.makeBakBackups = false;
        session.tree.modified = false; // what the row before left unsaved goes
        dialogs.scriptOpen(path("X.bak"));
        ASSERT_TRUE(commands.openWithDialog());
        EXPECT_EQ(session.header.white, "Older");
        session.header.white = "Edited";
        session.tree.modified = true;
        session.settings.makeBakBackups = row.backups;
        for (Answer a : row.answers) ui.script({a});
        if (row.answers.size() == 1 && row.answers[0] == Answer::No)
            dialogs.scriptSave(std::nullopt);
        EXPECT_EQ(commands.saveCurrent(), row.saved);
        EXPECT_TRUE(ui.allAnswersUsed());
        EXPECT_EQ(ui.questions(), row.answers.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{question});
        if (!row.saved) {
            EXPECT_EQ(read("X.bak"), older);
            EXPECT_EQ(read("X.zrk"), twoMoveGame());
            EXPECT_TRUE(session.tree.modified);
        } else if (row.backups) {
            EXPECT_EQ(read("X.zrk").substr(0, 6), "Edited");
            // The .zrk it replaced is kept as the backup; with no .zrk, the .bak stays as it was.
            EXPECT_EQ(read("X.bak"), row.zrkThere ? twoMoveGame() : older);
            EXPECT_EQ(session.tree.fileName, path("X.zrk"));
            EXPECT_EQ(session.caption(), "ZRK Chess : " + path("X.zrk"));
        } else {
            EXPECT_EQ(read("X.bak").substr(0, 6), "Edited");
            EXPECT_EQ(read("X.zrk"), twoMoveGame());
        }
    }
}

TEST_F(FileCommandsFixture, FailedBackupLeavesBothFilesWhole) {
    session.settings.makeBakBackups = true;
    write("G.zrk", twoMoveGame());
    std::filesystem::create_directories(dir / "G.bak"); // the backup cannot be written
    ASSERT_TRUE(commands.openNamed(path("G.zrk")));
    play("Ng1-f3");
    EXPECT_FALSE(commands.saveCurrent());
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Save was unsuccessful"});
    EXPECT_EQ(read("G.zrk"), twoMoveGame());
    EXPECT_TRUE(session.tree.modified);
}

TEST_F(FileCommandsFixture, OpenNextNumber) {
    EXPECT_EQ(nextNumberName("C:\\CORR5\\GAME9.ZRK"), "C:\\CORR5\\GAME10.ZRK");
    EXPECT_EQ(nextNumberName("GAME09.ZRK"), "GAME10.ZRK");
    EXPECT_EQ(nextNumberName("G1-7.ZRK"), "G2-7.ZRK");
    EXPECT_EQ(nextNumberName("dir5/G0.ZRK"), "dir5/G1.ZRK");
    EXPECT_EQ(nextNumberName("G99999999999999999999.ZRK"), "G100000000000000000000.ZRK");
    EXPECT_EQ(nextNumberName("CORR5/GAME.ZRK"), std::nullopt);

    write("GAME10.zrk", twoMoveGame());
    session.tree.fileName = path("GAME9.zrk");
    ASSERT_TRUE(commands.openNextNumber());
    EXPECT_EQ(session.tree.fileName, path("GAME10.zrk"));
    ASSERT_FALSE(commands.openNextNumber()); // GAME11 does not exist
    EXPECT_EQ(ui.messages().back(), "Cannot restore from this file - absent or corrupt?");

    session.tree.fileName = path("GAME.zrk");
    EXPECT_FALSE(commands.openNextNumber());
    EXPECT_EQ(ui.messages().back(), "Can't find digits in current filename");
    EXPECT_EQ(session.tree.fileName, path("GAME.zrk"));
}

// Shift+F2 walks the numbered files a multiple import writes: the digit run keeps its width
// and grows only when the number needs another digit.
TEST(NextNumberName, KeepsTheWidthOfTheDigitRun) {
    const std::pair<const char*, const char*> rows[] = {
        {"0001.ZRK", "0002.ZRK"},     {"0009.ZRK", "0010.ZRK"},
        {"0099.ZRK", "0100.ZRK"},     {"0999.ZRK", "1000.ZRK"},
        {"9999.ZRK", "10000.ZRK"},    {"games/0041.ZRK", "games/0042.ZRK"},
        {"GAME09.ZRK", "GAME10.ZRK"}, {"G1-7.ZRK", "G2-7.ZRK"},
        {"9.ZRK", "10.ZRK"},          {"99.ZRK", "100.ZRK"},
        {"G007.ZRK", "G008.ZRK"},     {"G00.ZRK", "G01.ZRK"},
    };
    for (const auto& [from, to] : rows)
        EXPECT_EQ(nextNumberName(from), std::optional<std::string>(to)) << from;
}

// A game named on the command line: a relative path is taken from the start directory, letter
// case and all, and its directory becomes the Open dialog's.
TEST(CommandLineGame, RelativePathsStartInTheStartDirectory) {
    struct Row {
        const char* argument;
        const char* startDir;
        const char* path;
        const char* directory;
    } rows[] = {
        {"Game1.zrk", "/home/ann/Chess", "/home/ann/Chess/Game1.zrk", "/home/ann/Chess/"},
        {"corr/Smith.ZRK", "/home/ann/Chess/", "/home/ann/Chess/corr/Smith.ZRK",
         "/home/ann/Chess/corr/"},
        {"../Other/g.zrk", "/c", "/c/../Other/g.zrk", "/c/../Other/"},
        {"/games/Jones.zrk", "/home/ann", "/games/Jones.zrk", "/games/"},
    };
    for (const Row& row : rows) {
        const CommandLineGame game = commandLineGame(row.argument, row.startDir);
        EXPECT_EQ(game.path, row.path) << row.argument;
        EXPECT_EQ(game.lastGamesDir, row.directory) << row.argument;
    }
}

TEST_F(FileCommandsFixture, OpenLatestReversesTheView) {
    write("g.zrk", twoMoveGame()); // White at the bottom
    updateRecentFiles(session.settings, path("g.zrk"), false);
    ASSERT_TRUE(commands.openLatestReversed());
    EXPECT_EQ(session.orientation(), ViewOrientation::Black);
    EXPECT_EQ(session.tree.currentNode->longMove, " e7-e5");
}

TEST_F(FileCommandsFixture, QuickSave) {
    session.tree.fileName = path("q.zrk");
    EXPECT_FALSE(commands.quickSave(false)); // no game open
    session.tree.gameOpen = true;
    EXPECT_FALSE(commands.quickSave(true)); // auto play runs
    EXPECT_FALSE(exists("q.zrk"));
    EXPECT_TRUE(commands.quickSave(false));
    EXPECT_TRUE(exists("q.zrk"));
}

} // namespace
} // namespace zrk

namespace zrk {
namespace {

// Yes to "Save current game?" whose save is cancelled or fails: nothing is opened or started,
// nothing is asked again, the file that was to be opened keeps its bytes and the game its moves.
TEST_F(FileCommandsFixture, OpenAndNewWaitForTheSaveTheyOffered) {
    struct World {
        FakeUi ui;
        Session session{ui};
        FakeFileDialog dialogs;
        zrk::testing::FixedClock clock;
        FileCommands commands{session, dialogs, clock};
    };
    using Run = bool (*)(World&, const std::string& target);
    struct Row {
        const char* name;
        Run run;
        bool needsName; // works from the current file name, so only a failing save applies
    };
    const Row rows[] = {
        {"openWithDialog",
         [](World& w, const std::string& target) {
             w.dialogs.scriptOpen(target);
             return w.commands.openWithDialog();
         },
         false},
        {"openNamed",
         [](World& w, const std::string& target) { return w.commands.openNamed(target); }, false},
        {"openLatestReversed",
         [](World& w, const std::string&) { return w.commands.openLatestReversed(); }, false},
        {"openNextNumber", [](World& w, const std::string&) { return w.commands.openNextNumber(); },
         true},
        {"newGame", [](World& w, const std::string&) { return w.commands.newGame(); }, false},
    };
    std::filesystem::create_directories(dir / "GAME1.zrk"); // a name no save can write
    const std::string target = path("GAME2.zrk");
    for (const bool saveFails : {false, true}) {
        for (const Row& row : rows) {
            if (row.needsName && !saveFails) continue;
            SCOPED_TRACE(std::string(row.name) + (saveFails ? ", save fails" : ", save cancelled"));
            write("GAME2.zrk", twoMoveGame());
            World w;
            updateRecentFiles(w.session.settings, target, false);
            w.session.header.white = "Unsaved";
            testing::playLongMove(w.session, " d2-d4");
            if (saveFails) w.session.tree.fileName = path("GAME1.zrk");
            // Every Save As is cancelled; a second question would be answered Yes, which saved
            // the old moves under the new header into the file being opened.
            w.ui.script({Answer::Yes, Answer::Yes});
            w.dialogs.scriptSave(std::nullopt);
            w.dialogs.scriptSave(std::nullopt);
            const std::string nameBefore = w.session.tree.fileName;

            EXPECT_FALSE(row.run(w, target));
            EXPECT_EQ(w.ui.questions(),
                      std::vector<std::string>{"Game in progress - Save current game?"});
            EXPECT_EQ(read("GAME2.zrk"), twoMoveGame());
            EXPECT_TRUE(w.session.tree.modified);
            EXPECT_EQ(w.session.tree.currentNode->longMove, " d2-d4");
            EXPECT_EQ(w.session.header.white, "Unsaved");
            EXPECT_EQ(w.session.tree.fileName, nameBefore);
            for (const FakeFileDialog::Call& call : w.dialogs.calls) EXPECT_TRUE(call.save);
        }
    }
}

// offerSave says whether the caller may go ahead: No, or a save that went through.
TEST_F(FileCommandsFixture, OfferSaveSaysWhetherToGoAhead) {
    EXPECT_TRUE(commands.offerSave()); // nothing to save
    EXPECT_TRUE(ui.questions().empty());
    play(" e2-e4");
    ui.script({Answer::No});
    EXPECT_TRUE(commands.offerSave());
    // No lets the caller go ahead; until another game replaces this one it stays modified.
    EXPECT_TRUE(session.tree.modified);
    play(" e7-e5");
    ui.script({Answer::Yes});
    dialogs.scriptSave(path("saved.zrk"));
    EXPECT_TRUE(commands.offerSave());
    EXPECT_TRUE(exists("saved.zrk"));
    play("Ng1-f3");
    ui.script({Answer::Yes});
    dialogs.scriptSave(std::nullopt);
    session.tree.fileName.clear();
    EXPECT_FALSE(commands.offerSave());
    EXPECT_TRUE(session.tree.modified);
}

// A game imported from the clipboard is saved without a recent-file entry; once a new game is
// started or a file opened, saves are listed again.
TEST_F(FileCommandsFixture, ImportedGameGetsNoRecentFileEntry) {
    const std::string before = session.settings.recentFiles[0].caption;
    commands.setImported(true);
    play(" e2-e4");
    dialogs.scriptSave(path("imported.zrk"));
    ASSERT_TRUE(commands.saveCurrent());
    ASSERT_TRUE(commands.saveCurrent()); // under its name now
    EXPECT_EQ(session.settings.recentFiles[0].caption, before);
    EXPECT_FALSE(session.settings.recentFiles[0].shown);

    ASSERT_TRUE(commands.openNamed(path("imported.zrk")));
    EXPECT_FALSE(commands.imported());
    EXPECT_EQ(session.settings.recentPath(1), path("imported.zrk"));

    commands.setImported(true);
    ASSERT_TRUE(commands.newGame());
    EXPECT_FALSE(commands.imported());
    dialogs.scriptSave(path("new.zrk"));
    ASSERT_TRUE(commands.saveCurrent());
    EXPECT_EQ(session.settings.recentPath(1), path("new.zrk"));
}

} // namespace
} // namespace zrk
