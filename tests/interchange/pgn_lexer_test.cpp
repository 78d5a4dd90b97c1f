// The PGN lexer, and the two readers built on it agreeing: for each tricky line the details the
// game list shows for a game are the values of the tags its import keeps.
#include <gtest/gtest.h>

#include "interchange/pgn_file.h"
#include "interchange/pgn_lexer.h"
#include "pgn_test_support.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;

struct DetailsCase {
    const char* name;
    std::string text;
    const char* details; // what both readers give: the list's details, the import's tag values
};

std::vector<DetailsCase> detailsCases() {
    return {
        {"EscapedQuotesAndBackslash",
         "[Event \"The \\\"Open\\\"\"]\n[White \"A\\\\B\"]\n\n1. e4 e5 1-0\n",
         "The \"Open\" : A\\B"},
        {"LoneBackslashStays", "[Event \"a\\b\"]\n\n1. e4 *\n", "a\\b"},
        {"BracketInsideAValue", "[Event \"a]b\"]\n[White \"[x]\"]\n\n1. e4 *\n", "a]b : [x]"},
        {"CommentBetweenNameAndValue", "[Event {note} \"x\"]\n[White \"y\"]\n\n1. e4 *\n", "x : y"},
        {"CommentBetweenTagLinesEndsTheTags", "[Event \"x\"]\n{a note}\n[White \"y\"]\n\n1. e4 *\n",
         "x"},
        {"CommentAfterATagOnItsLine", "[Event \"x\"] {a note} [White \"y\"]\n\n1. e4 *\n", "x"},
        {"EscapeLineIsPassedOver", "[Event \"x\"]\n%[White \"y\"]\n[Black \"z\"]\n\n1. e4 *\n",
         "x : z"},
        {"SemicolonCommentRunsToTheLineEnd", "[Event \"x\"] ; [White \"y\"]\n\n1. e4 e5 *\n", "x"},
        {"SemicolonCommentLineEndsTheTags", "[Event \"x\"]\n; a note\n[White \"y\"]\n\n1. e4 *\n",
         "x"},
        {"BraceCommentHoldingATag", "[Event \"a\"]\n\n1. e4 { [Event \"x\"] } e5 *\n", "a"},
        {"ResultInsideAComment", "[Event \"a\"]\n[White \"b\"]\n\n1. e4 {1-0} e5 0-1\n", "a : b"},
        {"Nags", "[Event \"a\"]\n\n1. e4 $1 e5 $14 2. Nf3 $2 *\n", "a"},
        {"GameWithoutTags", "1. e4 e5 2. Nf3 *\n", ""},
        {"TextAfterTheResult", "[Event \"a\"]\n\n1. e4 1-0 and some words\n", "a"},
        {"CrLfLines", "[Event \"a\"]\r\n[White \"b\"]\r\n\r\n1. e4 *\r\n", "a : b"},
        {"Utf8Values", "[Event \"a\"]\n[White \"M\xC3\xBCller\"]\n\n1. e4 {\xC3\xA9} *\n",
         "a : M\xC3\xBCller"},
        {"Windows1252Values", "[Event \"a\"]\n[White \"M\xFCller\"]\n\n1. e4 *\n",
         "a : M\xC3\xBCller"},
        {"EmptyValue", "[Event \"\"]\n[White \"y\"]\n\n1. e4 *\n", " : y"},
        {"TabInAValueIsABlank", "[Event \"a\tb\"]\n\n1. e4 *\n", "a b"},
        {"TagWithoutItsBracketIsNone", "[Event \"a\"]\n[White \"b\"\n[Black \"c\"]\n\n1. e4 *\n",
         "a : c"},
        {"ValueWithoutItsQuoteIsNone", "[Event \"a\"]\n[White \"b\n[Black \"c\"]\n\n1. e4 *\n",
         "a : c"},
        {"Utf8ValueAfterAValueWithoutItsQuote",
         "[Event \"a\"]\n[White \"b\n[Black \"M\xC3\xBCller\"]\n\n1. e4 *\n", "a : M\xC3\xBCller"},
        {"TextAfterTheValue", "[Event \"a\" junk]\n[White \"b\"]\n\n1. e4 *\n", "a : b"},
    };
}

// The tokens of a text, each as its kind's letter and its characters.
std::string tokens(std::string_view text, bool lineComments = true) {
    static const char* const kLetters[] = {"T", "B", "C", "L", "E", "N",
                                           "R", "#", "M", "(", ")", "O"};
    PgnLexer lexer(text, lineComments);
    std::string out;
    for (PgnToken token; lexer.next(token);) {
        if (!out.empty()) out += ' ';
        out += kLetters[static_cast<int>(token.kind)];
        out += ':';
        out += lexer.text(token);
    }
    return out;
}

TEST(PgnLexerTest, CutsTextIntoTokens) {
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"[Event \"a]b\"] 1. e4 e5", "T:[Event \"a]b\"] #:1. M:e4 M:e5"},
        {"12... Nxf3+ $14 (12... O-O-O!?) *",
         "#:12... M:Nxf3+ N:$14 (:( #:12... M:O-O-O!? ):) R:*"},
        {"1-0 0-1 1/2-1/2 0-0 1-0x", "R:1-0 R:0-1 R:1/2-1/2 M:0-0 M:1-0x"},
        {"e4 {a [x] (y)} ; rest [y]\n%esc {\ne5", "M:e4 C:{a [x] (y)} L:; rest [y] E:%esc { M:e5"},
        {"e5;  2. Nf3; x%y", "M:e5 O:; #:2. M:Nf3 L:; x%y"},
        {"{open", "C:{open"},
        {"[Round] [A \"b\" x\n", "B:[Round] B:[A \"b\" x\n"},
        {"[A \"b", "B:[A \"b"},
        {"$ e4", "O:$ M:e4"},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens(c.text), c.tokens) << c.text;
    EXPECT_EQ(tokens("e4 ; e5", false), "M:e4 O:; M:e5");

    // The quick way to the tags and comments finds those the whole reading finds.
    for (const auto& c : cases) {
        for (const bool lineComments : {false, true}) {
            std::vector<std::pair<size_t, size_t>> all, quick;
            PgnLexer whole(c.text, lineComments), fast(c.text, lineComments);
            for (PgnToken token; whole.next(token);)
                if (token.kind <= PgnTokenKind::EscapeLine)
                    all.emplace_back(token.begin, token.end);
            for (PgnToken token; fast.nextTagOrComment(token);)
                quick.emplace_back(token.begin, token.end);
            EXPECT_EQ(quick, all) << c.text;
        }
    }
}

TEST(PgnLexerTest, ReadsTagPairsWithoutCopying) {
    const std::string text = "[ White\t\"Ca\\\"pa\\\\\" ]";
    const PgnTagPair tag = lexTagPair(text, 0);
    ASSERT_EQ(tag.status, PgnTagPair::Status::Whole);
    EXPECT_EQ(tag.name, "White");
    EXPECT_EQ(tag.value.data(), text.data() + 9);
    EXPECT_FALSE(tag.plainValue);
    EXPECT_EQ(tag.end, text.size());
    std::string value;
    appendTagValue(value, tag.value);
    EXPECT_EQ(value, "Ca\"pa\\");

    const std::string plain = "[Event\n\"Club\tcup\"]";
    const PgnTagPair split = lexTagPair(plain, 0);
    ASSERT_EQ(split.status, PgnTagPair::Status::Whole); // the name may stand a line above
    EXPECT_FALSE(split.plainValue);
    value.clear();
    appendTagValue(value, split.value);
    EXPECT_EQ(value, "Club cup");

    EXPECT_EQ(lexTagPair("[A \"b\nc\"]", 0).status, PgnTagPair::Status::Broken);
    EXPECT_EQ(lexTagPair("[A \"b\nc\"]", 0).end, 6u); // after the line end
    EXPECT_EQ(lexTagPair("[A] x", 0).end, 3u);
    EXPECT_EQ(lexTagPair("[A \"b\"", 0).status, PgnTagPair::Status::Unfinished);
}

// The import's tags, their values joined as the list joins them.
std::string importedDetails(const Session& session) {
    std::string details;
    for (const PgnTag& tag : session.header.tags)
        details += (&tag == &session.header.tags.front() ? "" : " : ") + tag.value;
    return details;
}

TEST(PgnLexerTest, GameListDetailsAreTheImportedTagValues) {
    for (const DetailsCase& c : detailsCases()) {
        SCOPED_TRACE(c.name);
        FakeUi ui;
        const PgnFile file = PgnFile::fromText(c.text, "t.pgn");
        ASSERT_EQ(file.gameCount(), 1);
        Session session(ui);
        importGame(session, file, 1, true);
        EXPECT_EQ(file.rows()[1].details, c.details);
        EXPECT_EQ(importedDetails(session), c.details);
    }
}

// The decoding of a game's text finds its comments and tag values as the importer reads them:
// the movetext around them is read as moves, figurines and all.
TEST(PgnLexerTest, DecodingReadsTheTextAsTheImporterDoes) {
    const struct {
        const char* name;
        std::string text;
        int moves;
    } cases[] = {
        {"SeparatorSemicolonIsNoComment",
         "1. e4 e5;  2. \xE2\x99\x98"
         "f3 *",
         3},
        {"BraceOnAnEscapeLineOpensNothing",
         "1. e4\n%x {\n1... \xE2\x99\x9E"
         "f6 *",
         2},
        {"LineCommentHoldsTheFigurine", "1. e4 ; \xE2\x99\x98 here\n1... e5 *", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi ui;
        Session session(ui);
        ImportOptions options;
        options.lineComments = true;
        const ImportResult result = importGameText(session, c.text, options);
        EXPECT_EQ(result.movesImported, c.moves);
        EXPECT_EQ(result.stopMessage, "");
    }
}

// What the importer's loose reading takes from text[at]: a result, a move number with its dots,
// or a move's letters; "-" where it reads nothing (it starts at a letter or digit).
std::string looseToken(std::string_view text, size_t at) {
    if (!pgnIsAlnum(text[at])) return "-";
    const PgnLooseResult result = pgnLooseResult(text, at);
    switch (result) {
    case PgnLooseResult::WhiteWins:
        return "R:1-0";
    case PgnLooseResult::BlackWins:
        return "R:0-1";
    case PgnLooseResult::Draw:
        return "R:1/2";
    default:
        break;
    }
    if (result != PgnLooseResult::ZeroCastling && pgnIsDigit(text[at])) {
        const PgnLooseNumber number = lexLooseMoveNumber(text, at);
        return "#" + std::to_string(number.number) + ":" +
               std::string(text.substr(at, number.end - at));
    }
    return "M:" + std::string(text.substr(at, looseMoveEnd(text, at) - at));
}

// The importer reads results, move numbers and moves loosely through the lexer and judges
// what it is given against the game: each row shows the lexer's piece at the first place the
// text holds from, and what the import of the whole text makes of it.
TEST(PgnLexerTest, ImporterJudgesTheLooseTokens) {
    const char* const kResults[] = {"1-0", "0-1", "1/2", "?"};
    const struct {
        const char* name;
        std::string text;
        const char* from;
        const char* token;
        const char* imported; // the Game line, the result and the stop message
    } cases[] = {
        {"ResultCutShort", "1. e4 e5 1-", "1-", "R:1-0", "e4 e5 | 1-0 | "},
        {"ResultWithAnyEnd", "1. e4 e5 1-0x Nf3", "1-0x", "R:1-0", "e4 e5 | 1-0 | "},
        {"DrawByItsFirstCharacters", "1. e4 e5 1/2", "1/2", "R:1/2", "e4 e5 | 1/2 | "},
        {"BlacksWin", "1. e4 e5 0-1", "0-1", "R:0-1", "e4 e5 | 0-1 | "},
        {"StarIsPassedOver", "1. e4 * e5 2. Nf3", "* e5", "-", "e4 e5 Nf3 | ? | "},
        {"NumberGluedToTheMove", "1.e4 e5", "1.e4", "#1:1.", "e4 e5 | ? | "},
        {"BlacksNumberWithDots", "1. e4 12... e5 2. Nf3", "12...", "#12:12...", "e4 e5 Nf3 | ? | "},
        {"BlacksNumberWithTheOneCharacterEllipsis", "1. e4 1\x85 e5", "1\x85", "#1:1\x85",
         "e4 e5 | ? | "},
        {"WhitesNumberMustBeThePositions", "1. e4 e5 3. Nf3", "3.", "#3:3.",
         "e4 e5 | ? | Move numbers out of sync"},
        {"WhitesNumberWithBlacksDots", "1... e4", "1...", "#1:1...",
         "| ? | This move (..) not recognised"},
        {"CastlingWithZeros", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0", "0-0", "M:0-0",
         "e4 e5 Nf3 Nc6 Bc4 Bc5 O-O | ? | "},
        {"CastlingWithLetters", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O", "O-O", "M:O-O",
         "e4 e5 Nf3 Nc6 Bc4 Bc5 O-O | ? | "},
        {"PromotionAndGlyphsAfterTheLetters",
         "[SetUp \"1\"]\n[FEN \"k7/4P3/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. e8=Q+!?", "e8=Q", "M:e8",
         "e8 =Q + | ? | "},
        {"StarWrittenForTheCapture", "1. e4 d5 2. e*d5", "e*d5", "M:e*d5", "e4 d5 exd5 | ? | "},
        {"SmallPieceLetter", "1. e4 e5 2. nf3", "nf3", "M:nf3", "e4 e5 Nf3 | ? | "},
        {"SquaresWithoutSeparator", "1. e2e4 e7e5", "e2e4", "M:e2e4", "e4 e5 | ? | "},
        {"PieceLetterTakesTheNextCharacter", "1. N?f3", "N?f3", "M:N?f3", "Nf3 | ? | "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t at = c.text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(looseToken(c.text, at), c.token);
        FakeUi ui;
        Session session(ui);
        const ImportResult result = importGameText(session, c.text, ImportOptions());
        std::string line = testing::gameLineText(session);
        line += std::string(line.empty() ? "" : " ") + "| " +
                kResults[static_cast<int>(session.header.result)] + " | " + result.stopMessage;
        EXPECT_EQ(line, c.imported);
    }
}

} // namespace
} // namespace zrk
