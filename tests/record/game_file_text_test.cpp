#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/game_file.h"
#include "record/game_file_fixture.h"

namespace zrk {
namespace {

using testing::GameFileFixture;
using testing::playLongMove;

// Names and places of an international tournament, one script each.
struct Script {
    const char* name;
    const char* text; // UTF-8
};
constexpr Script kScripts[] = {
    {"Czech", "Dvo\xC5\x99\xC3\xA1k"},                                // Dvořák
    {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},                       // Łódź
    {"Cyrillic", "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"}, // Карпов
    {"Chinese", "\xE6\x9D\x8E"},                                      // 李
    {"Emoji", "\xF0\x9F\x98\x80 1-0"},                                // a character beyond 16 bits
};

// The option letters of line 2, after the node count.
std::string optionLetters(const std::string& file) {
    const size_t line2 = file.find("\r\n") + 2;
    const std::string text = file.substr(line2, file.find("\r\n", line2) - line2);
    return text.substr(text.find(' '));
}

TEST_F(GameFileFixture, EveryScriptComesBackFromTheFileMarkedUtf8) {
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        Session game{ui};
        game.header.excludedFromLibrary = false;
        game.header.white = s.text;
        game.header.black = std::string("Black ") + s.text;
        game.header.tournament = std::string(s.text) + " Open";
        game.header.startDate = s.text;
        game.header.myReference = s.text;
        game.header.comment = std::string("Game ") + s.text;
        GameNode* e4 = playLongMove(game, " e2-e4");
        e4->comment = std::string(s.text) + " played it";
        e4->received = s.text;
        e4->sent = s.text;
        ASSERT_EQ(saveGame(game, path("s.zrk")), SaveOutcome::Saved);
        const std::string bytes = read("s.zrk");
        EXPECT_EQ(optionLetters(bytes), " LEW*U"); // the whole file is UTF-8
        EXPECT_NE(bytes.find(std::string(s.text) + " played it"), std::string::npos);

        Session back{ui};
        back.tree.fileName = path("s.zrk");
        ASSERT_TRUE(restoreGame(back, false));
        EXPECT_EQ(back.header.white, game.header.white);
        EXPECT_EQ(back.header.black, game.header.black);
        EXPECT_EQ(back.header.tournament, game.header.tournament);
        EXPECT_EQ(back.header.startDate, game.header.startDate);
        EXPECT_EQ(back.header.myReference, game.header.myReference);
        EXPECT_EQ(back.header.comment, game.header.comment);
        const GameNode* move = GameTree::gameChild(back.tree.startNode);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->comment, e4->comment);
        EXPECT_EQ(move->received, e4->received);
        EXPECT_EQ(move->sent, e4->sent);

        // Written again, the file is the same.
        ASSERT_EQ(saveGame(back, path("again.zrk")), SaveOutcome::Saved);
        EXPECT_EQ(read("again.zrk"), bytes);
    }
}

// A file of Windows-1252 text (é, the en dash, the euro sign and a byte the code page leaves
// undefined) reads into UTF-8 and is written back byte for byte, without the UTF-8 letter.
TEST_F(GameFileFixture, AWindows1252FileReadsAndWritesByteForByte) {
    const std::string file =
        line({"Ren\xE9", "M\xFCller \x96 ICCF", "Cup \x80 5", "", "", "r\x81", "note \x85", "Dw"}) +
        "2 LEW*\r\n" +
        line({"2", "1", "0", "2", "T", "5 Jan", "", "\xE9tude \x96 ok", " e2-e4", " e4", "3"}) +
        line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});
    write("old.zrk", file);
    ASSERT_TRUE(load("old.zrk", false));
    EXPECT_EQ(session.header.white, "Ren\xC3\xA9");
    EXPECT_EQ(session.header.black, "M\xC3\xBCller \xE2\x80\x93 ICCF");
    EXPECT_EQ(session.header.tournament, "Cup \xE2\x82\xAC 5");
    EXPECT_EQ(session.header.comment, "note \xE2\x80\xA6");
    EXPECT_TRUE(isValidUtf8(session.header.myReference));
    EXPECT_EQ(GameTree::gameChild(session.tree.startNode)->comment, "\xC3\xA9tude \xE2\x80\x93 ok");

    ASSERT_EQ(saveGame(session, path("new.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("new.zrk"), file);
}

// A reader that knows no "U" passes over it, as the reader passes over every letter it does not
// know, and takes each byte for a Windows-1252 character: it shows the UTF-8 bytes as so many
// characters, and writing them back gives the same bytes (the letter is gone then).
TEST_F(GameFileFixture, AReaderWithoutTheUtf8LetterKeepsTheBytes) {
    session.header.white = kScripts[2].text;
    playLongMove(session, " e2-e4")->comment = kScripts[3].text;
    ASSERT_EQ(saveGame(session, path("u.zrk")), SaveOutcome::Saved);
    std::string bytes = read("u.zrk");
    const size_t letter = bytes.find("*U\r\n");
    ASSERT_NE(letter, std::string::npos);

    // The letter is one the reader does not know: the file reads as without it.
    std::string unknown = bytes;
    unknown[letter + 1] = 'Q';
    write("q.zrk", unknown);
    ASSERT_TRUE(load("q.zrk", false));
    EXPECT_EQ(session.header.white, cp1252ToUtf8(kScripts[2].text));

    std::string without = bytes;
    without.erase(letter + 1, 1);
    write("old.zrk", without);
    ASSERT_TRUE(load("old.zrk", false));
    EXPECT_EQ(session.header.white, cp1252ToUtf8(kScripts[2].text)); // "ÐšÐ°Ñ€Ð¿Ð¾Ð²"
    ASSERT_EQ(saveGame(session, path("back.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(read("back.zrk"), without);
}

// Limits count characters: a field longer than its maximum is cut between two characters.
TEST_F(GameFileFixture, UTF8FieldsAreCutAtCharacters) {
    std::string cyrillic, chinese;
    for (int i = 0; i < 30; ++i) cyrillic += "\xD0\x96"; // Ж
    for (int i = 0; i < 200; ++i) chinese += "\xE6\x9D\x8E";
    write("long.zrk",
          line({cyrillic, "", "", cyrillic, "", "", "", "U-"}) + "2 LEW*U\r\n" +
              line({"2", "1", "0", "2", "T", chinese, "", chinese, " e2-e4", " e4", "-1"}) +
              line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"}));
    ASSERT_TRUE(load("long.zrk", false));
    EXPECT_EQ(characterCount(session.header.white), kMaxPlayerName);
    EXPECT_EQ(session.header.white, cyrillic.substr(0, 2 * kMaxPlayerName));
    EXPECT_EQ(characterCount(session.header.startDate), kMaxHeaderDate);
    const GameNode* move = GameTree::gameChild(session.tree.startNode);
    EXPECT_EQ(move->comment, chinese.substr(0, 3 * kMaxCommentText));
    EXPECT_EQ(move->received, chinese.substr(0, 3 * kMaxDateText));
}

// A damaged UTF-8 file loses no byte: a byte outside UTF-8 is read as Windows-1252.
TEST_F(GameFileFixture, AStrayByteInAUtf8FileIsReadAsWindows1252) {
    write("stray.zrk",
          line({"Ren\xE9 \xD0\x96", "", "", "", "", "", "", "U-"}) + "1 LEW*U\r\n" +
              line({"1", "0", "0", "0", "T", "", "", "", "Start node", "Start", "-1"}));
    ASSERT_TRUE(load("stray.zrk", false));
    EXPECT_EQ(session.header.white, "Ren\xC3\xA9 \xD0\x96");
}

// The messages of a damaged file quote its text in UTF-8 too.
TEST_F(GameFileFixture, ADamagedFileIsQuotedInUtf8) {
    write("bad.zrk",
          line({"", "", "", "", "", "", "", "U-"}) + "1 LEW*\r\n" +
              line({"\xE9", "0", "0", "0", "T", "", "", "", "Start node", "Start", "-1"}));
    EXPECT_FALSE(load("bad.zrk", false));
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().front(), "Node \xC3\xA9");
}

} // namespace
} // namespace zrk
