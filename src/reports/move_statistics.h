#pragma once

#include <string>

#include "rules/notation.h"

namespace zrk {

class GameTree;

// The move statistics of the current game: its Game moves and variation moves in all, and
// those from the current node on.
struct MoveCounts {
    long gameMoves = 0;
    long variationMoves = 0;
};

struct MoveStatistics {
    MoveCounts overall; // the start node not counted
    MoveCounts after;   // the current node's subtree, the node itself not counted
};

// The start node counts as a Game move, so leaving it out takes one off the Game moves.
MoveStatistics moveStatistics(const GameTree& tree);

// "Total : 40 game and 10 variation moves".
std::string overallText(const MoveCounts& counts);
// "After Nf3 : 12 game and 3 variation moves", the move in its short form in the language.
std::string afterText(const std::string& shortMove, Language language, const MoveCounts& counts);

} // namespace zrk
