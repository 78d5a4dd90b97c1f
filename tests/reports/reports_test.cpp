// The collection reports on a small collection: results by folder, the games summary, the text
// search, the move statistics and the file ages.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/fake_ui.h"
#include "record/play_moves.h"
#include "reports/file_ages.h"
#include "reports/games_summary.h"
#include "reports/move_statistics.h"
#include "reports/report_collection.h"
#include "reports/results_report.h"
#include "reports/text_search.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::ReportCollection;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder on disk
// and may add files to it. The session is built from ui, so ui has to be declared before it.
class ReportsTest : public ::testing::Test {
protected:
    ReportCollection collection;
    FakeUi ui;
    Session session{ui};
};

// --- results ---

TEST(ResultCountsText, ScoreOnlyWhenAGameWasDecided) {
    // The counts are games, wins, draws, losses, in progress and not the user's. The score is wins
    // plus half the draws over the decided games only: for {15, 3, 2, 1, 4, 5} it is (3 + 1) / 6 =
    // 66.7%, not a share of all 15. With nothing decided there is no divisor, and the bracket is
    // left out.
    struct Row {
        ResultCounts counts;
        const char* text;
    } rows[] = {
        {{0, 0, 0, 0, 0, 0}, " +0, =0, -0; ?0, &0"},
        {{2, 1, 1, 0, 0, 0}, " +1, =1, -0, (75.0%); ?0, &0"},
        {{15, 3, 2, 1, 4, 5}, " +3, =2, -1, (66.7%); ?4, &5"},
        {{1, 0, 0, 1, 0, 0}, " +0, =0, -1, (0.0%); ?0, &0"},
        // Counts past 16 bits.
        {{140000, 70000, 0, 70000, 0, 0}, " +70000, =0, -70000, (50.0%); ?0, &0"},
    };
    for (const Row& row : rows) EXPECT_EQ(resultCountsText(row.counts), row.text);
}

TEST(HeaderVerdict, ResultAndSideLetters) {
    // The literals are split because a hex escape takes in every hex digit after it: a b, e or a
    // straight after \x1C would become part of the escape instead of starting the next field.
    const std::string six = "w\x1C"
                            "b\x1C"
                            "e\x1C"
                            "s\x1C"
                            "a\x1C"
                            "r\x1C";
    // After the seventh separator come the result letter and the letter of the user's side, and
    // the verdict depends on both: in "Bw" Black won and the user had White, a loss, while "Bb" is
    // a win. A dash for the side makes the game nobody's, whatever the result.
    struct Row {
        std::string line;
        HeaderVerdict verdict;
    } rows[] = {
        {six + "c\x1CWw", HeaderVerdict::Win},
        {six + "c\x1C"
               "Bb",
         HeaderVerdict::Win},
        {six + "c\x1C"
               "Bw",
         HeaderVerdict::Loss},
        {six + "c\x1C"
               "Db",
         HeaderVerdict::Draw},
        {six + "c\x1CUw", HeaderVerdict::InProgress},
        {six + "c\x1CU-", HeaderVerdict::NotMine}, // not listed as in progress
        {six + "c", HeaderVerdict::NotMine},       // no seventh separator
    };
    for (const Row& row : rows) EXPECT_EQ(headerVerdict(row.line), row.verdict) << row.line;
}

// top holds a win and a draw, 1.5 / 2 = 75%. In sub only Erfurt is decided, a loss; Celle counts
// under ? and Dessau under &. The total is worked out from the summed counts, 1.5 / 3 = 50%, not
// from the two percentages. The folder empty has no game and so gets no row.
TEST_F(ReportsTest, ResultsGiveARowPerFolderWithGamesAnEmptyRowAndTheTotal) {
    // Set before the walk so that the check further down can tell whether collectResults leaves
    // the name of the open game alone.
    session.tree.fileName = "mine.zrk";
    const ResultsReport report = collectResults(session, collection.top);
    const std::vector<ResultsRow> expected = {
        {collection.top, " +1, =1, -0, (75.0%); ?0, &0"},
        {collection.top + "/sub", " +0, =0, -1, (0.0%); ?1, &1"},
        {"", ""},
        {"Total", " +1, =1, -1, (50.0%); ?1, &1"},
    };
    EXPECT_EQ(report.rows, expected);
    EXPECT_EQ(report.inProgress, std::vector<std::string>{collection.top + "/sub/Celle.zrk"});
    // All five files count as games here, also the unfinished one and the one in which the user
    // did not play.
    EXPECT_EQ(report.total.games, 5);
    EXPECT_EQ(session.tree.fileName, "mine.zrk");
    // A row becomes one line of text with a tab between its two cells.
    EXPECT_EQ(resultsLines(report).back(), "Total\t +1, =1, -1, (50.0%); ?1, &1");
}

// --- games summary ---

TEST_F(ReportsTest, SummaryListsTheTickedFieldsFolderByFolder) {
    // The default choice gives five of the eight fields, without the date and the game comment,
    // and does not leave out other people's games. The result column tells who won, not how the
    // user fared: Erfurt reads 1-0 although the user lost it with Black. Celle is unfinished, so
    // its line ends with the tab.
    SummaryChoice choice;
    const std::vector<std::string> expected = {
        "White\tBlack\tEvent\tFile ref.\tResult",
        collection.top + "/",
        "Smith\tJones\tOpen 1998\tref\t1-0  ",
        "Miller\tSmith\tLeague\tref\t\xC2\xBD-\xC2\xBD  ",
        collection.top + "/sub/",
        "Smith\tBrown\tCup\tref\t",
        "Kasparov\tKarpov\tMatch\tref\t1-0  ",
        "Jones\tSmith\tOpen 1999\tref\t1-0  ",
    };
    EXPECT_EQ(collectSummary(session, collection.top, choice).lines, expected);

    // Only the eighth field, the result, stays ticked. With a single column there are no tabs, and
    // the unfinished Celle gives an empty line rather than none.
    choice.fields = {false, false, false, false, false, false, false, true};
    choice.myGamesOnly = true; // Dessau is nobody's
    const std::vector<std::string> results = {"Result",
                                              collection.top + "/",
                                              "1-0  ",
                                              "\xC2\xBD-\xC2\xBD  ",
                                              collection.top + "/sub/",
                                              "",
                                              "1-0  "};
    EXPECT_EQ(collectSummary(session, collection.top, choice).lines, results);
}

// --- text search ---

TEST_F(ReportsTest, SearchFindsDetailsCommentsDatesAndWithTheOptionMoves) {
    struct Row {
        const char* text;
        // In order: match case, search the move texts as well, only the user's own games. The
        // defaults ignore case, as the first row shows by finding Smith for "smith".
        SearchOptions options;
        std::vector<std::string> hits; // file name and first field
        const char* count;
    } rows[] = {
        {"smith",
         {},
         {"Aachen.zrk Smith", "Bonn.zrk Miller", "Celle.zrk Smith", "Erfurt.zrk Jones"},
         "4 hits out of 5 files"},
        {"smith", {true, true, false}, {}, "0 hits out of 5 files"},
        {"quiet", {}, {"Aachen.zrk 3"}, "1 hit out of 5 files"},
        {"05/04/1998", {false, false, false}, {"Aachen.zrk 3"}, "1 hit out of 5 files"},
        // A move text only with the option; a comment that names the move either way.
        {"nf3", {false, false, false}, {"Celle.zrk 2"}, "1 hit out of 5 files"},
        {"nf3", {false, true, false}, {"Aachen.zrk 4", "Celle.zrk 2"}, "2 hits out of 5 files"},
        // A compressed comment is expanded before it is tested; the dictionary is never tested.
        {"extra", {false, false, false}, {"Erfurt.zrk 2"}, "1 hit out of 5 files"},
        {"xyz", {false, true, false}, {}, "0 hits out of 5 files"},
        {"tra", {false, true, false}, {"Erfurt.zrk 2"}, "1 hit out of 5 files"},
        // Nobody's games are neither searched nor counted.
        {"karpov", {false, true, true}, {}, "0 hits out of 4 files"},
    };
    for (const Row& row : rows) {
        TextSearch search(ui);
        search.searchCollection(session, collection.top, row.text, row.options);
        std::vector<std::string> hits;
        // The first field belongs to the line with the hit and need not be the text found: "smith"
        // matches Black in Bonn, yet the hit shows White, Miller. For a node line it is the node's
        // id.
        for (const SearchHit& hit : search.hits()) hits.push_back(hit.name + " " + hit.firstField);
        EXPECT_EQ(hits, row.hits) << row.text;
        EXPECT_EQ(search.countText(), row.count) << row.text;
    }
    // A file that cannot be opened is reported through the Ui, so an empty list means that all the
    // files were read, the compressed one included.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ReportsTest, SearchOfOneFileAndOfAFileThatCannotBeRead) {
    TextSearch search(ui);
    // The capital Q still finds "quiet move", as the default options ignore case.
    search.searchFile(collection.top + "/Aachen.zrk", "Quiet", {});
    ASSERT_EQ(search.hits().size(), 1u);
    EXPECT_EQ(search.hits()[0].directory, collection.top + "/");
    EXPECT_EQ(hitNodeId(search.hits()[0]), 3);
    EXPECT_EQ(search.countText(), "1 hit out of 1 file");

    // The same object is used again: the hit of the search before is gone from the count. A file
    // that cannot be opened still counts as one file searched, and the user gets a message instead
    // of an exception.
    search.searchFile(collection.top + "/Gone.zrk", "x", {});
    EXPECT_EQ(search.countText(), "0 hits out of 1 file");
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{collection.top + "/Gone.zrk could not be opened"});
    // A name as the first field gives no node id, and no error either.
    EXPECT_EQ(hitNodeId({"", "", "Smith"}), std::nullopt);
}

// Where the text was found tells a hit in the details from one in a move, whatever the first
// field of the line reads: a player named 3 is no node 3.
TEST_F(ReportsTest, AHitInTheDetailsIsNoMoveWhateverItsFirstFieldReads) {
    const std::string three = collection.top + "/empty/Three.zrk";
    // White is named 3 and the game also has a node 3, so taking the first field for an id would
    // lead to a real but wrong move instead of failing visibly.
    ReportCollection::write(
        three, ReportCollection::header("3", "Jones", "Open 2026", "Uw") + "3 LE*\r\n" +
                   ReportCollection::node(3, 2, 0, 3, "T", "", "", "", " e7-e5", " e5") +
                   ReportCollection::node(2, 1, 3, 2, "T", "", "", "sharp", " e2-e4", " e4") +
                   ReportCollection::node(1, 0, 2, 0, "T", "", "", "", "Start node", "Start"));
    // The first two texts stand in the header line, whose first field reads 3; "sharp" is the
    // comment of node 2, the one row that expects a node.
    struct Row {
        const char* text;
        std::optional<int> node;
    } rows[] = {{"jones", std::nullopt}, {"open 2026", std::nullopt}, {"sharp", 2}};
    for (const Row& row : rows) {
        TextSearch search(ui);
        search.searchFile(three, row.text, {});
        ASSERT_EQ(search.hits().size(), 1u) << row.text;
        const SearchHit& hit = search.hits()[0];
        EXPECT_EQ(hit.inDetails, !row.node) << row.text;
        EXPECT_EQ(hitNodeId(hit), row.node) << row.text;
    }
}

// A Ui that fails while the walk lets events run, as a window closing under it might.
struct FailingUi : FakeUi {
    // The test below counts on each of the three walks calling this; a walk that stopped doing so
    // would not throw, and its EXPECT_THROW would fail.
    void processEvents() override { throw std::runtime_error("gone"); }
};

TEST_F(ReportsTest, AWalkThatFailsLeavesTheFileNameAndTheDirectoryAsTheyWere) {
    // The fixture's session is tied to a Ui that works, so this test needs a session of its own.
    FailingUi failing;
    Session own(failing);
    own.tree.fileName = "current.zrk";
    // The current directory belongs to the whole process, so a walk that left it changed would
    // also upset whatever runs after it in this program.
    const auto directory = std::filesystem::current_path();
    TextSearch search(failing);
    EXPECT_THROW(search.searchCollection(own, collection.top, "smith", {}), std::runtime_error);
    EXPECT_THROW(collectResults(own, collection.top), std::runtime_error);
    EXPECT_THROW(collectSummary(own, collection.top, {}), std::runtime_error);
    EXPECT_EQ(own.tree.fileName, "current.zrk");
    EXPECT_EQ(std::filesystem::current_path(), directory);
}

TEST_F(ReportsTest, CancelStopsTheSearchAfterTheFileInHand) {
    TextSearch search(ui);
    // The callback runs once a file has been searched, so the request comes when Aachen is done:
    // that file still counts, and the walk ends before the next one.
    search.onFileDone = [&] { search.requestStop(); };
    search.searchCollection(session, collection.top, "smith", {});
    EXPECT_EQ(search.filesSearched(), 1);
}

// --- move statistics ---

// The annotation lines after the node lines are no node lines: their ids and codes are never a
// hit, also when the moves are searched.
TEST(SearchGameText, AnnotationLinesAreNotSearched) {
    const std::string file = std::string("Smith\x1CJones\x1C\x1C\x1C\x1C\x1C\x1CUw\r\n") +
                             "2 LEW*A\r\n" +
                             "2\x1C"
                             "1\x1C"
                             "0\x1C"
                             "2\x1CT\x1C\x1C\x1C\x1C e2-e4\x1C e4\x1C-1\r\n" +
                             "1\x1C"
                             "0\x1C"
                             "2\x1C"
                             "0\x1CT\x1C\x1C\x1C\x1CStart node\x1CStart\x1C-1\r\n" +
                             "N\x1C"
                             "2\x1C"
                             "146 77\r\n";
    SearchOptions moves;
    // Shows that the default options do search the moves. Without this check the misses below
    // might only mean that moves were left out.
    EXPECT_EQ(searchGameText(file, searchKey("e4", false), moves).firstField, "2");
    for (const char* text : {"146", "77"}) {
        const FileSearchResult result = searchGameText(file, searchKey(text, false), moves);
        EXPECT_NE(result.outcome, FileSearchResult::Hit) << text << " " << result.firstField;
    }
}

// The tree is Start, e4, e5, Nf3 as the game, with c5, Nf3 as a variation after e4: three game
// moves and two variation moves.
TEST(MoveStatistics, CountsGameAndVariationMovesOfTheGameAndAfterTheCurrentMove) {
    FakeUi ui;
    Session session(ui);
    using testing::playLongMove;
    GameNode* e4 = playLongMove(session, " e2-e4");
    playLongMove(session, " e7-e5");
    playLongMove(session, "Ng1-f3");
    // Back to e4 first, so that c5 becomes an alternative to e5 and not a move after Nf3.
    session.goToNode(e4, false);
    // Only this move is flagged as a variation; the Nf3 played after it counts as one too because
    // it continues that line.
    playLongMove(session, " c7-c5", true);
    playLongMove(session, "Ng1-f3");

    // Nothing comes before the start node, so the counts after it equal the totals.
    session.goToNode(session.tree.startNode, false);
    MoveStatistics stats = moveStatistics(session.tree);
    EXPECT_EQ(overallText(stats.overall), "Total : 3 game and 2 variation moves");
    EXPECT_EQ(afterText("Start", Language::English, stats.after),
              "After Start : 3 game and 2 variation moves");

    // e4 itself is not counted: 3 - 1 = 2 game moves remain, and both variation moves lie after
    // it.
    session.goToNode(e4, false);
    stats = moveStatistics(session.tree);
    EXPECT_EQ(afterText(e4->shortMove, Language::English, stats.after),
              "After  e4 : 2 game and 2 variation moves"); // a pawn move keeps its blank
}

// --- file ages ---

TEST(DayNumber, CalendarDaysFrom1980OnEitherSideOfItsRange) {
    // Day 0 is 1 January 1980, and earlier days are negative. 1980 is a leap year, so 1 March is
    // 31 + 29 = 60. 2100 is not, so 28 February and 1 March are neighbours, 43888 and 43889; a
    // plain rule of every fourth year would put a day between them.
    struct Row {
        Date date;
        long day;
    } rows[] = {
        {{1980, 1, 1}, 0},      {{1980, 3, 1}, 60},     {{1979, 12, 31}, -1},
        {{1900, 3, 1}, -29160}, {{2100, 2, 28}, 43888}, {{2100, 3, 1}, 43889},
    };
    for (const Row& row : rows) EXPECT_EQ(dayNumber(row.date), row.day) << row.date.year;
    // Across 29 February and a year end.
    EXPECT_EQ(dayNumber({2024, 3, 1}) - dayNumber({2024, 2, 28}), 2);
    EXPECT_EQ(dayNumber({2024, 1, 1}) - dayNumber({2023, 12, 31}), 1);
}

// Noon UTC is the same calendar day in every zone less than 12 hours away from UTC, so the
// expected dates do not depend on the zone of the machine. The content is no game, as only the
// name and the time matter here.
void touch(const std::string& path, std::chrono::sys_days day) {
    ReportCollection::write(path, "x");
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(
                  std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                      day + std::chrono::hours(12))));
}

TEST(FileAges, OldestFirstNamesSortedAndEqualNamesKeepTheirOrder) {
    using namespace std::chrono;
    ReportCollection collection;
    // Next to top and inside root, so the collection's destructor removes it with the rest.
    const std::string dir = collection.root + "/ages";
    std::filesystem::create_directories(dir);
    touch(dir + "/A.zrk", sys_days{1975y / 6 / 1});
    // Differs from the file above only in the case of its extension, so the two need a file system
    // that tells case apart. Both are listed as A, which gives the pair of equal names for the
    // sort.
    touch(dir + "/A.ZRK", sys_days{2150y / 1 / 1});
    touch(dir + "/B.zrk", sys_days{2024y / 3 / 1});
    touch(dir + "/C.zrk", sys_days{2024y / 2 / 28});
    touch(dir + "/notes.txt", sys_days{2000y / 1 / 1});

    // Ages are counted back from the date passed in, not from today, which keeps the numbers
    // fixed. Four rows come back from five files: .ZRK is accepted like .zrk, while notes.txt is
    // left out.
    std::vector<AgeRow> rows = listAges(dir, {2024, 3, 1}).value();
    ASSERT_EQ(rows.size(), 4u);
    // The order goes by the number, largest first, so a file dated in the future has a negative
    // age and comes last. From 28 February to 1 March 2024 it is 2 days because of the 29th. The
    // text is padded to five places, and the longer -45961 is shown whole.
    sortAges(rows, AgeColumn::Days);
    std::vector<std::string> shown;
    for (const AgeRow& row : rows) shown.push_back(row.name + " " + row.date + " " + row.days);
    EXPECT_EQ(shown, (std::vector<std::string>{"A 01/06/1975 17806", "C 28/02/2024     2",
                                               "B 01/03/2024     0", "A 01/01/2150 -45961"}));

    sortAges(rows, AgeColumn::Name); // ends although two names are equal
    EXPECT_EQ(rows[0].age, 17806);   // the A rows keep the order they had
    EXPECT_EQ(rows[1].age, -45961);
    EXPECT_EQ(rows[2].name + rows[3].name, "BC");
    sortAges(rows, AgeColumn::Days);
    EXPECT_EQ(rows[0].age, 17806);

    // A folder without games gives a list with no rows, which is not the same as no list at all.
    EXPECT_EQ(listAges(collection.top + "/empty", {2024, 3, 1})->size(), 0u);
    EXPECT_EQ(fileCountText(0), "0 files");
    EXPECT_EQ(fileCountText(1), "1 file");
}

} // namespace
} // namespace zrk
