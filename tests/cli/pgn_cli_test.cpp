#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

#include "cli/commands.h"
#include "interchange/pgn_file.h"

namespace zrk::cli {
namespace {

std::string lastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct PgnCli : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_pgn_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    int run(const Arguments& args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int status = runCommandLine(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
};

TEST_F(PgnCli, ListShowsTheRowsSeparatedByTabs) {
    const std::string path = write("club.pgn", "[Source \"Club\"]\r\n[Event \"Spring\"]\r\n"
                                               "[White \"R\xE9ti\tR.\"]\r\n\r\n1. Nf3 *\r\n"
                                               "[Event \"Autumn\"]\r\n1. e4 *\r\n");
    std::string out, err;
    EXPECT_EQ(run({"list", path}, out, err), 0) << err;
    // Windows-1252 in the file, UTF-8 on the terminal; a TAB inside a cell becomes a blank.
    EXPECT_EQ(out, "#\tLine\t  Details : Club\n"
                   "1\t2\tSpring : R\xC3\xA9ti R.\n"
                   "2\t6\tAutumn\n");
    EXPECT_TRUE(err.empty());
}

TEST_F(PgnCli, ListRefusesWhatItCannotRead) {
    std::string out, err;
    EXPECT_EQ(run({"list", (dir / "missing.pgn").string()}, out, err), 1);
    EXPECT_EQ(err, "zrk: no such file: " + (dir / "missing.pgn").string() + "\n");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(run({"list"}, out, err), 1);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

} // namespace
} // namespace zrk::cli

namespace zrk::cli {
namespace {

// Runs in the test's own directory, since the import makes its folder in the current one.
struct ImportCli : PgnCli {
    std::filesystem::path before;
    void SetUp() override {
        PgnCli::SetUp();
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(before);
        PgnCli::TearDown();
    }
};

TEST_F(ImportCli, WritesNumberedFilesThatLoadBack) {
    write("club.pgn",
          "[Event \"Spring\"]\r\n[White \"Adams\"]\r\n\r\n1. e4 e5 2. Nf3 {good} Nc6 *\r\n"
          "[Event \"Autumn\"]\r\n\r\n1. d4 Ke7 2. c4 *\r\n"
          "[Event \"Winter\"]\r\n\r\n1. Sf3 Sf6 *\r\n");
    std::string out, err;
    // Game 2 stops early: the files are written, and the exit status says so.
    EXPECT_EQ(run({"import", "club.pgn", "--games", "1-2"}, out, err), 1) << err;
    EXPECT_EQ(lastLine(err), "2 games imported, 1 stopped early");
    const std::string first = (std::filesystem::path("club") / "0001.ZRK").string();
    const std::string second = (std::filesystem::path("club") / "0002.ZRK").string();
    EXPECT_EQ(out, "1\t" + first + "\t4\n2\t" + second +
                       "\t1\tThis move (Ke7) not recognised (after 1. d4)\n");

    // The files are games as the program reads them, the early stop kept with its move.
    EXPECT_EQ(run({"check", first}, out, err), 0) << err;
    EXPECT_NE(out.find("1. e4 e5 2. Nf3 Nc6"), std::string::npos);
    EXPECT_NE(out.find("excludedFromLibrary: true"), std::string::npos) << out;
    EXPECT_EQ(run({"check", second}, out, err), 0) << err;
    EXPECT_NE(out.find("1. d4\n"), std::string::npos) << out;

    // The folder exists now: a second import into it is refused.
    EXPECT_EQ(run({"import", "club.pgn"}, out, err), 1);
    EXPECT_NE(err.find("Already exists?"), std::string::npos) << err;

    // German letters, into a folder of its own, left in the library.
    EXPECT_EQ(run({"import", "club.pgn", "--games", "3-3", "--into", "german", "--language", "G",
                   "--library"},
                  out, err),
              0)
        << err;
    EXPECT_EQ(out, "3\t" + (std::filesystem::path("german") / "0003.ZRK").string() + "\t2\n");
    EXPECT_EQ(run({"check", "german/0003.ZRK"}, out, err), 0) << err;
    EXPECT_NE(out.find("excludedFromLibrary: false"), std::string::npos) << out;
}

// Each game's line says what could not be kept; the summary counts games that stopped, lost
// text or could not be imported, and says "0 stopped early" only when nothing was lost.
TEST_F(ImportCli, ReportsWhatEachGameCouldNotKeep) {
    write("mixed.pgn",
          "[Event \"Whole\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 0\"]\n\n1. e4 Kd7 *\n"
          "[Event \"Long\"]\n[White \"" +
              std::string(30, 'w') +
              "\"]\n\n1. e4 *\n"
              "[Event \"Illegal\"]\n\n1. e4 e5 2. Ke3 *\n"
              "[Event \"No position\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. e4 *\n");
    std::string out, err;
    EXPECT_EQ(run({"import", "mixed.pgn"}, out, err), 1) << err;
    auto file = [&](int n) {
        return (std::filesystem::path("mixed") / numberedGameFileName(n)).string();
    };
    EXPECT_EQ(out, "1\t" + file(1) + "\t2\n" + "2\t" + file(2) +
                       "\t1\tThe White tag is longer than its field's 24 "
                       "characters: the field holds the first 24, the tag is kept whole\n" +
                       "3\t" + file(3) + "\t2\tThis move (Ke3) not recognised (after 1... e5)\n" +
                       "4\tnot imported\tThe FEN tag of game 4 is no position to play from: "
                       "Invalid FEN: each side needs exactly one king\n");
    EXPECT_EQ(lastLine(err), "3 games imported, 1 stopped early, 1 with text cut, 1 not imported");
    EXPECT_FALSE(std::filesystem::exists(file(4)));

    EXPECT_EQ(run({"import", "mixed.pgn", "--games", "1-1", "--into", "whole"}, out, err), 0)
        << err;
    EXPECT_EQ(lastLine(err), "1 game imported, 0 stopped early");
    EXPECT_EQ(run({"import", "mixed.pgn", "--games", "2-2", "--into", "cut"}, out, err), 1) << err;
    EXPECT_EQ(lastLine(err), "1 game imported, 1 with text cut");
}

// With standard output and standard error in one stream, what a game's import has to say comes
// after the line of the game before it and before its own line.
TEST_F(ImportCli, EachGameSaysItsMessagesInTurn) {
    write("three.pgn", "[Event \"One\"]\n\n1. e4 e5 *\n"
                       "[Event \"Two\"]\n\n1. e4 e5 2. Ke3 *\n"
                       "[Event \"Three\"]\n\n1. d4 Ke6 *\n"
                       "[Event \"Four\"]\n\n1. c4 *\n");
    std::ostringstream both;
    EXPECT_EQ(runCommandLine({"import", "three.pgn"}, both, both), 1);
    auto file = [&](int n) {
        return (std::filesystem::path("three") / numberedGameFileName(n)).string();
    };
    EXPECT_EQ(both.str(), "1\t" + file(1) + "\t2\n" + "This move (Ke3) not recognised\n" + "2\t" +
                              file(2) + "\t2\tThis move (Ke3) not recognised (after 1... e5)\n" +
                              "This move (Ke6) not recognised\n" + "3\t" + file(3) +
                              "\t1\tThis move (Ke6) not recognised (after 1. d4)\n" + "4\t" +
                              file(4) + "\t1\n" + "4 games imported, 2 stopped early\n");
}

// A file that cannot be written whole is reported for its own game, which is then not counted as
// written, while the games around it are.
TEST_F(ImportCli, AFileNotWrittenIsReportedForItsGame) {
    write("sizes.pgn", "[Event \"One\"]\n\n1. e4 e5 *\n"
                       "[Event \"Two\"]\n\n1. e4 {" +
                           std::string(3000, 'c') +
                           "} e5 *\n"
                           "[Event \"Three\"]\n\n1. d4 *\n");
    // No file may grow past 2000 bytes: the second game's cannot be written.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 2000;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::ostringstream both;
    const int status = runCommandLine({"import", "sizes.pgn"}, both, both);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(status, 1);
    auto file = [&](int n) {
        return (std::filesystem::path("sizes") / numberedGameFileName(n)).string();
    };
    EXPECT_EQ(both.str(), "1\t" + file(1) + "\t2\n" + "Cannot open ./.sizes.part/0002.ZRK\n" +
                              "2\t" + file(2) + "\t2\n" + "3\t" + file(3) + "\t1\n" +
                              "3 games imported, 0 stopped early\n");
    EXPECT_TRUE(std::filesystem::exists(file(1)));
    EXPECT_FALSE(std::filesystem::exists(file(2)));
    EXPECT_TRUE(std::filesystem::exists(file(3)));
}

// A game file through `zrk export --layout pgn-tree` and `zrk import --variations` comes back
// byte for byte: details, side played, library exclusion, view, Variations past the Game line.
TEST_F(ImportCli, TheTreeLayoutBringsTheGameFileBackByteForByte) {
    write("study.pgn",
          "[Event \"Study\"]\n[Site \"Brno\"]\n[ECO \"C20\"]\n\n{Start} 1. e4 e5 {[%clk 1:00:00]} "
          "2. Nf3 (2. f4 exf4) 2... Nc6 *\n");
    std::string out, err;
    ASSERT_EQ(run({"import", "study.pgn", "--variations", "--library"}, out, err), 0) << err;
    const std::string game = (std::filesystem::path("study") / "0001.ZRK").string();
    ASSERT_EQ(run({"details", game, "--set", "myReference=board 3", "--set", "iPlayed=Black",
                   "--set", "comment=a long note"},
                  out, err),
              0)
        << err;
    std::ifstream file(game, std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(file), {});
    ASSERT_NE(original.find("T\x1C"
                            "ECO\x1C"
                            "C20\r\n"),
              std::string::npos)
        << original;
    ASSERT_EQ(run({"export", game, "--layout", "pgn-tree"}, out, err), 0) << err;
    EXPECT_NE(out.find("[ZrkReference \"board 3\"]"), std::string::npos) << out;
    write("again.pgn", out);
    ASSERT_EQ(run({"import", "again.pgn", "--variations"}, out, err), 0) << err;
    std::ifstream in((std::filesystem::path("again") / "0001.ZRK").string(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
}

TEST_F(ImportCli, RefusesBadArguments) {
    write("club.pgn", "[Event \"Spring\"]\r\n\r\n1. e4 *\r\n");
    std::string out, err;
    EXPECT_EQ(run({"import", "club.pgn", "--games", "3-1"}, out, err), 1);
    EXPECT_NE(err.find("Invalid range of Game numbers"), std::string::npos) << err;
    EXPECT_EQ(run({"import", "club.pgn", "--language", "X"}, out, err), 1);
    EXPECT_EQ(run({"import"}, out, err), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "club"));
}

} // namespace
} // namespace zrk::cli
