#pragma once

#include <string>

namespace zrk {

class Session;

// A step along the game that the keys Page Up and Page Down take: either the entry to play or
// the text to show instead.
struct GameStep {
    std::string entry;   // "* " and the Game child's long text, when there is one
    std::string message; // "No moves recorded", "No more game moves"
};

// The Game move after the current node.
GameStep nextGameMove(const Session& session);

} // namespace zrk
