#pragma once

#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "platform/clipboard.h"
#include "record/game_tree.h"
#include "record/session.h"

namespace zrk {

// The choices of the "Moves with Variations" and "HTML" buttons.
struct VariationTextOptions {
    bool html = false;
    bool gameComments = false;     // "(Game) Comment?": comments of Game moves in the plain layout
    bool moveNumbers = false;      // "Variation #s": move numbers on White's variation moves
    bool applets = false;          // "Applet calls": HTML only, each Game move as a board applet
    int clipNum = kClipNumDefault; // the header leaves out the players line at 0
};

// Puts each node's Game move first among its siblings and the variations after it by ascending
// size, equal sizes in their ring order. The new order stays in the tree (later saves write it).
// The alternatives to the very first move and everything below them are left as they are.
void orderVariations(GameTree& tree);

// The moves-with-variations layout or the HTML page. Orders the variations first. With applet
// calls the board goes back to the start and follows the Game line, so the current node is the
// last Game move afterwards.
std::vector<std::string> variationTextLines(Session& session, const VariationTextOptions& options);

// The same, put on the clipboard. Returns the text delivered.
std::string writeVariationText(Session& session, const VariationTextOptions& options,
                               Clipboard& clipboard);

} // namespace zrk
