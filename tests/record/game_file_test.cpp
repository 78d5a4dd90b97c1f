#include "record/game_file.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "platform/file_size_limit.h"
#include "record/game_file_fixture.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::GameFileFixture;
using testing::twoMoveGame;
constexpr const char* kCannotRestore = "Cannot restore from this file - absent or corrupt?";

// The ids of a node's children in ring order, starting at firstChild.
std::vector<NodeId> ringIds(const GameNode* node) {
    std::vector<NodeId> ids;
    const GameNode* first = node->firstChild;
    for (const GameNode* c = first; c; c = c->nextSibling == first ? nullptr : c->nextSibling)
        ids.push_back(c->id);
    return ids;
}

TEST_F(GameFileFixture, NewGameIsThreeLines) {
    session.header = GameHeader{};
    session.header.iPlayed = SidePlayed::Neither;
    session.header.excludedFromLibrary = false;
    ASSERT_EQ(saveGame(session, path("new.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("new.zrk"),
              line({"", "", "", "", "", "", "", "U-"}) + "1 LEW*\r\n" +
                  line({"1", "0", "0", "0", "T", "", "", "", "Start node", "Start", "-1"}));
    EXPECT_EQ(session.tree.fileName, path("new.zrk"));
    EXPECT_FALSE(session.tree.modified);
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 " + path("new.zrk"));
}

TEST_F(GameFileFixture, WriterOptionLettersAndFields) {
    session.header.white = "Smith   ";
    session.header.black = "   ";
    session.header.result = GameResult::Draw;
    session.header.iPlayed = SidePlayed::Black;
    session.header.excludedFromLibrary = true;
    session.setLanguage(Language::German);
    session.setInternational(true);
    session.setOrientation(ViewOrientation::SideNotToMove);
    GameNode* e4 = play(" e2-e4");
    e4->comment = "good \x1C move";
    e4->received = "01/02/1996";
    e4->daysTaken = 3;
    ASSERT_EQ(saveGame(session, path("g.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(
        read("g.zrk"),
        line({"Smith", " ", "", "", "", "", "", "Db"}) + "2 LGIXN*\r\n" +
            line({"2", "1", "0", "2", "T", "01/02/1996", "", "good   move", " e2-e4", " e4", "3"}) +
            line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"}));
}

TEST_F(GameFileFixture, SetUpStartRoundTrip) {
    // White king e1, rook h1, Black king e8; White to move, queen-side castling lost.
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(8, 1)] = WhiteRook;
    board[cellIndex(5, 8)] = BlackKing;
    session.startFromPosition(board, true, A1Touched | BlackKingMoved, 0);
    play(" O-O");
    ASSERT_EQ(saveGame(session, path("s.zrk")), SaveOutcome::Saved);
    const std::string text = read("s.zrk");
    std::string squares(64, '0');
    squares[4 * 8 + 0] = '6';
    squares[7 * 8 + 0] = '2';
    squares[4 * 8 + 7] = '<';
    EXPECT_NE(text.find("2 LEXW*#\r\n" + squares + "\r\nT10\r\n"), std::string::npos) << text;

    ASSERT_TRUE(load("s.zrk"));
    EXPECT_TRUE(session.tree.setUpStart);
    EXPECT_EQ(session.tree.startBoard, board);
    EXPECT_EQ(session.tree.startNode->startFlags, A1Touched | BlackKingMoved);
    EXPECT_EQ(session.tree.currentNode->longMove, " O-O");
    EXPECT_EQ(session.position().board[cellIndex(6, 1)], WhiteRook);
}

// The first move number of a set-up start follows the set-up letter as digits, which a reader
// that knows no number passes over; without them the number is 1.
TEST_F(GameFileFixture, SetUpStartKeepsItsFirstMoveNumber) {
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    const std::uint8_t noCastling = WhiteKingMoved | BlackKingMoved;
    session.startFromPosition(board, false, noCastling, 0);
    session.tree.firstMoveNumber = 23;
    play("Ke8-d8");
    ASSERT_EQ(saveGame(session, path("n.zrk")), SaveOutcome::Saved);
    std::string text = read("n.zrk");
    const size_t letters = text.find(" LEXW*#23\r\n");
    ASSERT_NE(letters, std::string::npos) << text;
    ASSERT_TRUE(load("n.zrk"));
    EXPECT_EQ(session.tree.firstMoveNumber, 23);
    EXPECT_FALSE(session.tree.whiteStarts);
    EXPECT_EQ(session.tree.currentNode->longMove, "Ke8-d8");

    // The same file without the digits is the layout of before: the number is 1 again, also
    // after a game that had one.
    text.erase(letters + 7, 2);
    write("n.zrk", text);
    ASSERT_TRUE(load("n.zrk"));
    EXPECT_EQ(session.tree.firstMoveNumber, 1);
    EXPECT_EQ(session.tree.currentNode->longMove, "Ke8-d8");
    // A new set-up start counts from 1 until a FEN says otherwise.
    session.tree.firstMoveNumber = 23;
    session.startFromPosition(board, true, noCastling, 0);
    EXPECT_EQ(session.tree.firstMoveNumber, 1);
}

// The half-move clock of a set-up start follows its move number as "H" and digits, and only when
// it is not 0, so every file written before reads and is written as it was. The move number is
// then written also when it is 1, so a reader that knows no clock takes no clock for the number.
TEST_F(GameFileFixture, SetUpStartKeepsItsHalfmoveClock) {
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    const std::uint8_t noCastling = WhiteKingMoved | BlackKingMoved;
    struct Row {
        int firstMoveNumber;
        int clock;
        const char* letters;
    };
    for (const Row& row : {Row{20, 7, " LEXW*#20H7\r\n"}, Row{1, 12, " LEXW*#1H12\r\n"},
                           Row{20, 0, " LEXW*#20\r\n"}, Row{1, 0, " LEXW*#\r\n"}}) {
        SCOPED_TRACE(row.letters);
        session.startFromPosition(board, true, noCastling, 0);
        session.tree.firstMoveNumber = row.firstMoveNumber;
        session.tree.startHalfmoveClock = row.clock;
        play("Ke1-d1");
        ASSERT_EQ(saveGame(session, path("h.zrk")), SaveOutcome::Saved);
        const std::string text = read("h.zrk");
        EXPECT_NE(text.find(row.letters), std::string::npos) << text;
        session.tree.startHalfmoveClock = 99;
        ASSERT_TRUE(load("h.zrk"));
        EXPECT_EQ(session.tree.firstMoveNumber, row.firstMoveNumber);
        EXPECT_EQ(session.tree.startHalfmoveClock, row.clock);
        EXPECT_EQ(session.fiftyMoveCount(), row.clock + 1);
        ASSERT_EQ(saveGame(session, path("again.zrk")), SaveOutcome::Saved);
        EXPECT_EQ(read("again.zrk"), text);
    }
    // A new set-up start has no clock until a FEN gives one.
    session.startFromPosition(board, true, noCastling, 0);
    EXPECT_EQ(session.tree.startHalfmoveClock, 0);
}

TEST_F(GameFileFixture, VariationsKeepRingOrderThroughARoundTrip) {
    GameNode* e4 = play(" e2-e4");
    play(" e7-e5");
    play("Ng1-f3");
    session.goToNode(session.tree.startNode, false);
    GameNode* d4 = play(" d2-d4");
    play("Ng8-f6");
    session.goToNode(session.tree.startNode, false);
    play(" c2-c4");
    d4->comment = "also good";
    e4->sent = "05/06/1997";
    const std::vector<NodeId> ring = ringIds(session.tree.startNode);
    ASSERT_EQ(ring, (std::vector<NodeId>{2, 7, 5}));
    ASSERT_EQ(saveGame(session, path("v.zrk")), SaveOutcome::Saved);
    const std::string first = read("v.zrk");

    Session other{ui};
    other.tree.fileName = path("v.zrk");
    ASSERT_TRUE(restoreGame(other, true));
    EXPECT_EQ(ringIds(other.tree.startNode), ring);
    const GameNode* d4Read = other.tree.nodeById(5);
    ASSERT_NE(d4Read, nullptr);
    EXPECT_FALSE(d4Read->isGame);
    EXPECT_EQ(d4Read->comment, "also good");
    EXPECT_TRUE(other.tree.nodeById(2)->isGame);
    EXPECT_EQ(other.tree.nodeById(2)->sent, "05/06/1997");
    EXPECT_EQ(other.tree.lastId, 7);
    EXPECT_EQ(other.tree.currentNode->longMove, "Ng1-f3"); // the end of the Game line
    EXPECT_TRUE(other.tree.gameOpen);
    EXPECT_FALSE(other.tree.modified);
    EXPECT_EQ(other.caption(), "ZRK Chess : " + path("v.zrk"));
    EXPECT_EQ(ui.progress.front(), "begin Restoring the game 100");
    EXPECT_EQ(ui.progress.back(), "end");

    ASSERT_EQ(saveGame(other, path("v2.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("v2.zrk"), first);
}

TEST_F(GameFileFixture, LongHeaderReadsBackWhole) {
    GameHeader& h = session.header;
    h.white = std::string(24, 'w');
    h.black = std::string(24, 'b');
    h.tournament = std::string(64, 't');
    h.startDate = std::string(15, 's');
    h.adjudicationDate = std::string(15, 'a');
    h.myReference = std::string(64, 'r');
    h.comment = std::string(254, 'c') + "\xC2\xBD"; // one byte in the file
    h.result = GameResult::BlackWin;
    h.iPlayed = SidePlayed::White;
    ASSERT_EQ(saveGame(session, path("h.zrk")), SaveOutcome::Saved);
    const std::string text = read("h.zrk");
    EXPECT_EQ(text.find("\r\n"), 24u + 24 + 64 + 15 + 15 + 64 + 255 + 7 + 2); // 470 characters

    Session other{ui};
    other.tree.fileName = path("h.zrk");
    ASSERT_TRUE(restoreGame(other, false));
    EXPECT_EQ(other.header.white, h.white);
    EXPECT_EQ(other.header.myReference, h.myReference);
    EXPECT_EQ(other.header.comment, h.comment);
    EXPECT_EQ(other.header.result, GameResult::BlackWin);
    EXPECT_EQ(other.header.iPlayed, SidePlayed::White);
}

TEST_F(GameFileFixture, ReaderCutsFieldsAndAcceptsLineFeeds) {
    std::string text = line({std::string(30, 'w'), "B", "T", "D1", "D2", "Ref", "note"}) +
                       "3 LXB*G\r\n" +
                       line({"3", "2", "0", "3", "T", "", "", std::string(4100, 'c'),
                             " e7*e5 and more", " e5", "4"}) +
                       line({"2", "1", "3", "2", "T", "", "", "", " e2-e4", " e4", "-1"}) +
                       line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});
    // LF line ends only; a header without its seventh separator keeps result and side unknown.
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    write("lf.zrk", lf);
    session.header.result = GameResult::Draw;
    ASSERT_FALSE(load("lf.zrk")); // e7*e5 becomes e7xe5, which is not a legal move
    EXPECT_EQ(session.header.white, std::string(24, 'w'));
    EXPECT_EQ(session.header.comment, "note");
    EXPECT_EQ(session.header.result, GameResult::Unknown);
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Neither);

    const size_t bad = lf.find(" e7*e5 and more");
    lf.replace(bad, 15, " e7-e5");
    write("lf.zrk", lf);
    ASSERT_TRUE(load("lf.zrk"));
    const GameNode* e5 = session.tree.nodeById(3);
    EXPECT_EQ(e5->comment, std::string(4000, 'c'));
    EXPECT_EQ(e5->daysTaken, 4);
    EXPECT_TRUE(session.header.excludedFromLibrary);
    EXPECT_EQ(session.orientation(), ViewOrientation::Black);
    EXPECT_EQ(session.style().language, Language::German);
}

TEST_F(GameFileFixture, OlderLayouts) {
    // With the short forms but without the days field: field 10 is the rest of the line.
    write("old13.zrk", line({"A", "B", "", "", "", "", "", "UW"}) + "3 *\r\n" +
                           line({"3", "2", "0", "3", "T", "", "", "", " e7*e5", " e5"}) +
                           line({"2", "1", "3", "2", "T", "r", "s", "c", " e2-e4", " e4\x1Cx"}) +
                           line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start"}));
    ASSERT_FALSE(load("old13.zrk")); // the old capture sign makes e7xe5, not a legal move here
    write("old13.zrk", line({"A", "B", "", "", "", "", "", "UW"}) + "3 *\r\n" +
                           line({"3", "2", "0", "3", "T", "", "", "", " e4*d5", "exd5"}) +
                           line({"2", "1", "3", "2", "T", "r", "s", "c", " d7-d5", " d5\x1Cx"}) +
                           line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start"}));
    session.tree.setUpStart = false;
    // Played after 1. e4: build a position with the pawn on e4 by a set-up start instead.
    Board board = initialBoard();
    board[cellIndex(5, 2)] = Empty;
    board[cellIndex(5, 4)] = WhitePawn;
    std::string squares;
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) squares += static_cast<char>('0' + board[cellIndex(f, r)]);
    std::string text = read("old13.zrk");
    text.replace(text.find("3 *\r\n"), 5, "3 *#\r\n" + squares + "\r\nF0\r\n");
    write("old13.zrk", text);
    ASSERT_TRUE(load("old13.zrk"));
    const GameNode* capture = session.tree.nodeById(3);
    EXPECT_EQ(capture->longMove, " e4xd5");
    EXPECT_EQ(session.tree.nodeById(2)->shortMove, " d5\x1Cx");
    EXPECT_EQ(capture->daysTaken, -1);
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Neither); // "W" is no side letter
}

TEST_F(GameFileFixture, PreShortFormFileIsConvertedAndSavedAtOnce) {
    session.settings.makeBakBackups = true;
    const std::string old = line({"A", "B", "", "", "", "", "", "Db"}) + "4 B\r\n" +
                            line({"4", "2", "0", "3", "F", "", "", "", " d2-d4\x1Cjunk"}) +
                            line({"3", "2", "0", "4", "T", "", "", "", "Ng1-f3"}) +
                            line({"2", "1", "3", "2", "T", "", "", "", " e7-e5"}) +
                            line({"1", "0", "2", "0", "T", "", "", "", "Start node"});
    // e7-e5 as White's first move is illegal; fix the colours: Black starts in this set-up.
    std::string text = old;
    std::string squares;
    const Board board = initialBoard();
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) squares += static_cast<char>('0' + board[cellIndex(f, r)]);
    text.replace(text.find("4 B\r\n"), 5, "4 B#\r\n" + squares + "\r\nF0\r\n");
    write("OLD.zrk", text);
    bool hookCalled = false;
    session.setSaveCurrent([&] {
        hookCalled = true;
        return saveGame(session, session.tree.fileName) == SaveOutcome::Saved;
    });
    ASSERT_TRUE(load("OLD.zrk"));
    EXPECT_TRUE(hookCalled);
    EXPECT_EQ(session.tree.nodeById(2)->shortMove, " e5");
    EXPECT_EQ(session.tree.nodeById(3)->shortMove, "Nf3");
    EXPECT_EQ(session.tree.nodeById(4)->shortMove, " d4");
    EXPECT_TRUE(session.tree.shortFormsValid);
    EXPECT_FALSE(session.quiet());
    EXPECT_EQ(read("OLD.bak"), text);
    const std::string converted = read("OLD.zrk");
    EXPECT_NE(converted.find("4 LEB*#\r\n"), std::string::npos);
    EXPECT_NE(converted.find(line({"3", "2", "0", "4", "T", "", "", "", "Ng1-f3", "Nf3", "-1"})),
              std::string::npos);
    EXPECT_EQ(session.header.result, GameResult::Draw);
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Black);
    EXPECT_NE(std::find(ui.progress.begin(), ui.progress.end(), "begin Pre 1.3 format change 100"),
              ui.progress.end());
}

TEST_F(GameFileFixture, CompressedFileLoadsLikeItsExpandedForm) {
    write("plain.zrk", twoMoveGame());
    // Row 0 holds " e2", row 1 holds "\x0E" "!-": an entry that itself holds a row-0 code.
    std::string dictionary = "02 e2 e7\r\n01\x0E!-\r\n";
    for (int k = 2; k < 12; ++k) dictionary += "00\r\n";
    std::string compressed = twoMoveGame();
    compressed.replace(compressed.find("3 LEW*"), 6,
                       "3 LEW*C\r\n" + dictionary.substr(0, dictionary.size() - 2));
    compressed.replace(compressed.find(" e7-e5"), 6, "\x0F e5");
    compressed.replace(compressed.find(" e2-e4"), 6, "\x0E -e4");
    write("packed.zrk", compressed);
    ASSERT_TRUE(load("plain.zrk"));
    const std::string expected = gameFileText(session);
    ASSERT_TRUE(load("packed.zrk")) << ui.messages().back();
    EXPECT_EQ(gameFileText(session), expected);
    EXPECT_EQ(saveGame(session, path("out.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("out.zrk"), expected);
}

TEST_F(GameFileFixture, QuietLoadOfExcludedGameStopsAfterTheOptions) {
    std::string text = twoMoveGame();
    text.replace(text.find("3 LEW*"), 6, "3 LEXW*");
    write("x.zrk", text);
    Session::ModeScope quiet(session, {.quiet = true});
    ASSERT_TRUE(load("x.zrk", false));
    EXPECT_EQ(session.tree.startNode->firstChild, nullptr);
    EXPECT_TRUE(session.header.excludedFromLibrary);
    EXPECT_EQ(session.caption(), "Analysing : " + path("x.zrk"));
}

// One damaged file per row: the messages it gives and whether the damage comes before the nodes.
struct CorruptCase {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
};

std::string startLine(const std::string& id = "1") {
    return GameFileFixture::line({id, "0", "0", "0", "T", "", "", "", "Start node", "Start", "-1"});
}
const std::string kHeader = GameFileFixture::line({"W", "B", "", "", "", "", "", "U-"});

std::string setUpGame(const std::string& squares, const std::string& side,
                      const std::string& move) {
    return kHeader + "2 LEXW*#\r\n" + squares + "\r\n" + side + "\r\n" +
           GameFileFixture::line({"2", "1", "0", "2", "T", "", "", "", move, "?", "-1"}) +
           GameFileFixture::line(
               {"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});
}

// The White king on a1, the Black king boxed in on h8 by its knights, and eighteen White
// queens: more than eight pawns can become, and more moves than any game's position can have.
std::string queenArmy() {
    std::string squares(64, '0');
    const auto put = [&](int file, int rank, char code) {
        squares[(file - 1) * 8 + rank - 1] = code;
    };
    put(1, 1, '6');
    put(8, 8, '<');
    put(7, 8, '9');
    put(7, 7, '9');
    put(8, 7, '9');
    for (int file = 1; file <= 6; ++file)
        for (int rank = 3; rank <= 5; ++rank) put(file, rank, '5');
    return squares;
}

// Kings on e1 and e8, a White rook on h1 and a White pawn on a7.
std::string kingsAndRook() {
    std::string squares(64, '0');
    squares[4 * 8 + 0] = '6';
    squares[4 * 8 + 7] = '<';
    squares[7 * 8 + 0] = '2';
    squares[0 * 8 + 6] = '1';
    return squares;
}

std::string withMove(const std::string& move) {
    return kHeader + "2 LEW*\r\n" +
           GameFileFixture::line({"2", "1", "0", "2", "T", "", "", "", move, "?", "-1"}) +
           GameFileFixture::line(
               {"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});
}

std::vector<CorruptCase> corruptCases() {
    std::string noRook = kingsAndRook();
    noRook[7 * 8 + 0] = '0';
    std::string noKing = kingsAndRook();
    noKing[4 * 8 + 7] = '0';
    const std::string two = twoMoveGame();
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = two;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    return {
        {"FiveSeparators",
         "W\x1C"
         "B\x1C\x1C\x1C\x1C"
         "nothing\r\n1 LEW*\r\n" +
             startLine(),
         {}},
        {"Empty", "", {}},
        {"BadCount", kHeader + "x LEW*\r\n" + startLine(), {}},
        {"CountPastTheLines", kHeader + "2 LEW*\r\n" + startLine(), {}},
        {"CountBeyondSixteenBits", kHeader + "40000 LEW*\r\n" + startLine(), {}},
        {"BadNodeId", kHeader + "1 LEW*\r\n" + startLine("1a"), {"Node 1a"}},
        {"IdBeyondSixteenBits", kHeader + "1 LEW*\r\n" + startLine("70000"), {"Node 70000"}},
        {"DuplicateId",
         edited("3\x1C"
                "2\x1C"
                "0\x1C"
                "3",
                "2\x1C"
                "2\x1C"
                "0\x1C"
                "3"),
         {"Node 2"}},
        {"MissingId",
         edited("2\x1C"
                "1\x1C"
                "3\x1C"
                "2",
                "2\x1C"
                "1\x1C"
                "9\x1C"
                "2"),
         {"Missing ID : 9"}},
        {"BadDays", edited(" e5\x1C-1", " e5\x1Cx"), {"Elapsed"}},
        {"GameFlagNeitherTNorF",
         edited("\x1CT\x1C\x1C\x1C\x1C e7", "\x1CY\x1C\x1C\x1C\x1C e7"),
         {}},
        {"LinksInACircle",
         edited("1\x1C"
                "0\x1C"
                "2\x1C"
                "0",
                "1\x1C"
                "3\x1C"
                "2\x1C"
                "0"),
         {}},
        {"ChildOutsideItsRing",
         edited("3\x1C"
                "2\x1C"
                "0\x1C"
                "3",
                "3\x1C"
                "1\x1C"
                "0\x1C"
                "3"),
         {}},
        {"BadHexInDictionary", edited("3 LEW*", "3 LEW*C\r\nZZ"), {}},
        {"MoveFromEmptySquare", withMove(" e3-e4"), {}},
        {"MoveOffTheBoard", withMove(" z9-e4"), {}},
        {"IllegalMove", withMove(" e2-e5"), {}},
        {"UnknownPromotion", setUpGame(kingsAndRook(), "T0", " a7-a8 =K"), {}},
        {"CastlingWithoutItsRook", setUpGame(noRook, "T0", " O-O"), {}},
        {"MissingKing", setUpGame(noKing, "T0", "Ke1-f1"), {}},
        {"PieceCodeOutOfRange", setUpGame(std::string(63, '0') + "?", "T0", " O-O"), {}},
        {"MorePiecesThanAGameCanHave", setUpGame(queenArmy(), "T0", "Ka1-a2"), {}},
        {"WrongPieceLetter", withMove("Bg1-f3"), {}},
    };
}

TEST_F(GameFileFixture, CorruptFilesAreRefusedWithTheirMessages) {
    for (const CorruptCase& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        FakeUi caseUi;
        Session s{caseUi};
        write("bad.zrk", c.text);
        s.tree.fileName = path("bad.zrk");
        s.tree.modified = false;
        EXPECT_FALSE(restoreGame(s, true));
        std::vector<std::string> expected = c.messages;
        expected.push_back(kCannotRestore);
        EXPECT_EQ(caseUi.messages(), expected);
        EXPECT_TRUE(s.tree.fileName.empty());
        EXPECT_FALSE(s.tree.modified);
        EXPECT_EQ(caseUi.progress.back(), "end");
        EXPECT_EQ(s.caption(), "ZRK Chess : ");
        // Whatever was half read, the board can be played on.
        EXPECT_GT(s.computeLegalMoves().moveCount, 0);
    }
}

// The window's progress is modal: a box under it could not be answered. Every message of a
// failed read, the named damage included, comes once the progress is put away.
TEST_F(GameFileFixture, AFailedReadSpeaksOnlyOnceItsProgressIsAway) {
    std::vector<CorruptCase> cases = corruptCases();
    cases.push_back({"MissingFile", "", {}});
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi caseUi;
        Session s{caseUi};
        if (c.name != std::string("MissingFile")) write("bad.zrk", c.text);
        s.tree.fileName = path(c.name == std::string("MissingFile") ? "absent.zrk" : "bad.zrk");
        EXPECT_FALSE(restoreGame(s, true));
        EXPECT_EQ(caseUi.messages().back(), kCannotRestore);
        EXPECT_EQ(caseUi.boxesOverProgress(), std::vector<std::string>{});
        EXPECT_FALSE(caseUi.progressOpen());
    }
}

TEST_F(GameFileFixture, FailureStateDependsOnWhereTheDamageIs) {
    write("good.zrk", twoMoveGame());
    ASSERT_TRUE(load("good.zrk"));
    ASSERT_EQ(session.tree.nodesInUse, 3);

    // Damage in line 1: the moves stay, the header fields read so far replace the old ones.
    write("bad.zrk", "New white\x1CNew black\x1C"
                     "Event\r\n1 LEW*\r\n" +
                         startLine());
    EXPECT_FALSE(load("bad.zrk"));
    EXPECT_EQ(session.tree.nodesInUse, 3);
    EXPECT_EQ(session.header.white, "New white");
    EXPECT_EQ(session.header.black, "New black");
    EXPECT_EQ(session.header.startDate, "01/02/1996");
    EXPECT_EQ(session.tree.currentNode->longMove, " e7-e5");

    // Damage in the node lines: the start node alone, standard position.
    write("bad.zrk", withMove(" e2-e5"));
    EXPECT_FALSE(load("bad.zrk"));
    EXPECT_EQ(session.tree.nodesInUse, 1);
    EXPECT_EQ(session.tree.startNode->firstChild, nullptr);
    EXPECT_EQ(session.tree.currentNode, session.tree.startNode);
    EXPECT_FALSE(session.tree.setUpStart);

    // A missing file.
    session.tree.fileName = path("none.zrk");
    EXPECT_FALSE(restoreGame(session, false));
    EXPECT_EQ(ui.messages().back(), kCannotRestore);
}

TEST_F(GameFileFixture, FailedSaveLeavesThePreviousFileWhole) {
    play(" e2-e4");
    ASSERT_EQ(saveGame(session, path("g.zrk")), SaveOutcome::Saved);
    const std::string before = read("g.zrk");
    const char* knights[] = {"Ng8-f6", "Ng1-f3", "Nf6-g8", "Nf3-g1"};
    for (int i = 0; i < 20; ++i) {
        play(knights[i % 4]);
        session.tree.currentNode->comment = std::string(100, 'c');
    }
    session.tree.modified = true;

    // The disk refuses the file half-way: files may not grow past 200 bytes.
    const SaveOutcome outcome =
        testing::withFileSizeLimit(200, [&] { return saveGame(session, path("g.zrk")); });

    EXPECT_EQ(outcome, SaveOutcome::NotWritten);
    EXPECT_EQ(ui.messages().back(), "Cannot open " + path("g.zrk"));
    EXPECT_EQ(read("g.zrk"), before);
    EXPECT_TRUE(session.tree.modified);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// With backups on, a save the disk refuses leaves the file and its older backup as they were:
// the new text is written out before the backup is touched.
TEST_F(GameFileFixture, FailedSaveWithBackupsKeepsTheOlderBackup) {
    session.settings.makeBakBackups = true;
    play(" e2-e4");
    ASSERT_EQ(saveGame(session, path("g.zrk")), SaveOutcome::Saved);
    const std::string before = read("g.zrk");
    write("g.bak", "the older backup");
    const char* knights[] = {"Ng8-f6", "Ng1-f3", "Nf6-g8", "Nf3-g1"};
    for (int i = 0; i < 20; ++i) {
        play(knights[i % 4]);
        session.tree.currentNode->comment = std::string(100, 'c');
    }
    ASSERT_LT(before.size(), 200u); // the previous file would still fit as a backup

    const SaveOutcome outcome =
        testing::withFileSizeLimit(200, [&] { return saveGame(session, path("g.zrk")); });

    EXPECT_NE(outcome, SaveOutcome::Saved);
    EXPECT_EQ(read("g.zrk"), before);
    EXPECT_EQ(read("g.bak"), "the older backup");
    EXPECT_TRUE(session.tree.modified);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);

    // Once the disk takes it, the previous file becomes the backup.
    ASSERT_EQ(saveGame(session, path("g.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("g.bak"), before);
}

// A game file named on the command line that cannot be read: the reader's message, an empty
// board with the start position, no name, and never a fatal error.
TEST_F(GameFileFixture, UnreadableFilesGiveTheReadersMessageAndAnEmptyBoard) {
    std::string junk;
    std::uint32_t state = 11;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245u + 12345u;
        junk += static_cast<char>(state >> 24);
    }
    const std::string game = twoMoveGame();
    std::filesystem::create_directories(dir / "folder.zrk");
    const std::pair<const char*, std::string> rows[] = {
        {"missing.zrk", ""}, // not written
        {"folder.zrk", ""},  // a directory
        {"junk.zrk", junk},
        {"empty.zrk", "\r\n"},
        {"nuls.zrk", std::string(300, '\0')},
        {"truncated.zrk", game.substr(0, game.size() / 2)},
        {"huge count.zrk", game.substr(0, game.find("\r\n") + 2) + "32767 LEW*\r\n"},
        {"header only.zrk", game.substr(0, game.find("\r\n") + 2)},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        if (!bytes.empty()) write(name, bytes);
        FakeUi fresh;
        Session s{fresh};
        s.tree.fileName = path(name);
        bool loaded = true;
        EXPECT_TRUE(runGuarded(fresh, [&] { loaded = restoreGame(s, true); }));
        EXPECT_FALSE(loaded);
        ASSERT_FALSE(fresh.messages().empty());
        EXPECT_EQ(fresh.messages().back(), kCannotRestore);
        EXPECT_TRUE(fresh.fatalErrors().empty());
        EXPECT_EQ(s.tree.fileName, "");
        EXPECT_EQ(s.tree.nodesInUse, 1);
        EXPECT_EQ(s.tree.currentNode, s.tree.startNode);
        EXPECT_TRUE(s.position().board == initialBoard());
        EXPECT_EQ(s.position().plyCount, 0);
        EXPECT_FALSE(s.tree.modified);
    }
}

// Inputs the fuzzer found, kept so they stay fixed: each loads, and what it writes reads back and
// writes again byte for byte.
TEST_F(GameFileFixture, FuzzFoundInputsRoundTrip) {
    const std::string crInLastField = // without days, field 10 runs to the end: " e4", CR, FS
        line({"W", "B", "", "", "", "", "", "Uw"}) + "2 *\r\n" +
        line({"2", "1", "0", "2", "T", "", "", "", " e2-e4", " e4\r\x1C"}) +
        line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start"});
    for (const std::string& bytes : {crInLastField}) {
        session.setSaveCurrent([] { return true; });
        ASSERT_TRUE(restoreGameFromBytes(session, bytes, false));
        const std::string written = gameFileText(session);
        EXPECT_NE(written.find("\x1C e4\x1C-1\r\n"), std::string::npos);
        Session again{ui};
        ASSERT_TRUE(restoreGameFromBytes(again, written, false));
        EXPECT_EQ(gameFileText(again), written);
    }
}

} // namespace
} // namespace zrk
