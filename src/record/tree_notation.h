#pragma once

#include <string>
#include <vector>

#include "record/game_node.h"
#include "rules/notation.h"

namespace zrk {

// The move of a node as the user sees it: short or long text with the language's letters.
std::string displayedMove(const GameNode& node, const NotationStyle& style);

// The move-number prefix for lists of moves: "12. " at an odd depth below the start node, four
// blanks at an even depth. The depth alone decides, so a game whose set-up start has Black to
// move still numbers its first move 1.
std::string moveNumberPrefix(const GameNode* node);

// The "Latest moves" lines: the last eight moves up to the current node, oldest first.
std::vector<std::string> fillLatestMoves(const GameNode* current, const NotationStyle& style);

} // namespace zrk
