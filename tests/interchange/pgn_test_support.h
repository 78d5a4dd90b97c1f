#pragma once

#include <string>
#include <vector>

#include "record/game_tree.h"
#include "record/session.h"
#include "rules/fen.h"

namespace zrk::testing {

// The Game line from the start node, one node per move.
inline std::vector<const GameNode*> gameLineNodes(const Session& session) {
    std::vector<const GameNode*> nodes;
    for (const GameNode* n = GameTree::gameChild(session.tree.startNode); n;
         n = GameTree::gameChild(n))
        nodes.push_back(n);
    return nodes;
}

// The short forms of the Game line, each without its leading blank, separated by blanks.
inline std::string gameLineText(const Session& session) {
    std::string text;
    for (const GameNode* n : gameLineNodes(session)) {
        std::string move = n->shortMove;
        if (!move.empty() && move[0] == ' ') move.erase(0, 1);
        text += (text.empty() ? "" : " ") + move;
    }
    return text;
}

// Starts the session's game from a FEN position; false when the FEN is refused.
inline bool startFromFen(Session& session, const std::string& fen) {
    const FenResult read = readFen(fen);
    if (!read.position) return false;
    session.startFromPosition(read.position->board, read.position->whiteToMove,
                              read.position->castlingLost, read.position->enPassantFile);
    return true;
}

} // namespace zrk::testing
