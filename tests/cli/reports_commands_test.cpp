// The report verbs of zrk on the small collection, run in its directory as the window runs in
// its start directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "reports/report_collection.h"

namespace zrk::cli {
namespace {

// Runs the search, results, summary, stats and ages verbs over one ReportCollection, whose top
// directory is current during a test. Names given on the command line, such as sub/Erfurt.zrk,
// resolve against it and are printed as given, while files found without a name are printed with
// the path of the top directory in front. Results go to standard output and counts or complaints
// to the error stream, so the two are compared apart.
class ReportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        before = std::filesystem::current_path();
        std::filesystem::current_path(collection.top);
    }
    // The fixture's members are destroyed after TearDown, so the process has already left the
    // collection's directory when the collection goes away.
    void TearDown() override { std::filesystem::current_path(before); }
    testing::ReportCollection collection;
    std::filesystem::path before;
};

TEST_F(ReportCommands, SearchPrintsAPathAndTheMatchingLinesFirstFieldPerHit) {
    const std::string top = collection.top;
    struct Row {
        Arguments args;
        int status;
        std::string out;
        std::string err;
    } rows[] = {
        {{"search", "quiet"}, 0, top + "/Aachen.zrk\t3\n", "1 hit out of 5 files\n"},
        // A hit in the details has no node: the line says where it was found.
        {{"search", "open 1998"}, 0, top + "/Aachen.zrk\tdetails\n", "1 hit out of 5 files\n"},
        {{"search", "Nf3"}, 0, top + "/sub/Celle.zrk\t2\n", "1 hit out of 5 files\n"},
        {{"search", "Nf3", "--moves"},
         0,
         top + "/Aachen.zrk\t4\n" + top + "/sub/Celle.zrk\t2\n",
         "2 hits out of 5 files\n"},
        {{"search", "smith", "--match-case"}, 0, "", "0 hits out of 5 files\n"},
        {{"search", "extra", "--file", "sub/Erfurt.zrk"},
         0,
         "sub/Erfurt.zrk\t2\n",
         "1 hit out of 1 file\n"},
        {{"search", "x", "--file", "Gone.zrk"},
         1,
         "",
         "Gone.zrk could not be opened\n0 hits out of 1 file\n"},
        {{"search"},
         1,
         "",
         "zrk search: TEXT is required\n"
         "usage: zrk search TEXT [--moves] [--match-case] [--mine] [--file FILE]\n"},
        // The text may start with a dash after "--".
        {{"search", "--", "--moves"}, 0, "", "0 hits out of 5 files\n"},
    };
    // No hit is still status 0, as the smith row shows; status 1 is for a missing TEXT or a file
    // that could not be opened. Gone.zrk still counts in "out of 1 file".
    for (const Row& row : rows) {
        const CliRun result = run(row.args);
        EXPECT_EQ(result.status, row.status) << row.args.back();
        EXPECT_EQ(result.out, row.out) << row.args.back();
        EXPECT_EQ(result.err, row.err) << row.args.back();
    }
}

TEST_F(ReportCommands, ResultsSummaryStatsAndAges) {
    const std::string top = collection.top;
    CliRun result = run({"results"});
    EXPECT_EQ(result.status, 0);
    // A draw counts half and unknown results stay out of the percentage: the top directory has (1
    // + 0.5) / 2 = 75.0%, sub has 0 / 1 = 0.0%, and the total is 1.5 / 3 = 50.0% although one game
    // is unknown.
    EXPECT_EQ(result.out, top + "\t +1, =1, -0, (75.0%); ?0, &0\n" + top +
                              "/sub\t +0, =0, -1, (0.0%); ?1, &1\n\t\nTotal\t +1, =1, -1, "
                              "(50.0%); ?1, &1\nUnknown result games ...\n" +
                              top + "/sub/Celle.zrk\n");

    result = run({"summary", "--fields", "black,result", "--mine"});
    EXPECT_EQ(result.status, 0);
    // The columns follow the order given to --fields, and the rows are grouped under a line for
    // their directory. Brown's row keeps its tab although the result is blank; the bytes C2 BD are
    // the half sign in UTF-8.
    EXPECT_EQ(result.out, "Black\tResult\n" + top +
                              "/\nJones\t1-0  \nSmith\t\xC2\xBD-\xC2\xBD  \n" + top +
                              "/sub/\nBrown\t\nSmith\t1-0  \n");
    EXPECT_EQ(run({"summary", "--fields", "elo"}).status, 1);

    result = run({"stats", "Aachen.zrk"});
    EXPECT_EQ(result.out, "Total : 3 game and 0 variation moves\n"
                          "After Nf3 : 0 game and 0 variation moves\n");

    result = run({"ages", "sub"});
    EXPECT_EQ(result.status, 0);
    // One line per file is expected, and just the number of lines is checked, not their text; the
    // count of files goes to the error stream.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 3);
    EXPECT_EQ(result.err, "3 files\n");
    EXPECT_EQ(run({"ages", "nowhere"}).status, 1);
}

} // namespace
} // namespace zrk::cli
