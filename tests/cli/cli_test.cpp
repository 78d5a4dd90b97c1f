/*
 * Runs the perft, moves and check verbs in the test process and compares exit status and output
 * with fixed text. The tests of check share one game, kGame, which their fixture writes to a fresh
 * directory, whole or with one byte changed, so the expected listing, copy and messages all follow
 * from that constant.
 */
#include "cli/cli_run.h"
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zrk::cli {
namespace {

// Trailing line ends are skipped first: "a\nb\n" has end 2 and start 1, which gives "b". Empty
// text gives an empty string, because npos + 1 wraps to a length of 0.
std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(Perft, PrintsTheLeafCount) {
    EXPECT_EQ(run({"perft", "3"}).out, "8902\n");
    const CliRun kiwipete =
        run({"perft", "2", "--fen",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"});
    EXPECT_EQ(kiwipete.out, "2039\n");
    // The FEN may also come as separate words.
    EXPECT_EQ(run({"perft", "1", "--fen", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", "w", "-", "-"}).out,
              "14\n");
}

// A missing depth, a depth that is no number and a board that is no FEN must each fail before
// anything reaches standard output.
TEST(Perft, RefusesBadInput) {
    for (const Arguments& args : {Arguments{"perft"}, Arguments{"perft", "x"},
                                  Arguments{"perft", "2", "--fen", "rubbish w - -"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Moves, ListsTheInitialPosition) {
    const CliRun r = run({"moves"});
    EXPECT_EQ(r.status, 0);
    // A pawn has a blank where a piece has its letter, so these three rows are 11 characters each
    // with their line ends, 33 in all.
    EXPECT_EQ(r.out.substr(0, 33), " a2-a3\t a3\n a2-a4\t a4\nNb1-a3\tNa3\n");
    EXPECT_NE(r.out.find("Ng1-f3\tNf3\n"), std::string::npos);
    EXPECT_EQ(lastLine(r.out), "20 valid moves");
}

TEST(Moves, PlaysLongAndShortMovesToMate) {
    const CliRun r = run({"moves", "f2-f3", "e5", "g4", "Qd8-h4"});
    EXPECT_EQ(r.status, 0);
    // With no move left to list, the count is followed by the reason the game is over.
    EXPECT_EQ(r.out, "0 valid moves\nCheckmate\n");
    // The capture on d6 is legal only because the black d-pawn has just moved two squares.
    const CliRun ep = run({"moves", "e4", "c5", "e5", "d5", "exd6 e.p."});
    EXPECT_EQ(ep.status, 0);
    EXPECT_NE(ep.out.find("valid moves"), std::string::npos);
    const CliRun promo = run({"moves", "--fen", "8/4P3/8/8/8/8/8/k3K3 w - - 0 1", "e8 =Q"});
    EXPECT_EQ(promo.status, 0) << promo.err;
}

TEST(Moves, StalemateAndIllegalMoves) {
    // From f7 the queen takes g8, g7 and h7 from the king without giving check, so the same count
    // of 0 must end in Stalemate.
    EXPECT_EQ(run({"moves", "--fen", "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "Qf7"}).out,
              "0 valid moves\nStalemate\n");
    // The second e4 is Black's turn, and no black piece can reach that square.
    const CliRun bad = run({"moves", "e4", "e4"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("'e4'"), std::string::npos);
    EXPECT_TRUE(bad.out.empty());
}

TEST(Commands, UnknownVerbShowsUsage) {
    const CliRun r = run({"frobnicate"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zrk perft DEPTH"), std::string::npos);
}

} // namespace
} // namespace zrk::cli

namespace zrk::cli {
namespace {

struct CheckFiles : ::testing::Test {
    // Each test its own directory: ctest runs the tests of this fixture side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zrk_cli_check_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the CR LF pairs and single bytes as given. The temporary stream closes at
    // the end of its statement, so the file is complete before a verb reads it.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

// Fields end in 0x1C and the nodes stand last move first. Each node starts with its own id, that
// of the move before and that of the move after, 0 for none: Nf3 is 4, 3, 0. The literal is split
// wherever a hex digit follows \x1C, since the escape would otherwise swallow it, as in "\x1C3".
// The byte E9 is an accented e in Latin-1.
const std::string kGame = "Smith\x1CJones\x1C"
                          "Cup\x1C"
                          "01/02/1996\x1C\x1CR1\x1C"
                          "caf\xE9\x1C"
                          "Dw\r\n"
                          "4 LEW*\r\n"
                          "4\x1C"
                          "3\x1C"
                          "0\x1C"
                          "4\x1C"
                          "T\x1C\x1C\x1C\x1CNg1-f3\x1CNf3\x1C-1\r\n"
                          "3\x1C"
                          "2\x1C"
                          "4\x1C"
                          "3\x1C"
                          "T\x1C\x1C\x1C\x1C e7-e5\x1C e5\x1C-1\r\n"
                          "2\x1C"
                          "1\x1C"
                          "3\x1C"
                          "2\x1C"
                          "T\x1C\x1C\x1C\x1C e2-e4\x1C e4\x1C-1\r\n"
                          "1\x1C"
                          "0\x1C"
                          "2\x1C"
                          "0\x1C"
                          "T\x1C\x1C\x1C\x1CStart node\x1CStart\x1C-1\r\n";

TEST_F(CheckFiles, PrintsTheGameAndRewritesIt) {
    const std::string in = write("in.zrk", kGame);
    const std::string out = (dir / "out.zrk").string();
    std::ostringstream o, e;
    EXPECT_EQ(runCommandLine({"check", in, "--rewrite", out}, o, e), 0) << e.str();
    EXPECT_EQ(o.str(), "nodes: 4\n"
                       "white: Smith\n"
                       "black: Jones\n"
                       "tournament: Cup\n"
                       "startDate: 01/02/1996\n"
                       "adjudicationDate: \n"
                       "myReference: R1\n"
                       "comment: caf\xC3\xA9\n"
                       "result: Draw\n"
                       "iPlayed: White\n"
                       "excludedFromLibrary: false\n"
                       "game: 1. e4 e5 2. Nf3\n");
    std::string written;
    std::ifstream f(out, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(f), {});
    // The copy must match byte for byte, so the UTF-8 of the printed comment must not find its way
    // into the file.
    EXPECT_EQ(written, kGame);
}

// The reader's messages and the refusal are one line, naming the file, for every verb that
// reads a game file.
TEST_F(CheckFiles, ReportsTheReadersMessagesInOneLine) {
    std::string bad = kGame;
    // The pattern is 7 bytes long and only its last one changes: the node of Nf3 now refers to id
    // 9, which no node has.
    bad.replace(bad.find("4\x1C"
                         "3\x1C"
                         "0\x1C"
                         "4"),
                7,
                "4\x1C"
                "3\x1C"
                "0\x1C"
                "9");
    const std::string path = write("bad.zrk", bad);
    for (const char* verb : {"check", "export", "fen"}) {
        std::ostringstream o, e;
        EXPECT_EQ(runCommandLine({verb, path}, o, e), 1) << verb;
        EXPECT_EQ(e.str(), "zrk: " + path +
                               ": Missing ID : 9 - Cannot restore from this file - absent or "
                               "corrupt?\n")
            << verb;
        EXPECT_TRUE(o.str().empty()) << verb;
    }
}

TEST_F(CheckFiles, AFailedRewriteIsOneLine) {
    const std::string in = write("in.zrk", kGame);
    std::ostringstream o, e;
    // A directory stands where the output file should go, so the game is read but the save fails.
    EXPECT_EQ(runCommandLine({"check", in, "--rewrite", dir.string()}, o, e), 1);
    EXPECT_EQ(e.str(), "zrk: " + dir.string() + ": Cannot open " + dir.string() +
                           " - Save was unsuccessful\n");
}

} // namespace
} // namespace zrk::cli
