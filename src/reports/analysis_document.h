#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "record/game_tree.h"
#include "rules/notation.h"

namespace zrk {

// The boxes of "Included with moves :-".
struct AnalysisOptions {
    bool incDates = false;
    bool incVariations = true;
    bool incComments = true;
    bool incInternational = false;
    bool elapsedOption = false;
};

constexpr int kAnalysisColumns = 7;
// The boundary row of a document without analysis after the last Game move.
constexpr int kNoBoundary = 999999;

// One row of the document: Received, Sent, days, number, move or code, international code,
// comment (or, for a variation, the indented move and its comment).
struct AnalysisRow {
    std::array<std::string, kAnalysisColumns> cells;
    GameNode* node = nullptr;
};

// The whole tree as a table: the Game moves in order, after each the variations that branch
// there. Rows from boundaryRow on are the analysis after the last Game move. selectedRow is the
// row of the remembered node (-1 when it is not listed).
struct AnalysisDocument {
    std::vector<AnalysisRow> rows;
    int selectedRow = -1;
    int boundaryRow = kNoBoundary;
    std::array<int, kAnalysisColumns> columnWidths{};
};

// The widths the options give the seven columns; a column left out is 0 wide.
std::array<int, kAnalysisColumns> analysisColumnWidths(const AnalysisOptions& options);

// What opening the document does to the tree: the variations ordered as the text export orders
// them (the new order stays in the game), and every node's docLevel, its place among its
// siblings, numbered 0, 1, 2 ... from a Game move first child and 1, 2, 3 ... otherwise.
void prepareAnalysis(GameTree& tree);

// The node the document selects for the main window's current node: the node itself, or, for a
// variation move while variations are left out, the Game move it branches from.
GameNode* analysisRememberedNode(GameNode* current, bool incVariations);

// The rows of the tree, walked as the moves-with-variations export walks it. Every node's docRow
// is cleared first and set again for the nodes listed, so a row always names the node listed in
// it.
AnalysisDocument buildAnalysis(GameTree& tree, const NotationStyle& style,
                               const AnalysisOptions& options, const GameNode* remembered);

// "?12 ": the docLevel of the node and of each ancestor up to the nearest Game move, outermost
// first, each as a digit, a letter a to z (10 to 35) or "?" (above). Like every text of the
// program it holds at most 255 characters: a line deeper than 253 levels shows its outer ones.
std::string variationCode(const GameNode* node);

// The node of a row: the one whose docRow it is, the last in post-order when several are. Null
// when none is.
GameNode* analysisNodeAtRow(GameTree& tree, int row);

// The rows first to last (in either order), each as its seven cells joined by TAB characters.
std::vector<std::string> analysisRowLines(const AnalysisDocument& document, int first, int last);

// "Selection to Clipboard": the lines on the clipboard and, with an e-mail window, pasted there.
std::string copyAnalysisRows(const AnalysisDocument& document, int first, int last,
                             Clipboard& clipboard, EmailWindow* email);

} // namespace zrk
