/*
 * Counts Game and variation moves by walking subtrees of the game tree, once from the start node
 * and once from the current node. Each walk includes its root, which is then taken off the count
 * it was added to.
 */
#include "reports/move_statistics.h"

#include "record/game_tree.h"

namespace zrk {

namespace {

bool countsAsGame(const GameNode* node) {
    return node->isGame || node->parent == nullptr;
}

MoveCounts countSubtree(GameNode* node) {
    MoveCounts counts;
    if (!node) return counts;
    GameTree::walkSubtree(node, [&](GameNode* n, int) {
        // The conditional picks the counter itself, so the increment lands in the chosen field.
        ++(countsAsGame(n) ? counts.gameMoves : counts.variationMoves);
    });
    return counts;
}

} // namespace

MoveStatistics moveStatistics(const GameTree& tree) {
    MoveStatistics stats;
    stats.overall = countSubtree(tree.startNode);
    if (tree.startNode) --stats.overall.gameMoves;
    stats.after = countSubtree(tree.currentNode);
    // The current node may be of either kind, so the test used for counting decides which count
    // drops.
    if (tree.currentNode)
        --(countsAsGame(tree.currentNode) ? stats.after.gameMoves : stats.after.variationMoves);
    return stats;
}

std::string overallText(const MoveCounts& c) {
    return "Total : " + std::to_string(c.gameMoves) + " game and " +
           std::to_string(c.variationMoves) + " variation moves";
}

std::string afterText(const std::string& shortMove, Language language, const MoveCounts& c) {
    return "After " + translateMove(shortMove, language) + " : " + std::to_string(c.gameMoves) +
           " game and " + std::to_string(c.variationMoves) + " variation moves";
}

} // namespace zrk
