/*
 * Checks how a PGN text becomes a list of games, and how games picked from that list become saved
 * game files. The early tests build a PgnFile from text and compare its rows, captions, game texts
 * and search results. The later ones run importRange in a temporary directory with a writer
 * callback, which either records what the session holds at that moment or really saves it. The
 * games go first into a hidden folder and appear under the requested name at the end, so paths
 * seen by the writer differ from those in the report. The range tests also cover refused requests,
 * several threads, files read without counting first, and a writer that throws.
 */
#include "interchange/pgn_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include <unistd.h>

#include "interchange/pgn_test_support.h"
#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

namespace zrk {
namespace {

using testing::FakeUi;

// Keeps the three text columns of a row and drops its file positions, so a whole list can be
// compared with a table of plain strings.
std::vector<std::vector<std::string>> cells(const PgnFile& file) {
    std::vector<std::vector<std::string>> out;
    for (const PgnListRow& row : file.rows()) out.push_back({row.number, row.line, row.details});
    return out;
}

// The numbers at the right are the file lines that the Line column must show. LF and CR LF are
// mixed, so line counting and the rebuilt game text are tested on both.
const char* const kClub = "[Annotator \"Club\"]\n"               // 1: before the first game
                          "  \t[ Event \"Spring Open\"]\r\n"     // 2
                          "[Site \"Hall\"]\n"                    // 3
                          "[White \"Ann\"]\n"                    // 4
                          "\n"                                   // 5
                          "1. e4 e5 2. Nf3 1-0\n"                // 6
                          "[Event \"Blitz\"]\n"                  // 7
                          "[Event \"Rapid\"]\n"                  // 8
                          "[Black \"Bob\"]\n"                    // 9
                          "[Event \"Broken]\n"                   // 10: no closing quote, no game
                          "[Round \"4\"]\n"                      // 11
                          "[NoValue]\n"                          // 12
                          "Event in free text \"x\" is no tag\n" // 13
                          "[EventDate \"2024.05.01\"]\n" // 14: holds the word, so a game starts
                          "1. d4 d5\n";                  // 15

TEST(PgnFileScan, RowsAndTheirQuirks) {
    const PgnFile file = PgnFile::fromText(kClub, "CLUB.PGN");
    const std::vector<std::vector<std::string>> expected = {
        {"#", "Line", "  Details : Club"},
        {"1", "2", "Spring Open : Hall : Ann"},
        {"2", "7", "Blitz"},
        {"3", "8", "Rapid : Bob : 4"},
        {"4", "14", "2024.05.01"},
    };
    EXPECT_EQ(cells(file), expected);
    EXPECT_EQ(file.caption(), "4 games in CLUB.PGN");

    EXPECT_EQ(file.gameText(1),
              "  \t[ Event \"Spring Open\"]\r\n[Site \"Hall\"]\r\n[White \"Ann\"]\r\n\r\n"
              "1. e4 e5 2. Nf3 1-0\r\n");
    EXPECT_EQ(file.gameText(2), "[Event \"Blitz\"]\r\n"); // a game of a single line
    EXPECT_EQ(file.gameText(4), "[EventDate \"2024.05.01\"]\r\n1. d4 d5\r\n");
    // Game numbers run from 1 to the count, here 4. The heading's 0 and the 5 past the end give an
    // empty text instead of failing.
    EXPECT_EQ(file.gameText(0), "");
    EXPECT_EQ(file.gameText(5), "");
}

TEST(PgnFileScan, OneGameLongLinesAndEncodings) {
    // A value of 400 characters must reach the details uncut, and the last line has no line end.
    const std::string longEvent(400, 'E');
    const PgnFile one = PgnFile::fromText("[Event \"" + longEvent +
                                              "\"]\n[White \"R\xC3\xA9ti\"]\n"
                                              "1. Nf3",
                                          "one.pgn");
    EXPECT_EQ(one.caption(), "1 game in one.pgn");
    ASSERT_EQ(one.rows().size(), 2u);
    EXPECT_EQ(one.rows()[1].details, longEvent + " : R\xC3\xA9ti");
    // A Windows-1252 game is listed in UTF-8 as well.
    const PgnFile latin = PgnFile::fromText("[White \"R\xE9ti\"]\n1. Nf3", "latin.pgn");
    // No Event tag is present, yet the White tag gives one game besides the heading row.
    ASSERT_EQ(latin.rows().size(), 2u);
    EXPECT_EQ(latin.rows()[1].details, "R\xC3\xA9ti");

    // A file without games is still a valid list, with a caption in the plural and a count of
    // zero.
    const PgnFile none = PgnFile::fromText("no games here\n", "x.txt");
    EXPECT_EQ(none.caption(), "0 games in x.txt");
    EXPECT_EQ(none.gameCount(), 0);
}

TEST(PgnFileScan, UnreadableFile) {
    FakeUi ui;
    // A failed open is told through the Ui and leaves a list of no games, so the caller gets an
    // object it can still ask for its count.
    const PgnFile file = PgnFile::open("/nonexistent/dir/games.pgn", ui);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Cannot read it"});
    EXPECT_EQ(file.gameCount(), 0);
}

// The search goes down from the start row, that row included, and looks in the number, line and
// details columns without regard to case.
TEST(PgnFileSearch, FindsCellsFromTheStartRow) {
    FakeUi ui;
    const PgnFile file = PgnFile::fromText(kClub, "CLUB.PGN");
    struct Case {
        const char* text;
        int startRow;
        int row, column; // -1: not found
    };
    // "OPEN" from row 1 finds row 1 itself. "7" matches the Line column of game 2. "Hall" stands
    // only in row 1, so a search from row 2 misses it, which shows that the search does not wrap
    // round to the top.
    for (const Case& c :
         {Case{"Line", 0, 0, 1}, Case{"bob", 0, 3, 2}, Case{"OPEN", 1, 1, 2}, Case{"7", 0, 2, 1},
          Case{"Hall", 2, -1, -1}, Case{"nothing", 0, -1, -1}}) {
        const std::optional<GridCell> cell = searchGameList(ui, file.rows(), c.text, c.startRow);
        if (c.row < 0) {
            EXPECT_FALSE(cell) << c.text;
        } else {
            ASSERT_TRUE(cell) << c.text;
            EXPECT_EQ(cell->row, c.row) << c.text;
            EXPECT_EQ(cell->column, c.column) << c.text;
        }
    }
    // Two of the six cases miss, and just those two leave a message; a hit is silent.
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Not found", "Not found"}));
    // Letters of any script are found in either case, in a Windows-1252 file as in a UTF-8 one.
    const PgnFile accented = PgnFile::fromText("[Event \"\xC9t\xE9\"]\n", "a.pgn");
    // The file holds the accented letters as single bytes, but the search text is UTF-8. They meet
    // because the rows are already in UTF-8, and the case differs in all three letters.
    EXPECT_TRUE(searchGameList(ui, accented.rows(), "\xC3\xA9T\xC3\x89", 0));
    const PgnFile cyrillic = PgnFile::fromText(
        "[White \"\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2\"]\n", "c.pgn");
    EXPECT_TRUE(searchGameList(ui, cyrillic.rows(), "\xD0\xBA\xD0\x90\xD0\xA0", 0)); // "кАР"
}

// Separators, colons and control characters become underscores one for one, and so do leading
// dots, so the result can neither climb out of the directory nor be a hidden file.
TEST(SafeFileName, StaysInTheCurrentDirectory) {
    struct Case {
        const char* text;
        const char* name;
    };
    // In "../../etc/passwd" the two leading dots and the slash give three underscores. The next
    // two dots stay, as they no longer lead the name, and the other slashes become underscores.
    // Dots inside a name such as v1.2.3 are kept.
    for (const Case& c : {Case{"Spring Open : Hall", "Spring Open _ Hall"},
                          Case{"../../etc/passwd", "___.._etc_passwd"}, Case{"..\\win", "___win"},
                          Case{".hidden", "_hidden"}, Case{"a\tb\x7f", "a_b_"},
                          Case{"C:boot", "C_boot"}, Case{"v1.2.3", "v1.2.3"}}) {
        EXPECT_EQ(safeFileName(c.text), c.name) << c.text;
    }
}

// Blanks round a number are allowed, but other text after it is not. A negative number does parse,
// so refusing it as a game number is left to the range check.
TEST(GameNumbers, ParsedAsTheRangeBoxesTakeThem) {
    EXPECT_EQ(parseGameNumber("12"), 12);
    EXPECT_EQ(parseGameNumber(" 3 "), 3);
    EXPECT_EQ(parseGameNumber("-2"), -2);
    EXPECT_FALSE(parseGameNumber(""));
    EXPECT_FALSE(parseGameNumber("3a"));
    // Eleven digits do not fit a 32-bit int, and the result is no value rather than a wrapped
    // number.
    EXPECT_FALSE(parseGameNumber("99999999999"));
    // Names are padded with zeros to four digits, so they sort in game order up to 9999. A longer
    // number keeps its digits and is not cut.
    EXPECT_EQ(numberedGameFileName(1), "0001.ZRK");
    EXPECT_EQ(numberedGameFileName(123), "0123.ZRK");
    EXPECT_EQ(numberedGameFileName(12345), "12345.ZRK");
}

// What the session held when the writer was called. The values are copied because the same session
// goes on to the next game.
struct RecordedGame {
    std::string path;
    std::string moves;
    std::string white;
    std::string fileName;
    bool excluded;
};

// The session is built on the Ui, so ui must stay declared before it: members are initialised in
// the order of their declaration.
struct RangeFixture : ::testing::Test {
    FakeUi ui;
    Session session{ui};
    std::filesystem::path dir;
    std::vector<RecordedGame> written;
    // Records the call and touches no disk. Returning true tells the import that the game was
    // written, so the folder handling can be tested without real game files.
    GameWriter writer = [this](Session& s, const std::string& path) {
        written.push_back({path, testing::gameLineText(s), s.header.white, s.tree.fileName,
                           s.header.excludedFromLibrary});
        return true;
    };

    // The process id and the test's name keep tests that run side by side apart. Removing the
    // directory first clears what an interrupted run with the same id may have left.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_pgn_range_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The game numbers are passed as text, so tests can also give input that is no number. The
    // other fields keep their defaults unless a test changes them.
    RangeImportRequest request(const char* first, const char* last) {
        RangeImportRequest r;
        r.firstGame = first;
        r.lastGame = last;
        r.parentDir = dir.string();
        r.folderName = "Club";
        return r;
    }
};

// Game 2 holds an illegal move on purpose: after 1. d4 the queen on d1 is blocked by its own pawn
// and cannot reach d8, so the import stops after two half-moves.
const char* const kThreeGames = "[Event \"One\"]\n[White \"Ann\"]\n1. e4 e5 1-0\n"
                                "[Event \"Two\"]\n[White \"Bea\"]\n1. d4 d5 2. Qd8\n"
                                "[Event \"Three\"]\n[White \"Cy\"]\n1. c4\n";

TEST_F(RangeFixture, ImportsEachGameIntoANumberedFile) {
    const PgnFile file = PgnFile::fromText(kThreeGames, "club.pgn");
    std::vector<int> announced;
    RangeImportRequest r = request("2", "3");
    r.beforeGame = [&](int i) { announced.push_back(i); };
    r.excludeFromLibrary = false;
    const RangeImportReport report = importRange(session, file, r, writer);

    ASSERT_TRUE(report.started);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Club"));
    // The callback gets the game's number in the file, not its place in the range: 2 and 3, not 1
    // and 2.
    EXPECT_EQ(announced, (std::vector<int>{2, 3}));
    ASSERT_EQ(written.size(), 2u);
    // Written into the hidden folder that takes the name Club once the games are in it.
    EXPECT_EQ(written[0].path, (dir / ".Club.part" / "0002.ZRK").string());
    EXPECT_FALSE(std::filesystem::exists(dir / ".Club.part"));
    // While a game is being written, the session knows it by its bare name, without the hidden
    // folder.
    EXPECT_EQ(written[0].fileName, "0002.ZRK");
    EXPECT_EQ(written[0].moves, "d4 d5"); // stopped early, written with the moves read
    EXPECT_EQ(written[0].white, "Bea");
    EXPECT_FALSE(written[0].excluded);
    EXPECT_EQ(written[1].path, (dir / ".Club.part" / "0003.ZRK").string());
    EXPECT_EQ(written[1].moves, "c4");
    ASSERT_EQ(report.games.size(), 2u);
    // The report names the final place, though the writer was given a path in the hidden folder.
    EXPECT_EQ(report.games[0].path, (dir / "Club" / "0002.ZRK").string());
    EXPECT_EQ(report.games[1].path, (dir / "Club" / "0003.ZRK").string());
    // An illegal move ends only its own game. The reason is kept in that game's report, and the
    // import goes on to game 3.
    EXPECT_EQ(report.games[0].import.stopMessage, "This move (Qd8) not recognised");
    EXPECT_EQ(report.games[1].import.movesImported, 1);
    EXPECT_TRUE(report.games[1].import.stopMessage.empty());
    EXPECT_EQ(ui.eventsRun, 2);
}

// Each game's end is still found while the lists wait: the mate goes into the last move's
// comment before the file is written, and the last game leaves its lists behind as a single
// import would.
TEST_F(RangeFixture, MatesAreWrittenAndTheLastGameKeepsItsLists) {
    const PgnFile file = PgnFile::fromText(
        "[Event \"Mate\"]\n1. f3 e5 2. g4 Qh4#\n[Event \"Open\"]\n1. e4 e5 2. Nf3\n", "m.pgn");
    std::vector<std::string> lastComments;
    // The current node is the last move when the writer runs, so its comment shows whether the
    // mate mark was added in time.
    GameWriter commentWriter = [&](Session& s, const std::string&) {
        lastComments.push_back(s.tree.currentNode->comment);
        return true;
    };
    ASSERT_TRUE(importRange(session, file, request("1", "2"), commentWriter).started);
    EXPECT_EQ(lastComments, (std::vector<std::string>{" # ", ""}));

    // A fresh session that imports only game 2 is the measure for the lists left by the range
    // import.
    Session single(ui);
    importGame(single, file, 2, true);
    EXPECT_EQ(session.ensureLegalMoves(), single.ensureLegalMoves());
    EXPECT_EQ(session.ensureShortMoves(), single.ensureShortMoves());
    EXPECT_EQ(session.ensureLegalMoves().size(), 29u); // Black's replies to 2. Nf3
}

// Written by the program's own writer, the games are in the folder under its own name, byte for
// byte what a single save writes, and the board's game is the last one there.
TEST_F(RangeFixture, GameFilesAppearUnderTheFolderName) {
    const PgnFile file = PgnFile::fromText(kThreeGames, "club.pgn");
    const RangeImportReport report =
        importRange(session, file, request("1", "3"), [](Session& s, const std::string& path) {
            return saveGame(s, path) == SaveOutcome::Saved;
        });
    ASSERT_TRUE(report.started);
    EXPECT_TRUE(report.folderPlaced);
    // The last game was saved under the hidden folder, so its name in the session has to be
    // changed along with the folder's. Otherwise it would point to a path that no longer exists.
    EXPECT_EQ(session.tree.fileName, (dir / "Club" / "0003.ZRK").string());
    // Neither state may outlast the import, since the session stays in use afterwards.
    EXPECT_FALSE(session.defersSync() || session.writesHiddenFolder());
    // The recent files name the games where they are now.
    ASSERT_TRUE(session.settings.recentFiles[0].caption.ends_with("Club/0003.ZRK"))
        << session.settings.recentFiles[0].caption;
    for (const auto& entry : session.settings.recentFiles)
        EXPECT_EQ(entry.caption.find(".Club.part"), std::string::npos) << entry.caption;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Club is the sole entry, so the hidden folder was renamed and not copied and left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"Club"}));
    for (int n = 1; n <= 3; ++n) {
        FakeUi singleUi;
        Session single(singleUi);
        importGame(single, file, n, true);
        // importGame names a game by its details, so the numbered name is set by hand to match
        // what the range import had in the session while writing.
        single.tree.fileName = numberedGameFileName(n);
        std::string bytes;
        ASSERT_TRUE(readWholeFile((dir / "Club" / numberedGameFileName(n)).string(), bytes));
        EXPECT_EQ(bytes, gameFileText(single)) << n;
    }
}

// A range whose ends are equal is valid and takes one game. The request leaves the exclusion mark
// at its default, which is on.
TEST_F(RangeFixture, SingleGameRange) {
    const PgnFile file = PgnFile::fromText(kThreeGames, "club.pgn");
    const RangeImportReport report = importRange(session, file, request("3", "3"), writer);
    ASSERT_TRUE(report.started);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].path, (dir / ".Club.part" / "0003.ZRK").string());
    EXPECT_EQ(report.games[0].path, (dir / "Club" / "0003.ZRK").string());
    EXPECT_TRUE(written[0].excluded);
}

TEST_F(RangeFixture, BadRangesAndExistingFolders) {
    const PgnFile file = PgnFile::fromText(kThreeGames, "club.pgn");
    // In turn: a number below 1, ends in the wrong order, an end past the three games, text that
    // is no number, and an empty end. An empty end is refused here, where the count is known; for
    // an uncounted file it means up to the last game.
    for (auto [first, last] : {std::pair{"0", "2"}, std::pair{"3", "2"}, std::pair{"1", "4"},
                               std::pair{"x", "2"}, std::pair{"1", ""}}) {
        ui.events.clear();
        EXPECT_FALSE(importRange(session, file, request(first, last), writer).started);
        EXPECT_EQ(ui.messages(), std::vector<std::string>{"Invalid range of Game numbers"})
            << first << "-" << last;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Club"));

    // A folder that already exists is refused before any game is written, so an import never mixes
    // its files with those already there.
    std::filesystem::create_directory(dir / "Club");
    ui.events.clear();
    EXPECT_FALSE(importRange(session, file, request("1", "3"), writer).started);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{"Could not create a new subdir/folder " +
                                       (dir / "Club").string() + " : Already exists?"});
    EXPECT_TRUE(written.empty());
}

// The folder named in the window lies below the start directory: a ".." step or an absolute path
// would put the games elsewhere, and is refused before anything is made.
TEST_F(RangeFixture, AFolderNameStaysBelowTheStartDirectory) {
    const PgnFile file = PgnFile::fromText(kThreeGames, "club.pgn");
    // This folder has to exist so that the names below that pass through it and back out are real
    // paths.
    std::filesystem::create_directory(dir / "below");
    const std::string outside = (dir.parent_path() / (dir.filename().string() + "_out")).string();
    // The last name leads back to the start directory itself, which does not count as lying below
    // it.
    for (const std::string& name :
         {std::string(".."), "../" + dir.filename().string() + "_out", outside,
          "below/../../" + dir.filename().string() + "_x", std::string("below/..")}) {
        SCOPED_TRACE(name);
        ui.events.clear();
        RangeImportRequest r = request("1", "1");
        r.folderName = name;
        // The check on the place is asked for by this flag; the other range tests leave it at its
        // default.
        r.folderBelowParent = true;
        EXPECT_FALSE(importRange(session, file, r, writer).started);
        EXPECT_EQ(ui.messages(),
                  std::vector<std::string>{"Could not create a new subdir/folder " + name +
                                           " : it must lie below " + dir.string()});
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / (dir.filename().string() + "_x")));
    EXPECT_TRUE(written.empty());
    // A folder below a folder of the start directory is below it too.
    RangeImportRequest r = request("1", "1");
    r.folderName = "below/Club";
    r.folderBelowParent = true;
    EXPECT_TRUE(importRange(session, file, r, writer).started);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "below" / "Club"));
    // TearDown removes only dir, so a folder made beside it by a failed check is cleared here.
    std::filesystem::remove_all(outside);
}

// A Ui that puts its messages into the log the test keeps of an import.
class LoggingUi : public QuietUi {
public:
    // The log is held by reference and must outlive this Ui. The import's callbacks add to the
    // same vector, so the order between messages and callbacks can be compared.
    explicit LoggingUi(std::vector<std::string>& log) : log_(log) {}
    void message(const std::string& text) override { log_.push_back("message " + text); }

private:
    std::vector<std::string>& log_;
};

// Turns the outcome of a save into the yes or no a GameWriter returns; anything but Saved counts
// as not written.
bool saveGameWriter(Session& s, const std::string& path) {
    return saveGame(s, path) == SaveOutcome::Saved;
}

// Spread over threads, a range import writes the files one thread writes and reports the same
// games in the same order, each just after its own messages, whether the games are read by
// number or cut out of the file as it is read, once, in the session's language. Sixty games of five
// kinds fill several batches on each thread; the German one must not leave its notation to the game
// after it.
TEST_F(RangeFixture, ThreadsWriteAndReportWhatOneThreadDoes) {
    std::string text;
    // Twelve rounds of five kinds make sixty games. Ke3 is illegal from e1, and the empty board is
    // no position, so that game gets no file. The last kind has a Result tag that its mate
    // contradicts.
    for (int k = 0; k < 12; ++k)
        text += "[Event \"Whole\"]\n1. e4 e5 2. Nf3 *\n"
                "[Event \"Stops\"]\n1. e4 e5 2. Ke3 *\n"
                "[Event \"Refused\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n1. e4 *\n"
                "[Event \"German\"]\n[ZrkDisplay \"G\"]\n1. Nf3 d5 *\n"
                "[Event \"Contradicted\"]\n[Result \"1-0\"]\n1. f3 e5 2. g4 Qh4# 0-1\n";
    const PgnFile listed = PgnFile::fromText(text, "club.pgn");
    {
        // The block closes the stream, so the whole text is on disk before the file is opened
        // below.
        std::ofstream out(dir / "club.pgn", std::ios::binary);
        out << text;
    }
    QuietUi quiet;
    const PgnFile streamed = PgnFile::openUncounted((dir / "club.pgn").string(), quiet);
    ASSERT_FALSE(streamed.counted());

    struct Run {
        std::vector<std::string> log;
        std::vector<std::string> recent;
        std::filesystem::path folder;
    };
    auto run = [&](int threads, const PgnFile& file) {
        Run result;
        LoggingUi logUi(result.log);
        Session s(logUi);
        s.setLanguage(Language::French); // the workers write French letters too
        RangeImportRequest r = request("1", "60");
        // An existing folder would be refused, so each run needs its own name: Club1, Club3 and
        // Club3s.
        r.folderName = "Club" + std::to_string(threads) + (&file == &streamed ? "s" : "");
        result.folder = dir / r.folderName;
        r.threads = threads;
        r.beforeGame = [&](int n) { result.log.push_back("before " + std::to_string(n)); };
        r.afterGame = [&](const RangeGameReport& game) {
            // Only the file name goes into the log, because the folders differ between runs that
            // must give equal logs.
            result.log.push_back("after " + std::to_string(game.number) + " " +
                                 std::filesystem::path(game.path).filename().string() + " " +
                                 std::to_string(game.import.movesImported) + " " +
                                 game.import.stopMessage + (game.written ? " written" : ""));
        };
        const RangeImportReport report = importRange(s, file, r, saveGameWriter);
        EXPECT_TRUE(report.started && report.folderPlaced);
        EXPECT_EQ(report.games.size(), 60u);
        for (const auto& entry : s.settings.recentFiles) {
            // The caption is cut at its last slash for the same reason, which leaves for example
            // "/0060.ZRK".
            const size_t slash = entry.caption.rfind('/');
            result.recent.push_back(slash == std::string::npos ? entry.caption
                                                               : entry.caption.substr(slash));
        }
        return result;
    };

    const Run one = run(1, listed);
    // The reference itself says what it should: the stopped game's message just before it, the
    // refused game not written, the last game the first of the recent files.
    const auto at = std::find(one.log.begin(), one.log.end(), "before 2");
    // The entries up to at[5] are read below, so six must be there. If "before 2" is not found the
    // distance is 0, and the test stops here instead of reading past the end.
    ASSERT_GE(std::distance(at, one.log.end()), 6);
    EXPECT_EQ(at[1], "message This move (Ke3) not recognised");
    // The 2 after the file name counts the half-moves e4 and e5 read before the illegal one.
    EXPECT_EQ(at[2], "after 2 0002.ZRK 2 This move (Ke3) not recognised written");
    EXPECT_EQ(at[3], "before 3");
    EXPECT_TRUE(at[4].starts_with("message The FEN tag of game 3 is no position")) << at[4];
    EXPECT_TRUE(at[5].starts_with("after 3 0003.ZRK 0 The FEN tag")) << at[5];
    EXPECT_FALSE(at[5].ends_with("written"));
    // Game 60 is of the fifth kind, which is written, so it is the newest recent file.
    EXPECT_EQ(one.recent[0], "/0060.ZRK");

    for (const PgnFile* file : {&listed, &streamed}) {
        const Run three = run(3, *file);
        SCOPED_TRACE(three.folder.filename().string());
        EXPECT_EQ(three.log, one.log);
        EXPECT_EQ(three.recent, one.recent);
        int files = 0;
        // Walks the folder of the single-thread run and compares the file of the same name byte
        // for byte.
        for (const auto& entry : std::filesystem::directory_iterator(one.folder)) {
            std::string expected, got;
            ASSERT_TRUE(readWholeFile(entry.path().string(), expected));
            ASSERT_TRUE(readWholeFile((three.folder / entry.path().filename()).string(), got))
                << entry.path().filename();
            EXPECT_EQ(got, expected) << entry.path().filename();
            ++files;
        }
        EXPECT_EQ(files, 48); // the refused games have no file
        // The loop above cannot see extra files in the other folder, so that folder is counted as
        // well: 60 games less 12 refused.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(three.folder),
                                std::filesystem::directory_iterator()),
                  48);
    }
}

// A file read once, without counting its games first, is imported to its end, and its folder
// is made at its first game: a file of no games, or of none from the first asked for, makes
// nothing, and neither does a file that cannot be read after all.
TEST_F(RangeFixture, AFileReadOnceMakesItsFolderAtItsFirstGame) {
    QuietUi quiet;
    auto uncounted = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is complete
        // before the next one opens the file.
        std::ofstream(dir / name, std::ios::binary) << text;
        return PgnFile::openUncounted((dir / name).string(), quiet);
    };
    const PgnFile none = uncounted("none.pgn", "no games here\n");
    ASSERT_FALSE(none.counted());
    RangeImportReport report = importRange(session, none, request("1", ""), writer);
    EXPECT_FALSE(report.started);
    EXPECT_TRUE(report.noGames);

    const PgnFile three = uncounted("three.pgn", kThreeGames);
    // The file has three games, so a start at 4 finds none. That counts as no games, the same as
    // an empty file.
    report = importRange(session, three, request("4", ""), writer);
    EXPECT_FALSE(report.started);
    EXPECT_TRUE(report.noGames);
    // With an empty last number the import runs to the end of the file, here games 2 and 3.
    report = importRange(session, three, request("2", ""), writer);
    ASSERT_TRUE(report.started);
    EXPECT_TRUE(report.folderPlaced && report.readWhole);
    ASSERT_EQ(report.games.size(), 2u);
    EXPECT_EQ(report.games[1].path, (dir / "Club" / "0003.ZRK").string());
    // Frees the folder name for the next import and keeps Club out of the listing at the end.
    std::filesystem::remove_all(dir / "Club");

    const PgnFile gone = uncounted("gone.pgn", kThreeGames);
    std::filesystem::remove(dir / "gone.pgn");
    ui.events.clear();
    report = importRange(session, gone, request("1", ""), writer);
    // A file that has vanished is told apart from one without games: noGames stays false, and so
    // does readWhole. The import itself puts out no message here.
    EXPECT_FALSE(report.started || report.noGames || report.readWhole);
    EXPECT_TRUE(ui.messages().empty());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    // Neither Club nor its hidden folder may be among them.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"none.pgn", "three.pgn"}));
}

// A game whose import or writing throws on a worker ends the import in its turn: the games
// before it are reported, none after it, and the folder does not take its name.
TEST_F(RangeFixture, AGameThatThrowsOnAThreadEndsTheImportInItsTurn) {
    std::string text;
    for (int k = 0; k < 40; ++k) text += "[Event \"G\"]\n1. e4 *\n";
    const PgnFile file = PgnFile::fromText(text, "many.pgn");
    RangeImportRequest r = request("1", "40");
    r.threads = 4;
    std::vector<int> reported;
    r.afterGame = [&](const RangeGameReport& game) { reported.push_back(game.number); };
    auto throwing = [](Session& s, const std::string& path) {
        // Game 21 fails while other workers may already be at later games.
        if (path.ends_with("0021.ZRK")) throw std::runtime_error("the disk has gone");
        return saveGameWriter(s, path);
    };
    EXPECT_THROW(importRange(session, file, r, throwing), std::runtime_error);
    // Exactly 1 to 20 must have been reported, in order. Later games that were already finished on
    // other threads must not appear.
    std::vector<int> before(20);
    std::iota(before.begin(), before.end(), 1);
    EXPECT_EQ(reported, before);
    EXPECT_FALSE(std::filesystem::exists(dir / "Club"));
}

TEST(ImportGame, StartsANewGameNamedByItsDetails) {
    FakeUi ui;
    Session session(ui);
    // The session starts with a set-up position and an old player's name, so the test shows that
    // the import clears both rather than adding to the game there.
    ASSERT_TRUE(testing::startFromFen(session, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    session.header.black = "left over";
    const PgnFile file = PgnFile::fromText("[Event \"../Up\"]\n[Site \"" + std::string(70, 's') +
                                               "\"]\n"
                                               "1. e4 e5\n",
                                           "a.pgn");
    const ImportResult result = importGame(session, file, 1, true);
    EXPECT_EQ(result.movesImported, 2);
    EXPECT_FALSE(session.tree.setUpStart);
    EXPECT_EQ(testing::gameLineText(session), "e4 e5");
    EXPECT_EQ(session.header.black, "");
    // The header keeps the Event as it stands, slash and dots included, and pads it with blanks.
    // Only the file name is changed.
    EXPECT_EQ(session.header.tournament.substr(0, 7), "../Up  ");
    // The details are cut to 60 characters for the name: "___Up _ " takes 8 and leaves room for 52
    // of the 70 letters.
    EXPECT_EQ(session.tree.fileName, "___Up _ " + std::string(52, 's'));
    EXPECT_TRUE(session.header.excludedFromLibrary);
}

} // namespace
} // namespace zrk
