/*
 * Checks the conversions between move notations: long text to short, list text back to a search
 * pattern, piece letters of other languages, and the digit code. Short forms need the legal moves
 * of the position listed first, because the shortest clear text depends on which other pieces
 * reach the same square. Lines of these lists carry a two-character prefix before the move, while
 * single moves are passed without it. Two tests also pin the exact text of the FatalError raised
 * for bad input.
 */
#include "rules/notation.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "rules/test_positions.h"

namespace zrk {
namespace {

using testing::positionFromFen;

LegalMoveList listOf(const std::string& fen) {
    LegalMoveList list;
    buildLegalMoveList(positionFromFen(fen), {}, list);
    return list;
}

// The 0 goes with a move text that starts at its first character, without the prefix of a list
// line.
std::string shortOf(const std::string& fen, const std::string& longText) {
    return shortForm(longText, 0, listOf(fen));
}

TEST(ShortForm, InitialPosition) {
    LegalMoveList list;
    buildLegalMoveList(testing::initialPosition(), {}, list);
    ShortMoveList shortList;
    buildShortMoveList(list, shortList);
    std::vector<std::string> texts;
    for (const std::string& line : shortList) texts.push_back(line.substr(2));
    // The order is checked too: origin squares run up each file from a to h, so the b1 knight's
    // moves come before those of the b2 pawn. Pawn moves hold a space where the piece letter would
    // be.
    const std::vector<std::string> expected = {" a3", " a4", "Na3", "Nc3", " b3", " b4", " c3",
                                               " c4", " d3", " d4", " e3", " e4", " f3", " f4",
                                               "Nf3", "Nh3", " g3", " g4", " h3", " h4"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(shortList[0].substr(0, 2), list[0].substr(0, 2)); // the prefix is kept
}

// The name becomes part of the generated test name, so it must be unique and made of letters and
// digits only.
struct ShortCase {
    const char* name;
    const char* fen;
    const char* longText;
    const char* shortText;
};

class ShortForms : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortForms, Disambiguate) {
    const ShortCase& c = GetParam();
    EXPECT_EQ(shortOf(c.fen, c.longText), c.shortText);
}

// The file of origin is tried before the rank: knights on b1 and f3 give Nbd2, but knights on b1
// and b3 share the file, so the rank decides and gives N1d2. A capturing pawn keeps its file even
// when no other pawn could capture.
INSTANTIATE_TEST_SUITE_P(
    Examples, ShortForms,
    ::testing::Values(
        ShortCase{"Knight", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "Ng1-f3", "Nf3"},
        ShortCase{"KnightsOnTwoFiles", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nb1-d2", "Nbd2"},
        ShortCase{"KnightsOnOneFile", "4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "Nb1-d2", "N1d2"},
        ShortCase{"RooksOnOneFile", "4k3/8/8/8/8/R7/8/R3K3 w - - 0 1", "Ra1-a2", "R1a2"},
        ShortCase{"PawnCaptureKeepsItsFile", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", " e4xd5",
                  " exd5"},
        ShortCase{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", " e5xd6 e.p.", " exd6 e.p."},
        ShortCase{"CaptureWithCheck", "3k4/3r4/8/8/8/8/8/3QK3 w - - 0 1", "Qd1xd7 +", "Qxd7 +"},
        ShortCase{"Promotion", "8/4P3/8/8/8/8/8/k3K3 w - - 0 1", " e7-e8 =Q", " e8 =Q"},
        ShortCase{"CapturePromotion", "3r4/4P3/8/8/8/8/8/k3K3 w - - 0 1", " e7xd8 =Q", " exd8 =Q"},
        ShortCase{"Castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", " O-O", " O-O"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortForms, ThreeQueensNeedFileAndRank) {
    // Queens on h4, h1 and e4 all reach e1: neither the file nor the rank alone is enough.
    const std::string fen = "1k6/8/8/8/4Q2Q/8/8/2K4Q w - - 0 1";
    // h4 shares its file with h1 and its rank with e4, so both characters stay. For h1 the rank is
    // unique, and for e4 the file is.
    EXPECT_EQ(shortOf(fen, "Qh4-e1"), "Qh4e1");
    EXPECT_EQ(shortOf(fen, "Qh1-e1"), "Q1e1");
    EXPECT_EQ(shortOf(fen, "Qe4-e1"), "Qee1");
}

TEST(Patterns, MatchAndCount) {
    // Each "~" stands for exactly one character, here the file and the rank of the origin.
    EXPECT_TRUE(matchesPattern("N~~-f3", "Ng1-f3"));
    EXPECT_FALSE(matchesPattern("N~~xf3", "Ng1-f3"));
    EXPECT_TRUE(matchesPattern("ab~", "ab")); // past the end only "~" matches
    EXPECT_FALSE(matchesPattern("abc", "ab"));
    const LegalMoveList list = listOf("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
    // Both knights reach d2, from b1 and from f3; fixing the file to b leaves one. The pattern has
    // no prefix although the list lines do.
    EXPECT_EQ(countMatches("N~~-d2", list), 2);
    EXPECT_EQ(countMatches("Nb~-d2", list), 1);
}

TEST(Translation, LettersOfEachLanguage) {
    EXPECT_EQ(translateMove("Ng1-f3 +", Language::English), "Ng1-f3 +");
    EXPECT_EQ(translateMove("Nf3", Language::Spanish), "Cf3");
    EXPECT_EQ(translateMove("Ke1-e2", Language::French), "Re1-e2");
    EXPECT_EQ(translateMove("Bb5", Language::German), "Lb5");
    EXPECT_EQ(translateMove("Nf3", Language::German), "Sf3");
    EXPECT_EQ(translateMove(" O-O", Language::German), " O-O");
    // The promotion letter is translated as well as the leading piece letter; the letters of
    // squares stay as they are.
    EXPECT_EQ(translateMove(" e8 =Q", Language::Spanish), " e8 =D");
    EXPECT_EQ(translateMove("Rh1", Language::French), "Th1");
    EXPECT_EQ(pieceLetterFrom('S'), 'N');
    EXPECT_EQ(pieceLetterFrom('L'), 'B');
    // The reverse lookup takes no language, so R is read as the French and Spanish king and not as
    // the English rook. Text already in English letters must not go through it.
    EXPECT_EQ(pieceLetterFrom('R'), 'K');
    EXPECT_EQ(pieceLetterFrom('.'), '.');
    try {
        pieceLetterFrom('N');
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "Invalid notation \"N\"");
    }
}

struct PatternCase {
    const char* line;
    Language language;
    bool shortAlgebraic;
    const char* pattern;
};

TEST(ListTextToPattern, Examples) {
    // Short text lacks part of the origin, and each lost character becomes "~": "Nbd2" keeps the
    // file and gives "Nb~-d2", while "R1a2" keeps the rank and gives "R~1-a2". Castling has no
    // squares to fill in. With long notation only the letters change.
    const PatternCase rows[] = {
        {"* Nf3 +", Language::English, true, "* N~~-f3 +"},
        {"? Nbd2", Language::English, true, "? Nb~-d2"},
        {"*  exd5", Language::English, true, "*  e~xd5"},
        {"*  e8 =D", Language::German, true, "*  ~~-e8 =Q"},
        {"* Qh4e1", Language::English, true, "* Qh4-e1"},
        {"* R1a2", Language::English, true, "* R~1-a2"},
        {"*  O-O-O", Language::English, true, "*  O-O-O"},
        {"*  exd6 e.p.", Language::Spanish, true, "*  e~xd6 e.p."},
        {"* Cg1-f3", Language::Spanish, false, "* Ng1-f3"},
        {"*  e7-e8 =D", Language::French, false, "*  e7-e8 =Q"},
    };
    for (const PatternCase& row : rows) {
        NotationStyle style;
        style.language = row.language;
        style.shortAlgebraic = row.shortAlgebraic;
        // The 2 skips the prefix, which comes back unchanged in the pattern. The line is printed
        // on failure because all rows share one test.
        EXPECT_EQ(listTextToPattern(row.line, 2, style), row.pattern) << row.line;
    }
}

TEST(InternationalCode, DigitsOfTheSquares) {
    NotationStyle on;
    on.international = true;
    // Files and ranks both become digits, so e2-e4 is 52 then 54. A promotion adds a fifth digit,
    // 4 for the knight, and a check sign is dropped.
    EXPECT_EQ(internationalCode(" e2-e4", false, on), " (5254)");
    EXPECT_EQ(internationalCode("Ng1-f3 +", false, on), " (7163)");
    EXPECT_EQ(internationalCode(" e7-e8 =N", false, on), " (57584)");
    EXPECT_EQ(internationalCode(" O-O", false, on), " (5171)");
    // Castling text names no squares, so the flag picks the rank: true gives the black king's path
    // e8 to g8, false gives e1 to g1.
    EXPECT_EQ(internationalCode(" O-O +", true, on), " (5878)");
    EXPECT_EQ(internationalCode(" O-O-O", true, on), " (5838)");
    EXPECT_EQ(internationalCode(" O-O-O", false, on), " (5131)");
    EXPECT_EQ(internationalCode(" e2-e4", false, NotationStyle{}), "");
}

TEST(ShortFormOf, LooksUpTheListsAndFailsLoudly) {
    const LegalMoveList list = listOf("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
    ShortMoveList shortList;
    buildShortMoveList(list, shortList);
    EXPECT_EQ(shortFormOf("Nb1-d2", list, shortList), "Nbd2");
    try {
        // No knight on b1 can reach c4, so the long text is not in the list and the lookup must
        // throw.
        shortFormOf("Nb1-c4", list, shortList);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "No short form of Nb1-c4");
    }
    NotationStyle style;
    style.language = Language::German;
    // The move is shortened and then translated: Nb1-d2 becomes Nbd2, then Sbd2. With
    // shortAlgebraic off only the letter changes.
    EXPECT_EQ(displayForm("Nb1-d2", true, style, list), "Sbd2");
    style.shortAlgebraic = false;
    EXPECT_EQ(displayForm("Nb1-d2", true, style, list), "Sb1-d2");
}

} // namespace
} // namespace zrk
