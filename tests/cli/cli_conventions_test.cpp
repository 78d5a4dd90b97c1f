// The command line's conventions: help and version, usage on a bad command line, one line and
// exit status 1 for every path a verb cannot use, the import's summary, and UTF-8 output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "cli/cli_run.h"
#include "cli/commands.h"
#include "platform/atomic_file.h"

namespace zrk::cli {
namespace {

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CliConventions, HelpAndVersionGoToStandardOutput) {
    for (const Arguments& args : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"help"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        // A line for every verb: its name and what it does.
        for (const Verb& verb : verbs()) {
            // The newline and two blanks before the name and the blank after it tie the match to
            // the start of a help line, so a verb mentioned inside another verb's summary does not
            // count.
            EXPECT_NE(r.out.find(std::string("\n  ") + verb.name + " "), std::string::npos);
            // Compares at most the first 20 characters, which leaves the help free to lay out the
            // rest of a summary differently.
            EXPECT_NE(r.out.find(std::string(verb.summary).substr(0, 20)), std::string::npos);
        }
        EXPECT_TRUE(r.err.empty());
    }
    for (const Verb& verb : verbs()) {
        for (const Arguments& args :
             {Arguments{verb.name, "--help"}, Arguments{"help", verb.name}}) {
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 0) << verb.name;
            // The usage has to be the very first text, and both spellings, the option after the
            // verb and the verb after help, must give it.
            EXPECT_TRUE(r.out.starts_with(std::string("usage: ") + verb.usage + "\n")) << r.out;
        }
        // The version option wins over the verb, which gets no file here and would otherwise be a
        // usage error.
        const CliRun version = run({verb.name, "--version"});
        EXPECT_EQ(version.status, 0) << verb.name;
        EXPECT_EQ(version.out, std::string("zrk ") + kVersion + "\n");
    }
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("zrk ") + kVersion + "\n");
}

TEST(CliConventions, AUsageErrorPrintsThatVerbsUsage) {
    // The cases are a missing file, one file too many, an unknown option and an unknown option
    // value. The test creates none of the files it names, so the usage has to appear without them.
    for (const Arguments& args :
         {Arguments{"list"}, Arguments{"list", "a.pgn", "b.pgn"}, Arguments{"import"},
          Arguments{"import", "a.pgn", "--bogus"}, Arguments{"export"},
          Arguments{"export", "g.zrk", "--layout", "nonsense"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        const Verb* verb = nullptr;
        for (const Verb& v : verbs())
            if (args[0] == v.name) verb = &v;
        // Stops the test here because the next line dereferences the pointer.
        ASSERT_NE(verb, nullptr);
        EXPECT_NE(r.err.find(std::string("usage: ") + verb->usage), std::string::npos) << r.err;
        // Errors go to standard error alone, so a command reading the output through a pipe
        // receives nothing.
        EXPECT_TRUE(r.out.empty());
    }
}

// Gives each test an empty working directory holding one subdirectory, "folder". The process id
// and the test name are part of its path, so tests running at the same time in separate processes
// do not share files.
struct CliPaths : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zrk_cli_paths_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path before;
    void SetUp() override {
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "folder");
        // The working directory belongs to the whole process, so it is saved here and put back in
        // TearDown; the tests can then use short relative paths and compare messages that contain
        // them.
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // Leaves the directory before deleting it, so the process is not left in a directory that
        // no longer exists.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the bytes and line ends exactly as given. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before the next run reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

// Every verb given a path it cannot use says so and exits 1; none aborts.
TEST_F(CliPaths, EveryVerbOnABadPathExitsWithOneLine) {
    // Three ways to fail: no such file, a directory in place of a file, and a file whose folder
    // does not exist either.
    const char* const paths[] = {"missing.pgn", "folder", "nowhere/missing.zrk"};
    const std::vector<std::vector<std::string>> verbsWithPaths = {
        {"list"}, {"import"}, {"check"}, {"export"}, {"fen"}, {"compress"}};
    for (const auto& verb : verbsWithPaths)
        for (const char* path : paths) {
            if (verb[0] == "compress" && std::string(path) == "folder")
                continue; // a folder is its input
            const CliRun r = run({verb[0], path});
            EXPECT_EQ(r.status, 1) << verb[0] << " " << path;
            EXPECT_FALSE(r.err.empty()) << verb[0] << " " << path;
            EXPECT_LE(lineCount(r.err), 2u) << verb[0] << " " << path << ": " << r.err;
        }
    EXPECT_EQ(run({"list", "folder"}).err, "zrk: folder is a directory, not a PGN file\n");
    EXPECT_EQ(run({"import", "folder"}).err, "zrk: folder is a directory, not a PGN file\n");
}

TEST_F(CliPaths, FilesWithoutGamesAndMissingFoldersForInto) {
    write("empty.pgn", "just some words\n");
    EXPECT_EQ(run({"list", "empty.pgn"}).err, "No games in empty.pgn\n");
    EXPECT_EQ(run({"list", "empty.pgn"}).status, 1);
    EXPECT_EQ(run({"import", "empty.pgn"}).err, "No games in empty.pgn\n");
    // Without --into the games go to a folder named after the PGN file, here "empty"; it must not
    // appear when there is nothing to import.
    EXPECT_FALSE(std::filesystem::exists(dir / "empty"));

    write("one.pgn", "[Event \"A\"]\n\n1. e4 *\n");
    // Only the last part of the --into path may be new. Here its parent no/such is missing and the
    // import refuses, while folder/games below has an existing parent and is created.
    const CliRun into = run({"import", "one.pgn", "--into", "no/such/place"});
    EXPECT_EQ(into.status, 1);
    EXPECT_EQ(into.err, "zrk: the folder no/such for --into does not exist\n");

    const CliRun whole = run({"import", "one.pgn", "--into", "folder/games"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "1 game imported, 0 stopped early\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "folder" / "games" / "0001.ZRK"));
}

// A game refused for its FEN is not written, and the import lists it as not imported.
TEST_F(CliPaths, ImportOfABadFenAndOfVariations) {
    write("two.pgn",
          "[Event \"A\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. e4 *\n"
          "[Event \"B\"]\n\n1. e4 (1. d4 d5 (1... Nf6)) e5 *\n");
    // Game 1 has a board without kings and is refused; game 2 is still imported, yet the status is
    // 1 because not everything went in.
    const CliRun plain = run({"import", "two.pgn"});
    EXPECT_EQ(plain.status, 1);
    // The reason after the first colon and blank is copied from the output itself, so this fixes
    // the wording before it and leaves the reason open.
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')),
              "1\tnot imported\tThe FEN tag of game 1 is no position to play from: " +
                  plain.out.substr(plain.out.find(": ") + 2,
                                   plain.out.find('\n') - plain.out.find(": ") - 2))
        << plain.out;
    // Files are numbered by the game's place in the PGN file, so the refused game leaves a gap and
    // the second game is 0002.ZRK.
    EXPECT_FALSE(std::filesystem::exists(dir / "two" / "0001.ZRK"));
    // Takes the last line: the search starts before the closing newline and finds the one ahead of
    // it. For "a\nb\n" it starts at 2, finds 1 and yields "b\n"; with a single line, npos + 1
    // wraps to 0 and yields the whole text.
    EXPECT_EQ(plain.err.substr(plain.err.rfind('\n', plain.err.size() - 2) + 1),
              "1 game imported, 1 not imported\n")
        << plain.err;
    // The start counts as a node, so e4 and e5 make 3; the variations imported below add d4, d5
    // and Nf6 for 6. The compared 9 characters include the newline, so 30 would not pass for 3.
    EXPECT_EQ(run({"check", "two/0002.ZRK"}).out.substr(0, 9), "nodes: 3\n");

    EXPECT_EQ(run({"import", "two.pgn", "--games", "2-2", "--into", "tree", "--variations"}).status,
              0);
    EXPECT_EQ(run({"check", "tree/0002.ZRK"}).out.substr(0, 9), "nodes: 6\n");
    const CliRun tree = run({"export", "tree/0002.ZRK", "--layout", "pgn-tree"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    // Black's move takes its number again, as 1...e5, because a variation stands between it and
    // White's move.
    EXPECT_NE(tree.out.find("1.e4 (1.d4 d5 (1...Nf6)) 1...e5 *\r\n"), std::string::npos)
        << tree.out;
}

// Export writes UTF-8 like every other verb; --cp1252 gives Windows-1252.
TEST_F(CliPaths, ExportWritesUtf8OrTheClipboardsBytes) {
    write("r.pgn", "[Event \"A\"]\n[White \"R\xC3\xA9ti\"]\n\n1. Nf3 *\n");
    ASSERT_EQ(run({"import", "r.pgn"}).status, 0);
    EXPECT_NE(run({"list", "r.pgn"}).out.find("R\xC3\xA9ti"), std::string::npos);
    EXPECT_NE(run({"check", "r/0001.ZRK"}).out.find("R\xC3\xA9ti"), std::string::npos);
    EXPECT_NE(run({"export", "r/0001.ZRK"}).out.find("[White \"R\xC3\xA9ti\"]"), std::string::npos);
    // The same letter is two bytes in UTF-8, C3 A9, and the single byte E9 in Windows-1252.
    EXPECT_NE(run({"export", "r/0001.ZRK", "--cp1252"}).out.find("[White \"R\xE9ti\"]"),
              std::string::npos);
}

// Names in any script go from a UTF-8 PGN file through the game file to the export whole; with
// --cp1252 what Windows-1252 lacks becomes "?" and standard error says how much.
TEST_F(CliPaths, EveryScriptFromPgnToGameFileToExport) {
    const std::string karpov = "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"; // Карпов
    const std::string dvorak = "Dvo\xC5\x99\xC3\xA1k";                             // Dvořák
    // The d is written as \x64 because a plain d right after \xB3 would be read as another hex
    // digit of that escape.
    write("k.pgn", "[Event \"\xC5\x81\xC3\xB3\x64\xC5\xBA\"]\n[White \"" + karpov +
                       "\"]\n[Black \"" + dvorak + "\"]\n\n1. Nf3 {\xE6\x9D\x8E} Nf6 *\n");
    EXPECT_NE(run({"list", "k.pgn"}).out.find(karpov), std::string::npos);
    ASSERT_EQ(run({"import", "k.pgn"}).status, 0);
    std::string file;
    // Reads the raw bytes, so the encoding in the file is checked without going through a verb
    // that might convert it.
    ASSERT_TRUE(readWholeFile((dir / "k" / "0001.ZRK").string(), file));
    EXPECT_NE(file.find(karpov), std::string::npos); // the game file is UTF-8
    EXPECT_NE(run({"details", "k/0001.ZRK"}).out.find("white: " + karpov), std::string::npos);

    const CliRun utf8 = run({"export", "k/0001.ZRK", "--comments"});
    EXPECT_NE(utf8.out.find("[White \"" + karpov + "\"]"), std::string::npos) << utf8.out;
    EXPECT_NE(utf8.out.find("{\xE6\x9D\x8E}"), std::string::npos) << utf8.out;
    // Nothing is lost in UTF-8, so there must be no warning.
    EXPECT_EQ(utf8.err, "");

    const CliRun bytes = run({"export", "k/0001.ZRK", "--comments", "--cp1252"});
    EXPECT_EQ(bytes.status, 0);
    // One question mark for each character, not for each byte: six letters of two bytes each give
    // six marks.
    EXPECT_NE(bytes.out.find("[White \"??????\"]"), std::string::npos) << bytes.out;
    // Only the letter that Windows-1252 lacks is replaced; the accented a after it exists there as
    // E1 and stays.
    EXPECT_NE(bytes.out.find("[Black \"Dvo?\xE1k\"]"), std::string::npos) << bytes.out;
    EXPECT_NE(bytes.out.find("{?}"), std::string::npos) << bytes.out;
    EXPECT_NE(bytes.err.find("characters not in Windows-1252 written as \"?\""), std::string::npos)
        << bytes.err;

    // A name given on the command line is stored as given.
    ASSERT_EQ(run({"details", "k/0001.ZRK", "--set", "black=\xE6\x9D\x8E"}).status, 0);
    EXPECT_NE(run({"details", "k/0001.ZRK"}).out.find("black: \xE6\x9D\x8E"), std::string::npos);
}

} // namespace
} // namespace zrk::cli
