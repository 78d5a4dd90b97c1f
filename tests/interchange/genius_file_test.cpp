// Genius game files: the move order, the bytes written, the moves read, damaged and hostile
// files, and what the export refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "interchange/genius_file.h"
#include "interchange/pgn_test_support.h"
#include "platform/fake_ui.h"
#include "platform/fatal_error.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::gameLineNodes;
using testing::startFromFen;

// The 70 bytes in front of the move count of every file the exporter writes.
std::string fixedHead() {
    // The parts add up to 6 + 8 + 8 + 32 + 8 + 8 = 70 bytes, so the count stands at offset 70 and
    // the moves begin at 72. Runs of zeros need the counted constructor, since a plain literal
    // would end at its first zero.
    std::string head(6, '\0');
    head += "\xD8\x4C\x54\x5C\xC8\x54\x4C\xD8";
    head += std::string(8, '\x44');
    head += std::string(32, '\0');
    head += std::string(8, '\x04');
    head += "\x98\x0C\x14\x1C\x88\x14\x0C\x98";
    return head;
}

// A file's bytes: the fixed head, the count, the moves and the byte after them.
std::string geniusBytes(const std::vector<std::uint8_t>& moves, int count = -1) {
    // Without a count the number of moves is used. A test can pass another one to make a file that
    // contradicts itself.
    if (count < 0) count = static_cast<int>(moves.size());
    std::string bytes = fixedHead();
    // The low byte comes first: 300 is written as 0x2C, 0x01.
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    for (std::uint8_t m : moves) bytes += static_cast<char>(m);
    bytes += '\0';
    return bytes;
}

// Gives the moves of the Game line only, in their padded form: a pawn move starts with a blank
// where a piece has its letter, as in " e2-e4".
std::vector<std::string> longMoves(const Session& session) {
    std::vector<std::string> moves;
    for (const GameNode* n : gameLineNodes(session)) moves.push_back(n->longMove);
    return moves;
}

// Plays legal moves named by their long texts below the current node.
void play(Session& session, std::initializer_list<const char*> longTexts) {
    // The texts must match the list exactly, with the blank of a pawn move and the mark of a
    // check; the two characters in front of an entry are cut off first. A failed assertion leaves
    // this function but not the test that called it.
    for (const char* m : longTexts) {
        session.computeLegalMoves();
        const auto entry =
            std::find_if(session.ensureLegalMoves().begin(), session.ensureLegalMoves().end(),
                         [&](const std::string& e) { return e.substr(2) == m; });
        ASSERT_NE(entry, session.ensureLegalMoves().end()) << m;
        ASSERT_NE(session.playEntry(*entry), nullptr) << m;
    }
}

// The places of a line of moves from the initial position, as a file writes them.
std::vector<std::uint8_t> placesOf(const std::vector<std::string>& longTexts) {
    // A session of its own, so working out the places does not disturb the one under test.
    FakeUi quiet;
    Session session(quiet);
    GeniusMoveList list;
    std::vector<std::uint8_t> places;
    for (const std::string& m : longTexts) {
        // The order belongs to the position before the move, so list and key must be taken before
        // the move is played.
        sortedLegalMoves(session, list);
        places.push_back(
            static_cast<std::uint8_t>(list.placeOf(geniusKey("  " + m, session.position()))));
        // An entry of the list has two characters in front of the move text, and playEntry gets
        // the same shape here.
        session.playEntry(std::string{kHardSpace, ' '} + m);
    }
    return places;
}

// Drops the byte after the moves, so that the file ends with its last move. The argument must not
// be empty.
std::string withoutTrailer(std::string bytes) {
    bytes.pop_back();
    return bytes;
}

// Gives each test an empty directory, a session with a fake Ui, and the state that export and
// import share: the last directory and the sorted move list. The directory is named after the
// test, so two tests of the class do not meet in one.
class GeniusFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    FakeUi ui;
    Session session{ui};
    GeniusFiles genius;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_genius_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off never reached TearDown, so its files may still be here. One
        // test counts the entries of the directory and needs it empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        genius.directory = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps a byte such as 0x0A from being changed on Windows. The temporary
        // stream closes at the end of the statement, so the file is complete before it is read.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The long texts of the session's legal moves in the Genius order.
    std::vector<std::string> sortedTexts() {
        // Places run from 1 to size(), while index points into the session's own list from 0. The
        // list must be sorted again after each move, or the indexes would belong to an earlier
        // position.
        sortedLegalMoves(session, genius.moves);
        std::vector<std::string> texts;
        for (int place = 1; place <= genius.moves.size(); ++place)
            texts.push_back(session.ensureLegalMoves()[genius.moves.at(place).index].substr(2));
        return texts;
    }
};

// --- the order of the moves ---

TEST_F(GeniusFileTest, InitialPositionIsOrderedByFromSquareThenTarget) {
    // Squares count from a8 = 0 to h1 = 63, rank by rank. That puts a4 (32) before a3 (40), and
    // the sixteen pawn moves from 48 to 55 before those of the knights on 57 and 62.
    const std::vector<std::string> order = sortedTexts();
    ASSERT_EQ(order.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{" a2-a4", " a2-a3", " b2-b4", " b2-b3"}));
    EXPECT_EQ(order[8], " e2-e4"); // number 9
    EXPECT_EQ(std::vector<std::string>(order.begin() + 16, order.end()),
              (std::vector<std::string>{"Nb1-a3", "Nb1-c3", "Ng1-f3", "Ng1-h3"}));
    play(session, {" e2-e4"});
    // For Black the same numbering turns things round: the knights on 1 and 6 come before the
    // pawns, and a single step before a double one. Four knight moves, eight of the pawns a to d
    // and e7-e6 stand before e7-e5, hence number 14.
    const std::vector<std::string> black = sortedTexts();
    EXPECT_EQ(std::vector<std::string>(black.begin(), black.begin() + 4),
              (std::vector<std::string>{"Nb8-a6", "Nb8-c6", "Ng8-f6", "Ng8-h6"}));
    EXPECT_EQ(black[13], " e7-e5"); // number 14
    // The sentinel stays last and counts for nothing.
    EXPECT_EQ(genius.moves.placeOf(GeniusMoveList::kSentinelKey), 0);
}

TEST_F(GeniusFileTest, PromotionsGoQueenRookBishopKnightOnEachSquare) {
    ASSERT_TRUE(startFromFen(session, "r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    const std::vector<std::string> order = sortedTexts();
    // Needed before begin() + 12 below, which would run past the end of a shorter list.
    ASSERT_GE(order.size(), 12u);
    // b7 is square 9 and the king stands on 60, so the pawn's moves come first. Their targets a8,
    // b8 and c8 are 0, 1 and 2, which puts the push between the two captures; the check marks on
    // c8 do not change the order.
    const std::vector<std::string> expected = {
        " b7xa8 =Q", " b7xa8 =R", " b7xa8 =B",   " b7xa8 =N",   " b7-b8 =Q", " b7-b8 =R",
        " b7-b8 =B", " b7-b8 =N", " b7xc8 =Q +", " b7xc8 =R +", " b7xc8 =B", " b7xc8 =N"};
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 12), expected);
}

TEST_F(GeniusFileTest, KeysOfCastlingAndEnPassant) {
    // The keys are made from the text, so even e5xd6, impossible in this position, has one.
    // Castling names no squares, so its king squares depend on the side to move, here White.
    const Position& p = session.position();
    // e1 is square 60, g1 62, c1 58.
    EXPECT_EQ(geniusKey("   O-O", p), (60 * 64 + 62) * 8);
    EXPECT_EQ(geniusKey("   O-O-O +", p), (60 * 64 + 58) * 8);
    // e5 is 28, d6 19; en passant carries the code 6.
    EXPECT_EQ(geniusKey("   e5xd6 e.p.", p), (28 * 64 + 19) * 8 + 6);
    EXPECT_EQ(geniusKey("   e5xd6 e.p. +", p), (28 * 64 + 19) * 8 + 6);
    EXPECT_EQ(geniusKey("  Nb1-c3 +", p), (57 * 64 + 42) * 8);
}

// --- the bytes written and read ---

TEST_F(GeniusFileTest, ExportOfOneE4E5IsSeventyFiveBytes) {
    play(session, {" e2-e4", " e7-e5"});
    ASSERT_TRUE(exportGenius(session, genius, path("open.gam")));
    // The count 2 in two bytes, the places 9 and 14, and the closing byte: 70 + 5 = 75. The length
    // is given because the literal contains zeros.
    EXPECT_EQ(readFile("open.gam"), fixedHead() + std::string("\x02\x00\x09\x0E\x00", 5));
    EXPECT_EQ(genius.directory, dir.string());
    EXPECT_EQ(session.tree.currentNode->longMove, " e7-e5"); // the board at the end
    EXPECT_FALSE(session.quiet());
    EXPECT_FALSE(session.replaying());
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(GeniusFileTest, ImportOfThatFileGivesTheTwoGameMovesModified) {
    writeFile("open.gam", geniusBytes({9, 14}));
    // Cleared so that the check below proves that the import sets the directory from the path.
    genius.directory.clear();
    const GeniusReadResult read = importGenius(session, genius, path("open.gam"));
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.movesPlayed, 2);
    EXPECT_EQ(longMoves(session), (std::vector<std::string>{" e2-e4", " e7-e5"}));
    // Siblings form a ring, so an only child is its own next sibling. This shows that the import
    // added no variations.
    EXPECT_EQ(session.tree.startNode->firstChild->nextSibling, session.tree.startNode->firstChild);
    EXPECT_EQ(session.tree.currentNode->longMove, " e7-e5");
    EXPECT_TRUE(session.tree.modified);
    EXPECT_FALSE(session.replaying());
    EXPECT_EQ(session.caption(), "Genius : " + path("open.gam"));
    EXPECT_EQ(genius.directory, dir.string());
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(GeniusFileTest, OnlyTheGameLineIsExportedAndItsOrderStays) {
    play(session, {" e2-e4", " e7-e5", "Ng1-f3"});
    // Two variations at the first move, then the Game move made first in its ring by the export.
    session.goToNode(session.tree.startNode, false);
    play(session, {" d2-d4", " d7-d5"});
    session.goToNode(session.tree.startNode, false);
    play(session, {" c2-c4"});
    // Turns the ring by one, so that a variation stands first and an export that just followed
    // firstChild would write the wrong game.
    session.tree.startNode->firstChild = session.tree.startNode->firstChild->nextSibling;
    ASSERT_FALSE(session.tree.startNode->firstChild->isGame);
    ASSERT_TRUE(exportGenius(session, genius, path("main.gam")));
    // 0x1B is 27. Before Ng1-f3 come 14 pawn moves, 2 of the other knight, 4 of the queen, 1 of
    // the king and 5 of the bishop, 26 in all.
    EXPECT_EQ(readFile("main.gam"), fixedHead() + std::string("\x03\x00\x09\x0E\x1B\x00", 6));
    EXPECT_TRUE(session.tree.startNode->firstChild->isGame);
}

TEST_F(GeniusFileTest, AGameWithoutMovesIsSeventyThreeBytes) {
    ASSERT_TRUE(exportGenius(session, genius, path("empty.gam")));
    // Two zero bytes for the count and the byte after the moves, 70 + 3 in all.
    EXPECT_EQ(readFile("empty.gam"), fixedHead() + std::string(3, '\0'));
}

TEST_F(GeniusFileTest, ALeadingOffsetMovesTheCountAndAZeroByteIsTheFirstMove) {
    // Byte 0 says 5: five more bytes stand before the count; the position block is never read.
    std::string bytes = geniusBytes({0, 14});
    // With 5 in byte 0 the count is expected at 70 + 5 = 75, which is where the five inserted
    // bytes push it.
    bytes[0] = 5;
    bytes.insert(1, "\x01\x02\x03\x04\x05");
    writeFile("later.gam", bytes);
    EXPECT_TRUE(importGenius(session, genius, path("later.gam")).complete);
    EXPECT_EQ(longMoves(session), (std::vector<std::string>{" a2-a4", " e7-e5"}));
}

TEST_F(GeniusFileTest, RandomGamesTravelBothWays) {
    // The seed is fixed and the generator is defined by the standard, so a failing game number can
    // be played again.
    std::mt19937 rng(11);
    for (int game = 0; game < 40; ++game) {
        FakeUi quiet;
        Session source(quiet);
        Session::ModeScope modes(source, {.quiet = true, .replay = true});
        const int plies = 1 + static_cast<int>(rng() % 300);
        for (int ply = 0; ply < plies; ++ply) {
            source.computeLegalMoves();
            // Mate or stalemate ends the game early; without this the remainder below would divide
            // by zero.
            if (source.ensureLegalMoves().empty()) break;
            GameNode* here = source.tree.currentNode;
            GameNode* played = source.playEntry(
                source.ensureLegalMoves()[rng() % source.ensureLegalMoves().size()]);
            // Now and then a variation beside the Game move, which stays behind.
            if (rng() % 6 == 0) {
                // The legal moves must be computed again for the earlier position. The last
                // argument makes the move a variation, so the Game line stays with the move played
                // above, and the game goes on from there.
                source.goToNode(here, false);
                source.computeLegalMoves();
                source.playEntry(
                    source.ensureLegalMoves()[rng() % source.ensureLegalMoves().size()], true);
                source.goToNode(played, false);
            }
        }
        // The quiet replay ends here, so the export starts from a session in its normal state.
        modes.end();
        const std::vector<std::string> expected = longMoves(source);
        GeniusMoveList list;
        // The same list serves writing and reading, so whatever one leaves in it must not affect
        // the other.
        const std::string bytes = geniusFileBytes(source, list);
        ASSERT_EQ(bytes.size(), 73 + expected.size());

        Session target(quiet);
        const GeniusReadResult read = readGeniusMoves(target, bytes, list);
        ASSERT_TRUE(read.complete) << "game " << game;
        EXPECT_EQ(longMoves(target), expected) << "game " << game;
        for (const GameNode* n : gameLineNodes(target)) EXPECT_TRUE(n->isGame);
        // Writing the game read must give the same bytes again, so places and order agree in both
        // directions.
        EXPECT_EQ(geniusFileBytes(target, list), bytes) << "game " << game;
        EXPECT_TRUE(quiet.events.empty());
    }
}

TEST_F(GeniusFileTest, TheLongestGameAFileHoldsReadsBackWhole) {
    // Knights out and back, which never ends the game by itself.
    const std::vector<std::string> knights = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    // The fourth move restores the initial placement, so the same four places can be repeated as
    // often as needed.
    const std::vector<std::uint8_t> shuffle = placesOf(knights);
    std::vector<std::uint8_t> places;
    for (int i = 0; i < kGeniusMaxMoves; ++i) places.push_back(shuffle[i % 4]);
    FakeUi quiet;
    Session longest(quiet);
    GeniusMoveList list;
    ASSERT_TRUE(readGeniusMoves(longest, geniusBytes(places), list).complete);
    ASSERT_EQ(gameLineNodes(longest).size(), static_cast<size_t>(kGeniusMaxMoves));
    ASSERT_TRUE(exportGenius(longest, genius, path("long.gam")));
    EXPECT_EQ(readFile("long.gam"), geniusBytes(places));
    // The byte after the last move is the first the reader does not take.
    EXPECT_EQ(readFile("long.gam").size(), kGeniusReadLimit + 1);

    Session back(quiet);
    EXPECT_TRUE(importGenius(back, genius, path("long.gam")).complete);
    EXPECT_EQ(longMoves(back), longMoves(longest));

    // One move more would not come back: the export refuses it and writes nothing.
    play(longest, {knights[kGeniusMaxMoves % 4].c_str()});
    EXPECT_FALSE(exportGenius(longest, genius, path("longer.gam")));
    EXPECT_EQ(quiet.messages(), std::vector<std::string>{geniusTooManyMovesMessage()});
    EXPECT_FALSE(std::filesystem::exists(path("longer.gam")));

    // Nor does a file of that length read back whole: the reader stops at its 6000th byte.
    places.push_back(shuffle[kGeniusMaxMoves % 4]);
    Session cut(quiet);
    // The count now promises one move more than the reader reaches, so the result is incomplete,
    // but the moves before the limit are kept.
    const GeniusReadResult read = readGeniusMoves(cut, geniusBytes(places), list);
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.movesPlayed, kGeniusMaxMoves);
}

// --- damaged and hostile files ---

struct DamagedFile {
    const char* name;
    std::string bytes;
    std::optional<std::vector<std::string>> movesKept; // nothing: whatever the junk named
};

// A fixed seed gives the same junk in each run. Its bytes may happen to name some legal moves
// before the reader stops.
std::string junk(size_t size) {
    std::mt19937 rng(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

TEST_F(GeniusFileTest, DamagedFilesSayErrorInImportAndKeepTheMovesRead) {
    using Moves = std::vector<std::string>;
    const std::string twoMoves = geniusBytes({9, 14});
    const Moves foolsMate = {" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"};
    // After mate there are no legal moves, so even place 1, added below, names nothing.
    std::vector<std::uint8_t> afterMate = placesOf(foolsMate);
    afterMate.push_back(1);
    // The cuts follow the layout: 73 bytes are head, count and one move. Place 30 is just past the
    // 29 legal moves after 1.e4 e5. An offset of 255 puts the count at 325, far behind the end of
    // a 75-byte file.
    const std::vector<DamagedFile> cases = {
        {"empty file", "", Moves{}},
        {"ends inside the position block", fixedHead().substr(0, 40), Moves{}},
        {"ends inside the count", fixedHead() + "\x02", Moves{}},
        {"ends after the first move", twoMoves.substr(0, 73), Moves{" e2-e4"}},
        {"count larger than the moves", withoutTrailer(geniusBytes({9, 14}, 300)),
         Moves{" e2-e4", " e7-e5"}},
        {"a place past the legal moves", geniusBytes({9, 14, 30}), Moves{" e2-e4", " e7-e5"}},
        {"the largest place", geniusBytes({255}), Moves{}},
        {"an offset past the end", std::string(1, '\xFF') + twoMoves.substr(1), Moves{}},
        {"a move after mate", geniusBytes(afterMate), foolsMate},
        {"ten megabytes of junk", junk(10 << 20), std::nullopt},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Ui and session for each case, so that messages and moves do not carry over to the
        // next.
        FakeUi said;
        Session s(said);
        writeFile("bad.gam", c.bytes);
        const GeniusReadResult read = importGenius(s, genius, path("bad.gam"));
        EXPECT_FALSE(read.complete);
        if (c.movesKept) {
            EXPECT_EQ(longMoves(s), *c.movesKept);
        }
        // Holds for the junk too, where the moves themselves cannot be predicted: the number
        // reported must match the tree.
        EXPECT_EQ(read.movesPlayed, static_cast<int>(gameLineNodes(s).size()));
        EXPECT_EQ(said.messages(), std::vector<std::string>{kGeniusImportError});
        // Unlike a complete import, a broken one does not mark the game as modified, though the
        // moves read stay on the board.
        EXPECT_FALSE(s.tree.modified);
        EXPECT_FALSE(s.replaying());
        // The board stands after the last move that could be read, or at the start if there was
        // none.
        EXPECT_EQ(s.tree.currentNode,
                  gameLineNodes(s).empty() ? s.tree.startNode : gameLineNodes(s).back());
    }
    // A file that is not there at all.
    EXPECT_FALSE(importGenius(session, genius, path("missing.gam")).complete);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{kGeniusImportError});
}

// --- what the export refuses ---

TEST_F(GeniusFileTest, AGameFromASetUpPositionIsRefusedAndNothingWritten) {
    ASSERT_TRUE(startFromFen(session, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
    play(session, {" e2-e4"});
    // The head is the same in all files the exporter writes and has no room for another starting
    // position, so the moves would be read back from the wrong one.
    EXPECT_FALSE(exportGenius(session, genius, path("setup.gam")));
    EXPECT_EQ(ui.messages(), std::vector<std::string>{kGeniusCreatedGames});
    EXPECT_FALSE(std::filesystem::exists(path("setup.gam")));
}

TEST_F(GeniusFileTest, AFailedWriteLeavesNoFileAndTheOldOneWhole) {
    play(session, {" e2-e4"});
    // A directory that is not there, and a target that is a directory.
    EXPECT_FALSE(exportGenius(session, genius, path("nowhere/game.gam")));
    std::filesystem::create_directory(path("taken.gam"));
    EXPECT_FALSE(exportGenius(session, genius, path("taken.gam")));
    // Both failures are reported with the ordinary message, one for each attempt.
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kGeniusExportFailed, kGeniusExportFailed}));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
    EXPECT_TRUE(std::filesystem::is_directory(path("taken.gam")));
    // Only the directory made above is left, so a failed write leaves no partial or temporary file
    // beside its target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(GeniusFileTest, ABrokenTreeIsTheFatalSaveErrorBeforeAnyFileExists) {
    play(session, {" e2-e4", " e7-e5"});
    // The text no longer matches a legal move of its position, so the export finds no place to
    // write for it.
    session.tree.currentNode->longMove = " e7-e4"; // no such move
    try {
        exportGenius(session, genius, path("broken.gam"));
        // Reached only if the export returns normally; a message and a false result would not be
        // enough for a damaged tree.
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), kGeniusSaveError);
    }
    EXPECT_FALSE(std::filesystem::exists(path("broken.gam")));
    // Both modes must be off again even when the export is left by an exception, or the session
    // would stay in them.
    EXPECT_FALSE(session.quiet());
    EXPECT_FALSE(session.replaying());
}

} // namespace
} // namespace zrk
