#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrk {

class Session;

// Moving back through the game. The tree keeps no positions, so every step back starts again
// from the start position and replays the path's moves up to the position wanted. These
// routines change the position and the current node only: the window redraws and rebuilds the
// legal-move list afterwards (redraw, computeLegalMoves), and beeps where they return false.

// The moves from the start node to the current node, one line per half-move: "1.  e4" for a
// White move, the move under it for Black ("    e5": two blanks and one per digit of the number
// before the move). Line i is the move played at half-move count i, so when a set-up start has
// Black to move, line 0 stands for the start node itself.
struct PathList {
    std::vector<std::string> lines;
    // The first Variation move of the path, the line the Backtrack list selects; -1 when every
    // move of the path is a Game move.
    int preselected = -1;
    // For each line, the annotations of its move as the windows show them (UTF-8), mostly empty.
    std::vector<std::string> annotations;
};
PathList buildPathList(const Session& session);

// Plays the path's move at the current half-move count: the child of the current node that the
// line names. A line that names no child is an internal error: FatalError "Lost move : " and
// the move.
void replayNext(Session& session, const std::vector<std::string>& pathLines);

// Back n moves (Back 1 move, Page Up with 1). False, and nothing changes, at the start node.
bool backMoves(Session& session, int n);

// A click on line clickedLine of the Backtrack list: the position before that move. False, and
// nothing changes, for a line the path does not have.
bool backtrackTo(Session& session, int clickedLine);

// Start of variation: back to the position before the move that left the last branch point on
// the way to the current node. Gives the long text of that move, for the window to select in the
// legal-move list (preselectMove), or nothing, without moving, when no branch lies on the way.
std::optional<std::string> backToDivergence(Session& session);

// Start of game (Home).
void startOfGame(Session& session);

// The caption of the Move details window: "Start" at the start node, else the side that made
// the current move, its number and the move as shown ("White 1:  e4", "Black 1:  e5").
std::string moveDetailsCaption(const Session& session);

} // namespace zrk
