#pragma once

#include <string>

#include "record/game_tree.h"
#include "record/session.h"

namespace zrk {

// Adds to tree a every line of tree b that a does not hold yet, as Variations. Moves are
// compared by their long texts, exactly. A line of b that leaves a at some node is moved there
// whole, inserted right after that node's first child, and its nodes get new ids above a's
// lastId, each node after all nodes below it. b is consumed: every node but its start node is
// moved into a or released. The comment of a node of b whose move a holds already is added to
// the comment of a's node, after "; ", when it is not there yet and both fit in one comment;
// commentsNotTaken, when given, counts those that did not fit (the start nodes' comments
// included). Returns the number of nodes added. The caller has made sure that both trees start
// from the same position and that the new ids fit (mergedNodeCount).
int mergeTrees(GameTree& a, GameTree& b, int* commentsNotTaken = nullptr);

// The number of nodes of b that mergeTrees would add to a; neither tree changes.
int mergedNodeCount(const GameTree& a, const GameTree& b);

// True when both games start from the same position: the standard one, or the same set-up
// board, side to move, castling rights and en-passant file.
bool sameStartPosition(const GameTree& a, const GameTree& b);

// The result of merging another game file into the session's game.
struct MergeOutcome {
    bool merged = false;
    int added = 0;
    int commentsNotTaken = 0; // comments of shared moves that found no room (mergeTrees)
    // "X has been merged into N to give \"Merged\"", followed by " (2 comments of it not taken:
    // no room)" when some were not, or the reason nothing was merged.
    std::string message;
};

// Reads the file at path as a game of its own and merges it into the session's game. The
// session's game keeps its own game details, takes the other file's view and notation options,
// is marked modified and named Merged.zrk in the other file's directory, and shows its Game line.
// When the file cannot be read, starts from another position, or would take the game past the most
// ids a file can hold, the session's game is left exactly as it was and the message says why (a
// file that cannot be read has been reported by the reader already; its message is then empty). A
// file in the layout without short forms is converted in memory only. interactive shows the
// reader's progress.
MergeOutcome mergeGameFile(Session& session, const std::string& path, bool interactive);

// Merged.zrk in the directory of the file at path.
std::string mergedFileName(const std::string& path);

} // namespace zrk
