/*
 * Plays short games through the export fixture and compares the text lines built from them: one
 * line per move pair, running text with semicolons, PGN, the correspondence extract and the
 * details alone. A test first sets header, comments, days or notation style on the session, then
 * calls lines(), which packs its arguments into options and asks for the text of the session as it
 * stands. The last tests go on to delivery, where the lines become one text for the clipboard and,
 * when one is given, the e-mail window.
 */
#include "interchange/game_text.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "interchange/text_delivery.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;
using testing::ExportFixture;
using testing::kRuyLopez;

struct GameTextTest : ExportFixture {
    // Both nodes stay null until playExample reaches their move, so a shorter game simply goes
    // without the comment.
    GameNode* e4 = nullptr;
    GameNode* nc6 = nullptr;

    // The example game: 1.e4 carries "main line", 2...Nc6 "a {note}".
    void playExample(size_t plies = kRuyLopez.size()) {
        // The index is also the ply: 0 is 1.e4 and 3 is 2...Nc6. plies must not exceed the 17
        // moves of the list.
        for (size_t i = 0; i < plies; ++i) {
            GameNode* node = play(kRuyLopez[i]);
            if (i == 0) e4 = node;
            if (i == 3) nc6 = node;
        }
        if (e4) e4->comment = "main line";
        if (nc6) nc6->comment = "a {note}";
    }
    Lines lines(TextMode mode, bool pgn = false, bool comments = false, int clipNum = 1) {
        GameTextOptions options;
        options.pgnStyle = pgn;
        options.withComments = comments;
        options.clipNum = clipNum;
        return gameTextLines(session, mode, options);
    }
};

TEST_F(GameTextTest, MoveLinesOfTheExamples) {
    playExample();
    // A line breaks before a move that no longer fits, and the blank in front of that move goes
    // along to the next line. Here the first line stops at 74 characters and " b5;" opens the
    // second.
    EXPECT_EQ(lines(TextMode::MovesSemicolons),
              (Lines{"1. e4, e5;  2. Nf3, Nc6;  3. Bb5, a6;  4. Ba4, Nf6;  5. O-O, Be7;  6. Re1,",
                     " b5;  7. Bb3, d6;  8. c3, O-O;  9. h3,"}));
    // The braces inside the note become parentheses, because a PGN comment ends at the first
    // closing brace. White's comment follows after one blank, Black's after two.
    EXPECT_EQ(
        lines(TextMode::MovesSemicolons, false, true),
        (Lines{"1. e4 {main line}, e5;  2. Nf3, Nc6  {a (note)};  3. Bb5, a6;  4. Ba4, Nf6;  ",
               "5. O-O, Be7;  6. Re1, b5;  7. Bb3, d6;  8. c3, O-O;  9. h3,"}));
    const Lines pgn = lines(TextMode::MovesNewlines, true, true);
    // Eight tags, an empty line, two lines of moves and the result make 12. The check also keeps
    // the iterator arithmetic below inside the list.
    ASSERT_EQ(pgn.size(), 12u);
    EXPECT_EQ(Lines(pgn.begin() + 9, pgn.end()),
              (Lines{"1.e4 {main line} e5 2.Nf3 Nc6  {a (note)} 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 6.Re1",
                     " b5 7.Bb3 d6 8.c3 O-O 9.h3", "*"}));
    const Lines newlines = lines(TextMode::MovesNewlines);
    EXPECT_EQ(Lines(newlines.begin(), newlines.begin() + 3),
              (Lines{"1.\te4\te5", "2.\tNf3\tNc6", "3.\tBb5\ta6"}));
}

TEST_F(GameTextTest, NewlineLayoutEndsWithWhitesMoveAlone) {
    playExample(5);
    EXPECT_EQ(lines(TextMode::MovesNewlines), (Lines{"1.\te4\te5", "2.\tNf3\tNc6", "3.\tBb5"}));
    EXPECT_EQ(lines(TextMode::MovesNewlines, false, true),
              (Lines{"1.\te4 {main line}\te5", "2.\tNf3\tNc6  {a (note)}", "3.\tBb5"}));
}

TEST_F(GameTextTest, SemicolonLayoutOfOneWhiteMove) {
    play("e4");
    EXPECT_EQ(lines(TextMode::MovesSemicolons), (Lines{"1. e4,"}));
}

TEST_F(GameTextTest, PgnTagsAndTheSessionsNotationStaysAsItWas) {
    session.header.tournament = "Club \"A\" cup";
    session.header.white = "Smith";
    session.header.black = "Jones";
    session.header.startDate = "1999.01.05";
    session.header.myReference = "not in PGN";
    session.header.result = GameResult::Draw;
    // Long moves, German letters and number codes are all wrong for PGN. The text below must show
    // none of them, and the session must still have all three settings afterwards.
    session.setStyle({false, Language::German, true});
    playAll({"e4", "d5", "e5", "f5", "exf6e.p.", "Nc6", "fxg7", "Nf6", "gxh8=Q"});

    // Quotes in a tag value get a backslash, tags without a value show a question mark, and the
    // reference has no tag. The en passant mark is dropped as well: exf6e.p. is written as exf6.
    EXPECT_EQ(lines(TextMode::MovesNewlines, true),
              (Lines{"[Event \"Club \\\"A\\\" cup\"]", "[Site \"?\"]", "[Date \"1999.01.05\"]",
                     "[Round \"?\"]", "[White \"Smith\"]", "[Black \"Jones\"]",
                     "[Result \"1/2-1/2\"]", "[TimeControl \"?\"]", "",
                     "1.e4 d5 2.e5 f5 3.exf6 Nc6 4.fxg7 Nf6 5.gxh8=Q", "1/2-1/2"}));
    EXPECT_FALSE(session.style().shortAlgebraic);
    EXPECT_EQ(session.style().language, Language::German);
    EXPECT_TRUE(session.style().international);
}

TEST_F(GameTextTest, InternationalCodesAndTranslatedLetters) {
    session.setStyle({true, Language::German, true});
    playAll({"e4", "e5", "Nf3"});
    // The codes give file and rank of both squares as digits: e2-e4 is 52 and 54, g1-f3 is 71 and
    // 63. The German letter for the knight is S.
    EXPECT_EQ(lines(TextMode::MovesNewlines),
              (Lines{"1.\te4 (5254)\te5 (5755)", "2.\tSf3 (7163)"}));
}

TEST_F(GameTextTest, HeaderLinesAndResultInThePlainLayouts) {
    GameHeader& h = session.header;
    h.tournament = "Open 1999";
    h.myReference = "ref 12";
    h.comment = "by post";
    h.startDate = "5 Jan 99";
    h.adjudicationDate = "1 Dec 99";
    h.white = "Smith";
    h.black = "Jones";
    h.result = GameResult::WhiteWin;
    playAll({"e4", "e5"});
    EXPECT_EQ(lines(TextMode::MovesNewlines),
              (Lines{"Open 1999", "ref 12", "by post", "Start : 5 Jan 99", "Adj. : 1 Dec 99",
                     "\tSmith - Jones", "1.\te4\te5", "1-0"}));
    // The same header as above, but the players' line starts with a blank instead of a tab.
    EXPECT_EQ(lines(TextMode::MovesSemicolons),
              (Lines{"Open 1999", "ref 12", "by post", "Start : 5 Jan 99", "Adj. : 1 Dec 99",
                     " Smith - Jones", "1. e4, e5;  ", "1-0"}));
    EXPECT_EQ(lines(TextMode::DetailsOnly),
              (Lines{"Open 1999", "ref 12", "by post", "Start : 5 Jan 99", "Adj. : 1 Dec 99",
                     "\tSmith - Jones", "1-0"}));
    h.result = GameResult::BlackWin;
    // The extract keeps only the players' line of the header and closes with an empty line after
    // the result.
    EXPECT_EQ(lines(TextMode::Correspondence), (Lines{"\tSmith - Jones", "1.\te4\te5", "0-1", ""}));
}

TEST_F(GameTextTest, AnOpenResultHasNoResultLineOutsidePgn) {
    session.header.white = "Smith";
    play("e4");
    for (TextMode mode : {TextMode::MovesNewlines, TextMode::MovesSemicolons,
                          TextMode::Correspondence, TextMode::DetailsOnly})
        for (const std::string& line : lines(mode)) EXPECT_NE(line, "*");
    EXPECT_EQ(lines(TextMode::MovesNewlines, true).back(), "*");
}

TEST_F(GameTextTest, EmptyGameGivesHeaderAndResultOnly) {
    session.header.tournament = "Open";
    session.header.result = GameResult::Draw;
    EXPECT_EQ(lines(TextMode::MovesSemicolons), (Lines{"Open", "1/2-1/2"}));
    // The tournament is no part of the extract, and without player names there is no players' line
    // either.
    EXPECT_EQ(lines(TextMode::Correspondence), (Lines{"1/2-1/2", ""}));
}

TEST_F(GameTextTest, CorrespondenceExtractOfTheExample) {
    session.header.white = "Smith";
    session.header.black = "Jones";
    session.header.tournament = "not in the extract";
    playExample();
    // 15 days for White, 7 for Black, spread over the game; -1 and 0 count nothing.
    const std::vector<int> days = {7, 3, 8, -1, -1, 4, -1, 0};
    size_t ply = 0;
    // Moves beyond the list get -1, so no default of the node can slip into the totals.
    for (GameNode* n = GameTree::gameChild(start()); n; n = GameTree::gameChild(n), ++ply)
        n->daysTaken = static_cast<std::int16_t>(ply < days.size() ? days[ply] : -1);
    // White's ninth move has no reply yet, so it stands below the last three complete pairs. The
    // totals cover the whole game: all counted days belong to moves 1 to 3, which the extract
    // leaves out, 7 + 8 for White and 3 + 4 for Black.
    EXPECT_EQ(lines(TextMode::Correspondence),
              (Lines{"\tSmith - Jones", "6.\tRe1\tb5", "7.\tBb3\td6", "8.\tc3\tO-O", "9.\th3", "",
                     "Total days : White = 15, Black = 7", ""}));
    // After Black's reply the extract holds the last three complete pairs.
    play("Bb7");
    const Lines extract = lines(TextMode::Correspondence);
    EXPECT_EQ(Lines(extract.begin() + 1, extract.begin() + 4),
              (Lines{"7.\tBb3\td6", "8.\tc3\tO-O", "9.\th3\tBb7"}));
}

TEST_F(GameTextTest, CorrespondencePairsAndTotals) {
    playAll({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    // More pairs than the game has: every line.
    EXPECT_EQ(lines(TextMode::Correspondence, false, false, 5),
              (Lines{"1.\te4\te5", "2.\tNf3\tNc6", "3.\tBb5", ""}));
    // A recorded 0 does not bring the totals line: three lines of moves and the empty one remain.
    // One day for Black does, and White's 0 is then shown too.
    start()->firstChild->daysTaken = 0;
    EXPECT_EQ(lines(TextMode::Correspondence, false, false, 5).size(), 4u);
    GameTree::gameChild(start()->firstChild)->daysTaken = 1;
    EXPECT_EQ(lines(TextMode::Correspondence, false, false, 5),
              (Lines{"1.\te4\te5", "2.\tNf3\tNc6", "3.\tBb5", "",
                     "Total days : White = 0, Black = 1", ""}));
}

TEST_F(GameTextTest, JustTheLastMove) {
    session.header.white = "Smith";
    session.header.black = "Jones";
    session.header.tournament = "Open";
    playAll({"e4", "e5", "Nf3"});
    // With clipNum 0 the text shrinks to the last move without its number. The players' line goes,
    // though the names are set, while the tournament stays outside the extract.
    EXPECT_EQ(lines(TextMode::MovesNewlines, false, false, 0), (Lines{"Open", "Nf3"}));
    EXPECT_EQ(lines(TextMode::MovesSemicolons, false, false, 0), (Lines{"Open", "Nf3"}));
    EXPECT_EQ(lines(TextMode::Correspondence, false, false, 0), (Lines{"Nf3"}));
    // PGN keeps its result line even here, so the move is the last line but one.
    const Lines pgn = lines(TextMode::MovesNewlines, true, false, 0);
    EXPECT_EQ(Lines(pgn.end() - 2, pgn.end()), (Lines{"Nf3", "*"}));
}

TEST_F(GameTextTest, TotalDaysFollowsTheGameLine) {
    GameNode* e4 = play("e4");
    e4->daysTaken = 2;
    play("e5")->daysTaken = 3;
    goTo(e4);
    GameNode* c5 = play("c5");
    c5->daysTaken = 5;
    play("Nf3")->daysTaken = 4;
    session.markGameToHere(); // the Game line now runs through the second child of 1.e4
    const DayTotals totals = totalDays(session.tree);
    // The 3 days of 1...e5 have left the Game line with their move. White keeps 2 + 4, and Black
    // has the 5 days of 1...c5.
    EXPECT_EQ(totals.white, 6);
    EXPECT_EQ(totals.black, 5);
    EXPECT_TRUE(totals.any);
    EXPECT_FALSE(totalDays(GameTree{}).any);
}

// A set-up game with Black to move: Black's first move is Black's, in its column and its days,
// as the PGN layout numbers it.
TEST_F(GameTextTest, ASetUpGameWithBlackToMoveStartsInBlacksColumn) {
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(8, 1)] = WhiteRook;
    board[cellIndex(5, 8)] = BlackKing;
    // The false gives Black the first move. The flags mark both kings as moved, so White cannot
    // castle although king and rook stand on e1 and h1.
    session.startFromPosition(board, false, WhiteKingMoved | BlackKingMoved, 0);
    session.header.white = "Smith";
    session.header.black = "Jones";
    play("Kd7")->daysTaken = 5;
    play("Ke2")->daysTaken = 2;
    play("Ke6")->daysTaken = 3;
    // The side is taken from who really moved, not from odd and even plies: Kd7 and Ke6 give Black
    // 5 + 3, Ke2 gives White 2.
    const DayTotals totals = totalDays(session.tree);
    EXPECT_EQ(totals.white, 2);
    EXPECT_EQ(totals.black, 8);
    EXPECT_EQ(lines(TextMode::Correspondence),
              (Lines{"\tSmith - Jones", "1.\t...\tKd7", "2.\tKe2\tKe6", "",
                     "Total days : White = 2, Black = 8", ""}));
    EXPECT_EQ(lines(TextMode::MovesNewlines),
              (Lines{"\tSmith - Jones", "1.\t...\tKd7", "2.\tKe2\tKe6"}));
    EXPECT_EQ(lines(TextMode::MovesSemicolons),
              (Lines{" Smith - Jones", "1. ..., Kd7;  2. Ke2, Ke6;  "}));
    // After White's move the extract ends with White's line, as from the standard start.
    play("Rh7");
    // Rh7 has no days recorded, so the totals stay the same. In this short form no empty line
    // follows them.
    EXPECT_EQ(lines(TextMode::Correspondence, false, false, 0),
              (Lines{"Rh7", "", "Total days : White = 2, Black = 8"}));
    const Lines extract = lines(TextMode::Correspondence);
    EXPECT_EQ(Lines(extract.begin() + 1, extract.begin() + 4),
              (Lines{"1.\t...\tKd7", "2.\tKe2\tKe6", "3.\tRh7"}));
}

TEST_F(GameTextTest, CorrespondenceButtonOnlyAtTheEndOfTheGameLine) {
    GameNode* e4 = play("e4");
    play("e5");
    goTo(e4);
    // Here the current move lies on the Game line but has a successor. The next refusal is the
    // opposite case: c5 ends its own line, but that line is a variation.
    EXPECT_FALSE(writeCorrespondenceExtract(session, 1, clipboard, &email));
    play("c5"); // a variation
    EXPECT_FALSE(writeCorrespondenceExtract(session, 1, clipboard, &email));
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Not at the last move of the game",
                                                       "Not at the last move of the game"}));
    // A refusal must come before delivery, or the user's clipboard would be lost for nothing.
    EXPECT_EQ(clipboard.sets, 0);
    EXPECT_TRUE(email.attempts.empty());

    // e5 was played first and is still the Game move after e4, so this is the end of the Game
    // line.
    goTo(GameTree::gameChild(e4));
    EXPECT_TRUE(writeCorrespondenceExtract(session, 1, clipboard, &email));
    // The second line end belongs to the empty line that closes the extract.
    EXPECT_EQ(clipboard.text(), "1.\te4\te5\r\n\r\n");
    EXPECT_EQ(email.memo, clipboard.text());
}

TEST_F(GameTextTest, DeliveryEndsEveryLineWithCrLfAndIgnoresAFailedPaste) {
    playAll({"e4", "e5"});
    GameTextOptions options;
    // A null window means clipboard only; the text delivered is also the return value.
    EXPECT_EQ(writeGameText(session, TextMode::MovesNewlines, options, clipboard, nullptr),
              "1.\te4\te5\r\n");
    EXPECT_EQ(clipboard.text(), "1.\te4\te5\r\n");
    email.failing = true;
    session.header.result = GameResult::WhiteWin;
    writeGameText(session, TextMode::MovesNewlines, options, clipboard, &email);
    EXPECT_EQ(clipboard.text(), "1.\te4\te5\r\n1-0\r\n");
    // The refused paste was tried once, with the same text, and did not keep the clipboard from
    // being set.
    EXPECT_EQ(email.attempts, (std::vector<std::string>{clipboard.text()}));
    // The ampersands that the escapes bring in are not escaped a second time.
    EXPECT_EQ(htmlEscaped("a & b <c> \"d\""), "a &amp; b &lt;c&gt; &quot;d&quot;");
}

} // namespace
} // namespace zrk
