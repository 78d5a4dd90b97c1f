/*
 * Tests the editing of a game's details as a working copy of the header: opening fills the fields,
 * the buttons and the user change them, and only OK writes them back, while Cancel drops them.
 * Opening may first offer to swap the players for a return game, which depends on a flag that the
 * entry shares by reference with the code that starts new games. The later tests run that code
 * together with the entry, and set single fields by name under stricter rules, where a text that
 * is too long is refused instead of cut.
 */
#include "correspondence/game_details.h"

#include <gtest/gtest.h>

#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "platform/fixed_clock.h"
#include "record/file_commands.h"
#include "record/pgn_tags.h"

namespace zrk {
namespace {

using testing::FakeUi;

// The entry holds references to the session, the flag and the clock, so these are declared before
// it. A test changes them directly and the entry sees it.
struct GameDetailsTest : ::testing::Test {
    FakeUi ui;
    Session session{ui};
    zrk::testing::FixedClock clock{{1999, 12, 21}};
    // Opening the entry reads this flag and also sets it. A test that opens twice has to reset it
    // or script an answer to the question.
    bool offerReversal = false;
    GameDetailsEntry entry{session, offerReversal, clock};

    GameDetailsTest() {
        GameHeader& h = session.header;
        h.white = "Smith";
        h.black = "Jones";
        h.tournament = "Cup";
        h.startDate = "1 Jan 99";
        h.myReference = "g1.zrk";
        h.comment = "first game";
        h.iPlayed = SidePlayed::White;
    }
};

// The tags no field shows are listed in their order; the fields still show what they were read
// from, and an edit at OK changes the field, which wins over its tag when the tags go out.
TEST_F(GameDetailsTest, ListsTheOtherTagsAndAnEditWinsOverItsTag) {
    // Event, White and FEN are not listed among the other tags. The Annotator value contains ": "
    // itself, which shows that the value is listed as it stands.
    session.header.tags = {{"Event", "Cup"},
                           {"White", "Smith"},
                           {"ECO", "C44"},
                           {"FEN", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
                           {"Annotator", "a: b"}};
    entry.open();
    EXPECT_EQ(entry.fields.otherTags, "ECO: C44\nAnnotator: a: b");
    EXPECT_EQ(entry.fields.white, "Smith");
    entry.fields.white = "Smythe";
    entry.ok();
    // The start date and Black have no tag yet: they get one, in the roster's places.
    const std::vector<PgnTag> out = tagsWithHeader(session.header);
    // The five tags that came in and the two added ones, Date and Black. No tag is made up for
    // header fields that are empty.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[1], (PgnTag{"Date", "1 Jan 99"}));
    EXPECT_EQ(out[2], (PgnTag{"White", "Smythe"}));
    EXPECT_EQ(out[3], (PgnTag{"Black", "Jones"}));
    EXPECT_EQ(out[4], (PgnTag{"ECO", "C44"}));
    // The edit is merged in when the tags go out, so the stored tag keeps its old value and the
    // two differ from here on.
    EXPECT_EQ(session.header.tags[1], (PgnTag{"White", "Smith"})) << "the tag as it came";

    session.header.tags.clear();
    // The first open() set the flag. Left set, it would bring up the reversal question, for which
    // no answer is scripted.
    offerReversal = false;
    entry.open();
    EXPECT_EQ(entry.fields.otherTags, "");
}

TEST_F(GameDetailsTest, ReversalSwapsThePlayersAndTheSidePlayed) {
    struct Row {
        SidePlayed played;
        SidePlayed shown;
    };
    for (const Row row :
         {Row{SidePlayed::White, SidePlayed::Black}, Row{SidePlayed::Black, SidePlayed::White},
          Row{SidePlayed::Neither, SidePlayed::Neither}}) {
        // Cancel at the end of each round leaves the header with Smith as White, so each row
        // starts from the same players. Only the side and the flag need setting.
        session.header.iPlayed = row.played;
        offerReversal = true;
        ui.script({Answer::Yes});
        entry.open();
        EXPECT_EQ(ui.questions().back(), "Reverse opponents?");
        EXPECT_EQ(entry.fields.white, "Jones");
        EXPECT_EQ(entry.fields.black, "Smith");
        // The reference and the comment belong to the finished game and are replaced, while the
        // tournament and the start date checked below stay.
        EXPECT_EQ(entry.fields.myReference, "?");
        EXPECT_EQ(entry.fields.comment, "");
        EXPECT_EQ(entry.fields.iPlayed, row.shown);
        EXPECT_EQ(entry.fields.tournament, "Cup");
        EXPECT_EQ(entry.fields.startDate, "1 Jan 99");
        // Yes uses up the offer while the entry is open. Cancel gives it back, as the next test
        // shows.
        EXPECT_FALSE(offerReversal);
        entry.cancel();
    }
}

TEST_F(GameDetailsTest, CancelAfterReversalChangesNothingAndOffersItAgain) {
    const GameHeader before = session.header;
    offerReversal = true;
    ui.script({Answer::Yes});
    entry.open();
    entry.cancel();
    EXPECT_EQ(session.header.white, before.white);
    EXPECT_EQ(session.header.myReference, before.myReference);
    EXPECT_EQ(session.header.iPlayed, before.iPlayed);
    EXPECT_FALSE(session.tree.modified);
    EXPECT_TRUE(offerReversal);
    ui.script({Answer::No});
    entry.open();
    EXPECT_EQ(entry.fields.white, "Smith");
    EXPECT_EQ(entry.fields.comment, "first game");
    EXPECT_TRUE(offerReversal); // No keeps the offer for the next game
    // Without the flag nothing is asked, and the flag is set for the next game.
    offerReversal = false;
    entry.open();
    // The two questions are those answered Yes and No above, so the third open() added none.
    EXPECT_EQ(ui.questions().size(), 2u);
    EXPECT_TRUE(offerReversal);
}

// The texts are cut to a limit of their own: 24 characters for a player, 15 for a date, 64 for
// tournament and reference, 4000 for the comment.
TEST_F(GameDetailsTest, OkStoresEveryFieldBlankedAndCutToItsLimit) {
    entry.open();
    GameDetailsFields& f = entry.fields;
    f.white = std::string(30, 'w');
    f.black = "Jo\tnes";
    f.tournament = std::string(70, 't');
    // The cut falls after 15 characters, 10 of the date and 5 of " and ", so the stored text ends
    // in a blank.
    f.startDate = "2000.01.01 and more";
    // CR and LF become a blank each, which gives two blanks and keeps the length.
    f.adjudicationDate = "x\r\ny";
    f.myReference = std::string(65, 'r');
    f.comment = std::string(4100, 'c');
    f.result = GameResult::Draw;
    f.iPlayed.reset(); // an unselected group leaves the header's value
    f.excludedFromLibrary = false;
    entry.ok();
    const GameHeader& h = session.header;
    EXPECT_EQ(h.white, std::string(24, 'w'));
    EXPECT_EQ(h.black, "Jo nes");
    EXPECT_EQ(h.tournament.size(), 64u);
    EXPECT_EQ(h.startDate, "2000.01.01 and ");
    EXPECT_EQ(h.adjudicationDate, "x  y");
    EXPECT_EQ(h.myReference.size(), 64u);
    EXPECT_EQ(h.comment.size(), 4000u);
    EXPECT_EQ(h.result, GameResult::Draw);
    EXPECT_EQ(h.iPlayed, SidePlayed::White);
    EXPECT_FALSE(h.excludedFromLibrary);
    EXPECT_TRUE(session.tree.modified);
}

TEST_F(GameDetailsTest, DateButtonsAndMyName) {
    entry.open();
    entry.todayDayMonthYear();
    EXPECT_EQ(entry.fields.startDate, "21 Dec 99"); // all of it, year included
    entry.todayPgn();
    EXPECT_EQ(entry.fields.startDate, "1999.12.21");

    // The button sets the side played as well as the name, so it has an effect even without a
    // name.
    entry.useMyName(SidePlayed::Black); // no name known yet: an empty name
    EXPECT_EQ(entry.fields.black, "");
    EXPECT_EQ(entry.fields.iPlayed, SidePlayed::Black);
    entry.fields.black = "A. Player";
    entry.ok();
    // OK learns the name from the side that iPlayed points to, here Black. With Neither there
    // would be no such side to read.
    EXPECT_EQ(session.settings.ownName, "A. Player"); // the name of the side I played

    // The first open() set the flag, so this second one asks. No leaves the players where they
    // are.
    ui.script({Answer::No}); // "Reverse opponents?"
    entry.open();
    entry.useMyName(SidePlayed::White);
    EXPECT_EQ(entry.fields.white, "A. Player");
    EXPECT_EQ(entry.fields.iPlayed, SidePlayed::White);
}

TEST_F(GameDetailsTest, NewGameAfterConfirmedDetailsKeepsThePlayersAndOffersTheReturnGame) {
    testing::FakeFileDialog dialogs;
    FileCommands files(session, dialogs, clock);
    // Uses the flag of the file commands and not the fixture's, so that a new game and the entry
    // see the same offer.
    GameDetailsEntry details(session, files.offerReversal, clock);
    bool typed = false;
    files.showGameDetails = [&] {
        details.open();
        // The second time the fields are left as open() filled them, so what OK stores then is the
        // result of the reversal alone.
        if (!typed) { // the user fills in the first game
            details.fields.white = "Smith";
            details.fields.black = "Jones";
            details.fields.iPlayed = SidePlayed::White;
            typed = true;
        }
        details.ok();
    };
    ASSERT_TRUE(files.newGame());
    // The first game starts from an untouched tree with the flag unset, so neither saving nor
    // reversing is asked about.
    EXPECT_EQ(ui.questions().size(), 0u);
    // Answers are used in the order scripted, and the save question comes before the details are
    // shown.
    ui.script({Answer::No});  // "Game in progress - Save current game?"
    ui.script({Answer::Yes}); // "Reverse opponents?"
    ASSERT_TRUE(files.newGame());
    EXPECT_EQ(ui.questions().back(), "Reverse opponents?");
    EXPECT_EQ(session.header.white, "Jones");
    EXPECT_EQ(session.header.black, "Smith");
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Black);
    EXPECT_EQ(session.header.myReference, "?");
    // A new game gets its start date from the clock as day/month/year. The "1 Jan 99" of the
    // fixture is gone.
    EXPECT_EQ(session.header.startDate, "21/12/1999");
}

// Rows come in pairs around a limit: 24 characters are taken for a player and 25 refused, and
// "1999.01.05 extra" has 16 where a date may have 15. Words like "Draw" must match in case, and an
// unknown field name is refused.
TEST(DetailsFields, SetByNameWithTheDialogsLimits) {
    struct Row {
        const char* name;
        std::string value;
        bool accepted;
    };
    const Row rows[] = {
        {"white", std::string(24, 'w'), true},
        {"white", std::string(25, 'w'), false},
        {"comment", std::string(255, 'c'), true},
        {"startDate", "1999.01.05", true},
        {"startDate", "1999.01.05 extra", false},
        {"result", "Draw", true},
        {"result", "draw", false},
        {"iPlayed", "Neither", true},
        {"iPlayed", "Me", false},
        {"excludedFromLibrary", "false", true},
        {"excludedFromLibrary", "no", false},
        {"nodes", "3", false},
    };
    for (const Row& row : rows) {
        GameHeader h;
        const GameHeader before = h;
        // The result is the reason for a refusal, so an empty optional means that the value was
        // stored.
        const std::optional<std::string> refused = setDetailsField(h, row.name, row.value);
        EXPECT_EQ(!refused, row.accepted) << row.name << "=" << row.value;
        if (refused) {
            // A refused value must leave the whole header as it was, not just the named field.
            EXPECT_EQ(detailsLines(h), detailsLines(before));
        }
    }
    GameHeader h;
    EXPECT_FALSE(setDetailsField(h, "black", "A\nB"));
    EXPECT_EQ(h.black, "A B");
}

} // namespace
} // namespace zrk
