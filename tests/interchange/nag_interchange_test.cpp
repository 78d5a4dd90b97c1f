// Annotations ($1 to $255 and the glyphs "!", "?", "!!", "??", "!?", "?!") read from PGN text,
// kept through the game file, and written by every layout.
#include <gtest/gtest.h>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/text_delivery.h"
#include "interchange/variation_text.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"

namespace zrk {
namespace {

using testing::FakeUi;
using Codes = std::vector<std::vector<int>>;

// The annotations of every node, parents before children, children in ring order.
void collectCodes(const GameNode* node, Codes& out) {
    // A node without annotations adds an empty entry too, so an entry's place tells its node. In
    // 1. e4 (1. d4! d5 $14) e5 the order is start, e4, e5, d4, d5, since e4's subtree is finished
    // before its sibling.
    out.emplace_back(node->nags.begin(), node->nags.end());
    if (const GameNode* first = node->firstChild) {
        const GameNode* child = first;
        // The siblings form a ring with no null at its end, so the walk stops when it is back at
        // the first child. The null test above covers a node without children.
        do {
            collectCodes(child, out);
            child = child->nextSibling;
        } while (child != first);
    }
}
Codes codesOf(const Session& session) {
    Codes codes;
    collectCodes(session.tree.startNode, codes);
    return codes;
}

// The game as its file holds it, read back into a session of its own.
void throughGameFile(const Session& from, Session& into) {
    Session& writer = const_cast<Session&>(from);
    const std::string bytes = gameFileText(writer);
    into.tree.fileName = "annotated.zrk";
    // ASSERT needs a function that returns void, hence the out parameter. It ends this function
    // alone; the caller runs on to its own comparison of the codes.
    ASSERT_TRUE(restoreGameFromBytes(into, bytes, false)) << bytes;
}

struct Snippet {
    const char* name;
    std::string pgn;
    Codes codes;           // the start node first
    std::string treeMoves; // the pgn-tree layout's movetext
};

TEST(NagImport, SnippetsThroughTheGameFileAndBackAsPgn) {
    // A glyph may stand apart from its move, or after its comment, and still belongs to it: e4 !
    // {best} !? gives 1 and 5, written back as $1 $5 {best}. In the row of codes out of range, 0
    // and 256 are dropped and the second 3 is not added. The plus-minus sign comes once as the
    // single byte B1 and once as UTF-8, and both give 16.
    const Snippet snippets[] = {
        {"the six glyphs glued",
         "1. e4! e5? 2. Nf3!! Nc6?? 3. Bb5!? a6?! *",
         {{}, {1}, {2}, {3}, {4}, {5}, {6}},
         "1.e4 $1 e5 $2 2.Nf3 $3 Nc6 $4 3.Bb5 $5 a6 $6 *"},
        {"numbers in their order",
         "1. e4 $1 $14 e5 $2 *",
         {{}, {1, 14}, {2}},
         "1.e4 $1 $14 e5 $2 *"},
        {"glyphs after a blank and a comment",
         "1. e4 ! {best} !? e5 ?! *",
         {{}, {1, 5}, {6}},
         "1.e4 $1 $5 {best} 1...e5 $6 *"},
        {"after a check sign",
         "1. e4 f5 2. Qh5+! g6 *",
         {{}, {}, {}, {1}, {}},
         "1.e4 f5 2.Qh5+ $1 g6 *"},
        {"the symbols the text layouts write",
         "1. d4 d5 2. c4 = e6 \xB1 3. Nc3 +- *",
         {{}, {}, {}, {10}, {16}, {18}},
         "1.d4 d5 2.c4 $10 e6 $16 3.Nc3 $18 *"},
        {"plain forms of the advantages",
         "1. d4 +/= d5 =/+ 2. c4 +/- e6 -/+ *",
         {{}, {14}, {15}, {16}, {17}},
         "1.d4 $14 d5 $15 2.c4 $16 e6 $17 *"},
        {"symbols of UTF-8 text the code page lacks",
         "1. e4 \u2213 e5 \u221E \u00B1 *",
         {{}, {17}, {13, 16}},
         "1.e4 $17 e5 $13 $16 *"},
        {"codes outside 1 to 255 and repeats",
         "1. e4 $0 $256 $3 $3 e5 *",
         {{}, {3}, {}},
         "1.e4 $3 e5 *"},
        {"in variations",
         "1. e4 (1. d4! d5 $14) e5 *",
         {{}, {}, {}, {1}, {14}},
         "1.e4 (1.d4 $1 d5 $14) 1...e5 *"},
    };
    for (const Snippet& row : snippets) {
        SCOPED_TRACE(row.name);
        FakeUi ui;
        Session imported(ui);
        ImportOptions options;
        options.variations = true;
        const ImportResult result = importGameText(imported, row.pgn, options);
        EXPECT_EQ(result.stopMessage, "");
        EXPECT_EQ(codesOf(imported), row.codes);

        FakeUi readUi;
        // This session gets the game from the file's bytes alone, and the next one from the text
        // written out of this one, so a code lost on either way shows in the comparison after that
        // step.
        Session read(readUi);
        throughGameFile(imported, read);
        EXPECT_EQ(codesOf(read), row.codes);
        const std::vector<std::string> lines = pgnTreeLines(read);
        EXPECT_EQ(lines.back(), row.treeMoves);

        FakeUi againUi;
        Session again(againUi);
        importGameText(again, clipboardText(lines), options);
        EXPECT_EQ(codesOf(again), row.codes);
    }
}

// 1. e4 e5 2. Nf3 with "!" and "slight advantage for White" on e4, "?" on e5 and "=" on Nf3.
void playAnnotatedGame(Session& session) {
    // The glyph counts as code 1, so e4 holds 1 and 14, e5 holds 2 and Nf3 holds 10.
    importGameText(session, "1. e4! $14 e5? 2. Nf3 $10");
}

TEST(NagExport, EveryLayoutWritesTheAnnotationsAfterTheMove) {
    FakeUi ui;
    Session session(ui);
    playAnnotatedGame(session);
    GameTextOptions pgn;
    pgn.pgnStyle = true;
    const std::vector<std::string> pgnLines = gameTextLines(session, TextMode::MovesNewlines, pgn);
    ASSERT_GE(pgnLines.size(), 2u);
    // The moves stand in the line before the last. PGN style writes the glyphs as numbers too: e4!
    // comes out as e4 $1.
    EXPECT_EQ(pgnLines[pgnLines.size() - 2], "1.e4 $1 $14 e5 $2 2.Nf3 $10");
    const std::vector<std::string> newlines =
        gameTextLines(session, TextMode::MovesNewlines, GameTextOptions{});
    // A glyph is glued to its move, and the symbol for 14 follows after a blank. This layout has a
    // line for each move number, so the last two lines hold the game.
    EXPECT_EQ(newlines[newlines.size() - 2], "1.\te4! \u2A72\te5?");
    EXPECT_EQ(newlines.back(), "2.\tNf3 =");
    EXPECT_EQ(gameTextLines(session, TextMode::MovesSemicolons, GameTextOptions{}).back(),
              "1. e4! \u2A72, e5?;  2. Nf3 =,");
    // The extract for the opponent keeps the user's verdicts to itself, as it does the comments.
    const std::vector<std::string> extract =
        gameTextLines(session, TextMode::Correspondence, GameTextOptions{});
    EXPECT_EQ(extract[extract.size() - 3], "1.\te4\te5");
    EXPECT_EQ(extract[extract.size() - 2], "2.\tNf3");
    const std::vector<std::string> variations = variationTextLines(session, VariationTextOptions{});
    std::string joined;
    // The bar between the lines keeps a match from running across two of them.
    for (const std::string& line : variations) joined += line + "|";
    EXPECT_NE(joined.find("e4! \u2A72"), std::string::npos) << joined;
    EXPECT_NE(joined.find("e5?"), std::string::npos) << joined;
}

// What the newline and semicolon layouts write reads back with the same annotations.
TEST(NagExport, TheTextLayoutsReadBackWithTheirAnnotations) {
    FakeUi ui;
    Session session(ui);
    playAnnotatedGame(session);
    const Codes codes = codesOf(session);
    for (TextMode mode : {TextMode::MovesNewlines, TextMode::MovesSemicolons}) {
        FakeUi otherUi;
        Session other(otherUi);
        // These layouts write symbols and not $ codes here, so the import has to turn them back
        // into numbers: the two signs after e4 must give 1 and 14 again.
        const std::string text = clipboardText(gameTextLines(session, mode, GameTextOptions{}));
        const ImportResult result = importGameText(other, text);
        EXPECT_EQ(result.stopMessage, "") << text;
        EXPECT_EQ(codesOf(other), codes) << text;
    }
}

} // namespace
} // namespace zrk
