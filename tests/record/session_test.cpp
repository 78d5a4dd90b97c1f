#include "record/session.h"

#include <gtest/gtest.h>

#include "platform/fake_ui.h"
#include "platform/fatal_error.h"
#include "record/play_moves.h"
#include "record/replay_cursor.h"
#include "record/tree_notation.h"
#include "rules/fen.h"

namespace zrk {
namespace {

using testing::FakeUi;

// A session with a fake Ui, and a way to play moves by their long texts as the list shows them.
struct SessionFixture : ::testing::Test {
    FakeUi ui;
    Session session{ui};

    GameNode* play(const std::string& longText, bool forceVariation = false) {
        return testing::playLongMove(session, longText, forceVariation);
    }
    void setFen(const std::string& text) {
        const FenResult fen = readFen(text);
        ASSERT_TRUE(fen.position) << fen.error;
        session.startFromPosition(fen.position->board, fen.position->whiteToMove,
                                  fen.position->castlingLost, fen.position->enPassantFile);
    }
    GameNode* start() { return session.tree.startNode; }
};

TEST_F(SessionFixture, NewStartNode) {
    const GameNode* s = start();
    EXPECT_EQ(s->id, 1);
    EXPECT_EQ(s->longMove, "Start node");
    EXPECT_EQ(s->shortMove, "Start");
    EXPECT_TRUE(s->isGame);
    EXPECT_EQ(s->daysTaken, -1);
    EXPECT_EQ(session.tree.currentNode, s);
    EXPECT_FALSE(session.tree.modified);
    EXPECT_EQ(session.computeLegalMoves().moveCount, 20);
    EXPECT_EQ(validMovesTitle(20), "20 valid moves");
    EXPECT_EQ(validMovesTitle(1), "1 valid move");
    EXPECT_EQ(validMovesTitle(0), "0 valid moves");
}

TEST_F(SessionFixture, GameMovesAndVariations) {
    GameNode* e4 = play(" e2-e4");
    EXPECT_EQ(e4->id, 2);
    EXPECT_TRUE(e4->isGame);
    EXPECT_EQ(e4->nextSibling, e4);
    EXPECT_EQ(e4->shortMove, " e4");
    EXPECT_TRUE(session.tree.modified);

    GameNode* e5 = play(" e7-e5");
    EXPECT_TRUE(e5->isGame); // at the end of the Game line

    session.goToNode(start(), false);
    GameNode* d4 = play(" d2-d4");
    EXPECT_FALSE(d4->isGame); // a second move at the same position
    EXPECT_EQ(start()->firstChild->nextSibling, d4);
    GameNode* d5 = play(" d7-d5");
    EXPECT_FALSE(d5->isGame); // after the end of a Variation

    session.goToNode(e5, false);
    GameNode* nf3 = play("Ng1-f3", true);
    EXPECT_FALSE(nf3->isGame); // Ctrl held at the end of the Game line

    // An existing move is followed, not added again, and the list marks the tree's moves.
    session.goToNode(start(), false);
    session.computeLegalMoves();
    EXPECT_EQ(session.ensureLegalMoves()[11], "*  e2-e4");
    EXPECT_EQ(session.ensureLegalMoves()[9], "?  d2-d4");
    const int before = session.tree.nodesInUse;
    EXPECT_EQ(session.playEntry("*  e2-e4"), e4);
    EXPECT_EQ(session.tree.nodesInUse, before);
}

TEST_F(SessionFixture, MarkGameToHereAndGameToVariation) {
    GameNode* e4 = play(" e2-e4");
    play(" e7-e5");
    session.goToNode(e4, false);
    GameNode* c5 = play(" c7-c5");
    GameNode* nf3 = play("Ng1-f3");
    session.markGameToHere();
    EXPECT_TRUE(nf3->isGame && c5->isGame && e4->isGame && start()->isGame);
    EXPECT_FALSE(e4->firstChild->isGame); // e5 is now a Variation
    EXPECT_EQ(GameTree::gameChild(e4), c5);

    session.goToNode(e4, false);
    session.gameToVariation();
    EXPECT_TRUE(e4->isGame);
    EXPECT_FALSE(c5->isGame);
    EXPECT_FALSE(nf3->isGame);
    session.goToNode(c5, false);
    session.gameToVariation();
    EXPECT_EQ(ui.messages().back(), "You are already at a variation position");
}

TEST_F(SessionFixture, DeleteVariation) {
    GameNode* e4 = play(" e2-e4");
    session.goToNode(start(), false);
    play(" d2-d4");
    play(" d7-d5");
    play(" c2-c4");
    session.goToNode(start(), false);
    GameNode* nf3 = play("Ng1-f3");
    session.goToNode(start(), false);
    // Ring: e4, Nf3, d4. A single leaf goes without a question.
    session.computeLegalMoves();
    EXPECT_TRUE(session.deleteVariation("? Nf3"));
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_EQ(start()->firstChild->nextSibling->longMove, " d2-d4");

    // Three moves ask first; Cancel keeps them.
    ui.script({Answer::Cancel, Answer::Ok});
    session.computeLegalMoves();
    EXPECT_FALSE(session.deleteVariation("?  d4"));
    EXPECT_EQ(ui.questions().back(), "Starting from  d4, 3 variation moves will be removed");
    EXPECT_EQ(ui.lastButtons, Buttons::OkCancel);
    const int before = session.tree.nodesInUse;
    EXPECT_TRUE(session.deleteVariation("?  d4"));
    EXPECT_EQ(session.tree.nodesInUse, before - 3);
    EXPECT_EQ(e4->nextSibling, e4);

    // Deleting the first child makes the next one first; deleting an only child leaves a leaf.
    play(" d2-d4");
    session.goToNode(start(), false);
    session.computeLegalMoves();
    EXPECT_TRUE(session.deleteVariation("*  e4"));
    EXPECT_EQ(start()->firstChild->longMove, " d2-d4");
    session.setShortAlgebraic(false);
    session.computeLegalMoves();
    EXPECT_TRUE(session.deleteVariation("?  d2-d4"));
    EXPECT_EQ(start()->firstChild, nullptr);
    (void)nf3;
}

TEST_F(SessionFixture, FindByIdAndLastId) {
    play(" e2-e4");
    session.goToNode(start(), false);
    GameNode* d4 = play(" d2-d4");
    GameNode* d5 = play(" d7-d5");
    session.goToNode(start(), false);
    EXPECT_TRUE(session.findById(d5->id));
    EXPECT_EQ(session.tree.currentNode, d5);
    EXPECT_EQ(session.position().board[cellIndex(4, 5)], BlackPawn);
    EXPECT_FALSE(session.findById(99));
    EXPECT_EQ(ui.messages().back(), "Not found");
    EXPECT_EQ(session.tree.currentNode, d5);
    EXPECT_EQ(d4->id, 3);
}

TEST_F(SessionFixture, NoIdPast32767) {
    session.tree.lastId = kMaxNodeId;
    session.computeLegalMoves();
    const int before = session.tree.nodesInUse;
    EXPECT_EQ(session.playEntry(session.ensureLegalMoves()[0]), nullptr);
    EXPECT_EQ(session.tree.nodesInUse, before);
    EXPECT_EQ(session.tree.currentNode, start());
    EXPECT_EQ(start()->firstChild, nullptr);
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(SessionFixture, CheckmateAndStalemateComments) {
    for (const char* m : {" f2-f3", " e7-e5", " g2-g4"}) play(m);
    GameNode* mate = play("Qd8-h4 +");
    const PositionOutcome outcome = session.computeLegalMoves();
    EXPECT_TRUE(outcome.announced);
    EXPECT_TRUE(outcome.checkmate);
    EXPECT_EQ(outcome.moveCount, 0);
    EXPECT_EQ(mate->comment, " # ");

    session.tree.modified = false;
    setFen("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1");
    GameNode* stale = play("Qf1-f7");
    const PositionOutcome st = session.computeLegalMoves();
    EXPECT_TRUE(st.stalemate);
    EXPECT_FALSE(st.checkmate);
    EXPECT_EQ(stale->comment, "Stalemate");
    // An existing comment is never overwritten.
    stale->comment = "kept";
    session.computeLegalMoves();
    EXPECT_EQ(stale->comment, "kept");
}

TEST_F(SessionFixture, QuietAndReplayModesAnnounceNothing) {
    for (const char* m : {" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"}) play(m);
    session.tree.currentNode->comment.clear();
    {
        Session::ModeScope replay(session, {.replay = true});
        const PositionOutcome outcome = session.computeLegalMoves();
        EXPECT_FALSE(outcome.announced);
        EXPECT_FALSE(outcome.checkmate);
        EXPECT_TRUE(session.shortListBuilt());
        EXPECT_EQ(session.tree.currentNode->comment, "");
    }
    Session::ModeScope quiet(session, {.quiet = true});
    session.narrowToSquare(1, 1); // a list narrowed to one square has no short list of its own
    const PositionOutcome outcome = session.computeLegalMoves();
    EXPECT_FALSE(outcome.announced);
    EXPECT_FALSE(session.shortListBuilt()); // batch work skips the short forms
}

TEST_F(SessionFixture, FiftyMoveRuleCountsBackToPawnMoveOrCapture) {
    setFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    play(" O-O"); // castling does not end the count
    const char* shuffle[] = {"Ke8-d8", "Rf1-f2", "Kd8-e8", "Rf2-f1"};
    for (int i = 0; i < 99; ++i) play(shuffle[i % 4]);
    EXPECT_EQ(session.fiftyMoveCount(), 100);
    EXPECT_TRUE(session.computeLegalMoves().fiftyMoveDraw);
    session.goToNode(session.tree.currentNode->parent, false);
    EXPECT_FALSE(session.computeLegalMoves().fiftyMoveDraw);
}

TEST_F(SessionFixture, SetUpStartWithBlackToMove) {
    setFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    EXPECT_EQ(session.position().plyCount, 1);
    GameNode* kd7 = play("Ke8-d7");
    EXPECT_EQ(moveNumberPrefix(kd7), "1. ");
    GameNode* e4 = play(" e2-e4");
    EXPECT_EQ(moveNumberPrefix(e4), "    ");
    EXPECT_EQ(moveNumberPrefix(play("Kd7-e6")), "2. ");
}

TEST_F(SessionFixture, LatestMovesShowTheLastEight) {
    EXPECT_TRUE(fillLatestMoves(session.tree.currentNode, session.style()).empty());
    const char* moves[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    for (int i = 0; i < 3; ++i) play(moves[i]);
    EXPECT_EQ(fillLatestMoves(session.tree.currentNode, session.style()),
              (std::vector<std::string>{"1. Nf3", "    Nf6", "2. Ng1"}));
    for (int i = 3; i < 12; ++i) play(moves[i % 4]);
    const auto lines = fillLatestMoves(session.tree.currentNode, session.style());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front(), "3. Nf3");
    EXPECT_EQ(lines.back(), "    Ng8");
    session.setLanguage(Language::German);
    EXPECT_EQ(fillLatestMoves(session.tree.currentNode, session.style()).back(), "    Sg8");
}

// Kill Variation hands over the line the list box shows, in the language and form on screen.
TEST(DeleteVariation, TakesTheShownListLine) {
    struct Row {
        Language language;
        bool shortAlgebraic;
        const char* line;
    } rows[] = {
        {Language::Spanish, true, "? Cf3"}, {Language::Spanish, false, "? Cg1-f3"},
        {Language::German, true, "? Sf3"},  {Language::German, false, "? Sg1-f3"},
        {Language::German, true, "?  d4"},  {Language::Spanish, false, "?  d2-d4"},
        {Language::English, true, "? Nf3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        FakeUi ui;
        Session session{ui};
        testing::playLongMove(session, " e2-e4");
        for (const char* variation : {"Ng1-f3", " d2-d4"}) {
            session.goToNode(session.tree.startNode, false);
            testing::playLongMove(session, variation);
        }
        session.goToNode(session.tree.startNode, false);
        session.computeLegalMoves();
        session.setLanguage(row.language);
        session.setShortAlgebraic(row.shortAlgebraic);
        bool removed = false;
        EXPECT_TRUE(runGuarded(ui, [&] { removed = session.deleteVariation(row.line); }));
        EXPECT_TRUE(removed);
        EXPECT_TRUE(ui.fatalErrors().empty());
        EXPECT_EQ(GameTree::subtreeSize(session.tree.startNode), 3);
    }
}

TEST_F(SessionFixture, OfferSaveAsksOnlyWhenModified) {
    int saves = 0;
    session.setSaveCurrent([&] { return ++saves, true; });
    session.newStartNode(false);
    EXPECT_TRUE(ui.questions().empty());
    play(" e2-e4");
    ui.script({Answer::No});
    session.newStartNode(false);
    EXPECT_EQ(ui.questions().back(), "Game in progress - Save current game?");
    EXPECT_EQ(saves, 0);
    play(" e2-e4");
    ui.script({Answer::Yes});
    session.newStartNode(false);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(session.tree.nodesInUse, 1);
}

TEST_F(SessionFixture, InternalErrorsReachTheFatalBox) {
    play(" e2-e4");
    session.goToNode(start(), false);
    EXPECT_FALSE(runGuarded(ui, [&] { session.findChild(" d2-d4", true); }));
    EXPECT_FALSE(runGuarded(ui, [&] { session.findChild(" d4", false); }));
    EXPECT_EQ(ui.fatalErrors(), (std::vector<std::string>{"L/Missing from tree -  d2-d4",
                                                          "S/Missing from tree -  d4"}));
    EXPECT_EQ(fatalErrorBoxText("No White King"), "Error : No White King?");

    // A ring that never closes is caught on the way to the end of the game.
    GameNode* e4 = start()->firstChild;
    e4->isGame = false;
    GameNode* loop = session.tree.allocateNode();
    loop->nextSibling = loop;
    e4->nextSibling = loop;
    EXPECT_FALSE(runGuarded(ui, [&] { session.playGameLine(); }));
    EXPECT_EQ(ui.fatalErrors().back(), "Bad tree structure at ID = 1");
    e4->nextSibling = e4;
    session.tree.releaseNode(loop);
}

} // namespace
} // namespace zrk

namespace zrk {
namespace {

// While an importer plays, the lists wait; asked for, they are the lists of the position.
TEST_F(SessionFixture, DeferredListsAreWrittenWhenAskedFor) {
    for (const char* m : {" e2-e4", " d7-d5", "Ng1-f3", "Ng8-f6"}) play(m);
    session.computeLegalMoves();
    const LegalMoveList legal = session.ensureLegalMoves();
    const ShortMoveList shortList = session.ensureShortMoves();

    Session::ModeScope modes(session, {.replay = true, .deferLists = true});
    ReplayCursor cursor(session);
    session.computeLegalMoves();
    EXPECT_TRUE(session.listsDeferred());
    const auto toD5 = cursor.movesTo(4, 5);
    ASSERT_EQ(toD5.size(), 1u); // only the e-pawn takes on d5
    EXPECT_EQ(longMoveText(toD5[0], session.position().board), " e4xd5");
    EXPECT_EQ(session.shortFormOf(" e4xd5"), " exd5");
    EXPECT_EQ(session.ensureShortMoves(), shortList);
    EXPECT_EQ(session.ensureLegalMoves(), legal);
    EXPECT_FALSE(session.listsDeferred());
    // Played straight from the generated move, it gets the node its list entry would give.
    const GameNode* node = cursor.play(toD5[0], toD5);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->longMove, " e4xd5");
    EXPECT_EQ(node->shortMove, " exd5");
    EXPECT_EQ(session.tree.currentNode, node);
}

// A scope puts back the modes it found, so a batch inside a batch leaves the outer one as it was;
// end() puts them back early, and only once.
TEST_F(SessionFixture, ModeScopesRestoreTheModesTheyFound) {
    Session::ModeScope outer(session, {.quiet = true, .deferSync = true});
    {
        Session::ModeScope inner(session, {.quiet = true, .replay = true, .hiddenFolder = true});
        EXPECT_TRUE(session.quiet() && session.replaying() && session.writesHiddenFolder());
        inner.end();
        EXPECT_TRUE(session.quiet() && session.defersSync());
        EXPECT_FALSE(session.replaying() || session.writesHiddenFolder());
        Session::ModeScope lists(session, {.deferLists = true});
        EXPECT_FALSE(session.deferringLists()); // deferred lists only while replaying
    }
    EXPECT_TRUE(session.quiet() && session.defersSync());
    EXPECT_FALSE(session.replaying());
    outer.end();
    outer.end();
    EXPECT_FALSE(session.quiet() || session.defersSync());
}

// The moves a cursor generated belong to one position: once the session has made its lists anew,
// by the cursor or by computeLegalMoves, the same square gives the moves of the new position.
TEST_F(SessionFixture, ReplayCursorMovesFollowThePosition) {
    for (const char* m : {" e2-e4", " d7-d5", "Ng1-f3", "Ng8-f6"}) play(m);
    Session::ModeScope modes(session, {.quiet = true, .replay = true, .deferLists = true});
    ReplayCursor cursor(session);
    cursor.prepareMove();
    const auto toD5 = cursor.movesTo(4, 5);
    ASSERT_EQ(toD5.size(), 1u);
    ASSERT_NE(cursor.play(toD5[0], toD5), nullptr);
    for (const bool byCursor : {true, false}) {
        SCOPED_TRACE(byCursor ? "prepareMove" : "computeLegalMoves");
        if (byCursor)
            cursor.prepareMove();
        else
            session.computeLegalMoves();
        std::vector<std::string> texts;
        for (const GeneratedMove& m : cursor.movesTo(4, 5))
            texts.push_back(longMoveText(m, session.position().board));
        EXPECT_EQ(texts, (std::vector<std::string>{"Qd8xd5", "Nf6xd5"}));
    }
    // Without deferred lists the cursor has nothing to give.
    session.ensureLegalMoves();
    EXPECT_TRUE(cursor.movesTo(4, 5).empty());
}

} // namespace
} // namespace zrk
