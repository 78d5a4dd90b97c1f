#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// Released nodes are kept for reuse until the tree itself goes, so replacing one game by the next
// (a batch import writes thousands in a row) costs no allocation once the first is built.
class GameTree {
public:
    GameTree() = default;
    GameTree(const GameTree&) = delete;
    GameTree& operator=(const GameTree&) = delete;
    ~GameTree();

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
    // The number of the first move of a set-up start, from a FEN text's move number; 1 for
    // every start made otherwise. Game files keep it after the set-up letter of line 2.
    int firstMoveNumber = 1;
    // The half-move clock of a set-up start (plies since the last capture or pawn move before
    // it), from a FEN text; 0 for every start made otherwise. Game files keep it after the move
    // number, and only when it is not 0.
    int startHalfmoveClock = 0;
    bool shortFormsValid = true;
    // Nodes currently allocated, the start node included.
    int nodesInUse = 0;

    // Releases every node.
    void freeTree();

    // A fresh node with the defaults of a new move (empty texts, no days recorded), whether newly
    // made or a released one reused.
    GameNode* allocateNode();
    // The node is kept for a later allocateNode; it must no longer be linked into the tree.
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
    // walkSubtree's order with the visitor called directly, for the paths that touch every node
    // of every game (writing game files). visit(GameNode*, int depth).
    template <typename Visit>
    static void walkChildrenFirst(GameNode* node, Visit&& visit, int depthLimit = 1 << 30);
    // Parents before children: the node; for a Variation move its children; then the siblings
    // that follow it in its ring; for a Game move its children last.
    static void walkParentsFirst(GameNode* node, const std::function<void(GameNode*)>& visit);

    // The node with this id, or null.
    GameNode* nodeById(NodeId id) const;

    // The number of nodes of the subtree, the node included.
    static int subtreeSize(GameNode* node);

private:
    // Released nodes, chained through nextSibling.
    GameNode* freeNodes_ = nullptr;
    // freeTree's work list, kept so that freeing a tree allocates nothing.
    std::vector<GameNode*> pending_;
};

template <typename Visit>
void GameTree::walkChildrenFirst(GameNode* root, Visit&& visit, int depthLimit) {
    // One node of the walk in progress: the node, and the child whose subtree comes next.
    struct Frame {
        GameNode* node;
        GameNode* first; // firstChild as it was when the node's children were entered
        GameNode* next;  // next child to visit, or null when all are done
    };
    if (!root) return;
    // Iterative, so a Game line of tens of thousands of moves needs no deep call stack; a typical
    // game's depth fits the first reservation.
    std::vector<Frame> stack;
    stack.reserve(256);
    auto enter = [&](GameNode* node) {
        const bool descend = static_cast<int>(stack.size()) < depthLimit;
        GameNode* first = descend ? node->firstChild : nullptr;
        stack.push_back({node, first, first});
    };
    enter(root);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next) {
            GameNode* child = frame.next;
            GameNode* successor = child->nextSibling;
            frame.next = (successor == frame.first || !successor) ? nullptr : successor;
            enter(child);
            continue;
        }
        GameNode* node = frame.node;
        stack.pop_back();
        visit(node, static_cast<int>(stack.size()));
    }
}

} // namespace zrk
