#include "correspondence/my_move.h"

#include <gtest/gtest.h>

#include "interchange/export_fixture.h"
#include "record/compression.h"
#include "record/game_file.h"
#include "rules/fen.h"

namespace zrk {
namespace {

const Date kToday{1999, 2, 1};

TEST(DateReading, TheFormsTheProgramAndItsUsersWrite) {
    struct Row {
        const char* text;
        std::optional<Date> date;
    };
    const Row rows[] = {
        {"1999.01.05", Date{1999, 1, 5}},
        {"2000.02.29", Date{2000, 2, 29}},
        {"1999.02.29", std::nullopt}, // no such day
        {"5 Jan 99", Date{1999, 1, 5}},
        {"21 Jne 98", Date{1998, 6, 21}},
        {"3 jly 1997", Date{1997, 7, 3}},
        {"5 Jan ", Date{1999, 1, 5}},   // the day-month text of the date buttons
        {"21 Dec", Date{1998, 12, 21}}, // without a year: the last such day up to today
        {"1 Feb", Date{1999, 2, 1}},
        {"5 Jan 00", Date{2000, 1, 5}}, // a year ahead at most
        {"5 Jan 01", Date{1901, 1, 5}},
        {"07/03/1996", Date{1996, 3, 7}},
        {"31/04/1996", std::nullopt},
        {"32 Jan 99", std::nullopt},
        {"5 Janvier 99", std::nullopt},
        {"by post", std::nullopt},
        {"", std::nullopt},
        {"1999.1", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(readDateText(row.text, kToday), row.date) << row.text;
}

// Game files written by the program's own writer, a game at a time.
struct MyMoveTest : testing::ExportFixture {
    GameLineEndReader reader;

    void newGame(SidePlayed me, GameResult result = GameResult::Unknown) {
        session.startNewTree(false);
        session.header = GameHeader{};
        session.header.white = "W";
        session.header.black = "B";
        session.header.iPlayed = me;
        session.header.result = result;
    }
    // The last move played gets the dates.
    void dates(const char* received, const char* sent) {
        session.tree.currentNode->received = received;
        session.tree.currentNode->sent = sent;
    }
    GameLineEnd read() {
        std::optional<GameLineEnd> end = reader.read(gameFileText(session));
        EXPECT_TRUE(end);
        return end.value_or(GameLineEnd{});
    }
    MyMoveRow row(const std::string& file) { return myMoveRow(file, read(), kToday); }
};

TEST_F(MyMoveTest, TheEndOfTheGameLineWithoutReplayingIt) {
    newGame(SidePlayed::White);
    play("e4")->daysTaken = 2;
    play("e5")->daysTaken = 3;
    play("Nf3")->daysTaken = 1;
    goTo(start()->firstChild);
    play("c5"); // a Variation: not on the Game line
    goTo(start()->firstChild->firstChild->firstChild);
    play("Nc6");
    dates("1999.01.10", "");
    GameLineEnd end = read();
    EXPECT_EQ(end.plies, 4);
    EXPECT_TRUE(end.whiteToMove);
    EXPECT_EQ(end.lastMove, "2... Nc6");
    EXPECT_EQ(end.received, "1999.01.10");
    EXPECT_EQ(end.days.white, 3);
    EXPECT_EQ(end.days.black, 3);

    // After Mark as game the Game move need not be the first child.
    goTo(start()->firstChild);
    session.tree.currentNode = start()->firstChild->firstChild->nextSibling; // c5
    session.goToNode(session.tree.currentNode, false);
    session.markGameToHere();
    end = read();
    EXPECT_EQ(end.plies, 2);
    EXPECT_EQ(end.lastMove, "1... c5");
    EXPECT_EQ(end.days.white, 2);
    EXPECT_EQ(end.days.black, 0);

    // A compressed file reads as its expanded form.
    newGame(SidePlayed::Black);
    for (const std::string& move : testing::kRuyLopez) {
        play(move);
        dates("1999.01.05", "1999.01.06"); // text that repeats, so the file gets smaller
    }
    const LineCompression compressed = compressGameLines(splitFileLines(gameFileText(session)));
    ASSERT_EQ(compressed.verdict, CompressionVerdict::Compressed);
    const std::optional<GameLineEnd> fromCompressed = reader.read(joinFileLines(compressed.lines));
    ASSERT_TRUE(fromCompressed);
    EXPECT_EQ(fromCompressed->lastMove, "9. h3");
    EXPECT_EQ(fromCompressed->plies, 17);
    EXPECT_FALSE(fromCompressed->whiteToMove);
}

// The players and dates of a UTF-8 file and of a Windows-1252 one come out alike, in UTF-8.
TEST_F(MyMoveTest, NamesAndDatesOfEitherEncoding) {
    for (const std::string name :
         {"\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2", "Ren\xC3\xA9"}) {
        newGame(SidePlayed::White);
        session.header.black = name;
        play("e4");
        dates(name.c_str(), "");
        const GameLineEnd end = read();
        EXPECT_EQ(end.header.black, name);
        EXPECT_EQ(end.received, name);
    }
}

TEST_F(MyMoveTest, ASetUpStartWithBlackToMove) {
    const FenResult fen = readFen("4k3/8/8/8/8/8/8/4K2R b K - 0 1");
    ASSERT_TRUE(fen.position);
    session.startFromPosition(fen.position->board, fen.position->whiteToMove,
                              fen.position->castlingLost, fen.position->enPassantFile);
    session.header.iPlayed = SidePlayed::Black;
    EXPECT_EQ(row("a").turn, MyMoveRow::Turn::Mine);
    play("Kd7")->daysTaken = 5;
    GameLineEnd end = read();
    EXPECT_EQ(end.lastMove, "1... Kd7");
    EXPECT_TRUE(end.whiteToMove);
    EXPECT_EQ(row("a").turn, MyMoveRow::Turn::Theirs);
    // The days count from the side that moves first: Black's first move is Black's.
    play("Ke2")->daysTaken = 2;
    play("Ke6")->daysTaken = 3;
    end = read();
    EXPECT_EQ(end.days.white, 2);
    EXPECT_EQ(end.days.black, 8);
}

TEST_F(MyMoveTest, DamagedFilesAreNotRead) {
    newGame(SidePlayed::White);
    playAll({"e4", "e5"});
    const std::string good = gameFileText(session);
    ASSERT_TRUE(reader.read(good));
    // The start node's children: e4 leads to d4, and d4 to itself, never back to e4.
    const std::string openRing = "W\x1C"
                                 "B\x1C\x1C\x1C\x1C\x1C\x1CUw\r\n3 LEW*\r\n"
                                 "2\x1C"
                                 "1\x1C"
                                 "0\x1C"
                                 "3\x1C"
                                 "F\x1C\x1C\x1C\x1C e2-e4\x1C"
                                 "e4\x1C-1\r\n"
                                 "3\x1C"
                                 "1\x1C"
                                 "0\x1C"
                                 "3\x1C"
                                 "F\x1C\x1C\x1C\x1C d2-d4\x1C"
                                 "d4\x1C-1\r\n"
                                 "1\x1C"
                                 "0\x1C"
                                 "2\x1C"
                                 "0\x1CT\x1C\x1C\x1C\x1CStart node\x1CStart\x1C-1\r\n";
    for (const std::string& bad : {std::string("garbage"), good.substr(0, good.size() / 2),
                                   std::string("a\x1C"
                                               "b\r\n1 L\r\n1\x1C"
                                               "0\x1C"
                                               "0\r\n"),
                                   openRing})
        EXPECT_FALSE(reader.read(bad)) << bad;
    // A file read after a damaged one reads as ever.
    EXPECT_TRUE(reader.read(good));
}

TEST_F(MyMoveTest, MyMovesFirstOldestFirst) {
    std::vector<MyMoveRow> rows;
    newGame(SidePlayed::White);
    playAll({"e4", "e5"});
    dates("1999.01.10", "");
    rows.push_back(row("a.zrk")); // mine, received 10 Jan
    newGame(SidePlayed::Black);
    play("d4");
    dates("3 Jan 99", "");
    rows.push_back(row("b.zrk")); // mine, 3 Jan
    newGame(SidePlayed::White);
    play("e4");
    dates("", "1999.01.02");
    rows.push_back(row("c.zrk")); // theirs, sent 2 Jan
    newGame(SidePlayed::Black);
    playAll({"c4", "c5"});
    dates("", "soon");
    rows.push_back(row("e.zrk")); // theirs, a date that is no day
    newGame(SidePlayed::Neither);
    play("e4");
    rows.push_back(row("f.zrk"));
    newGame(SidePlayed::Black);
    play("g3");
    dates("5 Jan", "");
    rows.push_back(row("g.zrk")); // mine, 5 Jan of this season
    newGame(SidePlayed::White);
    rows.push_back(row("h.zrk")); // mine, no move yet and so no date

    orderMyMoves(rows);
    std::vector<std::string> order;
    for (const MyMoveRow& r : rows) order.push_back(r.file);
    EXPECT_EQ(order, (std::vector<std::string>{"b.zrk", "g.zrk", "a.zrk", "h.zrk", "c.zrk", "e.zrk",
                                               "f.zrk"}));
    EXPECT_EQ(rows[0].opponent, "W");
    EXPECT_EQ(rows[0].date, "3 Jan 99");
    EXPECT_EQ(rows[4].opponent, "B");
    EXPECT_EQ(rows[4].date, "1999.01.02");
    EXPECT_EQ(rows[6].opponent, "W - B");
}

} // namespace
} // namespace zrk
