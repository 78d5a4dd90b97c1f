// zrk print: the printout of a game as a PDF file, laid out as the window's print command does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/cli_run.h"
#include "mainwindow/knight_game.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"

namespace zrk::cli {
namespace {

namespace fs = std::filesystem;

// Runs the print verb in a temporary directory that is made current for each test, against
// Knights.zrk, which SetUp saves from a session filled by playKnightMoves with 120. Relative names
// on the command line therefore land in that directory, where the tests look for the PDF. On
// success the verb prints the output name, a tab and the page count; on failure it exits with 1,
// prints nothing on standard output and explains itself on the error stream.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The name holds just the process id, so tests run by one process share this path and rely
        // on TearDown to empty it in between.
        dir = fs::temp_directory_path() / ("zrk-print-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        before = fs::current_path();
        fs::current_path(dir);
        zrk::testing::FakeUi ui;
        Session session(ui);
        session.header.myReference = "Knights";
        zrk::testing::playKnightMoves(session, 120);
        ASSERT_EQ(saveGame(session, (dir / "Knights.zrk").string()), SaveOutcome::Saved);
    }
    void TearDown() override {
        // The process must leave the directory before it is removed, or later relative paths would
        // have no base.
        fs::current_path(before);
        fs::remove_all(dir);
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir, before;
};

TEST_F(PrintCommand, WritesOnePagePerSheet) {
    const CliRun result = run({"print", "Knights.zrk", "--pdf", "out.pdf", "--diagram"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "out.pdf\t2\n");
    const std::string pdf = contents(dir / "out.pdf");
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // The page tree inside the PDF has to agree with the 2 printed after the tab.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}

TEST_F(PrintCommand, RefusesWhatItCannotDo) {
    struct Row {
        Arguments args;
        std::string err;
    } rows[] = {
        {{"print", "Knights.zrk"}, "usage: zrk print FILE.zrk --pdf OUT.pdf [--diagram]\n"},
        {{"print", "Knights.zrk", "--pdf", "no/such/dir/out.pdf"}, "zrk: cannot write"},
        {{"print", "Gone.zrk", "--pdf", "out.pdf"}, "Gone.zrk"},
    };
    for (const Row& row : rows) {
        const CliRun result = run(row.args);
        EXPECT_EQ(result.status, 1) << row.args.back();
        // Each row's text is looked for as a fragment, so a message may say more than the row
        // does.
        EXPECT_NE(result.err.find(row.err), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // The Gone.zrk row names out.pdf as its target, so a missing game must not leave an output
    // file behind.
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

// The names reach the painting as they were given, whatever they look like.
TEST_F(PrintCommand, TakesNamesAsGiven) {
    fs::copy_file(dir / "Knights.zrk", dir / "-k.zrk");
    const CliRun dashed = run({"print", "--pdf=-out.pdf", "--", "-k.zrk"});
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.out, "-out.pdf\t2\n");
    EXPECT_TRUE(contents(dir / "-out.pdf").starts_with("%PDF-"));

    const CliRun empty = run({"print", "Knights.zrk", "--pdf", ""});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err, "");
    // The three entries are Knights.zrk, -k.zrk and -out.pdf; the refused empty name must add no
    // fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3)
        << "a stray file beside the game files";
}

} // namespace
} // namespace zrk::cli
