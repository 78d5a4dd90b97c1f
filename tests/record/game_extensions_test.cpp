// The lines after the last node line: PGN tags and the whole game comment, written only when a
// game has them, read back by this reader and passed over by readers that know none of them.
#include <gtest/gtest.h>

#include "platform/text_lines.h"
#include "record/compression.h"
#include "record/game_extensions.h"
#include "record/game_file_fixture.h"
#include "record/pgn_tags.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::GameFileFixture;

std::string readBack(Session& into, const std::string& bytes) {
    into.tree.fileName = "x.zrk";
    EXPECT_TRUE(restoreGameFromBytes(into, bytes, false));
    return gameFileText(into);
}

TEST_F(GameFileFixture, AGameWithoutTagsOrALongCommentHasNoExtensionLines) {
    play(" e2-e4")->comment = std::string(kMaxCommentText, 'c');
    session.header.comment = std::string(kMaxGameCommentField, 'g');
    const std::string text = gameFileText(session);
    const std::vector<std::string_view> lines = splitLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "2 LEXW*");
    // A move comment of the longest kind fits its field whole, and comes back whole.
    FakeUi otherUi;
    Session other(otherUi);
    EXPECT_EQ(readBack(other, text), text);
    EXPECT_EQ(GameTree::gameChild(other.tree.startNode)->comment.size(), kMaxCommentText);
}

TEST_F(GameFileFixture, TagsAndALongGameCommentGoIntoExtensionLinesAndComeBack) {
    play(" e2-e4");
    session.header.white = "Dvorak";
    session.header.tags = {
        {"Event", "Open"},        {"Site", "Brno"}, {"White", "Dvorak"},       {"ECO", "C20"},
        {"Annotator", "a \"b\""}, {"Result", "*"},  {"TimeControl", "40/7200"}};
    session.header.tournament = composedTournament(session.header.tags);
    session.header.adjudicationDate = "40/7200";
    session.header.comment = std::string(kMaxGameCommentField, 'g') + " and more";
    const std::string text = gameFileText(session);
    const std::vector<std::string_view> lines = splitLines(text);
    ASSERT_EQ(lines.size(), 3u + 1 + 7 + 1);
    EXPECT_EQ(lines[1], std::string("2 LEXW*") + kExtensionLetter);
    // The header line keeps what older readers could hold.
    EXPECT_NE(lines[0].find(std::string(kMaxGameCommentField, 'g') + "\x1CUw"), std::string::npos);
    EXPECT_EQ(lines[4], "T\x1C"
                        "Event\x1C"
                        "Open");
    EXPECT_EQ(lines[8], "T\x1C"
                        "Annotator\x1C"
                        "a \"b\"");
    EXPECT_EQ(lines[11], "G\x1C" + session.header.comment);

    FakeUi otherUi;
    Session other(otherUi);
    EXPECT_EQ(readBack(other, text), text);
    EXPECT_EQ(other.header.tags, session.header.tags);
    EXPECT_EQ(other.header.comment, session.header.comment);
    EXPECT_EQ(other.header.tournament, "Open  Brno");

    // Compressed (in a game long enough to be worth it), the node lines are coded and the
    // extension lines come through as they were.
    for (const char* move : {" e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5", " a7-a6", "Bb5-a4", "Ng8-f6",
                             " d2-d3", " d7-d6", " c2-c3", " g7-g6"}) {
        GameNode* node = play(move);
        node->received = "12 Jan 1996";
        node->sent = "14 Jan 1996";
        node->comment = "the main line of the opening";
    }
    const std::string longer = gameFileText(session);
    const LineCompression compressed = compressGameLines(
        splitFileLines(longer), [] { return false; }, [] {});
    ASSERT_FALSE(compressed.lines.empty());
    EXPECT_EQ(compressed.lines.back(), "G\x1C" + session.header.comment);
    FakeUi thirdUi;
    Session third(thirdUi);
    EXPECT_EQ(readBack(third, joinFileLines(compressed.lines)), longer);
}

// A reader that knows no extension lines (the letter is one it passes over, the lines come after
// the counted node lines) reads the game as before; this reader passes over letters it does not
// know yet.
TEST_F(GameFileFixture, UnknownExtensionLinesAndLettersArePassedOver) {
    const std::string text =
        line({"W", "B", "T", "", "", "", "", "Uw"}) + "1 LEW*" + kExtensionLetter + "Q\r\n" +
        line({"1", "0", "0", "0", "T", "", "", "", "Start node", "Start", "-1"}) +
        line({"N", "1", "3 4"}) + "no extension line\r\n" + line({"T", "ECO", "A00"});
    FakeUi otherUi;
    Session other(otherUi);
    other.tree.fileName = "x.zrk";
    ASSERT_TRUE(restoreGameFromBytes(other, text, false));
    ASSERT_EQ(other.header.tags.size(), 1u);
    EXPECT_EQ(other.header.tags[0], (PgnTag{"ECO", "A00"}));
}

// An edit of a field wins over the tag it was read from; the tags it did not touch stay as
// they came, in their order.
TEST(PgnTags, AnEditedFieldWinsOverItsTag) {
    GameHeader h;
    h.tags = {{"Event", "Open"}, {"Site", "Brno"},
              {"Round", "3"},    {"White", "A long name of thirty chars"},
              {"ECO", "C20"},    {"Date", "?"}};
    h.tournament = composedTournament(h.tags);
    h.white = fieldValueOfTag("White", h.tags[3].value);
    EXPECT_EQ(h.tournament, "Open  Brno  3  ");
    EXPECT_EQ(h.white, "A long name of thirty ch");
    EXPECT_EQ(tagsWithHeader(h), h.tags) << "nothing edited";

    GameHeader edited = h;
    edited.tournament = "Club";
    edited.white = "Smith";
    edited.startDate = "2020.01.02";
    edited.result = GameResult::Draw;
    const std::vector<PgnTag> expected = {
        {"Event", "Club"},     {"Site", "?"},  {"Round", "?"},        {"White", "Smith"},
        {"Result", "1/2-1/2"}, {"ECO", "C20"}, {"Date", "2020.01.02"}};
    EXPECT_EQ(tagsWithHeader(edited), expected);
    EXPECT_EQ(otherTags(h.tags), (std::vector<PgnTag>{{"ECO", "C20"}}));
    EXPECT_TRUE(tagsWithHeader(GameHeader{}).empty());
}

} // namespace
} // namespace zrk
