#include "interchange/pgn_selection.h"

#include <gtest/gtest.h>

#include "interchange/export_fixture.h"
#include "interchange/pgn_import.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeClipboard;
using testing::FakeEmailWindow;
using testing::FakeUi;

const char* const kTwoGames = "[Event \"A\"]\n[White \"Ann\"]\n1. e4 e5 *\n"
                              "[Event \"B\"]\n[Black \"Bob\"]\n1. d4 *\n";

// The game's text goes to the clipboard and the e-mail window as it stood in the file; a number
// outside the list touches neither. A window that refuses the paste changes nothing else.
TEST(PgnSelection, AFetchedGameGoesToTheClipboardAndTheEmailWindow) {
    const PgnFile file = PgnFile::fromText(kTwoGames, "TWO.PGN");
    const std::string second = "[Event \"B\"]\r\n[Black \"Bob\"]\r\n1. d4 *\r\n";
    struct Case {
        int n;
        bool refusing;
        std::string expected;
    };
    for (const Case& c :
         {Case{2, false, second}, Case{2, true, second}, Case{3, false, ""}, Case{0, false, ""}}) {
        FakeClipboard clipboard;
        FakeEmailWindow email;
        email.failing = c.refusing;
        EXPECT_EQ(fetchListedGame(file, c.n, clipboard, &email), c.expected);
        EXPECT_EQ(clipboard.text(), c.expected);
        EXPECT_EQ(clipboard.sets, c.expected.empty() ? 0 : 1);
        EXPECT_EQ(email.memo, c.refusing ? "" : c.expected);
        EXPECT_EQ(email.attempts.size(), c.expected.empty() ? 0u : 1u);
    }
    FakeClipboard clipboard;
    EXPECT_EQ(fetchListedGame(file, 1, clipboard, nullptr).substr(0, 13), "[Event \"A\"]\r\n");
}

// An imported game's details are its tags and nothing else: the players, event and dates the
// previous game left (kept there for a return game) and today's date of a new game stay out,
// whether the game comes from the list or from the clipboard.
TEST(PgnSelection, AnImportedGameTakesItsDetailsFromItsTagsOnly) {
    GameHeader previous;
    previous.white = "Kept";
    previous.black = "Also kept";
    previous.tournament = "Club Ch 2026";
    previous.startDate = "26/12/2026";
    previous.adjudicationDate = "01/01/2027";
    previous.myReference = "ref";
    previous.comment = "old";
    previous.result = GameResult::Draw;
    previous.iPlayed = SidePlayed::Black;
    const auto expectTagsOnly = [](const GameHeader& h, const std::string& black,
                                   const std::string& tournament) {
        EXPECT_EQ(h.white, "");
        EXPECT_EQ(h.black, black);
        EXPECT_EQ(h.tournament, tournament);
        EXPECT_EQ(h.startDate, "");
        EXPECT_EQ(h.adjudicationDate, "");
        EXPECT_EQ(h.myReference, "");
        EXPECT_EQ(h.comment, "");
        EXPECT_EQ(h.result, GameResult::Unknown);
        EXPECT_EQ(h.iPlayed, SidePlayed::Neither);
    };

    const PgnFile file = PgnFile::fromText(kTwoGames, "TWO.PGN");
    FakeUi ui;
    Session session(ui);
    session.header = previous;
    FakeClipboard clipboard;
    const ImportResult listed = importListedGame(session, file, 2, false, clipboard, nullptr);
    EXPECT_EQ(listed.movesImported, 1);
    expectTagsOnly(session.header, "Bob", "B  ");
    EXPECT_FALSE(session.header.excludedFromLibrary);
    EXPECT_EQ(session.tree.fileName, "B _ Bob");
    EXPECT_EQ(clipboard.text().substr(0, 13), "[Event \"B\"]\r\n");

    // The clipboard import's new game keeps its place out of the library.
    session.startNewTree(false);
    session.header = previous;
    session.header.excludedFromLibrary = true;
    clipboard.setText("[Event \"Linares\"]\n[Round \"12\"]\n[Black \"Bob\"]\n1. e4 *");
    EXPECT_EQ(importFromClipboard(session, clipboard).movesImported, 1);
    expectTagsOnly(session.header, "Bob", "Linares  12  ");
    EXPECT_TRUE(session.header.excludedFromLibrary);

    // Nothing on the clipboard: nothing is imported, and the details stay as the game had them.
    session.header = previous;
    clipboard.setText("");
    importFromClipboard(session, clipboard);
    EXPECT_EQ(session.header.white, "Kept");
}

} // namespace
} // namespace zrk
