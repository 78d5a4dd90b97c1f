/*
 * Tests the editing of one move's dates, days and comment, first the small rules for captions and
 * number entry and then the whole dialog on a played game. The kinds of data reach the move at
 * different times: dates and comment wait for OK, while an accepted number of days is stored at
 * once. Editing also refreshes the clipboard with the extract, and OK can paste that into the
 * letter. Each test plays its moves, opens the details on the current one and checks both the
 * pending texts and the move itself.
 */
#include "correspondence/move_details.h"

#include <gtest/gtest.h>

#include "interchange/export_fixture.h"
#include "platform/fixed_clock.h"

namespace zrk {
namespace {

// MoveDetails works on the fixture's session and clipboard and on this clock. The clock is
// declared first because details refers to it.
struct MoveDetailsTest : testing::ExportFixture {
    zrk::testing::FixedClock clock{{1999, 1, 5}};
    MoveDetails details{session, clipboard, clock};
};

// The offset runs through three values, and the field left last sets the direction: 0, 1, -1, 0
// after Sent and 0, -1, 1, 0 after Received. The likelier day thus comes first for either field.
TEST(MoveDetailsRules, DayButtonStepsByTheFieldLeftLast) {
    struct Row {
        DateField left;
        std::vector<const char*> captions;
    };
    const Row rows[] = {
        {DateField::Sent, {"Tomorrow", "Yesterday", "Today", "Tomorrow"}},
        {DateField::Received, {"Yesterday", "Tomorrow", "Today", "Yesterday"}},
    };
    for (const Row& row : rows) {
        int offset = 0;
        for (const char* caption : row.captions) {
            // Each result is the input of the next step, so a row checks one full round and the
            // start of the second.
            offset = nextDayOffset(offset, row.left);
            EXPECT_EQ(dayOffsetCaption(offset), caption);
        }
    }
}

// Zero stands for the last move alone. Above zero the text names two moves more than the setting,
// so 1 gives 3 and 5 gives 7.
TEST(MoveDetailsRules, ClipSetNamesTheMovesOfTheExtract) {
    EXPECT_EQ(clipSetText(0), "Clipboard set to last move");
    EXPECT_EQ(clipSetText(1), "Clipboard set to last 3 moves");
    EXPECT_EQ(clipSetText(5), "Clipboard set to last 7 moves");
}

// The number has to fit 16 bits with a sign, so 32767 passes and 32768 does not. The whole text
// must be the number: a sign in front is fine, but blanks inside, letters or a fraction are
// refused, and so is an empty text.
TEST(MoveDetailsRules, DaysEntryIsAWholeNumberAMoveCanHold) {
    struct Row {
        const char* text;
        std::optional<std::int16_t> days;
    };
    const Row rows[] = {{"0", 0},
                        {"12", 12},
                        {"+7", 7},
                        {"-1", -1},
                        {"32767", 32767},
                        {"32768", std::nullopt},
                        {"99999", std::nullopt},
                        {"", std::nullopt},
                        {"abc", std::nullopt},
                        {"1 2", std::nullopt},
                        {"3x", std::nullopt},
                        {"4.5", std::nullopt}};
    for (const Row& row : rows) EXPECT_EQ(readDaysEntry(row.text), row.days) << row.text;
}

TEST_F(MoveDetailsTest, LeavingSentTheDayButtonGivesTomorrowAndTheDateButtonsWriteIt) {
    playAll({"e4", "e5"});
    details.open(1);
    EXPECT_EQ(details.whichDayCaption(), "Today");
    details.dateFieldLeft(DateField::Sent);
    details.whichDayClick();
    EXPECT_EQ(details.whichDayCaption(), "Tomorrow");
    // The clock says 5 January and the day button adds one. With true the date has its year, with
    // false it is day and month only.
    EXPECT_EQ(details.dateButton(DateField::Sent, true), "1999.01.06");
    // Using a date button puts the day back to today, so the shift applies to one date and has to
    // be chosen again for the next.
    EXPECT_EQ(details.whichDayCaption(), "Today");
    EXPECT_TRUE(details.clipboardSet);
    // The game counts as changed from here, although the move itself gets the text at OK.
    EXPECT_TRUE(session.tree.modified);

    // Day and month only: a blank after a single-digit day, the month's end after two digits.
    details.dateFieldLeft(DateField::Received);
    details.whichDayClick(); // yesterday, 4 Jan
    EXPECT_EQ(details.dateButton(DateField::Received, false), "4 Jan ");
    // The shift was used up by the previous button, so this and the next date are the clock's own
    // day.
    clock.date = {1999, 12, 21};
    EXPECT_EQ(details.dateButton(DateField::Received, false), "21 Dec");
    clock.date = {1999, 6, 30};
    EXPECT_EQ(details.dateButton(DateField::Sent, false), "30 Jne");
    // The texts reach the move only at OK.
    EXPECT_EQ(session.tree.currentNode->received, "");
    details.ok(false, &email);
    EXPECT_EQ(session.tree.currentNode->received, "21 Dec");
    EXPECT_EQ(session.tree.currentNode->sent, "30 Jne");
}

TEST_F(MoveDetailsTest, LastTimeShowsTheSameSidesPreviousGameMove) {
    GameNode* first = play("e4");
    first->received = "1 Jan";
    first->sent = "2 Jan";
    play("e5");
    details.open(1);
    EXPECT_FALSE(details.previousShown); // two plies back is the start node
    play("Nf3");
    details.open(1);
    EXPECT_TRUE(details.previousShown);
    EXPECT_EQ(details.previousReceived, "1 Jan");
    EXPECT_EQ(details.previousSent, "2 Jan");
    // A Variation move has no "last time".
    goTo(start()->firstChild->firstChild);
    ASSERT_FALSE(play("Nc3")->isGame);
    details.open(1);
    EXPECT_FALSE(details.previousShown);
}

TEST_F(MoveDetailsTest, DaysAreStoredAtOnceAndARefusedEntryNeverReachesTheMove) {
    GameNode* e4 = play("e4");
    e4->daysTaken = 3;
    GameNode* e5 = play("e5");
    details.open(1);
    EXPECT_TRUE(details.totalsEnabled);
    // A move without recorded days holds -1. It shows as an empty field and counts as 0 in the
    // totals.
    EXPECT_EQ(details.daysText, "");
    EXPECT_EQ(details.totals, "Total: White = 3, Black = 0");

    EXPECT_TRUE(details.daysEdited("12"));
    EXPECT_EQ(e5->daysTaken, 12); // before OK, and kept after a Cancel
    EXPECT_EQ(details.totals, "Total: White = 3, Black = 12");
    EXPECT_EQ(clipboard.sets, 1);

    // The third text is split because "2" is a hex digit and would be read as part of the escape.
    // The character between the digits makes it no number.
    for (const char* refused : {"abc", "40000",
                                "1\x1C"
                                "2"}) {
        ui.beeps.clear();
        EXPECT_FALSE(details.daysEdited(refused)) << refused;
        EXPECT_EQ(ui.beeps.size(), 1u);
        EXPECT_EQ(details.daysText, "");
        // A refusal blanks the field but leaves the last accepted number in the move until OK.
        EXPECT_EQ(e5->daysTaken, 12) << refused;
    }
    details.ok(false, nullptr);
    EXPECT_EQ(e5->daysTaken, -1); // the pending value after a refusal: none recorded
    details.open(1);
    EXPECT_EQ(details.totals, "Total: White = 3, Black = 0");

    // Away from the end of the Game line the totals are greyed.
    goTo(e4);
    details.open(1);
    EXPECT_FALSE(details.totalsEnabled);
    EXPECT_EQ(details.daysText, "3");
}

TEST_F(MoveDetailsTest, DayTotalsOfASetUpGameWithBlackToMoveStartWithBlack) {
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    // The first false gives Black the move, both kings count as having moved so there is no
    // castling, and 0 means no en passant file.
    session.startFromPosition(board, false, WhiteKingMoved | BlackKingMoved, 0);
    play("Kd7")->daysTaken = 5;
    play("Ke2")->daysTaken = 2;
    details.open(1);
    // The first move is Black's, so its 5 days go to Black. Counting every first move as White's
    // would swap the two sums.
    EXPECT_EQ(details.totals, "Total: White = 2, Black = 5");
}

// Each number fits a move's 16 bits but their sum of 60000 does not, so the total needs a wider
// type. The move e5 has no days and adds nothing.
TEST_F(MoveDetailsTest, DayTotalsPassSixteenBits) {
    play("e4")->daysTaken = 30000;
    play("e5");
    play("Nf3")->daysTaken = 30000;
    details.open(1);
    EXPECT_EQ(details.totals, "Total: White = 60000, Black = 0");
}

TEST_F(MoveDetailsTest, EditingTheDatesOfAVariationMoveOffersToMakeItTheGameMove) {
    playAll({"e4", "e5"});
    // Back to 1.e4, where e5 is already the Game reply, so c5 becomes a Variation beside it.
    goTo(start()->firstChild);
    GameNode* c5 = play("c5");
    ASSERT_FALSE(c5->isGame);
    details.open(1);
    ui.script({Answer::No});
    details.dateEdited(DateField::Received, "5 Jan");
    EXPECT_EQ(ui.questions().back(),
              "This is not a Game move - Shall I make it the latest Game move?");
    EXPECT_FALSE(c5->isGame);
    // After No the move stays a Variation and no extract is put on the clipboard, yet the edit
    // still marks the game as changed.
    EXPECT_FALSE(details.clipboardSet);
    EXPECT_TRUE(session.tree.modified);

    ui.script({Answer::Yes});
    details.dateEdited(DateField::Received, "5 Jan 99");
    EXPECT_TRUE(c5->isGame);
    EXPECT_FALSE(start()->firstChild->firstChild->isGame); // 1...e5 is a Variation now
    EXPECT_TRUE(details.clipboardSet);
    // The extract is made after the move has joined the Game line, so it contains c5.
    EXPECT_NE(clipboard.text().find("c5"), std::string::npos);
    // A Game move asks nothing.
    details.dateEdited(DateField::Sent, "6 Jan 99");
    EXPECT_TRUE(ui.allAnswersUsed());
    EXPECT_EQ(ui.questions().size(), 2u);
}

TEST_F(MoveDetailsTest, OkStoresBlankedTextsCutToTheirLimitsAndPastesWhenAsked) {
    GameNode* e4 = play("e4");
    details.open(1);
    // CR and LF become two blanks, and the cut at 15 characters then leaves 10 of the date, the
    // blanks and "and".
    details.dateEdited(DateField::Received, "1999.01.05\r\nand a lot more");
    details.dateEdited(DateField::Sent, "6\tJan");
    EXPECT_TRUE(details.commentEdited("A\nB"));
    details.ok(false, &email);
    EXPECT_EQ(e4->received, "1999.01.05  and");
    EXPECT_EQ(e4->sent, "6 Jan");
    EXPECT_EQ(e4->comment, "A B");
    EXPECT_TRUE(email.attempts.empty());
    // Two dates and a comment were edited, but the clipboard was set once for this opening of the
    // details.
    EXPECT_EQ(clipboard.sets, 1);

    details.open(1);
    ui.beeps.clear();
    // A text over the limit is cut to 4000 characters and reported by false and a beep, and the
    // cut text stays as the pending comment.
    EXPECT_FALSE(details.commentEdited(std::string(4010, 'x')));
    EXPECT_EQ(details.comment.size(), 4000u);
    // With the comment full, a further key is refused as well, which gives the second beep.
    EXPECT_FALSE(details.commentKey(details.comment));
    EXPECT_EQ(ui.beeps.size(), 2u);
    details.ok(true, &email);
    EXPECT_EQ(e4->comment, std::string(4000, 'x'));
    ASSERT_EQ(email.attempts.size(), 1u);
    // The letter gets the same extract that is on the clipboard, in a single paste.
    EXPECT_EQ(email.attempts[0], clipboard.text());
}

} // namespace
} // namespace zrk
