// The opening tree of the library: the moves played next from a position in the indexed games,
// counted by hand on a small collection with transpositions, a repetition, both sides to move
// on one board, an excluded game and a game changed since the creation.
#include "record/opening_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/library_build.h"
#include "record/play_moves.h"
#include "record/session.h"
#include "rules/fen.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using testing::playLongMove;

struct GameSpec {
    std::vector<std::vector<std::string>> lines; // the first is the Game line
    GameResult result = GameResult::Unknown;
    SidePlayed played = SidePlayed::Neither;
    bool excluded = false;
    std::string fen; // a set-up start position, when not empty
};

void writeGame(const fs::path& path, const GameSpec& spec, long stamp = 1000000000) {
    QuietUi ui;
    Session session(ui);
    session.newStartNode(false);
    if (!spec.fen.empty()) {
        const FenResult read = readFen(spec.fen);
        ASSERT_TRUE(read.position);
        session.startFromPosition(read.position->board, read.position->whiteToMove,
                                  read.position->castlingLost, read.position->enPassantFile);
    }
    for (const auto& line : spec.lines) {
        session.goToNode(session.tree.startNode, false);
        for (const std::string& move : line) playLongMove(session, move);
    }
    session.header.result = spec.result;
    session.header.iPlayed = spec.played;
    session.header.excludedFromLibrary = spec.excluded;
    fs::create_directories(path.parent_path());
    ASSERT_EQ(saveGame(session, path.string()), SaveOutcome::Saved);
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The position after the moves from the start.
Position after(const std::vector<std::string>& moves) {
    QuietUi ui;
    Session session(ui);
    for (const std::string& move : moves) playLongMove(session, move);
    return session.position();
}

// Each move as "short games white draws black unfinished score | mine wins draws losses".
std::vector<std::string> rowsOf(const PositionTree& tree) {
    std::vector<std::string> rows;
    for (const TreeMove& m : tree.moves)
        rows.push_back(m.shortMove + " " + std::to_string(m.games) + " " +
                       std::to_string(m.whiteWins) + " " + std::to_string(m.draws) + " " +
                       std::to_string(m.blackWins) + " " + std::to_string(m.unfinished) + " " +
                       m.scoreText(tree.whiteToMove) + " | " + std::to_string(m.myGames) + " " +
                       m.myResultsText());
    return rows;
}

using Rows = std::vector<std::string>;

struct OpeningTreeTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zrk_opening_tree_" + std::to_string(::getpid()));
    PositionLibrary library;
    OpeningTree tree;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Transpositions: ruy and italian reach the position after 1.e4 e5 2.Nf3 Nc6 by two
        // move orders. ruy has the Variation 1...c5, which is no move played.
        writeGame(dir / "ruy.zrk",
                  {{{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5"}, {" e2-e4", " c7-c5"}},
                   GameResult::WhiteWin,
                   SidePlayed::White});
        writeGame(dir / "italian.zrk", {{{"Ng1-f3", "Nb8-c6", " e2-e4", " e7-e5", "Bf1-c4"}},
                                        GameResult::Draw,
                                        SidePlayed::Black});
        writeGame(dir / "petrov.zrk",
                  {{{" e2-e4", " e7-e5", "Ng1-f3", "Ng8-f6"}}, GameResult::BlackWin});
        // Back at the start after four half-moves: counted once, with 1.Nf3.
        writeGame(dir / "sub" / "repeat.zrk", {{{"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8", " e2-e4"}},
                                               GameResult::Unknown,
                                               SidePlayed::White});
        // The board after 1.d4 Nf6, with White to move in queens.zrk and in the queen's tour
        // 2.Qd3 Ng8 3.Qd2 Nf6 4.Qd1 of tour.zrk, where Black is to move.
        writeGame(dir / "queens.zrk",
                  {{{" d2-d4", "Ng8-f6", " c2-c4"}}, GameResult::WhiteWin, SidePlayed::White});
        writeGame(dir / "tour.zrk", {{{" d2-d4", "Ng8-f6", "Qd1-d3", "Nf6-g8", "Qd3-d2", "Ng8-f6",
                                       "Qd2-d1", " e7-e6"}},
                                     GameResult::Draw,
                                     SidePlayed::Black});
        writeGame(dir / "excluded.zrk",
                  {{{" g2-g3"}}, GameResult::WhiteWin, SidePlayed::White, true});
        writeGame(dir / "changed.zrk", {{{" c2-c4"}}, GameResult::BlackWin, SidePlayed::Black});
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    void create(int depth = 23) {
        createLibrary(library, dir.string(), depth);
        tree.build(treeSourceOf(library));
    }
    Rows rows(const std::vector<std::string>& moves, const std::string& fileName = "") const {
        return rowsOf(tree.treeOf(after(moves), library, fileName));
    }
};

TEST_F(OpeningTreeTest, CountsEachGameOnceAtItsFirstArrival) {
    create();
    EXPECT_EQ(tree.gameCount(), 7u); // every game but the excluded one
    // The start position: the first moves of all indexed games; repeat.zrk is counted with its
    // 1.Nf3, not again with the 3.e4 played when the position came back.
    EXPECT_EQ(rows({}), (Rows{"Nf3 2 0 1 0 1 50.0% | 1 +0 =0 -0", "d4 2 1 1 0 0 75.0% | 1 +1 =0 -0",
                              "e4 2 1 0 1 0 50.0% | 1 +1 =0 -0", "c4 1 0 0 1 0 0.0% | 0 "}));
    // After 1.e4: the Variation 1...c5 is not a move played.
    EXPECT_EQ(rows({" e2-e4"}), (Rows{"e5 2 1 0 1 0 50.0% | 0 "}));
    // Black to move after 1.e4 e5 2.Nf3: "Mine" is the games in which I played Black.
    EXPECT_EQ(rows({" e2-e4", " e7-e5", "Ng1-f3"}),
              (Rows{"Nc6 1 1 0 0 0 0.0% | 0 ", "Nf6 1 0 0 1 0 100.0% | 0 "}));
    // Reached by two move orders: both continuations.
    EXPECT_EQ(rows({" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}),
              (Rows{"Bb5 1 1 0 0 0 100.0% | 1 +1 =0 -0", "Bc4 1 0 1 0 0 50.0% | 0 "}));
    EXPECT_EQ(rows({"Ng1-f3", "Nb8-c6", " e2-e4", " e7-e5"}),
              rows({" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}));
    // One board, two sides to move: the key is the same, the trees are not.
    EXPECT_EQ(rows({" d2-d4", "Ng8-f6"}),
              (Rows{"Qd3 1 0 1 0 0 50.0% | 0 ", "c4 1 1 0 0 0 100.0% | 1 +1 =0 -0"}));
    EXPECT_EQ(rows({" d2-d4", "Ng8-f6", "Qd1-d3", "Nf6-g8", "Qd3-d2", "Ng8-f6", "Qd2-d1"}),
              (Rows{"e6 1 0 1 0 0 50.0% | 1 +0 =1 -0"}));
    // A position no game reached.
    EXPECT_EQ(rows({" h2-h4"}), Rows{});
}

TEST_F(OpeningTreeTest, ListsTheGamesBehindAMoveAtTheNodeOfTheMove) {
    create();
    const PositionTree start = tree.treeOf(after({}), library, "");
    ASSERT_EQ(start.moves.size(), 4u);
    EXPECT_EQ(start.games, 7);
    EXPECT_EQ(start.moves[2].longMove, " e2-e4");
    const HitList e4 = hitListOf(start.moves[2], library);
    std::vector<std::string> hits;
    for (const LibraryHit& hit : e4.rows)
        hits.push_back(hit.name() + ":" + std::to_string(hit.nodeId));
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"petrov.zrk:2", "ruy.zrk:2"}));
    EXPECT_EQ(e4.totalText(), "1 White, 0 Drawn, 1 Black.");
    const PositionTree italian =
        tree.treeOf(after({"Ng1-f3", "Nb8-c6", " e2-e4", " e7-e5"}), library, "");
    ASSERT_EQ(italian.moves.size(), 2u);
    const HitList bc4 = hitListOf(italian.moves[1], library);
    ASSERT_EQ(bc4.rows.size(), 1u);
    EXPECT_EQ(bc4.rows[0].name(), "italian.zrk");
    EXPECT_EQ(bc4.rows[0].nodeId, 6); // the start node is 1
    // The game on display is left out, as the Hit List leaves it out.
    EXPECT_EQ(rows({}, path("queens.zrk")),
              (Rows{"Nf3 2 0 1 0 1 50.0% | 1 +0 =0 -0", "e4 2 1 0 1 0 50.0% | 1 +1 =0 -0",
                    "c4 1 0 0 1 0 0.0% | 0 ", "d4 1 0 1 0 0 50.0% | 0 "}));
}

TEST_F(OpeningTreeTest, FollowsTheLibraryThroughSavesLoadsAndUpdates) {
    create();
    // Saved in this run: its positions are no longer hits, and its moves no longer count.
    library.disableGameEntries(path("ruy.zrk"));
    EXPECT_EQ(rows({" e2-e4"}), (Rows{"e5 1 0 0 1 0 100.0% | 0 "}));

    // Changed on disk: left out by the next load until an update indexes it again.
    writeGame(dir / "changed.zrk", {{{" b2-b3"}}, GameResult::WhiteWin, SidePlayed::White},
              1200000000);
    ASSERT_TRUE(loadLibrary(library, dir.string()).loaded);
    EXPECT_TRUE(rows({}).empty()); // the tree was built for the library before the load
    tree.build(treeSourceOf(library));
    EXPECT_EQ(rows({}), (Rows{"Nf3 2 0 1 0 1 50.0% | 1 +0 =0 -0", "d4 2 1 1 0 0 75.0% | 1 +1 =0 -0",
                              "e4 2 1 0 1 0 50.0% | 1 +1 =0 -0"}));
    updateLibrary(library, dir.string(), 23);
    tree.build(treeSourceOf(library));
    EXPECT_EQ(rows({})[3], "b3 1 1 0 0 0 100.0% | 1 +1 =0 -0");
}

TEST_F(OpeningTreeTest, AGameFromASetUpPositionCountsWhereItsStartIsReached) {
    // Set up at the position after 1.e4 e5, with 2.Nc3 played from there.
    writeGame(dir / "setup.zrk", {{{"Nb1-c3"}},
                                  GameResult::Draw,
                                  SidePlayed::Neither,
                                  false,
                                  "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"});
    create();
    EXPECT_EQ(rows({" e2-e4", " e7-e5"}),
              (Rows{"Nf3 2 1 0 1 0 50.0% | 1 +1 =0 -0", "Nc3 1 0 1 0 0 50.0% | 0 "}));
    EXPECT_EQ(rows({}).size(), 4u); // not among the first moves from the standard start
}

TEST_F(OpeningTreeTest, ReachesAsFarAsTheLibraryIndexes) {
    // Depth 2: positions after one and two half-moves. From the last of them the move played
    // next is in the tree, and nothing after it.
    create(1);
    EXPECT_EQ(rows({" e2-e4", " e7-e5"}), (Rows{"Nf3 2 1 0 1 0 50.0% | 1 +1 =0 -0"}));
    EXPECT_EQ(rows({" e2-e4", " e7-e5", "Ng1-f3"}), Rows{});
}

TEST_F(OpeningTreeTest, LeavesOutAGameWhoseFileNoLongerMatchesItsPositions) {
    // The library read from its files, the game file changed under it afterwards: what the
    // file replays to is not what the library recorded, so the game is not in the tree.
    create();
    writeGame(dir / "petrov.zrk", {{{" e2-e4", " c7-c5"}}, GameResult::BlackWin});
    tree.build(treeSourceOf(library));
    EXPECT_EQ(rows({" e2-e4"}), (Rows{"e5 1 1 0 0 0 0.0% | 0 "}));
}

} // namespace
} // namespace zrk
