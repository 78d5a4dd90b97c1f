/*
 * Checks the merge and analysis verbs on two small game files that share the move 1.e4. The
 * fixture writes both files through a Session, merge joins them into a third, and analysis prints
 * the result as rows, which shows where the new moves went. The input files must keep their bytes,
 * and a command that fails must not create the output file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "cli/cli_run.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/play_moves.h"

namespace zrk::cli {
namespace {

struct MergeAnalysisCommandTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_merge_cli_" + std::to_string(::getpid()));
    // These paths are built from dir, so dir has to stay declared before them.
    std::string a = (dir / "a.zrk").string();
    std::string b = (dir / "b.zrk").string();
    std::string out = (dir / "out.zrk").string();

    // Saves a game with one variation from the start position. The moves are long move texts, pawn
    // moves with their leading blank.
    static void write(const std::string& path, std::initializer_list<const char*> game,
                      std::initializer_list<const char*> variation) {
        testing::FakeUi ui;
        Session session(ui);
        for (const char* move : game) testing::playLongMove(session, move);
        // Set while the game move is still the start node's one child. Both files get the same
        // text on the same move.
        session.tree.startNode->firstChild->comment = "main";
        // Without going back to the start, the variation's moves would be played on from the end
        // of the game.
        session.goToNode(session.tree.startNode, false);
        for (const char* move : variation) testing::playLongMove(session, move);
        ASSERT_EQ(saveGame(session, path), SaveOutcome::Saved);
    }
    // An unreadable file gives a text of its own instead of an empty string.
    static std::string bytes(const std::string& path) {
        std::string text;
        return readWholeFile(path, text) ? text : "(missing)";
    }
    void SetUp() override {
        std::filesystem::create_directories(dir);
        write(a, {" e2-e4", " e7-e5"}, {" d2-d4"});
        write(b, {" e2-e4", " c7-c5"}, {" c2-c4"});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(MergeAnalysisCommandTest, MergeWritesOnlyTheNamedFile) {
    const std::string before = bytes(a) + bytes(b);
    const CliRun merged = run({"merge", a, b, "--into", out});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // 1.e4 is in both files; the other file's 1...c5 and 1.c4 are the 2 moves added.
    EXPECT_EQ(merged.out, "added\t2\nwritten\t" + out + "\n");
    EXPECT_EQ(bytes(a) + bytes(b), before);
    // With --into given, no file of this other name may appear beside the inputs.
    EXPECT_FALSE(std::filesystem::exists(dir / "Merged.zrk"));

    const CliRun rows = run({"analysis", out, "--variations", "--comments"});
    ASSERT_EQ(rows.status, 0) << rows.err;
    // The comment "main" stands once although both files have it on 1.e4.
    EXPECT_EQ(rows.out, "\t\t\t1.\t e4\t\tmain\n"
                        "\t\t\tw1\t?1 \t\t_ c4     \n" // new lines go right after the first
                        "\t\t\tw1\t?2 \t\t_ d4     \n"
                        "\t\t\t\t     e5\t\t\n"
                        "\t\t\tb1\t?1 \t\t_ c5     \n");
}

// A comment of the other file on a shared move that finds no room beside this game's is counted.
TEST_F(MergeAnalysisCommandTest, MergeCountsTheCommentsItCouldNotTake) {
    testing::FakeUi ui;
    Session other(ui);
    // This comment alone fills the limit, so it cannot be joined to "main". The game replaces
    // b.zrk and has no move that a.zrk lacks, hence "added 0".
    testing::playLongMove(other, " e2-e4")->comment = std::string(kMaxCommentText, 'x');
    ASSERT_EQ(saveGame(other, b), SaveOutcome::Saved);
    const CliRun merged = run({"merge", a, b, "--into", out});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, "added\t0\ncomments not taken\t1\nwritten\t" + out + "\n");
}

TEST_F(MergeAnalysisCommandTest, AnalysisWithoutOptionsListsTheGameMoves) {
    const CliRun rows = run({"analysis", a, "--international"});
    ASSERT_EQ(rows.status, 0) << rows.err;
    // The international form writes file and rank as digits: e2-e4 is 52 to 54, e7-e5 is 57 to 55.
    // The variation 1.d4 and the comment stay out because neither option was given.
    EXPECT_EQ(rows.out, "\t\t\t1.\t e4\t(5254)\t\n\t\t\t\t     e5\t(5755)\t\n");
}

TEST_F(MergeAnalysisCommandTest, FailuresWriteNothing) {
    struct Row {
        const char* what;
        Arguments args;
    };
    const std::string missing = (dir / "missing.zrk").string();
    // Covers missing arguments, unreadable files in either place and an unknown option; the first
    // text names the row in a failure message.
    const Row rows[] = {
        {"no --into", {"merge", a, b}},
        {"one file", {"merge", a, "--into", out}},
        {"an unreadable other file", {"merge", a, missing, "--into", out}},
        {"an unreadable first file", {"merge", missing, b, "--into", out}},
        {"analysis of a missing file", {"analysis", missing}},
        {"an unknown option", {"analysis", a, "--colour"}},
    };
    for (const Row& row : rows) {
        const CliRun result = run(row.args);
        EXPECT_EQ(result.status, 1) << row.what;
        EXPECT_FALSE(result.err.empty()) << row.what;
        // Nothing creates this file beforehand, so finding it means a failed command wrote it.
        EXPECT_FALSE(std::filesystem::exists(out)) << row.what;
    }
}

} // namespace
} // namespace zrk::cli
