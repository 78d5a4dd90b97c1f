/*
 * Compresses a directory holding one long and one very short game file, twice over, and compares
 * the printed table with sizes taken from the disk. The first run changes the long file in place,
 * and the second run depends on that to find it already done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "cli/commands.h"
#include "record/game_file_fixtures.h"

namespace zrk::cli {
namespace {

namespace fs = std::filesystem;

struct CompressRun {
    int status;
    std::string out, err;
};

CompressRun run(const Arguments& args) {
    std::ostringstream out, err;
    const int status = runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CompressCommand, PrintsTheReportGridAsTabSeparatedRows) {
    const fs::path dir =
        fs::temp_directory_path() / ("zrk-cli-compress-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The long game is there to shrink, while the game of one move without comments is to be left
    // as it is and reported as Ignored.
    const std::string game = testing::gameFileText({.moves = 60, .seed = 2});
    const std::string tiny = testing::gameFileText({.moves = 1, .comments = false});
    std::ofstream(dir / "0001.ZRK", std::ios::binary) << game;
    std::ofstream(dir / "0002.zrk", std::ios::binary) << tiny;
    const std::string a = (dir / "0001.ZRK").string(), b = (dir / "0002.zrk").string();

    const CompressRun first = run({"compress", dir.string()});
    EXPECT_EQ(first.status, 0) << first.err;
    // Read after the run, since the file now holds its compressed form under the same name.
    const std::string newSize = std::to_string(fs::file_size(dir / "0001.ZRK"));
    const std::string oldSize = std::to_string(game.size());
    ASSERT_LT(std::stoul(newSize), game.size());
    char percent[16];
    // One decimal, padded to four characters: 300 of 1000 gives "30.0", 75 of 1000 gives " 7.5".
    std::snprintf(percent, sizeof percent, "%4.1f", std::stod(newSize) * 100 / std::stod(oldSize));
    // The total leaves out the ignored file, so it repeats the sizes and percentage of the first
    // row.
    EXPECT_EQ(first.out, "Name\tOld\tNew\tNew/Old %\n" +                                   //
                             a + "\t" + oldSize + "\t" + newSize + "\t" + percent + "\n" + //
                             b + "\t" + std::to_string(tiny.size()) + "\t\tIgnored\n" +    //
                             "Total (compressed files)\t" + oldSize + "\t" + newSize + "\t" +
                             percent + "\n");

    // Nothing is compressed this time, so both totals are 0 and the percentage, which would divide
    // by 0, stays blank.
    const CompressRun second = run({"compress", dir.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "Name\tOld\tNew\tNew/Old %\n" +                                //
                              a + "\t" + newSize + "\t\tAlready\n" +                     //
                              b + "\t" + std::to_string(tiny.size()) + "\t\tIgnored\n" + //
                              "Total (compressed files)\t0\t0\t\n");
    fs::remove_all(dir);
}

TEST(CompressCommand, RefusesAMissingDirectory) {
    for (const Arguments& args : {Arguments{"compress"}, Arguments{"compress", "/no/such/dir"}}) {
        const CompressRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

} // namespace
} // namespace zrk::cli
