#pragma once

#include <cstdint>
#include <string>

#include "record/nag_list.h"

namespace zrk {

using NodeId = std::int32_t;

// Stored text fields are cut to these lengths.
constexpr size_t kMaxDateText = 15;
constexpr size_t kMaxMoveText = 14;
constexpr size_t kMaxCommentText = 4000;

// One move of the game tree. The children of a node form a circular ring through nextSibling:
// the last child links back to firstChild, and an only child links to itself. The start node
// carries no move: its longMove is "Start node" and its shortMove "Start".
struct GameNode {
    GameNode* parent = nullptr;
    GameNode* firstChild = nullptr;
    GameNode* nextSibling = nullptr;
    bool isGame = false;
    // Castling-loss flags after this move; on the start node those of the start position.
    std::uint8_t startFlags = 0;
    NagList nags;         // the move's annotations: "!", "?", "slight advantage for White", ...
    std::string received; // correspondence: the date the opponent's move came in
    std::string sent;     // the date the reply went out
    std::int16_t daysTaken = -1; // -1: none recorded
    std::string longMove;
    std::string shortMove; // "#" while not yet derived (old-format files)
    std::string comment;
    NodeId id = 0;
    // Work fields of the analysis document and the text export; never stored.
    std::int16_t docLevel = 0;
    std::int16_t docWeight = 0;
    std::int16_t docRow = 0;
};

} // namespace zrk
