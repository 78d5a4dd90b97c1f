#include "interchange/variation_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "export_fixture.h"
#include "interchange/pgn_test_support.h"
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
    session.tree.fileName = "/home/me/Game.zrk";
    VariationTextOptions options;
    options.html = true;
    // The file's name as the title, and the centred block closed although no players line
    // closes it.
    EXPECT_EQ(lines(options),
              (Lines{"<!DOCTYPE html>",
                     "<html><head><meta charset=\"utf-8\"><title>Game.zrk</title></head><body>"
                     "<center><strong>",
                     "<br>", "</strong></center><br>", "<br><strong>", "",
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
              (Lines{"<!DOCTYPE html>",
                     "<html><head><meta charset=\"utf-8\"><title>a&amp;b.zrk</title></head>"
                     "<body><center><strong>",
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
    // The page of today's browsers leaves a blank line, the applet page opens a paragraph.
    for (const bool applets : {false, true}) {
        SCOPED_TRACE(applets);
        options.applets = applets;
        const std::string step = applets ? "<p>" : "<br><br>";
        const Lines out = lines(options);
        const auto p = std::find(out.begin(), out.end(), step);
        ASSERT_NE(p, out.end());
        EXPECT_EQ(std::count(out.begin(), out.end(), step), 1);
        if (!applets) {
            EXPECT_EQ(*(p - 1), " Nf6");
            EXPECT_EQ(*(p + 1), "5 O-O");
        }
    }
}

// The elements still open at the end of an HTML text, innermost last, with the first element
// closed out of turn; void elements (br, meta) open nothing.
std::vector<std::string> openElements(const Lines& lines) {
    std::vector<std::string> open;
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (size_t lt = all.find('<'); lt != std::string::npos; lt = all.find('<', lt + 1)) {
        const size_t end = all.find_first_of(" >", lt);
        const std::string tag = all.substr(lt + 1, end - lt - 1);
        if (tag == "br" || tag == "meta" || tag == "!DOCTYPE") continue;
        if (tag[0] != '/') {
            open.push_back(tag);
        } else if (open.empty() || open.back() != tag.substr(1)) {
            open.push_back("misplaced " + tag);
            return open;
        } else {
            open.pop_back();
        }
    }
    return open;
}

TEST_F(VariationTextTest, HtmlPageClosesEveryElementAndNumbersASetUpGameFromItsMove) {
    ASSERT_TRUE(testing::startFromFen(session, "8/3k4/8/8/8/8/3K4/8 b - - 0 20"));
    session.tree.firstMoveNumber = 20;
    GameNode* kd6 = play("Kd6");
    playAll({"Kd3", "Kd5"});
    for (int i = 0; i < 4; ++i) playAll({"Ke3", "Ke5", "Kd3", "Kd5"});
    goTo(kd6);
    play("Ke2");
    goTo(kd6);
    play("Kc2")->comment = "or so";
    VariationTextOptions options;
    options.html = true;
    const Lines out = lines(options);
    EXPECT_EQ(openElements(out), Lines{}) << ::testing::PrintToString(out);
    std::string all;
    for (const std::string& line : out) all += line + "\n";
    EXPECT_NE(all.find("20 ... Kd6"), std::string::npos) << all;
    EXPECT_NE(all.find("21 Kd3"), std::string::npos) << all;
    EXPECT_NE(all.find("( 21 Ke2 )"), std::string::npos) << all;
    EXPECT_NE(all.find("25 Kd3"), std::string::npos) << all;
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
