#include "mainwindow/print_layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "session_fixture.h"

namespace zrk {
namespace {

// Pages 11000 printer pixels high: D = 2000, u = 1000, so every distance reads off directly. They
// are as wide as an A4 sheet of that height, so texts end at 6778, u before the right edge.
constexpr std::int64_t kPageHeight = 11000;
constexpr std::int64_t kPageWidth = 7778;
// The room of a move number and of White's and Black's move: up to u/16 before the next text.
constexpr std::int64_t kNumberRoom = 313, kWhiteRoom = 750, kBlackRoom = 751;

struct PrintLayoutTest : MainWindowFixture {
    // Full moves of knights going out and back, 1. Nf3 Nf6 2. Ng1 Ng8 ...
    void playKnightMoves(int fullMoves) {
        static const char* const cycle[4] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
        for (int ply = 0; ply < 2 * fullMoves; ++ply) play(cycle[ply % 4]);
    }
    PrintLayout layout() { return printLayout(session, kPageHeight, kPageWidth); }
};

std::optional<PrintText> find(const PrintSheet& sheet, const std::string& text, int nth = 0) {
    for (const PrintText& t : sheet.texts)
        if (t.text == text && nth-- == 0) return t;
    return std::nullopt;
}

TEST_F(PrintLayoutTest, A120MoveGameFillsThreeColumnsOfTheFirstSheetAndGoesOnToASecond) {
    playKnightMoves(120);
    const PrintLayout p = layout();
    EXPECT_EQ(p.diagramSize, 2000);
    EXPECT_EQ(p.unit, 1000);
    ASSERT_EQ(p.sheets.size(), 2u);
    // Rows u/5 = 200 apart from 13u/4 = 3250; columns at u, 3u and 5u; White's move 3u/8 and
    // Black's 19u/16 right of the number.
    struct Row {
        size_t sheet;
        const char* text;
        int nth;
        std::int64_t x, y, width;
    } rows[] = {
        {0, "1.", 0, 1000, 3250, kNumberRoom},   {0, "Nf3", 0, 1375, 3250, kWhiteRoom},
        {0, "Nf6", 0, 2187, 3250, kBlackRoom},   {0, "2.", 0, 1000, 3450, kNumberRoom},
        {0, "Ng1", 0, 1375, 3450, kWhiteRoom},   {0, "Ng8", 0, 2187, 3450, kBlackRoom},
        {0, "36.", 0, 1000, 10250, kNumberRoom}, {0, "37.", 0, 3000, 3250, kNumberRoom},
        {0, "72.", 0, 3000, 10250, kNumberRoom}, {0, "73.", 0, 5000, 3250, kNumberRoom},
        {0, "Nf3", 36, 5375, 3250, kWhiteRoom},  {0, "108.", 0, 5000, 10250, kNumberRoom},
        {1, "109.", 0, 1000, 3250, kNumberRoom}, {1, "Nf3", 0, 1375, 3250, kWhiteRoom},
        {1, "Nf6", 0, 2187, 3250, kBlackRoom},   {1, "120.", 0, 1000, 5450, kNumberRoom},
        {1, "Ng8", 5, 2187, 5450, kBlackRoom},
    };
    for (const Row& row : rows) {
        const auto t = find(p.sheets[row.sheet], row.text, row.nth);
        ASSERT_TRUE(t) << row.text;
        EXPECT_EQ((PrintText{row.x, row.y, row.text, row.width}), *t)
            << row.text << " #" << row.nth;
    }
    // The second sheet carries the moves alone: 12 rows of number, White and Black.
    EXPECT_EQ(p.sheets[1].texts.size(), 36u);
    EXPECT_FALSE(find(p.sheets[1], "Game:  "));
    EXPECT_FALSE(find(p.sheets[0], "109."));
}

TEST_F(PrintLayoutTest, HeaderLinesAtTheLeftMarginWithoutTheDiagram) {
    session.header.myReference = "Ref 7";
    session.header.white = "Anna";
    session.header.result = GameResult::Draw;
    playKnightMoves(1);
    const PrintLayout p = layout();
    EXPECT_FALSE(p.diagram);
    EXPECT_EQ(p.jobTitle, "ZAVERORU - Ref 7");
    // Line i at u/15 + u(i+2)/4: 66 + 250 (i + 2).
    // The values have the room up to the right margin: 6778 - 2000.
    const std::vector<PrintText> expected = {
        {1000, 566, "Game:  "},  {2000, 566, "Ref 7", 4778},
        {1000, 816, "White: "},  {2000, 816, "Anna", 4778},
        {1000, 1066, "Black: "}, {2000, 1066, "", 4778},
        {1000, 1316, "Event: "}, {2000, 1316, "", 4778},
        {1000, 1566, "Date:  "}, {2000, 1566, " ", 4778},
        {1000, 1816, " "},       {2000, 1816, " ", 4778}, // no days recorded
        {1000, 2066, "Result:"}, {2000, 2066, "1/2-1/2", 4778},
    };
    ASSERT_GE(p.sheets[0].texts.size(), expected.size());
    EXPECT_EQ(std::vector<PrintText>(p.sheets[0].texts.begin(),
                                     p.sheets[0].texts.begin() + expected.size()),
              expected);
    EXPECT_FALSE(find(p.sheets[0], "After: "));
}

TEST_F(PrintLayoutTest, TheDiagramMovesTheHeaderRightAndAddsTheAfterLine) {
    session.settings.printDiagram = true;
    const PrintLayout start = layout();
    EXPECT_TRUE(start.diagram);
    EXPECT_EQ((std::array{start.frameLeft, start.frameTop, start.frameRight, start.frameBottom}),
              (std::array<std::int64_t, 4>{1000, 500, 3003, 2503}));
    EXPECT_EQ(start.diagramLeft, 1001);
    EXPECT_EQ(start.diagramTop, 501);
    EXPECT_EQ(find(start.sheets[0], "Game:  ")->x, 3500);
    EXPECT_EQ(*find(start.sheets[0], "After: "), (PrintText{3500, 2316, "After: "}));
    // At the start node; the value has the room from 18u/4 to the right margin.
    EXPECT_EQ(*find(start.sheets[0], "."), (PrintText{4500, 2316, ".", 2278}));
}

TEST_F(PrintLayoutTest, TheAfterTextNamesTheCurrentMove) {
    session.settings.printDiagram = true;
    play("Ng1-f3");
    EXPECT_EQ(printAfterText(session), "1. Nf3");
    play("Ng8-f6");
    EXPECT_EQ(printAfterText(session), "1. ... Nf6");
    back();
    play("Nb8-c6", true);
    EXPECT_EQ(printAfterText(session), "1. ... Nc6 (variation)");
    session.setShortAlgebraic(false);
    session.setLanguage(Language::German);
    EXPECT_EQ(printAfterText(session), "1. ... Sb8-c6 (variation)");
}

TEST_F(PrintLayoutTest, DatesDaysAndComment) {
    struct Case {
        const char* start;
        const char* end;
        const char* shown;
    } dates[] = {
        {"", "", " "}, {"1.2.99", "", "1.2.99 "}, {"1.2.99", "3.4.99", "1.2.99 to 3.4.99"}};
    for (const Case& c : dates) {
        session.header.startDate = c.start;
        session.header.adjudicationDate = c.end;
        EXPECT_TRUE(find(layout().sheets[0], c.shown)) << c.shown;
    }

    play("Ng1-f3")->daysTaken = 12;
    play("Ng8-f6")->daysTaken = 9;
    EXPECT_EQ(*find(layout().sheets[0], "Time:  "), (PrintText{1000, 1816, "Time:  "}));
    EXPECT_EQ(*find(layout().sheets[0], "White = 12, Black = 9"),
              (PrintText{2000, 1816, "White = 12, Black = 9", 4778}));

    // Pieces of 85 characters at (k + 1)u/6 + 10u/4, with the room between the margins.
    session.header.comment = std::string(85, 'a') + std::string(15, 'b');
    PrintLayout p = layout();
    EXPECT_EQ(*find(p.sheets[0], std::string(85, 'a')),
              (PrintText{1000, 2666, std::string(85, 'a'), 5778}));
    EXPECT_EQ(*find(p.sheets[0], std::string(15, 'b')),
              (PrintText{1000, 2833, std::string(15, 'b'), 5778}));
    session.header.comment = std::string(255, 'c');
    p = layout();
    EXPECT_EQ(find(p.sheets[0], std::string(85, 'c'), 2)->y, 3000);
    // A longer comment than the sheet has room for shows that it goes on.
    session.header.comment = std::string(170, 'c') + std::string(84, 'd') + "efg";
    p = layout();
    EXPECT_EQ(*find(p.sheets[0], std::string(84, 'd') + "\u2026"),
              (PrintText{1000, 3000, std::string(84, 'd') + "\u2026", 5778}));
}

TEST_F(PrintLayoutTest, ABlackFirstSetUpGameStartsWithDotsInWhitesColumn) {
    setFen("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    play("Ke8-d8");
    play("Ke1-d1");
    const PrintLayout p = layout();
    const PrintSheet& sheet = p.sheets[0];
    EXPECT_EQ(*find(sheet, "1."), (PrintText{1000, 3250, "1.", kNumberRoom}));
    EXPECT_EQ(*find(sheet, "..."), (PrintText{1375, 3250, "...", kWhiteRoom}));
    EXPECT_EQ(*find(sheet, "Kd8"), (PrintText{2187, 3250, "Kd8", kBlackRoom}));
    EXPECT_EQ(*find(sheet, "2."), (PrintText{1000, 3450, "2.", kNumberRoom}));
    EXPECT_EQ(*find(sheet, "Kd1"), (PrintText{1375, 3450, "Kd1", kWhiteRoom}));
}

TEST_F(PrintLayoutTest, FinePrintersPassSixteenAndThirtyTwoBits) {
    // A 1,400-dpi page is 15,400 pixels high: 13u/4 and beyond no longer fit 16 bits.
    playKnightMoves(36);
    PrintLayout p = printLayout(session, 15400, 10889);
    EXPECT_EQ(p.unit, 1400);
    EXPECT_EQ(find(p.sheets[0], "36.")->y, 13 * 1400 / 4 + 35 * (1400 / 5)); // 14,350
    EXPECT_EQ(find(p.sheets[0], "Ng8", 17)->x, 1400 + 19 * 1400 / 16);
    const std::int64_t u = 50'000'000'000;
    p = printLayout(session, 11 * u, 8 * u);
    EXPECT_EQ(p.unit, u);
    EXPECT_EQ(find(p.sheets[0], "Result:")->y, u / 15 + u * 8 / 4);
    EXPECT_EQ(find(p.sheets[0], "36.")->y, 13 * u / 4 + 35 * (u / 5));
}

// The annotations print after their moves, as the text layouts write them: "$17" where the
// printer's text has no sign.
TEST_F(PrintLayoutTest, AnnotationsPrintAfterTheirMoves) {
    play("Ng1-f3")->nags.add(1);
    GameNode* f6 = play("Ng8-f6");
    f6->nags.add(6);
    f6->nags.add(17);
    session.settings.printDiagram = true;
    const PrintLayout p = layout();
    EXPECT_TRUE(find(p.sheets[0], "Nf3!"));
    EXPECT_TRUE(find(p.sheets[0], "Nf6?! \u2213"));
    EXPECT_EQ(printAfterText(session), "1. ... Nf6?! \u2213");
}

} // namespace
} // namespace zrk
