/*
 * Checks the genius verb in both directions between Genius files and the program's own game files.
 * A small Genius file is built byte by byte, imported into the games folder, read back through a
 * Session and exported again, which has to give the same bytes. The other tests hold the refusals:
 * an existing target, a damaged file, a game from a set-up position and wrong arguments, with the
 * exact message for each and, where files are involved, no new file left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "cli/cli_run.h"
#include "interchange/genius_file.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/session.h"

namespace zrk::cli {
namespace {

// The 70 bytes before the count, then 1. e4 e5 and the byte after the moves.
std::string e4e5File() {
    std::string bytes(6, '\0');
    // With the six zero bytes above this adds up to 6 + 8 + 8 + 32 + 8 + 8 = 70.
    bytes += "\xD8\x4C\x54\x5C\xC8\x54\x4C\xD8" + std::string(8, '\x44') + std::string(32, '\0') +
             std::string(8, '\x04') + "\x98\x0C\x14\x1C\x88\x14\x0C\x98";
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte.
    bytes += std::string("\x02\x00\x09\x0E\x00", 5);
    return bytes;
}

struct GeniusCommandTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_genius_cli_" + std::to_string(::getpid()));

    void SetUp() override {
        // The games folder has to start empty: import refuses a file that exists, and the
        // damaged-file test checks that nothing was added.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "games");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    // A failed ASSERT leaves this helper but not the test that called it.
    void write(const std::string& name, const std::string& bytes) const {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(at(name), bytes, error)) << error;
    }
    // An unreadable file gives a text that no game file equals, so the comparison fails and shows
    // why.
    std::string read(const std::string& name) const {
        std::string bytes;
        return readWholeFile(at(name), bytes) ? bytes : "<missing>";
    }
};

TEST_F(GeniusCommandTest, ImportWritesAGameFileNamedAfterTheGeniusFile) {
    write("open.gam", e4e5File());
    const CliRun r = run({"genius", "import", at("open.gam"), "--into", at("games")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = (dir / "games" / "open.zrk").lexically_normal().string();
    // The line gives the path and the number of half-moves, 2 for 1.e4 e5.
    EXPECT_EQ(r.out, written + "\t2\n");
    testing::FakeUi ui;
    Session session(ui);
    // restoreGame is given no path and reads the file named here, so the name must be set before
    // the call.
    session.tree.fileName = written;
    ASSERT_TRUE(restoreGame(session, false));
    const GameNode* e4 = GameTree::gameChild(session.tree.startNode);
    ASSERT_NE(e4, nullptr);
    EXPECT_EQ(e4->longMove, " e2-e4");
    ASSERT_NE(GameTree::gameChild(e4), nullptr);
    EXPECT_EQ(GameTree::gameChild(e4)->longMove, " e7-e5");
    EXPECT_TRUE(session.header.excludedFromLibrary);

    // Done again, the file is there already and stays as it is.
    const std::string before = read("games/open.zrk");
    const CliRun again = run({"genius", "import", at("open.gam"), "--into", at("games")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "zrk: " + written + " exists already\n");
    EXPECT_EQ(read("games/open.zrk"), before);
}

TEST_F(GeniusCommandTest, ADamagedFileWritesNothing) {
    // Cuts the last two of the 75 bytes, so the file ends before the two moves its header is
    // followed by are complete.
    write("bad.gam", e4e5File().substr(0, 73));
    const CliRun r = run({"genius", "import", at("bad.gam"), "--into", at("games")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error in import\nzrk: cannot read the Genius file '" + at("bad.gam") + "'\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "games"));
}

TEST_F(GeniusCommandTest, ExportWritesTheGameLineAndRefusesASetUpGame) {
    write("open.gam", e4e5File());
    ASSERT_EQ(run({"genius", "import", at("open.gam"), "--into", at("games")}).status, 0);
    const CliRun r = run({"genius", "export", at("games/open.zrk"), at("back.gam")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, at("back.gam") + "\t2\n");
    // Import and export together lose nothing: the file comes back as it was built.
    EXPECT_EQ(read("back.gam"), e4e5File());

    testing::FakeUi ui;
    Session session(ui);
    // The board is the new session's own, so the refusal comes from the game being set up and not
    // from an unusual placement of the pieces.
    session.startFromPosition(session.position().board, true, 0, 0);
    ASSERT_EQ(saveGame(session, at("setup.zrk")), SaveOutcome::Saved);
    const CliRun refused = run({"genius", "export", at("setup.zrk"), at("setup.gam")});
    EXPECT_EQ(refused.status, 1);
    // This message stands alone, without the "zrk: " that the import errors carry.
    EXPECT_EQ(refused.err, std::string(kGeniusCreatedGames) + "\n");
    EXPECT_FALSE(std::filesystem::exists(at("setup.gam")));
}

// The problem named with the verb, then the usage.
TEST_F(GeniusCommandTest, WrongArgumentsShowTheUsage) {
    const std::string usage =
        "usage: zrk genius import FILE.gam [--into DIR] | zrk genius export FILE.zrk OUT.gam\n";
    // The files named here need not exist: the arguments are refused before a file is opened.
    const std::pair<Arguments, std::string> rows[] = {
        {{"genius"}, "give one of the commands import or export"},
        {{"genius", "import"}, "FILE.gam is required"},
        {{"genius", "export", "a.zrk"}, "OUT.gam is required"},
        {{"genius", "import", "a.gam", "--deep"}, "unknown option '--deep'"},
        {{"genius", "merge", "a.gam"}, "unknown command 'merge'"},
    };
    for (const auto& [args, problem] : rows) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "zrk genius: " + problem + "\n" + usage);
    }
}

} // namespace
} // namespace zrk::cli
