/*
 * Checks the game tree on small trees built by hand: where a new child is linked, the order of the
 * walks, the search for the Game move and the release of nodes. A node points to its first child
 * and the children form a ring through nextSibling, so the orders expected below follow from where
 * linkChild puts each new child. Tests that use SmallTree start from a fresh one and set isGame
 * where they need it.
 */
#include "record/game_tree.h"

#include <gtest/gtest.h>

namespace zrk {
namespace {

// A tree built by hand: start(1) with children A(2), B(3), C(4), D(5) added in that order, and
// E(6) below A.
struct SmallTree {
    GameTree tree;
    // Indexed by node id, so entry 0 stays null.
    GameNode* nodes[7] = {};

    SmallTree() {
        nodes[1] = tree.allocateNode();
        nodes[1]->id = 1;
        nodes[1]->isGame = true;
        tree.startNode = tree.currentNode = nodes[1];
        for (int id = 2; id <= 5; ++id) add(1, id);
        add(2, 6);
    }
    void add(int parent, int id) {
        nodes[id] = tree.allocateNode();
        nodes[id]->id = id;
        GameTree::linkChild(nodes[parent], nodes[id]);
    }
};

// Follows the ring once, from the first child until it comes round again. The parent must have a
// child, since the first one is read before any test.
std::vector<int> ringIds(const GameNode* parent) {
    std::vector<int> ids;
    const GameNode* child = parent->firstChild;
    do {
        ids.push_back(child->id);
        child = child->nextSibling;
    } while (child != parent->firstChild);
    return ids;
}

TEST(GameTree, LaterChildrenGoRightAfterTheFirst) {
    SmallTree t;
    // Adding 3 gives 2,3; adding 4 gives 2,4,3; adding 5 gives 2,5,4,3.
    EXPECT_EQ(ringIds(t.nodes[1]), (std::vector<int>{2, 5, 4, 3}));
    EXPECT_EQ(t.nodes[6]->nextSibling, t.nodes[6]); // an only child links to itself
}

TEST(GameTree, WalkSubtreeVisitsChildrenBeforeParents) {
    SmallTree t;
    std::vector<std::pair<int, int>> visits;
    GameTree::walkSubtree(t.tree.startNode, [&](GameNode* n, int depth) {
        visits.push_back({n->id, depth});
    });
    EXPECT_EQ(visits,
              (std::vector<std::pair<int, int>>{{6, 2}, {2, 1}, {5, 1}, {4, 1}, {3, 1}, {1, 0}}));

    std::vector<int> shallow;
    GameTree::walkSubtreeToDepth(
        t.tree.startNode, [&](GameNode* n, int) { shallow.push_back(n->id); }, 1);
    // Node 6 lies at depth 2, below the limit of 1, so it is not visited.
    EXPECT_EQ(shallow, (std::vector<int>{2, 5, 4, 3, 1}));
    GameTree::walkSubtree(nullptr, [&](GameNode*, int) { FAIL(); });
}

TEST(GameTree, WalkParentsFirstOrder) {
    SmallTree t;
    t.nodes[2]->isGame = true; // A and E are Game moves, the others Variations
    t.nodes[6]->isGame = true;
    std::vector<int> order;
    GameTree::walkParentsFirst(t.tree.startNode, [&](GameNode* n) { order.push_back(n->id); });
    // A Game move's children come after its siblings; a Variation's before.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 4, 3, 6}));
    t.nodes[2]->isGame = false;
    order.clear();
    GameTree::walkParentsFirst(t.tree.startNode, [&](GameNode* n) { order.push_back(n->id); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 6, 5, 4, 3}));
}

TEST(GameTree, GameChildIsSearchedAfterTheFirstChild) {
    SmallTree t;
    // The start node is a Game node itself, but only its children count here, and none is marked
    // yet.
    EXPECT_EQ(GameTree::gameChild(t.nodes[1]), nullptr);
    t.nodes[2]->isGame = true;
    t.nodes[4]->isGame = true;
    EXPECT_EQ(GameTree::gameChild(t.nodes[1]), t.nodes[4]); // ring 2,5,4,3: 4 comes before 2
}

TEST(GameTree, FreeTreeReleasesEveryNode) {
    SmallTree t;
    EXPECT_EQ(t.tree.nodesInUse, 6);
    EXPECT_EQ(GameTree::subtreeSize(t.tree.startNode), 6);
    EXPECT_EQ(t.tree.nodeById(6), t.nodes[6]);
    EXPECT_EQ(t.tree.nodeById(9), nullptr);
    t.tree.freeTree();
    EXPECT_EQ(t.tree.nodesInUse, 0);
    EXPECT_EQ(t.tree.startNode, nullptr);
}

// A walk that called itself for each level would nest 200,000 calls on this line and could exhaust
// the stack.
TEST(GameTree, DeepLinesNeedNoDeepStack) {
    GameTree tree;
    GameNode* node = tree.startNode = tree.allocateNode();
    for (int i = 0; i < 200000; ++i) {
        GameNode* child = tree.allocateNode();
        GameTree::linkChild(node, child);
        node = child;
    }
    EXPECT_EQ(GameTree::subtreeSize(tree.startNode), 200001);
    int visited = 0;
    GameTree::walkParentsFirst(tree.startNode, [&](GameNode*) { ++visited; });
    EXPECT_EQ(visited, 200001);
}

} // namespace
} // namespace zrk
