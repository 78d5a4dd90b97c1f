// PGN files as they come from databases, servers, other programs and old archives: each row is
// one small file showing one case, with the games it must give, the plies of each and the
// message each import ends with.
#include <gtest/gtest.h>

#include "interchange/pgn_file.h"
#include "interchange/pgn_test_support.h"
#include "platform/fake_ui.h"
#include "rules/fen.h"

namespace zrk {
namespace {

using testing::FakeUi;

struct GameExpect {
    int plies;
    std::string message;           // the import's stop message, or empty
    const char* details = nullptr; // the row's details, when the case is about them
};

struct FileCase {
    // Also becomes the test's name, so it must be unique and hold just letters, digits or
    // underscores, as GoogleTest asks.
    const char* name;
    // A std::string and not a char pointer, because some rows hold zero bytes: the UTF-16 files
    // and the one with a NUL.
    std::string bytes;
    std::vector<GameExpect> games;
};

// Puts the byte order mark first and a zero byte beside each character, before it for big endian
// and after it for little: e becomes 00 65 or 65 00. This is right for ASCII alone; other
// characters would need a real conversion.
std::string utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

// Three games of 2, 3 and 1 plies. Each ~ stands for a line end, which withLineEnds fills in, so
// the games themselves must not use that character.
const std::string kThree =
    "[Event \"A\"]~[White \"x\"]~~1. e4 e5 1-0~[Event \"B\"]~~1. d4 d5 2. c4 0-1~"
    "[Event \"C\"]~~1. c4 *~";

std::string withLineEnds(const std::string& text, const char* end) {
    std::string out;
    for (char c : text) out += c == '~' ? std::string(end) : std::string(1, c);
    return out;
}

// Shared by the rows that change the line ends or the encoding, since neither may alter what is
// found. The details join the tags: "A : x" for Event A with White x, and "B" where Event is the
// sole tag.
const std::vector<GameExpect> kThreeGames = {{2, "", "A : x"}, {3, "", "B"}, {1, "", "C"}};

// Takes the reason from readFen itself, so a change of its wording does not break the case; what
// is fixed here is the sentence around it and the game number.
std::string fenMessage(const char* fen) {
    return "The FEN tag of game 1 is no position to play from: " + readFen(fen).error;
}

std::vector<FileCase> cases() {
    // The end of the Event B line and the blank line after it are written "\n\r\n", which splits
    // as "\n" and "\r\n" or as "\n\r" and "\n"; either way that makes two line ends.
    const std::string mixed = "[Event \"A\"]\r\n[White \"x\"]\n\r1. e4 e5 1-0\r[Event \"B\"]\n\r\n"
                              "1. d4 d5 2. c4 0-1\r\n[Event \"C\"]\r\r1. c4 *";
    // Some literals are split, as before "f3" in the figurine row, because a hex escape takes
    // every hex digit that follows and would swallow the f. The NUL row gives its length, since a
    // string made from the bare literal would end at the NUL. In the nested variation row the 3
    // plies are e4, e5 and Nf3: moves inside the brackets do not count.
    return {
        // Line ends, each kind alone and all of them mixed.
        {"CrLfLineEnds", withLineEnds(kThree, "\r\n"), kThreeGames},
        {"LfLineEnds", withLineEnds(kThree, "\n"), kThreeGames},
        {"CrLineEnds", withLineEnds(kThree, "\r"), kThreeGames},
        {"LfCrLineEnds", withLineEnds(kThree, "\n\r"), kThreeGames},
        {"MixedLineEnds", mixed, kThreeGames},
        // Encodings.
        {"Utf8BomAtTheStart", "\xEF\xBB\xBF" + withLineEnds(kThree, "\n"), kThreeGames},
        {"BomsOfFilesJoinedWithCat",
         "\xEF\xBB\xBF[Event \"A\"]\n\n1. e4 *\n\xEF\xBB\xBF[Event \"B\"]\n\n1. d4 *\n",
         {{1, "", "A"}, {1, "", "B"}}},
        {"Utf16LittleEndian", utf16(withLineEnds(kThree, "\r\n"), false), kThreeGames},
        {"Utf16BigEndian", utf16(withLineEnds(kThree, "\n"), true), kThreeGames},
        {"Latin1GameInAUtf8File",
         "[Event \"A\"]\n[White \"R\xC3\xA9ti\"]\n\n1. e4 *\n[Event \"B\"]\n[White \"R\xE9ti\"]\n\n"
         "1. d4 {\xE9} *\n",
         {{1, "", "A : R\xC3\xA9ti"}, {1, "", "B : R\xC3\xA9ti"}}},
        // Where games start.
        {"EventDateStartsNoGame",
         "[Event \"A\"]\n[EventDate \"2024.05.01\"]\n\n1. e4 e5 *\n",
         {{2, "", "A : 2024.05.01"}}},
        {"EventInAValueStartsNoGame",
         "[Event \"A\"]\n[Annotator \"Event organiser\"]\n\n1. e4 *\n",
         {{1, ""}}},
        {"FirstTagAfterMovesStartsAGame",
         "[Event \"A\"]\n\n1. e4 *\n[White \"Bo\"]\n[Black \"Cy\"]\n\n1. d4 d5 *\n",
         {{1, "", "A"}, {2, "", "Bo : Cy"}}},
        {"UntaggedGamesOnePerMovetext",
         "1. e4 e5 *\n\n1. d4 *\n\nA10 English 1. c4\n\n1. Nf3 Nf6\n",
         {{2, ""}, {1, ""}, {1, ""}, {2, ""}}},
        {"BlankLineInsideTheMoves", "[Event \"A\"]\n\n1. e4 e5\n\n2. Nf3 Nc6 *\n", {{4, ""}}},
        {"BracketAndNumberInATagValue",
         "[Event \"Round 1. ]final[\"]\n[Site \"a]b\"]\n\n1. e4 e5 *\n",
         {{2, "", "Round 1. ]final[ : a]b"}}},
        {"CommentBeforeMoveOne",
         "[Event \"A\"]\n\n{Game 1. was played blind} 1. e4 *\n",
         {{1, ""}}},
        {"UntaggedGameIndentedOnTheNextLine", "1. e4 e5 1-0\n  1. d4 *\n", {{2, ""}, {1, ""}}},
        {"SeveralGamesOnOneLine",
         "[Event \"A\"] 1. e4 * [Event \"B\"] 1. d4 d5 * 1. c4 *\n",
         {{1, "", "A"}, {2, "", "B"}, {1, ""}}},
        {"ResultAndTagInsideACommentEndNothing",
         "[Event \"A\"]\n\n1. e4 {1-0 [Event \"X\"]} e5 *\n",
         {{2, ""}}},
        // Comments and variations.
        {"SemicolonCommentHidesABrace",
         "[Event \"A\"]\n\n1. e4 ; a { here\n1... e5 2. Nf3 *\n",
         {{3, ""}}},
        {"EscapeLinesBelongToNoGame",
         "%lead 1. d4\n[Event \"A\"]\n\n1. e4\n%more {\ne5 *\n",
         {{2, ""}}},
        {"NestedVariationKeepsTheGameLine",
         "[Event \"A\"]\n\n1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4) 1... e5 2. Nf3 *\n",
         {{3, ""}}},
        // Move forms.
        {"FigurinePieces",
         "[Event \"A\"]\n\n1. \xE2\x99\x98"
         "f3 \xE2\x99\x9E"
         "f6 2. \xE2\x99\x99"
         "e4 *\n",
         {{3, ""}}},
        {"SmallPieceAndPromotionLetters",
         "[Event \"A\"]\n[SetUp \"1\"]\n[FEN \"8/P7/8/7k/8/8/6Pp/K7 w - - 0 1\"]\n\n"
         "1. a7a8q h1=r 2. kb2 rh2 *\n",
         {{4, ""}}},
        {"CastlingAsTheKingsMove",
         "[Event \"A\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. e1g1 Ng8f6 5. d3 e8g8 *\n",
         {{10, ""}}},
        {"UnicodeEllipsis", "[Event \"A\"]\n\n1. e4 1\xE2\x80\xA6 e5 2. Nf3 *\n", {{3, ""}}},
        {"GluedCharacterIsNoPartOfTheMove",
         "[Event \"A\"]\n\n1. e4 @f6 *\n",
         {{1, "This move (@f6) not recognised"}}},
        {"UnknownSymbolBeforeAMove",
         "[Event \"A\"]\n\n1. e4 \xE2\x9B\x80"
         "f6 *\n",
         {{1, "This move (?f6) not recognised"}}},
        // Tags.
        {"EscapesInTagValues",
         "[Event \"Say \\\"hi\\\" \\\\\"]\n\n1. e4 *\n",
         {{1, "", "Say \"hi\" \\"}}},
        {"SetUpFromFen",
         "[Event \"A\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 23\"]\n\n"
         "23. O-O Kd7 24. Rd1+ *\n",
         {{3, ""}}},
        {"SetUpWithBlackToMove",
         "[Event \"A\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 40\"]\n\n"
         "40... Kd7 41. O-O *\n",
         {{2, ""}}},
        {"FenTheRulesCannotPlayFrom",
         "[Event \"A\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. e4 *\n",
         {{0, fenMessage("8/8/8/8/8/8/8/8 w - - 0 1")}}},
        // Binary bytes: a line with control characters holds no tag and starts no game, so
        // junk that happens to hold brackets and quotes gives no games.
        {"ControlBytesHoldNoTag", "\x01[Name \"value\"\x02\nabc 12 def\n", {}},
        {"ControlBytesMakeNoGameOfTags", "[Site \"Here\"]\n\x03 e4 e5 \x04\n", {}},
        {"ControlBytesInsideAGameStartNoOther",
         "[Event \"A\"]\n\n1. e4 e5\n\x05[White \"x\"\n2. Nf3 *\n",
         {{2, ""}}},
        // The same far into a long line, where the bytes are looked at sixteen at a time; a
        // tab is no control byte.
        {"ControlByteFarIntoALongLine",
         "[Event \"A\"]\n\n1. e4 e5\n[White \"a name long\x05 enough to pass sixteen bytes\"]\n"
         "2. Nf3 *\n",
         {{3, ""}}},
        {"TabFarIntoALongLine",
         "[Event \"An event\tname longer than sixteen bytes\"]\n\n1. e4 e5 *\n",
         {{2, ""}}},
        {"NulByteInsideAGame",
         std::string("[Event \"A\"]\n\n1. e4 e5\0 2. Nf3 *\n", 30),
         {{2, "The text holds a NUL byte: it was read up to there"}}},
    };
}

class PgnFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(PgnFileCases, GivesItsGamesWithTheirPliesAndMessages) {
    const FileCase& c = GetParam();
    const PgnFile file = PgnFile::fromText(c.bytes, "case.pgn");
    // ASSERT, since the loop below indexes c.games by the file's own game count. For a row without
    // games the count must be 0, and the loop does not run.
    ASSERT_EQ(file.gameCount(), static_cast<int>(c.games.size()));

    // The games read one by one as a stream are the games fetched by number.
    std::vector<ScannedGame> streamed;
    // The callback returns true to go on to the next game. The games are copied, to be compared
    // once the walk is over.
    ASSERT_TRUE(file.forEachGame([&](const ScannedGame& game) {
        streamed.push_back(game);
        return true;
    }));
    ASSERT_EQ(streamed.size(), c.games.size());

    // Games count from 1. The vectors streamed and c.games start at 0 and take n - 1, while rows()
    // takes n itself, so its element 0 belongs to no game of this loop.
    for (int n = 1; n <= file.gameCount(); ++n) {
        const GameExpect& expect = c.games[static_cast<size_t>(n - 1)];
        SCOPED_TRACE("game " + std::to_string(n) + ":\n" + file.gameText(n));
        EXPECT_EQ(streamed[static_cast<size_t>(n - 1)].text, file.gameText(n));
        EXPECT_EQ(streamed[static_cast<size_t>(n - 1)].row.details,
                  file.rows()[static_cast<size_t>(n)].details);
        // Null means that the case makes no claim about the details, and a null pointer must not
        // reach the comparison with a string.
        if (expect.details) {
            EXPECT_EQ(file.rows()[static_cast<size_t>(n)].details, expect.details);
        }
        // A new session for each game, so moves or a position left by the game before can neither
        // help nor disturb the import.
        FakeUi ui;
        Session session(ui);
        const ImportResult result = importGame(session, file, n, true);
        // The import's own count and the Game line in the tree are both checked, so a move that is
        // counted but not entered is found.
        EXPECT_EQ(result.movesImported, expect.plies);
        EXPECT_EQ(static_cast<int>(testing::gameLineNodes(session).size()), expect.plies);
        // Moves read before the stop are kept: for "1. e4 @f6" the row expects 1 ply together with
        // the message that names @f6.
        EXPECT_EQ(result.stopMessage, expect.message);
    }
}

INSTANTIATE_TEST_SUITE_P(PgnFiles, PgnFileCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // Gives each case its row's name in place of a number, so a failure
                             // points to its row.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zrk
