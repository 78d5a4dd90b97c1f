/*
 * Runs the export and fen verbs in-process and compares status, output and errors with expected
 * text. The fixture plays a short game in a Session and saves it under the temporary directory;
 * the tests then hand its path to the verbs, so what is checked has passed through the game file
 * on disk. Two further tests build files of their own, one from a game with a set-up position and
 * one from raw lines in an old layout. Output is mostly compared byte for byte, line ends
 * included: the game layouts end their lines in CR LF, a printed FEN in a bare LF.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "cli/cli_run.h"
#include "cli/commands.h"
#include "interchange/pgn_import.h"
#include "interchange/position_text.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/session.h"

namespace zrk::cli {
namespace {

// A game file written by the program itself: 1.e4 {open} e5 2.Nf3 with 1...c5 as a variation.
struct ExportCommandTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_export_cli_" + std::to_string(::getpid()));
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::string path = (dir / "game.zrk").string();
    NodeId e4Id = 0;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        testing::FakeUi ui;
        Session session(ui);
        session.header.white = "Smith";
        session.header.black = "Jones";
        session.header.result = GameResult::Unknown;
        GameNode* e4 = play(session, " e2-e4");
        // Shows up as {open} in the rows that pass --comments and must be absent from the others.
        e4->comment = "open";
        // Source of "White = 2, Black = 0" in the correspondence rows; no other move is given any
        // days.
        e4->daysTaken = 2;
        // The id is copied because the session, and the node with it, is gone when SetUp returns,
        // while the id can still be passed to --node.
        e4Id = e4->id;
        play(session, " e7-e5");
        play(session, "Ng1-f3");
        // Back to the position after 1.e4, so that c5 becomes a second reply beside e5. Without
        // this step c7-c5 would still be legal, but as 2...c5 it would lengthen the game instead
        // of adding a variation.
        session.goToNode(e4, false);
        play(session, " c7-c5");
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, gameFileText(session), error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Plays the legal move whose long text equals longText and returns its node. The text must
    // match to the character: a pawn move starts with a blank, as in " e2-e4", where a piece move
    // has its letter, as in "Ng1-f3".
    static GameNode* play(Session& session, const std::string& longText) {
        session.computeLegalMoves();
        // The first two characters of an entry are not part of the long move text and are left out
        // of the comparison; the whole entry is what playEntry takes.
        for (const std::string& entry : session.ensureLegalMoves())
            if (entry.substr(2) == longText) return session.playEntry(entry);
        // The ASSERT macros need a function returning void, so the failure is recorded here and
        // null returned.
        ADD_FAILURE() << longText;
        return nullptr;
    }
};

TEST_F(ExportCommandTest, PrintsEachLayoutAsTheClipboardGetsIt) {
    struct Row {
        Arguments options;
        std::string text;
    };
    // The first row, without options, expects the PGN text without comments, which makes pgn the
    // default layout. With --pairs 0 the players' line and the move numbers go and the last move
    // alone is left, yet the day totals still cover the whole game.
    const Row rows[] = {
        {{},
         "[Event \"?\"]\r\n[Site \"?\"]\r\n[Date \"?\"]\r\n[Round \"?\"]\r\n[White \"Smith\"]\r\n"
         "[Black \"Jones\"]\r\n[Result \"*\"]\r\n[TimeControl \"?\"]\r\n\r\n1.e4 e5 "
         "2.Nf3\r\n*\r\n"},
        {{"--layout", "pgn", "--comments"},
         "[Event \"?\"]\r\n[Site \"?\"]\r\n[Date \"?\"]\r\n[Round \"?\"]\r\n[White \"Smith\"]\r\n"
         "[Black \"Jones\"]\r\n[Result \"*\"]\r\n[TimeControl \"?\"]\r\n\r\n"
         "1.e4 {open} e5 2.Nf3\r\n*\r\n"},
        {{"--layout", "newlines"}, "\tSmith - Jones\r\n1.\te4\te5\r\n2.\tNf3\r\n"},
        {{"--layout", "semicolons", "--comments"},
         " Smith - Jones\r\n1. e4 {open}, e5;  2. Nf3,\r\n"},
        {{"--layout", "correspondence"},
         "\tSmith - Jones\r\n1.\te4\te5\r\n2.\tNf3\r\n\r\nTotal days : White = 2, Black = "
         "0\r\n\r\n"},
        {{"--layout", "correspondence", "--pairs", "0"},
         "Nf3\r\n\r\nTotal days : White = 2, Black = 0\r\n"},
        {{"--layout", "details"}, "\tSmith - Jones\r\n"},
        {{"--layout", "variations", "--comments", "--numbers"},
         "\tSmith - Jones\r\n\r\n1. e4 {open}\r\n... e5; ( c5 )\r\n2. Nf3\r\n"},
    };
    for (const Row& row : rows) {
        Arguments args{"export", path};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // The last argument names the failing row; for the row without options that is the path.
        EXPECT_EQ(r.out, row.text) << args.back();
    }
}

TEST_F(ExportCommandTest, HtmlWithAppletCalls) {
    const CliRun r = run({"export", path, "--layout", "html", "--applets"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the page begins with this text.
    EXPECT_EQ(r.out.rfind("<html><head><title>" + path + "</title>", 0), 0u);
    // The applet call of the last move carries the position after it: Black to move, half-move
    // clock 1 after the knight move, move number 2.
    EXPECT_NE(r.out.find("<param name=Text value=\"Nf3\"><param name=FEN value=\"rnbqkbnr/pppp1ppp/"
                         "8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\"></applet>\r\n"),
              std::string::npos);
    const std::string end = "<br>*</strong></body></html>\r\n";
    // Checked first because a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
}

TEST_F(ExportCommandTest, FenAtTheEndOrAtANode) {
    EXPECT_EQ(run({"fen", path}).out,
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\n");
    // One move into the game the double step leaves e3 as the en passant square, and the clock is
    // back at 0 after a pawn move.
    EXPECT_EQ(run({"fen", path, "--node", std::to_string(e4Id)}).out,
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n");
    const CliRun missing = run({"fen", path, "--node", "999"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Not found"), std::string::npos);
}

// A game set up at move 20 with the half-move clock at 7: its FEN counts on from both, in the
// game file and in the PGN's FEN tag.
TEST_F(ExportCommandTest, FenOfASetUpGameCountsOnFromItsStart) {
    testing::FakeUi ui;
    Session session(ui);
    const ImportResult imported = importGameText(
        session, "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w - - 7 20\"]\n20. Kf2 Kd7 21. Kg3 *");
    ASSERT_EQ(imported.movesImported, 3) << imported.stopMessage;
    // Three king moves take the clock from 7 to 10, and Black's one reply raises the move number
    // from 20 to 21.
    EXPECT_EQ(fenText(session), "8/3k4/8/8/8/6K1/8/7R b - - 10 21");
    const std::string setUp = (dir / "setup.zrk").string();
    std::string error;
    ASSERT_TRUE(writeFileAtomically(setUp, gameFileText(session), error)) << error;
    EXPECT_EQ(run({"fen", setUp}).out, "8/3k4/8/8/8/6K1/8/7R b - - 10 21\n");
    // Node 1 is the start position, so Kf2 is node 2 and Kd7 node 3: there the clock is 7 + 2 = 9
    // and White is to move at 21.
    EXPECT_EQ(run({"fen", setUp, "--node", "1"}).out, "4k3/8/8/8/8/8/8/4K2R w - - 7 20\n");
    EXPECT_EQ(run({"fen", setUp, "--node", "3"}).out, "8/3k4/8/8/8/8/5K2/7R w - - 9 21\n");
    EXPECT_NE(run({"export", setUp}).out.find("[FEN \"4k3/8/8/8/8/8/8/4K2R w - - 7 20\"]"),
              std::string::npos);
}

TEST_F(ExportCommandTest, RefusesBadArguments) {
    // Covers a missing file argument, an unknown layout, a number out of range, an option without
    // its value, a file that does not exist and a node that is no number. Each must leave standard
    // output empty.
    for (const Arguments& args :
         {Arguments{"export"}, Arguments{"export", path, "--layout", "odt"},
          Arguments{"export", path, "--pairs", "6"}, Arguments{"export", path, "--pairs"},
          Arguments{"export", (dir / "none.zrk").string()}, Arguments{"fen"},
          Arguments{"fen", path, "--node", "x"}, Arguments{"fen", (dir / "none.zrk").string()}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 1) << args.size();
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

// A game file in the layout without short forms is converted in memory for the verb that reads
// it; the file itself keeps its bytes and nothing is written beside it.
TEST(ReadingVerbs, LeaveAnOldLayoutFileAsItIs) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_old_cli_" + std::to_string(::getpid()));
    // The count of directory entries at the end holds only if nothing is left from an earlier run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "OLD.zrk").string();
    // Fields joined by the field separator, ending in CR LF.
    auto line = [](std::initializer_list<const char*> fields) {
        std::string text;
        // The separator is left out while text is still empty, so the first field of a line must
        // not be empty or the second would join it without one.
        for (const char* f : fields) text += (text.empty() ? "" : "\x1C") + std::string(f);
        return text + "\r\n";
    };
    // The moves stand last to first. Their first three fields link them: 2, 1, 3 for e2-e4 is its
    // own number, the one before and the one after, with 0 for none.
    const std::string old = line({"Smith", "Jones", "", "", "", "", "", "Uw"}) + "3 W\r\n" +
                            line({"3", "2", "0", "3", "T", "", "", "", " e7-e5"}) +
                            line({"2", "1", "3", "2", "T", "", "", "", " e2-e4"}) +
                            line({"1", "0", "2", "0", "T", "", "", "", "Start node"});
    std::string error, bytes;
    ASSERT_TRUE(writeFileAtomically(path, old, error)) << error;

    const CliRun exported = run({"export", path, "--layout", "newlines"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "\tSmith - Jones\r\n1.\te4\te5\r\n");
    const CliRun fen = run({"fen", path});
    EXPECT_EQ(fen.status, 0) << fen.err;
    EXPECT_EQ(fen.out, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2\n");

    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, old);
    // One entry means the old file alone, with no converted copy or backup next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zrk::cli
