// The list of a large PGN file scanned in pieces, a thread a piece: the same rows, numbers and
// places as one scan from the start, or no list at all (the caller then scans from the start)
// where a cut would fall inside what a game before it has not finished.
#include "interchange/pgn_file_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "interchange/random_pgn_games.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

std::string rowText(const PgnListRow& row) {
    return row.number + "|" + row.line + "|" + row.details + "|" + std::to_string(row.firstLine) +
           "|" + std::to_string(row.firstColumn) + "|" + std::to_string(row.offset) + "|" +
           std::to_string(row.start) + "|" + (row.utf8 ? "utf8" : "bytes");
}

std::vector<std::string> rowTexts(const std::vector<PgnListRow>& rows) {
    std::vector<std::string> texts;
    for (const PgnListRow& row : rows) texts.push_back(rowText(row));
    return texts;
}

class PgnPieces : public ::testing::Test {
protected:
    fs::path path =
        fs::temp_directory_path() / ("zrk_pieces_" + std::to_string(::getpid()) + ".pgn");
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void TearDown() override { fs::remove(path); }

    // The pieces' list beside the list of one scan from the start.
    void expectSameAsOneScan(int pieces) {
        testing::FakeUi ui;
        const PgnFile whole = PgnFile::open(path.string(), ui);
        const std::optional<PgnPiecesScan> scan = scanPgnInPieces(path.string(), pieces);
        ASSERT_TRUE(scan) << pieces << " pieces";
        if (pieces > 1) EXPECT_GT(scan->pieces, 1);
        std::vector<PgnListRow> rows = scan->rows;
        rows[0].details += scan->headingDetails;
        EXPECT_EQ(rowTexts(rows), rowTexts(whole.rows())) << pieces << " pieces";
        EXPECT_EQ(scan->games, whole.gameCount());
    }
};

// Games of every form the writers use, many cuts among them.
TEST_F(PgnPieces, RandomGamesListAsInOneScan) {
    std::mt19937 rng(7);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += testing::randomPgnGame(rng, 10 + static_cast<int>(rng() % 30)).text + "\r\n";
    write(text);
    for (int pieces : {1, 2, 3, 8, 40}) expectSameAsOneScan(pieces);
}

// What the pieces must carry over a cut: the heading's tags before the first game, tags before
// an Event, untagged games, comments over several lines, lines ended by LF, CR and CR LF, and
// Windows-1252 and UTF-8 details.
TEST_F(PgnPieces, HeadingsUntaggedGamesAndCommentsListAsInOneScan) {
    std::string text = "[Annotator \"Club\"]\n[Source \"Bulletin\"]\n";
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            text +=
                "[Event \"Open " + n + "\"]\r\n[White \"M\xFCller\"]\r\n\r\n1. e4 e5 1-0\r\n\r\n";
            break;
        case 1:
            text += "[Event \"Cup " + n +
                    "\"]\n[Black \"K\xC3\xB6nig\"]\n\n1. d4 {a comment\n"
                    "[Event \"inside\"] that goes on} d5 *\n\n";
            break;
        case 2:
            text += "1. c4 c5 2. Nc3 Nc6\n\n3. g3 g6 0-1\n\n";
            break;
        case 3:
            text += "[Event \"Club " + n + "\"]\r[Round \"" + n + "\"]\r\r1. Nf3 Nf6 1/2-1/2\r\r";
            break;
        case 4:
            text +=
                "[Event \"Late " + n + "\"]\n\n1. b3 (1. b4 e5) 1... e5 ; line comment\n2. Bb2 *\n";
            break;
        }
    }
    write(text);
    for (int pieces : {2, 5, 9, 60}) expectSameAsOneScan(pieces);
}

// A game whose Event follows another tag: an Event line there belongs to the game before it,
// so no cut stands and there is no list in pieces.
TEST_F(PgnPieces, NoListWhereACutFallsInsideAGame) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "[Site \"Hall\"]\n[Event \"Open " + std::to_string(i) + "\"]\n\n1. e4 e5 *\n\n";
    write(text);
    EXPECT_FALSE(scanPgnInPieces(path.string(), 4));
    const std::optional<PgnPiecesScan> one = scanPgnInPieces(path.string(), 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->games, 400);
}

TEST(PgnScanPieces, SmallFilesAreScannedFromTheStart) {
    EXPECT_EQ(pgnScanPieces(0), 1);
    EXPECT_EQ(pgnScanPieces(63ull << 20), 1);
    const int large = pgnScanPieces(1ull << 30);
    EXPECT_GE(large, 1);
    EXPECT_LE(large, 8);
    EXPECT_LE(pgnScanPieces(64ull << 20), 2); // each piece at least 32 MB
}

} // namespace
} // namespace zrk
