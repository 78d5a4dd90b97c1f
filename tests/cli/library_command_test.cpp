/*
 * Drives the library verb over real files: two imported games are gathered into library files,
 * which are then loaded, searched, shown as a move tree and updated. SetUp imports the games but
 * creates no library, so each test that needs one runs create first, and the refusal test relies
 * on there being none. The expected counts follow from the games being three half-moves long,
 * which gives three positions for each file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "cli/cli_run.h"
#include "platform/atomic_file.h"

namespace zrk::cli {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as raw bytes, for comparing library files before and after a command.
std::string bytesOf(const fs::path& path) {
    std::string bytes;
    readWholeFile(path.string(), bytes);
    return bytes;
}

struct LibraryCommand : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zrk-cli-library-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Both games begin 1.e4 e5 and part at White's second move, one won by White and one
        // drawn, so a position can have two hits and a tree two branches. The stream is a
        // temporary and closes at the end of the statement, before the import reads the file.
        std::ofstream(dir / "g.pgn") << "[Event \"A\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
                                        "[Event \"B\"]\n[Result \"1/2-1/2\"]\n\n"
                                        "1. e4 e5 2. Nc3 1/2-1/2\n";
        // An import marks its games as excluded from the library unless --library is given;
        // without it there would be nothing to gather here.
        ASSERT_EQ(run({"import", (dir / "g.pgn").string(), "--into", (dir / "games").string(),
                       "--library"})
                      .status,
                  0);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Path of the n-th imported game. The three fixed zeros suit the numbers 1 to 9: 2 gives
    // 0002.ZRK.
    std::string game(int n) const {
        return (dir / "games" / ("000" + std::to_string(n) + ".ZRK")).string();
    }
};

TEST_F(LibraryCommand, CreatesLoadsAndListsTheHitsOfAPosition) {
    const CliRun created = run({"library", "create", "--depth", "3", "--dir", dir.string()});
    ASSERT_EQ(created.status, 0) << created.err;
    // 2 files with 3 half-moves each make 6 positions.
    EXPECT_EQ(created.out, "Library information from 2 files, 6 positions.\n");
    EXPECT_EQ(created.err, ""); // no progress line when standard error is no terminal
    EXPECT_EQ(run({"library", "load", "--dir", dir.string()}).out, created.out);

    // After 1.e4 e5 both games; the game given is not its own hit.
    const CliRun fen = run({"library", "hits", "--dir", dir.string(), "--fen",
                            "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"});
    EXPECT_EQ(fen.out, "½-½\t\t" + game(2) + "\t3\n1-0\t\t" + game(1) + "\t3\n");
    // Node 3 is the position after 1...e5, the start being 1 and 1.e4 being 2, so this asks for
    // the same position as the FEN above.
    const CliRun own = run({"library", "hits", game(1), "--node", "3", "--dir", dir.string()});
    EXPECT_EQ(own.out, "½-½\t\t" + game(2) + "\t3\n");

    // Two more bytes are enough for the file to differ from what the library recorded. Its 3
    // positions drop out of the 6 and the file is named as omitted.
    std::ofstream(game(2), std::ios::app) << "\r\n"; // changed since
    const CliRun load = run({"library", "load", "--dir", dir.string()});
    EXPECT_EQ(load.out, "Library information from 1 files, 3 positions.\nomitted\t0002.ZRK\n");
}

TEST_F(LibraryCommand, PrintsTheTreeOfAPositionMostPlayedFirst) {
    ASSERT_EQ(run({"library", "create", "--dir", dir.string()}).status, 0);
    // Puts the verb and the directory before the arguments, so a call gives only the position. It
    // returns a value, which rules out ASSERT, so a bad status is recorded and the test goes on.
    const auto tree = [&](Arguments args) {
        args.insert(args.begin(), {"library", "tree", "--dir", dir.string()});
        const CliRun result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    // Move, games, White wins, draws, Black wins, unfinished, score of the side to move, and my
    // games with my wins, draws and losses (these imported games name no side of mine).
    EXPECT_EQ(tree({"--fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}),
              "e4\t2\t1\t1\t0\t0\t75.0%\t0\t0\t0\t0\n");
    EXPECT_EQ(tree({"--fen", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"}),
              "Nc3\t1\t0\t1\t0\t0\t50.0%\t0\t0\t0\t0\n"
              "Nf3\t1\t1\t0\t0\t0\t100.0%\t0\t0\t0\t0\n");
    // The game given is left out of its own tree; Black to move after 1.e4 has nothing else.
    EXPECT_EQ(tree({game(1), "--node", "3"}), "Nc3\t1\t0\t1\t0\t0\t50.0%\t0\t0\t0\t0\n");
    // The side to move is part of the position: this FEN has White to move after 1.e4, which
    // neither game reached. No match is not an error, so the output is empty and the status still
    // 0.
    EXPECT_EQ(tree({"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"}), "");
    EXPECT_EQ(run({"library", "tree", "--dir", dir.string()}).status, 1);
}

TEST_F(LibraryCommand, UpdateWritesTheFilesOfAFullCreation) {
    ASSERT_EQ(run({"library", "create", "--dir", dir.string()}).status, 0);
    // Imports the first game a second time into another folder below the same directory. Its moves
    // are known already, but as a third file it still adds 3 positions, making 9.
    ASSERT_EQ(run({"import", (dir / "g.pgn").string(), "--games", "1-1", "--into",
                   (dir / "more").string(), "--library"})
                  .status,
              0);
    const CliRun updated = run({"library", "update", "--dir", dir.string()});
    EXPECT_EQ(updated.out, "Library information from 3 files, 9 positions.\n");
    // Both files are read before the full creation below writes them anew.
    const std::string file1 = bytesOf(dir / "LibFile1.dat"), file2 = bytesOf(dir / "LibFile2.dat");
    ASSERT_EQ(run({"library", "create", "--dir", dir.string()}).out, updated.out);
    EXPECT_EQ(bytesOf(dir / "LibFile1.dat"), file1);
    EXPECT_EQ(bytesOf(dir / "LibFile2.dat"), file2);
}

TEST_F(LibraryCommand, RefusesWhatItCannotDo) {
    struct Case {
        Arguments args;
        std::string err;
    };
    const std::string usage =
        "usage: zrk library create [--depth N] | load | hits (--fen FEN | FILE.zrk [--node ID]) | "
        "tree (--fen FEN | FILE.zrk [--node ID]) | update [--depth N]  [--dir DIR]\n";
    // A missing library gets the message alone, while wrong arguments get the usage as well. In
    // the last case the board is empty too, but the complaint is about --node, which needs a game
    // file to refer to.
    const std::vector<Case> cases = {
        {{"library", "load", "--dir", dir.string()},
         "zrk: Cannot load from the library files - use Library | Create\n"},
        {{"library", "create", "--depth", "0", "--dir", dir.string()},
         "zrk library: --depth takes a number of half-moves of 1 or more\n" + usage},
        {{"library", "create", "extra"}, "zrk library: unexpected argument 'extra'\n" + usage},
        {{"library", "hits", "--fen", "8/8/8/8/8/8/8/8 w - - 0 1", "--node", "3"},
         "zrk library: --node requires FILE.zrk\n" + usage},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
    }
}

} // namespace
} // namespace zrk::cli
