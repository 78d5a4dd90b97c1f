// Names and comments in any script, from the details windows through the game file to the
// exports and back through the import, with the limits counted in characters.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "correspondence/game_details.h"
#include "correspondence/move_details.h"
#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/text_delivery.h"
#include "platform/atomic_file.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_ui.h"
#include "platform/fixed_clock.h"
#include "platform/unicode_text.h"
#include "record/game_file.h"

namespace zrk {
namespace {

using testing::FakeClipboard;
using testing::FakeUi;

// Takes non-ASCII text through the details windows into a Session and checks that it comes out
// whole at each later stage. The first test sends each name through game file, restored session,
// PGN on the clipboard and imported session, so every stage works on what the previous one
// produced. The second feeds overlong text to the same windows and checks where it is cut. The
// fixture supplies a temporary directory named after the process id, a fixed clock and a helper
// that plays a move by its text.
struct TextScripts : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_scripts_" + std::to_string(::getpid()));
    testing::FixedClock clock{{1999, 12, 21}};
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Looks the move up in the legal move list by comparing each entry without its first two
    // characters, which is why callers pass a leading space, as in " e2-e4". When nothing matches,
    // the test is marked failed but goes on, and the result is null.
    static GameNode* play(Session& session, const std::string& longText) {
        session.computeLegalMoves();
        for (const std::string& entry : session.ensureLegalMoves())
            if (entry.substr(2) == longText) return session.playEntry(entry);
        ADD_FAILURE() << longText;
        return nullptr;
    }
};

TEST_F(TextScripts, TravelFromTheDetailsThroughTheFileToTheExportsAndBack) {
    const char* const names[] = {
        "Dvo\xC5\x99\xC3\xA1k",                                // Dvořák
        "\xC5\x81\xC3\xB3\x64\xC5\xBA",                        // Łódź
        "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2",    // Карпов
        "\xE6\x9D\x8E",                                        // 李
        "Ren\xC3\xA9 M\xC3\xBCller \xE2\x80\x93 \xE2\x82\xAC", // René Müller – € (Windows-1252)
    };
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        FakeUi ui;
        FakeClipboard clipboard;
        Session session(ui);
        bool offerReversal = false;
        GameDetailsEntry details(session, offerReversal, clock);
        details.open();
        details.fields.white = name;
        details.fields.black = "Black " + name;
        details.fields.tournament = name + " Open";
        details.fields.comment = name + " game";
        // The typed fields reach session.header through ok(), so it has to come before the save.
        details.ok();
        play(session, " e2-e4");
        MoveDetails move(session, clipboard, clock);
        move.open(0);
        move.commentEdited(name + " played it");
        // The received date takes free text, so the name can go through this field as well and is
        // expected back unchanged in e4->received.
        move.dateEdited(DateField::Received, name);
        move.ok(false, nullptr);
        play(session, " e7-e5");

        const std::string path = (dir / "game.zrk").string();
        ASSERT_EQ(saveGame(session, path), SaveOutcome::Saved);
        std::string bytes;
        ASSERT_TRUE(readWholeFile(path, bytes));
        // Of the five names only the one starting with "Ren" fits Windows-1252. There é is the
        // single byte E9 in the file, so searching for the UTF-8 spelling finds nothing; the other
        // four must appear byte for byte as UTF-8.
        const bool fits = name.find("Ren") == 0;
        EXPECT_EQ(bytes.find(name) != std::string::npos, !fits); // UTF-8 only when needed

        // A second session starts without the first one's data, so what it holds afterwards can
        // only come from the file. restoreGame takes no path, hence tree.fileName is set first.
        FakeUi readUi;
        Session back(readUi);
        back.tree.fileName = path;
        ASSERT_TRUE(restoreGame(back, false));
        EXPECT_EQ(back.header.white, name);
        EXPECT_EQ(back.header.tournament, name + " Open");
        const GameNode* e4 = GameTree::gameChild(back.tree.startNode);
        EXPECT_EQ(e4->comment, name + " played it");
        EXPECT_EQ(e4->received, name);

        // The PGN export goes to the clipboard in UTF-8 and imports as it went out.
        GameTextOptions options;
        options.pgnStyle = true;
        options.withComments = true;
        deliverLines(gameTextLines(back, TextMode::MovesNewlines, options), clipboard, nullptr);
        EXPECT_NE(clipboard.held.find("[White \"" + name + "\"]"), std::string::npos)
            << clipboard.held;
        FakeUi importUi;
        Session imported(importUi);
        // Reads the same fake clipboard that the export has just filled, so the export must come
        // first.
        const ImportResult result = importFromClipboard(imported, clipboard);
        EXPECT_TRUE(result.stopMessage.empty()) << result.stopMessage;
        EXPECT_EQ(imported.header.white, name);
        EXPECT_EQ(imported.header.black, "Black " + name);
        const GameNode* first = GameTree::gameChild(imported.tree.startNode);
        // Stops here if the import produced no move, since the next line dereferences the node.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->comment, name + " played it");
    }
}

// Every limit counts characters: a name of 30 Cyrillic letters keeps 24 of them, whole.
TEST_F(TextScripts, LimitsCountCharacters) {
    // Every text longer than the longest field: two-byte and three-byte characters.
    std::string zhe, li;
    for (size_t i = 0; i < kMaxCommentText + 50; ++i) zhe += "\xD0\x96";
    for (size_t i = 0; i < kMaxCommentText + 50; ++i) li += "\xE6\x9D\x8E";
    FakeUi ui;
    FakeClipboard clipboard;
    Session session(ui);
    bool offerReversal = false;
    GameDetailsEntry details(session, offerReversal, clock);
    details.open();
    details.fields.white = zhe;
    details.fields.tournament = li;
    details.fields.comment = zhe;
    details.ok();
    // The Cyrillic letter takes two bytes and the Chinese one three, so a limit of n characters is
    // expected at byte 2n or 3n. For a name of 24 characters that is 48 bytes; a limit counted in
    // bytes would keep only 12 letters.
    EXPECT_EQ(session.header.white, zhe.substr(0, 2 * kMaxPlayerName));
    EXPECT_EQ(session.header.tournament, li.substr(0, 3 * kMaxTournament));
    EXPECT_EQ(characterCount(session.header.comment), kMaxGameComment);
    // The details window's key test counts characters too.
    EXPECT_TRUE(details.roomForKey(zhe.substr(0, 2 * 23), kMaxPlayerName));
    // With 23 letters (46 bytes) one more key still fits; with 24 the field is full.
    EXPECT_FALSE(details.roomForKey(zhe.substr(0, 2 * 24), kMaxPlayerName));

    play(session, " e2-e4");
    MoveDetails move(session, clipboard, clock);
    move.open(0);
    EXPECT_FALSE(move.commentEdited(li)); // cut, with a beep
    // The false result above reports the cut, yet the shortened text is still stored.
    EXPECT_EQ(move.comment, li.substr(0, 3 * kMaxCommentText));
    EXPECT_TRUE(move.commentKey(li.substr(0, 3 * (kMaxCommentText - 1))));
    // One character below the limit a key is accepted, at the limit it is refused.
    EXPECT_FALSE(move.commentKey(li.substr(0, 3 * kMaxCommentText)));
    move.dateEdited(DateField::Sent, zhe);
    EXPECT_EQ(move.sent, zhe.substr(0, 2 * kMaxDateText));
}

} // namespace
} // namespace zrk
