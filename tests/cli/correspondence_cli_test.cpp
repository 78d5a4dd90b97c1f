/*
 * Tests the details and mymove verbs on game files that the fixture makes by playing moves in a
 * Session and saving its text. The working directory is switched to a temporary one for each test,
 * so relative names, the settings file and the backups all land there. What details saves is
 * checked by reading the file back, directly or through the check verb.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "cli/cli_run.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/session.h"

namespace zrk::cli {
namespace {

namespace fs = std::filesystem;

// A directory of game files written by the program itself, made the current directory, where
// the program keeps its settings file.
struct CorrespondenceCliTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zrk_corr_cli_" + std::to_string(::getpid()));
    fs::path before = fs::current_path();

    void SetUp() override {
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leave the directory before deleting it, so that the process is not left in one that no
        // longer exists.
        fs::current_path(before);
        fs::remove_all(dir);
    }

    // Plays the long moves; the dates go to the last one.
    static void write(const fs::path& path, SidePlayed me, const std::vector<std::string>& moves,
                      const char* received = "", const char* sent = "",
                      GameResult result = GameResult::Unknown) {
        testing::FakeUi ui;
        Session session(ui);
        session.header.white = "Smith";
        session.header.black = "Jones";
        session.header.iPlayed = me;
        session.header.result = result;
        // Each move gets its own number as its days taken, so for e4 e5 White has 1 and Black 2,
        // the last two columns mymove prints for a.zrk.
        int days = 1;
        for (const std::string& move : moves) {
            // The legal moves are worked out anew for each position. An entry has two characters
            // before its long move, hence substr(2), and a pawn move keeps its leading blank, as
            // in " e2-e4".
            session.computeLegalMoves();
            for (const std::string& entry : session.ensureLegalMoves())
                if (entry.substr(2) == move) {
                    session.playEntry(entry)->daysTaken = static_cast<std::int16_t>(days++);
                    break;
                }
        }
        // The current node is now the last move played, or the start node if there were none.
        session.tree.currentNode->received = received;
        session.tree.currentNode->sent = sent;
        // "sub/b.zrk" needs its folder made first; a bare name has an empty parent, which cannot
        // be created.
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path.string(), gameFileText(session), error)) << error;
    }
    static std::string read(const fs::path& path) {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(path.string(), bytes));
        return bytes;
    }
};

TEST_F(CorrespondenceCliTest, DetailsPrintsAndSetsTheFieldsOfTheDialog) {
    write("g.zrk", SidePlayed::White, {" e2-e4"});
    CliRun r = run({"details", "g.zrk"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "white: Smith\nblack: Jones\ntournament: \nstartDate: \nadjudicationDate: \n"
                     "myReference: \ncomment: \nresult: Unknown\niPlayed: White\n"
                     "excludedFromLibrary: true\n");

    // The tab in the comment must come back as a blank, and the name goes in and out as UTF-8.
    r = run({"details", "g.zrk", "--set", "black=M\xC3\xBCller", "--set", "result=Draw", "--set",
             "comment=one\ttwo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("black: M\xC3\xBCller\n"), std::string::npos);
    const CliRun check = run({"check", "g.zrk"});
    EXPECT_NE(check.out.find("black: M\xC3\xBCller\n"), std::string::npos);
    EXPECT_NE(check.out.find("result: Draw\n"), std::string::npos);
    EXPECT_NE(check.out.find("comment: one two\n"), std::string::npos);
    EXPECT_NE(check.out.find("game: 1. e4"), std::string::npos); // the moves are kept
    EXPECT_FALSE(fs::exists("g.bak"));                           // no backups asked for

    // Any refused change leaves the file as it was, the changes before it included.
    const std::string saved = read("g.zrk");
    // In the first case white=Ann is acceptable by itself, but the 25 characters for black are
    // refused, so neither may be saved. The others are a side that does not exist, a field that
    // cannot be set, a missing value and a missing file.
    for (const Arguments& refused :
         {Arguments{"details", "g.zrk", "--set", "white=Ann", "--set",
                    "black=" + std::string(25, 'x')},
          Arguments{"details", "g.zrk", "--set", "iPlayed=Me"},
          Arguments{"details", "g.zrk", "--set", "nodes=3"}, Arguments{"details", "g.zrk", "--set"},
          Arguments{"details", "missing.zrk", "--set", "white=Ann"}}) {
        r = run(refused);
        EXPECT_EQ(r.status, 1) << refused.back();
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(read("g.zrk"), saved);
    }
}

TEST_F(CorrespondenceCliTest, DetailsKeepsABackupWhenTheSettingsAskForOne) {
    write("g.zrk", SidePlayed::White, {" e2-e4"});
    const std::string first = read("g.zrk");
    std::string error;
    ASSERT_TRUE(writeFileAtomically("ZAVERORU.INI", "SB\r\nFFFFFFFF\r\n", error));
    EXPECT_EQ(run({"details", "g.zrk", "--set", "tournament=Cup"}).status, 0);
    // The backup has the name of the game with the extension bak, and holds the bytes from before
    // the change.
    EXPECT_EQ(read("g.bak"), first);
    EXPECT_NE(read("g.zrk").find("Cup"), std::string::npos);
}

TEST_F(CorrespondenceCliTest, MyMoveListsGamesInProgressMineFirstOldestFirst) {
    write("a.zrk", SidePlayed::White, {" e2-e4", " e7-e5"}, "1999.01.10");
    write("sub/b.zrk", SidePlayed::Black, {" d2-d4"}, "3 Jan 99");
    write("c.zrk", SidePlayed::White, {" e2-e4"}, "", "1999.01.02");
    write("d.zrk", SidePlayed::White, {" e2-e4", " e7-e5"}, "1999.01.01", "", GameResult::Draw);
    write("e.zrk", SidePlayed::Neither, {" c2-c4"});
    CliRun r = run({"mymove"});
    EXPECT_EQ(r.status, 0) << r.err;
    // d.zrk is left out because it has a result. The dates are compared as dates, not as text: 3
    // Jan 99 comes before 1999.01.10. c.zrk has the earliest date but follows them, as the
    // opponent is to move, and its date is the one sent, not received. With neither side mine,
    // both names are shown and the game comes last.
    EXPECT_EQ(r.out, "sub/b.zrk\tSmith\tBlack\tmine\t1. d4\t3 Jan 99\t1\t0\n"
                     "a.zrk\tJones\tWhite\tmine\t1... e5\t1999.01.10\t1\t2\n"
                     "c.zrk\tJones\tWhite\ttheirs\t1. e4\t1999.01.02\t1\t0\n"
                     "e.zrk\tSmith - Jones\tNeither\t-\t1. c4\t\t1\t0\n");
    // An absolute directory gives the same rows, so names are printed relative to the directory
    // searched.
    EXPECT_EQ(run({"mymove", dir.string()}).out, r.out);

    // A damaged file is named and makes the status 1; the others are listed all the same.
    std::string error;
    ASSERT_TRUE(writeFileAtomically("sub/x.zrk", "not a game\r\n", error));
    r = run({"mymove", "."});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("x.zrk"), std::string::npos);
    // Four rows as before: the damaged file adds none and hides none.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4);
    EXPECT_EQ(run({"mymove", "nowhere"}).status, 1);
}

} // namespace
} // namespace zrk::cli
