/*
 * Checks how PGN text becomes a game in a Session: which moves are played, where comments and tags
 * end up, and what is reported. Table cases run text through importGameText and compare the Game
 * line, the messages and the move count. The fixture tests look further into the nodes, the header
 * and the returned ImportResult. A FakeUi collects the messages shown, so a test that imports a
 * second game makes a new FakeUi and Session to keep the two apart. Start position and language
 * have to be set on the session before the import, which reads the moves by them.
 */
#include "interchange/pgn_import.h"

#include <gtest/gtest.h>

#include "interchange/pgn_test_support.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::gameLineNodes;
using testing::gameLineText;

// Leaves White to make move 5 with a pawn on h7: the rook has gone from h8 to g8, so both h8 and
// hxg8 promote. The text ends in a blank, so a case only appends the move.
constexpr const char* kPromotionStart = "1. h4 g5 2. hxg5 Nf6 3. g6 Bg7 4. gxh7 Rg8 5. ";

// The last two members have defaults, so most rows name neither a language nor a position. The
// text is a std::string rather than a character pointer because one case carries a zero character
// inside it.
struct ImportCase {
    const char* name;
    std::string text;
    std::string moves;   // the Game line's short forms
    std::string message; // the one message shown, or empty
    Language language = Language::English;
    // Null leaves the session at its usual start position; otherwise the moves of the text are
    // played from this one.
    const char* fen = nullptr;
};

class ImportTable : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportTable, ImportsTheMovesAndStopsWithTheMessage) {
    const ImportCase& c = GetParam();
    FakeUi ui;
    Session session(ui);
    // The position goes in before the text, which has no FEN tag of its own in these cases. ASSERT
    // ends the test here if the position is refused, as the later checks would then only report
    // follow-on failures.
    if (c.fen) {
        ASSERT_TRUE(testing::startFromFen(session, c.fen));
    }
    // The language decides which piece letters are read: Sf3 is a knight move in German, while N
    // is an unknown letter there. The expected moves stay in English letters whatever the
    // language.
    session.setLanguage(c.language);
    const ImportResult result = importGameText(session, c.text);

    EXPECT_EQ(gameLineText(session), c.moves);
    // An empty message means an empty list, not a list with one empty string. The same list must
    // reach the user and the result, so a message that is shown but not returned, or shown twice,
    // fails.
    const std::vector<std::string> expected =
        c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
    EXPECT_EQ(ui.messages(), expected);
    EXPECT_EQ(result.messages, expected);
    // Without the variations option a variation adds no nodes, so the count must equal the length
    // of the Game line, also when the import stopped early.
    EXPECT_EQ(result.movesImported, static_cast<int>(gameLineNodes(session).size()));
    // Both modes must be off again after the import, including the cases that end on a move that
    // can't be read.
    EXPECT_FALSE(session.quiet());
    EXPECT_FALSE(session.replaying());
}

// Well past the 4000 characters that a comment may keep, so it is cut wherever it is used.
const std::string kLongComment(13000, 'a');

// Signs in the output come from the position, not the text: Bb5+ loses its plus because it gives
// no check, and Qxe7 gains one. A capture sign on an empty square is refused (Bf1xb5), yet ed5
// without one is a capture. A small b is a pawn where a pawn move fits, else a bishop. Nf is
// completed to Nf3, the only knight move to that file. The zero character case passes its length,
// 8 + 1 + 7 = 16, because a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    PgnText, ImportTable,
    ::testing::Values(
        ImportCase{"NoTags", "1. e4 e5 2. Nf3 Nc6", "e4 e5 Nf3 Nc6", ""},
        ImportCase{"NoBlankAfterNumber", "1.e4 e5 2.Nf3", "e4 e5 Nf3", ""},
        ImportCase{"BlackNumbers", "1. e4 1... e5 2. Nf3 2.. Nc6 3. Bb5 3 a6",
                   "e4 e5 Nf3 Nc6 Bb5 a6", ""},
        ImportCase{"FreeTextBeforeMoves", "Club game, round two\n\n1. d4 d5", "d4 d5", ""},
        ImportCase{"WhiteWithoutItsNumber", "1. e4 e5 Nf3", "e4 e5 Nf3", ""},
        ImportCase{"NumberOutOfSync", "1. e4 e5 3. Nf3", "e4 e5", "Move numbers out of sync"},
        ImportCase{"NoMoveNumberAtAll", "e4 e5 Nf3", "e4 e5 Nf3", ""},
        ImportCase{"NoMoveNumbersAfterTags", "[Event \"x\"]\n\nNf3 Nf6 Ng1 *", "Nf3 Nf6 Ng1", ""},
        ImportCase{"FreeTextThenMovesWithoutNumbers", "Club game, round two\n\nd4 d5 c4",
                   "d4 d5 c4", ""},
        ImportCase{"SmallBIsABishopWhereNoPawnFits", "1. e4 e5 2. d4 d6 3. c3 Nf6 4. bd3 g6",
                   "e4 e5 d4 d6 c3 Nf6 Bd3 g6", ""},
        ImportCase{"SmallBCapturesAsABishopWhereNoPawnFits", "1. bxc3 Kd7", "Bxc3 Kd7", "",
                   Language::English, "4k3/8/8/8/8/2n5/1B6/4K3 w - - 0 1"},
        ImportCase{"SmallBCaptureIsThePawnsWhereItFits", "1. e4 d5 2. Nc3 d4 3. Bc4 dxc3 4. bxc3",
                   "e4 d5 Nc3 d4 Bc4 dxc3 bxc3", ""},
        ImportCase{"LongWithAndWithoutSeparators",
                   "1. e2-e4 e7e5 2. Ng1-f3 Nb8c6 3. Bf1xb5?? a7-a6", "e4 e5 Nf3 Nc6",
                   "This move (Bf1xb5) not recognised"},
        ImportCase{"CaptureSigns", "1. e4 d5 2. ed5 Q*d5 3. Nc3 Qa5 4. d4 Qa5xc3+ 5. bc3",
                   "e4 d5 exd5 Qxd5 Nc3 Qa5 d4 Qxc3 + bxc3", ""},
        ImportCase{"CastlingShort", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. 0-0 O-O",
                   "e4 e5 Nf3 Nf6 Bc4 Bc5 O-O O-O", ""},
        ImportCase{"CastlingLongWithZeros",
                   "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O-O 0-0-0",
                   "d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7 O-O-O O-O-O", ""},
        ImportCase{"ShortCastlingIllegalLongLegal",
                   "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O",
                   "d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7", "This move ( O-O) not recognised"},
        ImportCase{"ShortCastlingGivingCheck", "1. O-O Kg7", "O-O + Kg7", "", Language::English,
                   "5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1"},
        ImportCase{"SignsAndNumericAnnotations",
                   "1. e4! e5? 2. Nf3!? $1 Nc6 $14 3. Bb5+; a6, 4. Bxc6 dxc6 $201",
                   "e4 e5 Nf3 Nc6 Bb5 a6 Bxc6 dxc6", ""},
        ImportCase{"EnPassantRemark", "1. e4 a6 2. e5 d5 3. exd6 e.p. c6 4. dxe7 ep Qxe7",
                   "e4 a6 e5 d5 exd6 e.p. c6 dxe7 Qxe7 +", ""},
        ImportCase{"PromotionWithEquals", std::string(kPromotionStart) + "h8=Q",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8 h8 =Q", ""},
        ImportCase{"PromotionWithoutEquals", std::string(kPromotionStart) + "h8Q Kf8",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8 h8 =Q Kf8", ""},
        ImportCase{"PromotionWithBlankBeforeEquals", std::string(kPromotionStart) + "h8 =Q",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8 h8 =Q", ""},
        ImportCase{"CapturingUnderPromotion", std::string(kPromotionStart) + "hxg8=N",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8 hxg8 =N", ""},
        ImportCase{"PromotionWithoutPiece", std::string(kPromotionStart) + "h8 Kf8",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8", " h8 is ambiguous"},
        ImportCase{"AmbiguousRook", "1. Rd1", "", "Rd1 is ambiguous", Language::English,
                   "1k6/8/8/8/8/8/4K3/R6R w - - 0 1"},
        ImportCase{"DisambiguatedRook", "1. Rad1 Kc7 2. R1h2", "Rad1 Kc7 Rh2", "",
                   Language::English, "1k6/8/8/8/8/8/4K3/R6R w - - 0 1"},
        ImportCase{"German", "1. e4 e5 2. Sf3 Sc6 3. Lb5 a6 4. La4 Sf6 5. O-O",
                   "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O", "", Language::German},
        ImportCase{"GermanPromotion", "1. h4 g5 2. hxg5 Sf6 3. g6 Lg7 4. gxh7 Tg8 5. h8=D",
                   "h4 g5 hxg5 Nf6 g6 Bg7 gxh7 Rg8 h8 =Q", "", Language::German},
        ImportCase{"EnglishLetterInGerman", "1. e4 e5 2. Nf3", "e4 e5", "Unknown piece letter : N",
                   Language::German},
        ImportCase{"Spanish", "1. e4 e5 2. Cf3 Cc6 3. Ab5 Rf8?", "e4 e5 Nf3 Nc6 Bb5",
                   "This move (Rf8) not recognised", Language::Spanish},
        ImportCase{"ResultEndsTheImport", "1. e4 e5 1-0 2. Nf3", "e4 e5", ""},
        ImportCase{"MoveCutInHalf", "1. e4 e5 2. Nf", "e4 e5 Nf3", ""},
        ImportCase{"LongCommentIsCutAtTheLimitAndSaysSo", "1. e4 {" + kLongComment + "} e5 2. Nf3",
                   "e4 e5 Nf3",
                   "The comment after 1. e4 was longer than 4000 characters: cut there"},
        // The text is read up to a zero character, which is reported rather than passed over.
        ImportCase{"ZeroCharacterEndsTheText", std::string("1. e4 e5\0 2. Nf3", 16), "e4 e5",
                   "The text holds a NUL byte: it was read up to there"}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// The session is built from ui, so ui has to be declared first: members are constructed in the
// order of their declaration.
struct ImportFixture : ::testing::Test {
    FakeUi ui;
    Session session{ui};
};

TEST_F(ImportFixture, CommentsGoToTheMoveBeforeThem) {
    importGameText(session, "1. e4 (1. d4 d5 2. c4) e5 {a} [b] {c} 2. Nf3 {\n lost }");
    const auto line = gameLineNodes(session);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0]->comment, "1. d4 d5 2. c4"); // a variation is kept as text only
    EXPECT_EQ(line[1]->comment, "a b c");          // several comments joined by a blank
    // The line break becomes a blank and the blank after it stays, hence two in front; the blank
    // at the end isn't trimmed either.
    EXPECT_EQ(line[2]->comment, "  lost ");        // the comment after the last move is kept
    EXPECT_EQ(line[0]->firstChild, line[1]);
    // Siblings form a ring, so an only child is its own next sibling. A variation played as moves
    // would put another node here.
    EXPECT_EQ(line[0]->firstChild->nextSibling, line[1]); // no branch
}

// Comment commands keep their brackets also where a bracket of a comment is dropped, read in
// one go or a character at a time.
TEST_F(ImportFixture, CommentCommandsAreKeptAsText) {
    // Setting showLabel is what switches the reader to one character at a time; the callback
    // itself can do nothing.
    for (const bool withLabel : {false, true}) {
        FakeUi quiet;
        Session s(quiet);
        ImportOptions options;
        if (withLabel) options.showLabel = [](const std::string&) {};
        importGameText(s, "1. e4 {[%clk 0:10:00] [%cal Gb5c6,Rc6e5] a [b] (c)} e5 {[%eval 0.3]}",
                       options);
        const auto line = gameLineNodes(s);
        ASSERT_EQ(line.size(), 2u);
        // A bracket followed by a percent sign opens a command, which keeps both its brackets. For
        // [b] and (c) only the opening bracket is dropped, so their closing ones remain.
        EXPECT_EQ(line[0]->comment, "[%clk 0:10:00] [%cal Gb5c6,Rc6e5] a b] c)") << withLabel;
        EXPECT_EQ(line[1]->comment, "[%eval 0.3]") << withLabel;
    }
}

TEST_F(ImportFixture, LongCommentsAreCutToTheNodesLimit) {
    const ImportResult result =
        importGameText(session, "{" + kLongComment + "} 1. e4 {" + kLongComment +
                                    "} e5 2. Nf3 {x(y[z)} Nc6 {" + kLongComment + "}");
    const auto line = gameLineNodes(session);
    ASSERT_EQ(line.size(), 4u);
    // A comment ahead of the first move has no move to belong to, so the start node holds it.
    EXPECT_EQ(session.tree.startNode->comment, std::string(kMaxCommentText, 'a'));
    EXPECT_EQ(line[0]->comment, std::string(kMaxCommentText, 'a'));
    EXPECT_EQ(line[3]->comment, std::string(kMaxCommentText, 'a'));
    const std::string cut = " was longer than 4000 characters: cut there";
    // One note for each comment cut, in the order of the text. A Black move is named with three
    // dots, and the short comment after Nf3 gives no note.
    EXPECT_EQ(result.notes, (std::vector<std::string>{"The comment before the first move" + cut,
                                                      "The comment after 1. e4" + cut,
                                                      "The comment after 2... Nc6" + cut}));
    EXPECT_TRUE(result.textCut);
    EXPECT_EQ(line[2]->comment, "xyz)"); // opening brackets dropped, other closings kept
}

// Comments are read in one go when no label is shown, character by character when it is: both
// ways keep the same texts.
TEST_F(ImportFixture, CommentsAreTheSameWithAndWithoutTheLabel) {
    // Mixes what the two ways of reading could treat differently: a tab, dropped brackets, a
    // comment over the limit, a bracket as the very last character and a comment that is never
    // closed.
    const std::string text = "1. e4 {plain} e5 {tab\there (x [y} 2. Nf3 {" + kLongComment +
                             "} Nc6 {" + std::string(300, 'b') + "(" + "} 3. Bb5 {unclosed a(b";
    // Plays the text into a new session on each call and returns the comments in move order, so
    // that the two runs share nothing but the text.
    auto comments = [&](bool withLabel) {
        FakeUi quiet;
        Session s(quiet);
        ImportOptions options;
        if (withLabel) options.showLabel = [](const std::string&) {};
        importGameText(s, text, options);
        std::vector<std::string> all;
        for (const GameNode* node : gameLineNodes(s)) all.push_back(node->comment);
        return all;
    };
    const std::vector<std::string> fast = comments(false);
    ASSERT_EQ(fast.size(), 5u);
    EXPECT_EQ(fast[0], "plain");
    EXPECT_EQ(fast[1], "tab here x y");
    EXPECT_EQ(fast[3], std::string(300, 'b'));
    // Also covers the cut comment and the unclosed one, which have no expected text of their own
    // above.
    EXPECT_EQ(fast, comments(true));
    // A character to drop or blank at any place of a comment, whichever eight it falls among.
    for (const char special : {'\t', '\x01', '{', '(', '['})
        for (size_t at = 0; at < 19; ++at) {
            // Nineteen characters make two groups of eight and a rest of three, so the special
            // character visits each place in both groups and in the rest.
            std::string comment(19, 'k');
            comment[at] = special;
            std::string expected = comment;
            // A control character is replaced and the length stays 19, even at the end, where the
            // blank is kept. An opening bracket is removed and leaves 18.
            if (special == '\t' || special == '\x01')
                expected[at] = ' ';
            else
                expected.erase(at, 1);
            FakeUi quiet;
            Session s(quiet);
            importGameText(s, "1. e4 {" + comment + "} e5");
            const auto line = gameLineNodes(s);
            ASSERT_EQ(line.size(), 2u);
            EXPECT_EQ(line[0]->comment, expected) << "at " << at;
        }
}

TEST_F(ImportFixture, TagsFillTheHeader) {
    importGameText(session, "[Event \"Open\"]\n[Site \"?\"]\n[Date \"2024.03.01\"]\n"
                            "[Round \"3\"]\n[White \"Smith, John\"]\n[Black \"?\"]\n"
                            "[Result \"1/2-1/2\"]\n[ECO \"C20\"]\n[TimeControl \"40/7200\"]\n"
                            "[Annotator \"Me\"]\n[Empty \"\"]\n[Broken \"value]\n\n"
                            "1. e4 e5 1/2-1/2");
    const GameHeader& h = session.header;
    // Event, Site and Round share this field, each value followed by two blanks. The Site is a
    // question mark, which counts as unknown and adds nothing, so Open and 3 stand side by side.
    EXPECT_EQ(h.tournament, "Open  3  ");
    EXPECT_EQ(h.startDate, "2024.03.01");
    EXPECT_EQ(h.white, "Smith, John");
    EXPECT_EQ(h.black, "");
    // The header field takes its text from the TimeControl tag.
    EXPECT_EQ(h.adjudicationDate, "40/7200");
    EXPECT_EQ(h.result, GameResult::Draw);
    // The other tags are kept with the game, not in its comment; every tag in its order.
    EXPECT_EQ(h.comment, "");
    // Twelve tags are in the text, but Broken has no closing quote and is left out without a
    // message. Empty is kept, since an empty value is still a value, and the question marks count
    // as tags too.
    ASSERT_EQ(h.tags.size(), 11u);
    EXPECT_EQ(h.tags[7], (PgnTag{"ECO", "C20"}));
    EXPECT_EQ(h.tags[10], (PgnTag{"Empty", ""}));
    EXPECT_EQ(gameLineText(session), "e4 e5");
    EXPECT_TRUE(ui.messages().empty());
}

// A value is read where it stands until an escape or a control character, which is read as a
// blank, makes it a copy; the part before either is kept.
TEST_F(ImportFixture, TagValuesWithEscapesAndControlCharacters) {
    importGameText(session, "[White \"Smith\tJohn\"]\n[Black \"A \\\"B\\\" C\"]\n"
                            "[Opening \"x\\\\y\x01z\"]\n[Event \"\\\"\"]\n\n1. e4 *");
    const GameHeader& h = session.header;
    EXPECT_EQ(h.white, "Smith John");
    EXPECT_EQ(h.black, "A \"B\" C");
    EXPECT_EQ(h.comment, "");
    ASSERT_EQ(h.tags.size(), 4u);
    // Two backslashes in the PGN text stand for one, and the control character after the y becomes
    // a blank.
    EXPECT_EQ(h.tags[2], (PgnTag{"Opening", "x\\y z"}));
    EXPECT_EQ(h.tournament, "\"  ");
    EXPECT_EQ(gameLineText(session), "e4");
}

TEST_F(ImportFixture, HeaderFieldsAreCutToTheirLimits) {
    // Each value is longer than its field. The tags and the move also share one line, so a tag
    // must end at its bracket and not at a line break.
    const std::string longName(40, 'n');
    importGameText(session, "[White \"" + longName + "\"][Event \"" + std::string(70, 'e') +
                                "\"][Date \"" + std::string(20, '9') + "\"] 1. e4");
    EXPECT_EQ(session.header.white, std::string(kMaxPlayerName, 'n'));
    EXPECT_EQ(session.header.tournament.size(), kMaxTournament);
    EXPECT_EQ(session.header.startDate.size(), kMaxHeaderDate);
}

TEST_F(ImportFixture, ResultTagAgainstTheMoves) {
    ImportResult r = importGameText(session, "[Result \"1-0\"] 1. f3 e5 2. g4 Qh4# 0-1");
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"PGN result contradicted"});
    // The contradiction is only reported: it doesn't count as stopping the import, and the result
    // after the moves wins over the tag.
    EXPECT_TRUE(r.stopMessage.empty());
    EXPECT_EQ(session.header.result, GameResult::BlackWin);
    // The end of the import announces the mate and marks the last move.
    EXPECT_TRUE(r.finalOutcome.announced);
    EXPECT_TRUE(r.finalOutcome.checkmate);
    EXPECT_EQ(gameLineNodes(session).back()->comment, " # ");

    FakeUi ui2;
    Session other(ui2);
    importGameText(other, "[Result \"unfinished\"]\n[White \"A\"] 1. e4 *");
    EXPECT_EQ(ui2.messages(), std::vector<std::string>{"Result=unfinished?"});
    // A Result value that isn't known is reported and leaves the result open, while the tag after
    // it and the moves are still read.
    EXPECT_EQ(other.header.result, GameResult::Unknown);
    EXPECT_EQ(other.header.white, "A");
    EXPECT_EQ(gameLineText(other), "e4");
}

TEST_F(ImportFixture, TextEncodings) {
    // The same name in UTF-8 and in Windows-1252; the program keeps both in UTF-8, with every
    // character, those Windows-1252 lacks included.
    importGameText(session, "[White \"R\xC3\xA9ti, Richard\"][Black \"\xE2\x82\xAC\xE4\xB8\xAD\"] "
                            "1. Nf3 {\xC3\xA9tude} d5");
    EXPECT_EQ(session.header.white, "R\xC3\xA9ti, Richard");
    EXPECT_EQ(session.header.black, "\xE2\x82\xAC\xE4\xB8\xAD"); // the euro sign and a Chinese one
    EXPECT_EQ(gameLineNodes(session).front()->comment, "\xC3\xA9tude");

    FakeUi ui2;
    Session other(ui2);
    // Here E9 is followed by a plain letter, which UTF-8 doesn't allow, so the bytes are taken as
    // Windows-1252: E9 becomes C3 A9, and 80, the euro sign, becomes E2 82 AC.
    importGameText(other, "[White \"R\xE9ti, Richard\"] 1. Nf3 {\xE9tude \x80} d5");
    EXPECT_EQ(other.header.white, "R\xC3\xA9ti, Richard");
    EXPECT_EQ(gameLineNodes(other).front()->comment, "\xC3\xA9tude \xE2\x82\xAC");
}

TEST_F(ImportFixture, ProgressLabelScrollsWithThirtyCharacters) {
    std::vector<std::string> labels;
    ImportOptions options;
    options.showLabel = [&](const std::string& label) { labels.push_back(label); };
    importGameText(session, "[Event \"A long event name here\"] 1. e4 e5 2. Nf3 Nc6 3. Bb5",
                   options);
    // Must stop the test when no label came, because back() on an empty vector is undefined.
    ASSERT_FALSE(labels.empty());
    for (const std::string& label : labels) EXPECT_LE(label.size(), 30u);
    // The label drops text at its front as it scrolls, so the move read last stands at its end.
    EXPECT_EQ(labels.back().substr(labels.back().size() - 3), "Bb5");
}

TEST(ClipboardImport, EmptyClipboardImportsNothing) {
    // Returns an empty text, as a clipboard without any text would; setText has nothing to do
    // because an import only reads.
    struct EmptyClipboard : Clipboard {
        std::string text() const override { return {}; }
        void setText(const std::string&) override {}
    } clipboard;
    FakeUi ui;
    Session session(ui);
    const ImportResult r = importFromClipboard(session, clipboard);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{"There is no text in the clipboard to import from"});
    EXPECT_EQ(r.movesImported, 0);
    // The tree must still be bare: with nothing to import, the user gets a message and no node is
    // added.
    EXPECT_EQ(session.tree.startNode->firstChild, nullptr);
}

} // namespace
} // namespace zrk
