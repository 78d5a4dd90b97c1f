#include "interchange/variation_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "export_fixture.h"
#include "interchange/position_text.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;
using testing::ExportFixture;

struct VariationTextTest : ExportFixture {
    GameNode* nc6 = nullptr;

    // 1.e4 {best by test} e5 2.Nf3 Nc6 as the Game; 1.d4 d5 2.c4 with 1...Nf6 in place of 1...d5;
    // 1...c5 2.Nf3 in place of 1...e5; 3.Bb5 a6 as analysis after the last Game move.
    void playExample() {
        GameNode* e4 = play("e4");
        e4->comment = "best by test";
        playAll({"e5", "Nf3"});
        nc6 = play("Nc6");
        goTo(start());
        GameNode* d4 = play("d4");
        playAll({"d5", "c4"});
        goTo(d4);
        play("Nf6");
        goTo(e4);
        playAll({"c5", "Nf3"});
        goTo(nc6);
        playAll({"Bb5", "a6"}, true);
    }
    Lines lines(VariationTextOptions options) { return variationTextLines(session, options); }
};

TEST_F(VariationTextTest, PlainLayoutOfTheExample) {
    playExample();
    VariationTextOptions options;
    options.gameComments = true;
    options.moveNumbers = true;
    EXPECT_EQ(lines(options),
              (Lines{"", "1. e4 {best by test} ( 1 d4 ( d5 2 c4 ) ( Nf6 ) )",
                     "1. ... e5; ( c5 2 Nf3 )", "2. Nf3", "... Nc6; ", " ( 3 Bb5 a6 )"}));
    // Without the two boxes: no Game comments and no numbers in the variations.
    EXPECT_EQ(lines({}), (Lines{"", "1. e4 ( d4 ( d5 c4 ) ( Nf6 ) )", "1. ... e5; ( c5 Nf3 )",
                                "2. Nf3", "... Nc6; ", " ( Bb5 a6 )"}));
}

TEST_F(VariationTextTest, HtmlPageOfTheExample) {
    playExample();
    session.tree.fileName = "Game.zrk";
    VariationTextOptions options;
    options.html = true;
    EXPECT_EQ(lines(options),
              (Lines{"<html><head><title>Game.zrk</title></head><body><center><strong>", "<br>",
                     "<br><strong>", "",
                     "1 e4</strong><cite> {best by test}</cite><strong></strong><br> ( 1 d4 ( d5 2 "
                     "c4 ) ( Nf6 ) )",
                     "<strong><br>1 ... e5</strong><br> ( c5 2 Nf3 )", "<strong><br>2 Nf3", " Nc6",
                     "</strong><br> ( 3 Bb5 a6 )", "<strong>", "<br>*</strong></body></html>"}));
}

TEST_F(VariationTextTest, HtmlEscapesEveryTextOfTheGame) {
    session.tree.fileName = "a&b.zrk";
    session.header.tournament = "<Open>";
    session.header.white = "Smith & Co";
    session.header.black = "\"J\"";
    session.header.result = GameResult::WhiteWin;
    GameNode* e4 = play("e4");
    e4->comment = "if <b> then {x} & \"y\"";
    play("e5");
    goTo(e4);
    play("c5")->comment = "<i>";
    VariationTextOptions options;
    options.html = true;
    EXPECT_EQ(lines(options),
              (Lines{"<html><head><title>a&amp;b.zrk</title></head><body><center><strong>",
                     "<br>&lt;Open&gt;", "<br>", "\tSmith &amp; Co - &quot;J&quot;",
                     "</strong></center><br>", "<br><strong>", "",
                     "1 e4</strong><cite> {if &lt;b&gt; then {x} &amp; &quot;y&quot;}</cite>"
                     "<strong>",
                     " e5</strong><br> ( c5<cite> {&lt;i&gt;}</cite> )", "<strong>",
                     "<br>1-0</strong></body></html>"}));
}

TEST_F(VariationTextTest, OrderingStaysInTheTree) {
    GameNode* e4 = play("e4");
    GameNode* e5 = play("e5");
    goTo(e4);
    GameNode* c5 = play("c5");
    playAll({"Nf3", "d6"});
    goTo(e4);
    GameNode* d5 = play("d5");
    goTo(e4);
    GameNode* nf6 = play("Nf6");
    play("e5");
    // The ring below 1.e4 reads e5, Nf6, d5, c5 as built; sizes below them 0, 1, 0, 2.
    orderVariations(session.tree);
    EXPECT_EQ(e4->firstChild, e5);
    EXPECT_EQ(e5->nextSibling, d5);
    EXPECT_EQ(d5->nextSibling, nf6);
    EXPECT_EQ(nf6->nextSibling, c5);
    EXPECT_EQ(c5->nextSibling, e5);
    EXPECT_EQ(c5->docWeight, 2);
    EXPECT_EQ(e5->docWeight, -1);

    // A Game move that is not the first child is put first, even at the root.
    goTo(start());
    GameNode* d4 = play("d4");
    session.markGameToHere();
    orderVariations(session.tree);
    EXPECT_EQ(start()->firstChild, d4);
    EXPECT_EQ(d4->nextSibling, e4);
}

TEST_F(VariationTextTest, AppletCallsFollowTheGameLineOnTheBoard) {
    playAll({"e4", "e5", "Nf3"});
    GameNode* last = session.tree.currentNode;
    goTo(start()->firstChild);
    VariationTextOptions options;
    options.html = true;
    options.applets = true;
    const Lines out = lines(options);
    const std::string applet = "<applet code=\"gameMove.class\" width=60 height=24>"
                               "<param name=Text value=\"";
    EXPECT_NE(std::find(out.begin(), out.end(),
                        applet + "e4\"><param name=FEN value=\"rnbqkbnr/pppppppp/8/8/4P3/8/"
                                 "PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"></applet>"),
              out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), "1 "), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(),
                        applet + "Nf3\"><param name=FEN value=\"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/"
                                 "PPPP1PPP/RNBQKB1R b KQkq - 1 2\"></applet>"),
              out.end());
    EXPECT_EQ(session.tree.currentNode, last);
}

TEST_F(VariationTextTest, HtmlStartsAParagraphAfterEightGameMoves) {
    playAll({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O"});
    VariationTextOptions options;
    options.html = true;
    const Lines out = lines(options);
    const auto p = std::find(out.begin(), out.end(), "<p>");
    ASSERT_NE(p, out.end());
    EXPECT_EQ(std::count(out.begin(), out.end(), "<p>"), 1);
    EXPECT_EQ(*(p - 1), " Nf6");
    EXPECT_EQ(*(p + 1), "5 O-O");
}

TEST_F(VariationTextTest, LongLinesAreBrokenAfterTwoHundredCharacters) {
    play("e4");
    for (int i = 0; i < 20; ++i) playAll({"Nf6", "Nf3", "Ng8", "Ng1"}, true);
    const Lines out = lines({});
    ASSERT_GT(out.size(), 3u);
    std::string all;
    for (const std::string& line : out) {
        EXPECT_LE(line.size(), 255u);
        all += line;
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), 'N'), 80);
    EXPECT_EQ(all.substr(all.size() - 2), " )");
}

// A comment of thousands of characters goes on over as many lines as it needs, none longer than
// a line of the layout, and none of it is lost.
TEST_F(VariationTextTest, ALongCommentIsWrappedWhole) {
    std::string comment;
    for (int i = 0; comment.size() < 3900; ++i) comment += "word" + std::to_string(i) + " ";
    comment += std::string(300, 'x');
    play("e4")->comment = comment;
    play("e5");
    VariationTextOptions options;
    options.gameComments = true;
    const Lines out = lines(options);
    std::string all;
    for (const std::string& line : out) {
        EXPECT_LE(line.size(), 255u);
        all += line;
    }
    EXPECT_NE(all.find("{" + comment + "}"), std::string::npos);
}

} // namespace
} // namespace zrk
