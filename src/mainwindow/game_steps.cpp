/*
 * Looks one move ahead of the current node; a node without children and one whose children include
 * no Game move get different messages.
 */
#include "mainwindow/game_steps.h"

#include "record/game_tree.h"
#include "record/session.h"

namespace zrk {

GameStep nextGameMove(const Session& session) {
    const GameNode* current = session.tree.currentNode;
    if (!current || !current->firstChild) return {{}, "No moves recorded"};
    const GameNode* game = GameTree::gameChild(current);
    if (!game) return {{}, "No more game moves"};
    return {"* " + game->longMove, {}};
}

} // namespace zrk
