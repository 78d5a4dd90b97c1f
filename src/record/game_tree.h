#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "record/game_node.h"
#include "rules/board.h"

namespace zrk {

// Ids are issued by a 16-bit counter and files carry links as 16-bit values.
constexpr NodeId kMaxNodeId = 32767;

// Visitors receive the node and its depth below the node the walk started from.
using NodeVisitor = std::function<void(GameNode*, int depth)>;

// The one game: its tree of moves, the current node, the id counter and the start position.
// The tree owns its nodes; every node but the start node sits exactly once in its parent's child
// ring, ids are unique and lastId is at least the largest id in the tree. The Game line is the
// path from the start node through the children whose isGame is set.
class GameTree {
public:
    GameTree() = default;
    GameTree(const GameTree&) = delete;
    GameTree& operator=(const GameTree&) = delete;
    ~GameTree() { freeTree(); }

    GameNode* startNode = nullptr;
    GameNode* currentNode = nullptr;
    std::int16_t lastId = 0;
    bool modified = false;
    std::string fileName;
    bool gameOpen = false;
    bool setUpStart = false;
    Board startBoard = emptyBoard();
    bool whiteStarts = true;
    // The en-passant file of a start position read from a FEN text; game files do not store it.
    std::int16_t startEnPassantFile = 0;
    bool shortFormsValid = true;
    bool quietMode = false;
    // Nodes currently allocated, the start node included.
    int nodesInUse = 0;

    // Releases every node.
    void freeTree();

    // A fresh node with the defaults of a new move (empty texts, no days recorded).
    GameNode* allocateNode();
    void releaseNode(GameNode* node);

    // Links node into the ring of parent's children: as the only child when parent is a leaf,
    // otherwise right after the first child, so adding B, C and D below a node whose first child
    // is A leaves the ring A, D, C, B.
    static void linkChild(GameNode* parent, GameNode* node);

    // The Game child of a node: the first child with isGame met in ring order starting after
    // firstChild and ending with firstChild itself; null when there is none.
    static GameNode* gameChild(const GameNode* node);

    // Children before their parent: the subtree of firstChild, then those of the following
    // siblings, then the node itself. A child's successor is read before its subtree is visited,
    // so the visitor may release the node it is given.
    static void walkSubtree(GameNode* node, const NodeVisitor& visit);
    // The same, visiting nodes at depths 0 to the limit only.
    static void walkSubtreeToDepth(GameNode* node, const NodeVisitor& visit, int depthLimit);
    // Parents before children: the node; for a Variation move its children; then the siblings
    // that follow it in its ring; for a Game move its children last.
    static void walkParentsFirst(GameNode* node, const std::function<void(GameNode*)>& visit);

    // The node with this id, or null.
    GameNode* nodeById(NodeId id) const;

    // The number of nodes of the subtree, the node included.
    static int subtreeSize(GameNode* node);
};

} // namespace zrk
