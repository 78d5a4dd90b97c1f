/*
 * Lays out a game tree as a table with one row for each listed move, and turns rows back into
 * nodes or tab-separated text. prepareAnalysis comes before buildAnalysis, because the variation
 * codes are made from the docLevel numbers it leaves in the nodes. The build walks parents before
 * children and hands each node to AnalysisBuilder, which fills a row and notes its index in the
 * node's docRow. Children take their code and depth from the parent's row through that index, and
 * analysisNodeAtRow searches for it later.
 */
#include "reports/analysis_document.h"

#include <algorithm>

#include "interchange/text_delivery.h"
#include "interchange/variation_text.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

constexpr size_t kMaxInternationalText = 6;
// A code is a short text like every text of the program: "?", at most 253 levels and a blank.
constexpr size_t kMaxCodeLevels = 253;
// From this depth on a variation is indented by "..." alone.
constexpr int kDeepIndent = 13;

// Level 9 gives '9', 10 gives 'a' and 35 gives 'z'; all levels beyond share '?', so codes there no
// longer tell siblings apart.
char levelCharacter(int level) {
    if (level >= 0 && level <= 9) return static_cast<char>('0' + level);
    if (level >= 10 && level <= 35) return static_cast<char>('a' + level - 10);
    return '?';
}

// The ring of a node's children is numbered from its first child.
void numberRing(GameNode* parent) {
    GameNode* first = parent->firstChild;
    if (!first) return;
    // A Game move at the head of the ring takes 0, so variations count from 1 whether or not the
    // game goes on here.
    std::int16_t level = first->isGame ? 0 : 1;
    GameNode* child = first;
    do {
        child->docLevel = level++;
        // The loop ends at the first child again or at a null link, so a closed ring and an open
        // list both work.
        child = child->nextSibling;
    } while (child && child != first);
}

class AnalysisBuilder {
public:
    AnalysisBuilder(const NotationStyle& style, const AnalysisOptions& options,
                    const GameNode* remembered, AnalysisDocument& document)
        : style_(style), options_(options), remembered_(remembered), document_(document) {
        // A copy, since the flag set next must not reach the caller's style, which displayedMove
        // still uses for the visible move text.
        international_ = style;
        international_.international = true;
    }

    void startCounter(int plies) { counter_ = plies; }
    void visit(GameNode* node);

private:
    void list(GameNode* node);
    void listGameMove(GameNode* node, AnalysisRow& row);
    void listVariation(GameNode* node, AnalysisRow& row, int r);

    // The style, options and document are held by reference and must outlive the builder.
    const NotationStyle& style_;
    NotationStyle international_;
    const AnalysisOptions& options_;
    const GameNode* remembered_;
    AnalysisDocument& document_;
    // The depth of the variation listed in each row (0 for Game moves), so a node's depth and
    // code follow from its parent's without walking up the whole line.
    std::vector<int> depths_;
    int counter_ = 0;
    int whiteDays_ = 0;
    int blackDays_ = 0;
};

void AnalysisBuilder::visit(GameNode* node) {
    // Analysis after the last Game move: the walk leaves the Game line, and its moves are
    // numbered as if the next Game move had been played.
    const GameNode* parent = node->parent;
    if (!node->isGame && parent && parent->isGame && parent->firstChild == node) ++counter_;
    if (node->isGame || options_.incVariations) list(node);
}

void AnalysisBuilder::list(GameNode* node) {
    const int r = static_cast<int>(document_.rows.size());
    if (node == remembered_) document_.selectedRow = r;
    // The reference stays valid because no further row is added until this node's cells are
    // filled.
    AnalysisRow& row = document_.rows.emplace_back();
    row.node = node;
    node->docRow = static_cast<std::int16_t>(r);
    // One depth goes in for each row, which keeps depths_ and document_.rows on the same index;
    // listVariation overwrites the 0.
    depths_.push_back(0);
    if (node->isGame)
        listGameMove(node, row);
    else
        listVariation(node, row, r);
}

void AnalysisBuilder::listGameMove(GameNode* node, AnalysisRow& row) {
    auto& cells = row.cells;
    ++counter_;
    const bool white = counter_ % 2 == 1;
    if (options_.incInternational) {
        std::string code = internationalCode(node->longMove, !white, international_);
        // The leading blank goes first so that it does not use up one of the six characters kept.
        if (!code.empty() && code[0] == ' ') code.erase(0, 1);
        cells[5] = code.substr(0, kMaxInternationalText);
    }
    if (options_.incDates) {
        cells[0] = node->received;
        cells[1] = node->sent;
    }
    const std::string move = displayedMove(*node, style_);
    if (white) {
        // Counter 1 gives "1." and counter 3 gives "2."; Black's moves leave this cell empty and
        // are indented instead.
        cells[3] = std::to_string((counter_ + 1) / 2) + ".";
        cells[4] = move;
    } else {
        cells[4] = "    " + move;
    }
    if (options_.elapsedOption) {
        // A negative daysTaken is shown as "-" and adds nothing to that side's sum. With 5 days so
        // far, a move of 3 days reads "3 / 8".
        const int days = std::max<int>(node->daysTaken, 0);
        int& sum = white ? whiteDays_ : blackDays_;
        sum += days;
        cells[2] = (node->daysTaken < 0 ? std::string("-") : std::to_string(node->daysTaken)) +
                   " / " + std::to_string(sum);
    }
    if (options_.incComments) cells[6] = node->comment;
}

void AnalysisBuilder::listVariation(GameNode* node, AnalysisRow& row, int r) {
    auto& cells = row.cells;
    const GameNode* parent = node->parent;
    // Only the first variation that is its Game move's first child sets the boundary, the place
    // where analysis goes on from the last Game move.
    if (document_.boundaryRow == kNoBoundary && parent && parent->isGame &&
        parent->firstChild == node)
        document_.boundaryRow = r;
    // The parent is a Game move, or a variation listed before this node (parents come first).
    int depth = 1;
    std::string code;
    // The shortcut needs a parent that already has a row in this build; otherwise the code is made
    // by climbing the tree.
    if (parent && !parent->isGame && parent->docRow >= 0 && parent->docRow < r) {
        const size_t pr = static_cast<size_t>(parent->docRow);
        depth = depths_[pr] + 1;
        code = document_.rows[pr].cells[4];
        code.pop_back(); // the blank
        // A second child, level 2, of "?1 " becomes "?12 ". At 253 levels the code stops growing
        // while depth goes on counting.
        if (code.size() - 1 < kMaxCodeLevels) code += levelCharacter(node->docLevel);
        code += ' ';
    } else {
        code = variationCode(node);
        // The "?" and the closing blank are not levels, so "?1 " has depth 1.
        depth = static_cast<int>(code.size()) - 2;
    }
    depths_.back() = depth;
    cells[4] = code;
    // After White's first move the counter is 1 and visit raises it to 2; the analysis move at
    // depth 1 gives 3, "b1", and the reply at depth 2 gives 4, "w2".
    const int s = depth + counter_;
    cells[3] = (s % 2 == 0 ? "w" : "b") + std::to_string(s / 2);
    const std::string indent =
        depth >= kDeepIndent ? std::string("...") : std::string(static_cast<size_t>(depth), '_');
    cells[6] = indent + displayedMove(*node, style_) + "     " + node->comment;
}

} // namespace

std::array<int, kAnalysisColumns> analysisColumnWidths(const AnalysisOptions& options) {
    // A column whose option is off has width 0. The last one also carries the variation moves, so
    // either option opens it.
    return {options.incDates ? 100 : 0,
            options.incDates ? 100 : 0,
            options.elapsedOption ? 60 : 0,
            36,
            192,
            options.incInternational ? 48 : 0,
            options.incComments || options.incVariations ? 800 : 0};
}

void prepareAnalysis(GameTree& tree) {
    // Ordering must come before numbering, since levels follow the order of the ring.
    orderVariations(tree);
    if (!tree.startNode) return;
    GameTree::walkSubtree(tree.startNode, [](GameNode* node, int) { numberRing(node); });
}

GameNode* analysisRememberedNode(GameNode* current, bool incVariations) {
    GameNode* node = current;
    // Without variations a variation node has no row, so the nearest Game move above it stands in;
    // the result is null when there is none.
    if (!incVariations)
        while (node && !node->isGame) node = node->parent;
    return node;
}

std::string variationCode(const GameNode* node) {
    std::string levels;
    for (const GameNode* n = node; n && !n->isGame; n = n->parent)
        levels += levelCharacter(n->docLevel);
    std::reverse(levels.begin(), levels.end());
    // The cut comes after the reversal, so the levels nearest the Game line are kept, as in
    // listVariation.
    if (levels.size() > kMaxCodeLevels) levels.resize(kMaxCodeLevels);
    return "?" + levels + " ";
}

AnalysisDocument buildAnalysis(GameTree& tree, const NotationStyle& style,
                               const AnalysisOptions& options, const GameNode* remembered) {
    AnalysisDocument document;
    document.columnWidths = analysisColumnWidths(options);
    if (!tree.startNode) return document;
    // A row left over from an earlier build must not name a node this build leaves out.
    GameTree::walkChildrenFirst(tree.startNode, [](GameNode* node, int) { node->docRow = -1; });
    document.rows.reserve(static_cast<size_t>(std::max(tree.nodesInUse, 1)));
    AnalysisBuilder builder(style, options, remembered, document);
    // When Black moves first the counter starts at 1, so the first Game move makes it 2 and counts
    // as Black's.
    builder.startCounter(tree.setUpStart && !tree.whiteStarts ? 1 : 0);
    GameTree::walkParentsFirst(tree.startNode->firstChild,
                               [&](GameNode* node) { builder.visit(node); });
    return document;
}

GameNode* analysisNodeAtRow(GameTree& tree, int row) {
    // Row numbers are those left by the latest build; a row that no node carries gives null.
    GameNode* found = nullptr;
    GameTree::walkChildrenFirst(tree.startNode, [&](GameNode* node, int) {
        if (node->docRow == row) found = node;
    });
    return found;
}

std::vector<std::string> analysisRowLines(const AnalysisDocument& document, int first, int last) {
    // The two ends may come in either order and may lie outside the table: with 10 rows, 12 and 5
    // give rows 5 to 9. An empty table gives no lines.
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(document.rows.size()) - 1);
    std::vector<std::string> lines;
    for (int r = first; r <= last; ++r) {
        const auto& cells = document.rows[static_cast<size_t>(r)].cells;
        std::string line = cells[0];
        // Empty cells still get their tab, which keeps the columns aligned when pasted.
        for (int c = 1; c < kAnalysisColumns; ++c) line += '\t' + cells[static_cast<size_t>(c)];
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string copyAnalysisRows(const AnalysisDocument& document, int first, int last,
                             Clipboard& clipboard, EmailWindow* email) {
    return deliverLines(analysisRowLines(document, first, last), clipboard, email);
}

} // namespace zrk
