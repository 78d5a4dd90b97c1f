/*
 * Turns nodes of the game tree into the text shown for them, climbing the parent links for a
 * move's depth and for the moves before it.
 */
#include "record/tree_notation.h"

#include "record/nag_symbols.h"

namespace zrk {

std::string displayedMove(const GameNode& node, const NotationStyle& style) {
    return translateMove(style.shortAlgebraic ? node.shortMove : node.longMove, style.language);
}

std::string moveNumberPrefix(const GameNode* node) {
    int depth = 0;
    for (const GameNode* n = node; n && n->parent; n = n->parent) ++depth;
    // Depth 1 gives "1. ", depth 23 gives "12. ".
    if (depth % 2 == 1) return std::to_string(depth / 2 + 1) + ". ";
    return "    ";
}

std::vector<std::string> fillLatestMoves(const GameNode* current, const NotationStyle& style) {
    std::vector<std::string> lines;
    // The climb meets later moves first, hence the insertion at the front; the start node gets no
    // line.
    for (const GameNode* n = current; n && n->parent && lines.size() < 8; n = n->parent)
        lines.insert(lines.begin(),
                     moveNumberPrefix(n) + displayedMove(*n, style) + nagsAfterMove(n->nags));
    return lines;
}

} // namespace zrk
