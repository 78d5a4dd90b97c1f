/*
 * Checks merging another game file into the open game: which moves are added, what happens to
 * comments and details, and when a merge is refused. A typical test builds lines in the fixture's
 * session, saves a second session to a file, calls mergeGameFile, then compares the tree as text.
 * The file has to be saved before the merge, because mergeGameFile gets a path and not a tree. One
 * test calls mergeTrees directly on two trees in memory. Node counts and ids are checked beside
 * the moves, since the text shows neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/game_file_fixture.h"
#include "record/merge.h"

namespace zrk::testing {
namespace {

using Line = std::vector<std::string>;

// The tree as text: each node's move in ring order from the first child, "*" before a Game
// move, its children in brackets.
std::string describe(const GameNode* node) {
    // The node passed in is not part of the text, so a tree without moves gives "". Pawn moves
    // begin with a space, so a Game pawn move reads "* e2-e4" and a pawn variation after a sibling
    // has two spaces before it.
    std::string text;
    const GameNode* first = node->firstChild;
    if (!first) return text;
    const GameNode* child = first;
    // Siblings form a ring, so the walk ends on coming back to the first child and not at a null
    // pointer. The test stands at the bottom because child equals first at the outset.
    do {
        if (!text.empty()) text += ' ';
        text += (child->isGame ? "*" : "") + child->longMove;
        const std::string below = describe(child);
        if (!below.empty()) text += " (" + below + ")";
        child = child->nextSibling;
    } while (child != first);
    return text;
}

struct MergeTest : GameFileFixture {
    // Plays each line from the start; the first one makes the Game line.
    static void build(Session& s, const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            // Going back to the start before each line lets lines with the same first moves share
            // those nodes: e4 e5 followed by e4 c5 gives one e4 with two replies.
            s.goToNode(s.tree.startNode, false);
            for (const std::string& move : line) playLongMove(s, move);
        }
    }
    // Saves a game from a session of its own, so the fixture's session is untouched, and returns
    // the full path. White is "Other" by default, which differs from the empty name in the
    // fixture's game and would show if a merge copied the details.
    std::string writeGame(const std::string& name, const std::vector<Line>& lines,
                          const std::string& white = "Other") {
        FakeUi otherUi;
        Session other(otherUi);
        other.header.white = white;
        build(other, lines);
        // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
        EXPECT_EQ(saveGame(other, path(name)), SaveOutcome::Saved);
        return path(name);
    }
    void nodesAccountedFor() {
        // The counter kept by the tree must equal the nodes reachable from the start node, itself
        // included. A node lost or counted twice during a merge breaks this.
        EXPECT_EQ(session.tree.nodesInUse, GameTree::subtreeSize(session.tree.startNode));
    }
};

TEST_F(MergeTest, TheRestOfASharedLineComesInAsAVariationWithNewIds) {
    build(session, {{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}});
    session.tree.fileName = path("mine.zrk");
    const std::string other =
        writeGame("other.zrk", {{" e2-e4", " e7-e5", "Ng1-f3", "Ng8-f6", "Nb1-c3"}});

    const MergeOutcome outcome = mergeGameFile(session, other, false);
    ASSERT_TRUE(outcome.merged);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(describe(session.tree.startNode),
              "* e2-e4 (* e7-e5 (*Ng1-f3 (*Nb8-c6 Ng8-f6 (Nb1-c3))))");
    // Post-order: the node below first.
    const GameNode* nf6 =
        session.tree.startNode->firstChild->firstChild->firstChild->firstChild->nextSibling;
    // The four moves and the start node use ids 1 to 5, so the two new nodes get 6 and 7.
    EXPECT_EQ(nf6->firstChild->id, 6);
    EXPECT_EQ(nf6->id, 7);
    EXPECT_EQ(session.tree.lastId, 7);
    EXPECT_EQ(outcome.message,
              other + " has been merged into " + path("mine.zrk") + " to give \"Merged\"");
    // The message names the file as it was before the merge; afterwards the game carries the new
    // name, so a later save does not go to mine.zrk.
    EXPECT_EQ(session.tree.fileName, path("Merged.zrk"));
    EXPECT_TRUE(session.tree.modified);
    EXPECT_EQ(session.header.white, "");                     // this game's details stay
    EXPECT_EQ(session.tree.currentNode->longMove, "Nb8-c6"); // the Game line is shown
    nodesAccountedFor();
}

// The merged game keeps its own details. A comment of the other file on a move both games share
// is added to this game's comment where there is room, and the message counts those that found
// none.
TEST_F(MergeTest, TheDetailsStayAndTheOtherCommentsJoinTheSharedMoves) {
    build(session, {{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}});
    session.header.white = "Mine";
    session.header.tournament = "Club Ch 2026";
    // These pointers are used again after the merge, so the test also relies on the merge keeping
    // this game's own nodes.
    GameNode* e4 = session.tree.startNode->firstChild;
    GameNode* e5 = e4->firstChild;
    GameNode* nf3 = e5->firstChild;
    GameNode* nc6 = nf3->firstChild;
    e4->comment = "main";
    // Joining costs the separator "; " as well: 2 characters plus the 7 of "no room" make 9, and 8
    // are free.
    nf3->comment = std::string(kMaxCommentText - 8, 'a');
    nc6->comment = "same";
    session.tree.startNode->comment = "before";
    session.tree.fileName = path("mine.zrk");

    FakeUi otherUi;
    Session other(otherUi);
    other.header.white = "Other";
    other.header.tournament = "Linares";
    build(other, {{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6", " d2-d4"}});
    GameNode* o4 = other.tree.startNode->firstChild;
    o4->comment = "book";                                     // joins "main"
    o4->firstChild->comment = "sharp";                        // into an empty comment
    o4->firstChild->firstChild->comment = "no room";          // one character too many
    o4->firstChild->firstChild->firstChild->comment = "same"; // already there
    o4->firstChild->firstChild->firstChild->firstChild->comment = "new move";
    other.tree.startNode->comment = std::string(kMaxCommentText - 1, 'b'); // no room at the start
    ASSERT_EQ(saveGame(other, path("other.zrk")), SaveOutcome::Saved);

    const MergeOutcome outcome = mergeGameFile(session, path("other.zrk"), false);
    ASSERT_TRUE(outcome.merged);
    EXPECT_EQ(outcome.added, 1);
    // The two are "no room" on Ng1-f3 and the long comment on the start node. "same" is not
    // counted, as nothing of it is lost.
    EXPECT_EQ(outcome.commentsNotTaken, 2);
    EXPECT_EQ(outcome.message, path("other.zrk") + " has been merged into " + path("mine.zrk") +
                                   " to give \"Merged\" (2 comments of it not taken: no room)");
    EXPECT_EQ(session.header.white, "Mine");
    EXPECT_EQ(session.header.tournament, "Club Ch 2026");
    EXPECT_EQ(e4->comment, "main; book");
    EXPECT_EQ(e5->comment, "sharp");
    EXPECT_EQ(nf3->comment, std::string(kMaxCommentText - 8, 'a'));
    EXPECT_EQ(nc6->comment, "same");
    EXPECT_EQ(session.tree.startNode->comment, "before");
    EXPECT_EQ(nc6->firstChild->comment, "new move"); // a new move brings its own
    nodesAccountedFor();

    // One comment that does not fit is one.
    build(session, {{" c2-c4"}});
    // The new c2-c4 is the second child of the start node, after e2-e4. Its comment is already at
    // the limit, so even "x" finds no room.
    session.tree.startNode->firstChild->nextSibling->comment = std::string(kMaxCommentText, 'c');
    build(other, {{" c2-c4"}});
    // Clearing the two comments that did not fit before leaves "x" as the single one to be
    // counted, which gives the singular wording.
    other.tree.startNode->comment.clear();
    o4->firstChild->firstChild->comment.clear();
    other.tree.startNode->firstChild->nextSibling->comment = "x";
    ASSERT_EQ(saveGame(other, path("other.zrk")), SaveOutcome::Saved);
    // A game without a file name appears as "?" in the message.
    session.tree.fileName.clear();
    EXPECT_EQ(mergeGameFile(session, path("other.zrk"), false).message,
              path("other.zrk") + " has been merged into ? to give \"Merged\"" +
                  " (1 comment of it not taken: no room)");
}

TEST_F(MergeTest, TranspositionsAreNotMerged) {
    build(session, {{" d2-d4", "Ng8-f6", " c2-c4"}});
    const std::string other = writeGame("other.zrk", {{" c2-c4", "Ng8-f6", " d2-d4"}});
    const MergeOutcome outcome = mergeGameFile(session, other, false);
    ASSERT_TRUE(outcome.merged);
    EXPECT_EQ(outcome.added, 3);
    // Both orders reach the same position, yet moves are matched one by one from the start, so all
    // three come in as a separate line. They were Game moves in their own file and lose that mark
    // here.
    EXPECT_EQ(describe(session.tree.startNode),
              "* d2-d4 (*Ng8-f6 (* c2-c4))  c2-c4 (Ng8-f6 ( d2-d4))");
    EXPECT_EQ(outcome.message, other + " has been merged into ? to give \"Merged\"");
    nodesAccountedFor();
}

TEST_F(MergeTest, MergingAGameIntoItselfAddsNothing) {
    build(session, {{" e2-e4", " e7-e5"}, {" d2-d4", " d7-d5"}, {" e2-e4", " c7-c5"}});
    const std::string file = path("same.zrk");
    ASSERT_EQ(saveGame(session, file), SaveOutcome::Saved);
    const std::string before = describe(session.tree.startNode);
    const std::int16_t lastId = session.tree.lastId;

    const MergeOutcome outcome = mergeGameFile(session, file, false);
    ASSERT_TRUE(outcome.merged);
    // Even with nothing added the merge counts as done: the game is renamed and marked as
    // modified.
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(describe(session.tree.startNode), before);
    EXPECT_EQ(session.tree.lastId, lastId);
    EXPECT_EQ(session.tree.fileName, path("Merged.zrk"));
    EXPECT_TRUE(session.tree.modified);
    nodesAccountedFor();
}

TEST_F(MergeTest, FileContinuationGoesBelowTheLastMoveAsVariations) {
    build(session, {{" e2-e4"}});
    const std::string other = writeGame("other.zrk", {{" e2-e4", " e7-e5", "Ng1-f3"}});
    ASSERT_TRUE(mergeGameFile(session, other, false).merged);
    // The new moves have no "*", so the Game line still ends at e2-e4 although that node now has a
    // child.
    EXPECT_EQ(describe(session.tree.startNode), "* e2-e4 ( e7-e5 (Ng1-f3))");
}

TEST_F(MergeTest, LinesSharingTheirFirstMovesMoveAsOneSubtree) {
    build(session, {{" e2-e4"}});
    const std::string other =
        writeGame("other.zrk", {{" d2-d4", " d7-d5", " c2-c4"}, {" d2-d4", "Ng8-f6"}});
    const MergeOutcome outcome = mergeGameFile(session, other, false);
    // d2-d4 is shared by both lines and counts once: d2-d4, d7-d5, c2-c4 and Ng8-f6 make four.
    EXPECT_EQ(outcome.added, 4);
    EXPECT_EQ(describe(session.tree.startNode), "* e2-e4  d2-d4 ( d7-d5 ( c2-c4) Ng8-f6)");
    nodesAccountedFor();
}

// Whatever stops the merge leaves the game exactly as it was: its moves, current node, ids,
// details, name, flags and view.
TEST_F(MergeTest, AGameThatCannotBeMergedIsLeftExactlyAsItWas) {
    struct Row {
        const char* what;
        std::string bytes; // of the other file; empty: no file at all
        // Empty where the outcome carries no text because the user has already been told through
        // the session's ui.
        std::string message;
    };
    FakeUi setUpUi;
    Session setUp(setUpUi);
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    setUp.startFromPosition(board, true, 63, 0);
    const std::string setUpBytes = gameFileText(setUp);
    // The literal in the corrupt row is split after \x1C because the B that follows would
    // otherwise be read as another hex digit.
    const Row rows[] = {
        {"no such file", "", ""},
        {"a corrupt file",
         "W\x1C"
         "B\r\n3 LEW*\r\nnonsense\r\n",
         ""},
        {"a file from another start", setUpBytes,
         "Cannot merge: " + path("other.zrk") + " starts from another position"},
        {"too many ids", "", moveLimitMessage()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        session.tree.setUpStart = false;
        session.startNewTree(false);
        build(session, {{" e2-e4", " e7-e5"}, {" d2-d4"}});
        // The current node is set away from the last move built, so a merge that moved it before
        // failing would be noticed.
        session.goToNode(session.tree.startNode->firstChild, false);
        session.header.white = "Mine";
        session.setOrientation(ViewOrientation::Black);
        session.setLanguage(Language::German);
        session.tree.fileName = path("mine.zrk");
        session.tree.modified = true;
        // Removes the file left by the row before, so a row that writes nothing really has no
        // file.
        std::filesystem::remove(path("other.zrk"));
        // This row is known by its message. Its file is a good one, so what stops the merge is the
        // id limit: c2-c4 is new and needs an id above kMaxNodeId. The id is set after build,
        // which needs ids itself.
        if (row.message == moveLimitMessage()) {
            writeGame("other.zrk", {{" c2-c4"}});
            session.tree.lastId = kMaxNodeId;
        } else if (!row.bytes.empty()) {
            write("other.zrk", row.bytes);
        }
        const std::string tree = describe(session.tree.startNode);
        const std::int16_t lastId = session.tree.lastId;
        const Position position = session.position();
        // Kept as a pointer, so the check below asks for the very same node and not just an equal
        // move.
        const GameNode* current = session.tree.currentNode;

        const MergeOutcome outcome = mergeGameFile(session, path("other.zrk"), false);
        EXPECT_FALSE(outcome.merged);
        EXPECT_EQ(outcome.message, row.message);
        EXPECT_EQ(describe(session.tree.startNode), tree);
        EXPECT_EQ(session.tree.lastId, lastId);
        EXPECT_EQ(session.tree.currentNode, current);
        EXPECT_EQ(session.position().board, position.board);
        EXPECT_EQ(session.position().plyCount, position.plyCount);
        EXPECT_EQ(session.header.white, "Mine");
        EXPECT_EQ(session.orientation(), ViewOrientation::Black);
        EXPECT_EQ(session.style().language, Language::German);
        EXPECT_EQ(session.tree.fileName, path("mine.zrk"));
        EXPECT_TRUE(session.tree.modified);
        EXPECT_FALSE(session.tree.setUpStart);
        nodesAccountedFor();
    }
    // The ui collects messages over all rows. The missing and the corrupt file give one each; the
    // other two refusals are reported in the outcome alone.
    EXPECT_EQ(ui.messages().size(), 2u) << "the reader's message for each unreadable file";
}

// The records link by number: 3 hangs below 2, and 2 below 1, the start node. They hold long moves
// only, so the short form " e5" has to be worked out on reading. The source file keeps its bytes
// and no backup appears.
TEST_F(MergeTest, AnOldLayoutSourceIsConvertedInMemoryOnly) {
    // Before short forms were stored: nine fields a line, no "*" on line 2.
    const std::string old = line({"W", "B", "", "", "", "", "", "U-"}) + "3 EW\r\n" +
                            line({"3", "2", "0", "3", "T", "", "", "", " e7-e5"}) +
                            line({"2", "1", "3", "2", "T", "", "", "", " e2-e4"}) +
                            line({"1", "0", "2", "0", "T", "", "", "", "Start node"});
    write("old.zrk", old);
    build(session, {{" e2-e4"}});
    const MergeOutcome outcome = mergeGameFile(session, path("old.zrk"), false);
    ASSERT_TRUE(outcome.merged);
    EXPECT_EQ(describe(session.tree.startNode), "* e2-e4 ( e7-e5)");
    EXPECT_EQ(session.tree.startNode->firstChild->firstChild->shortMove, " e5");
    EXPECT_EQ(read("old.zrk"), old);
    EXPECT_FALSE(exists("old.bak"));
}

TEST_F(MergeTest, CountOfNewNodesMatchesTheMerge) {
    FakeUi otherUi;
    Session other(otherUi);
    build(session, {{" e2-e4", " e7-e5", "Ng1-f3"}, {" e2-e4", " c7-c5"}});
    build(other, {{" e2-e4", " c7-c5", "Ng1-f3", " d7-d6"}, {" d2-d4"}, {" e2-e4", " e7-e5"}});
    // The count has to be taken first, because mergeTrees empties the other tree down to its start
    // node. New are Ng1-f3 and d7-d6 below c7-c5, and d2-d4, which makes 3. The replies to e2-e4
    // stand in a different order in the two trees, so matching cannot go by place in the ring.
    const int expected = mergedNodeCount(session.tree, other.tree);
    EXPECT_EQ(expected, 3);
    EXPECT_EQ(mergeTrees(session.tree, other.tree), expected);
    EXPECT_EQ(other.tree.startNode->firstChild, nullptr);
    EXPECT_EQ(other.tree.nodesInUse, 1);
    nodesAccountedFor();
}

TEST(MergedFileName, InTheOtherFilesDirectory) {
    // The directory comes from the path given and the name is fixed; a path without a directory
    // gives the bare name.
    EXPECT_EQ(mergedFileName("/games/2024/a.zrk"), "/games/2024/Merged.zrk");
    EXPECT_EQ(mergedFileName("a.zrk"), "Merged.zrk");
}

} // namespace
} // namespace zrk::testing
