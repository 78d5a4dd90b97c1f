#include "interchange/pgn_selection.h"

#include <gtest/gtest.h>

#include "interchange/export_fixture.h"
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

// The game starts from the header it is given, and its tags are read over it.
TEST(PgnSelection, AListedGameStartsFromTheGivenHeader) {
    const PgnFile file = PgnFile::fromText(kTwoGames, "TWO.PGN");
    FakeUi ui;
    Session session(ui);
    GameHeader start;
    start.white = "Kept";
    start.startDate = "05/01/1998";
    start.iPlayed = SidePlayed::Black;
    FakeClipboard clipboard;
    const ImportResult result =
        importListedGame(session, file, 2, false, start, clipboard, nullptr);
    EXPECT_EQ(result.movesImported, 1);
    EXPECT_EQ(session.header.white, "Kept");
    EXPECT_EQ(session.header.black, "Bob");
    EXPECT_EQ(session.header.startDate, "05/01/1998");
    EXPECT_EQ(session.header.iPlayed, SidePlayed::Black);
    EXPECT_FALSE(session.header.excludedFromLibrary);
    EXPECT_EQ(session.tree.fileName, "B _ Bob");
    EXPECT_EQ(clipboard.text().substr(0, 13), "[Event \"B\"]\r\n");
}

} // namespace
} // namespace zrk
