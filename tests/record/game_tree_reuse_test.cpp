#include "record/game_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace zrk {
namespace {

// Every field as a default-constructed node has it.
void expectFresh(const GameNode& node) {
    const GameNode fresh;
    EXPECT_EQ(node.parent, fresh.parent);
    EXPECT_EQ(node.firstChild, fresh.firstChild);
    EXPECT_EQ(node.nextSibling, fresh.nextSibling);
    EXPECT_EQ(node.isGame, fresh.isGame);
    EXPECT_EQ(node.startFlags, fresh.startFlags);
    EXPECT_EQ(node.received, fresh.received);
    EXPECT_EQ(node.sent, fresh.sent);
    EXPECT_EQ(node.daysTaken, fresh.daysTaken);
    EXPECT_EQ(node.longMove, fresh.longMove);
    EXPECT_EQ(node.shortMove, fresh.shortMove);
    EXPECT_EQ(node.comment, fresh.comment);
    EXPECT_EQ(node.id, fresh.id);
    EXPECT_EQ(node.docLevel, fresh.docLevel);
    EXPECT_EQ(node.docWeight, fresh.docWeight);
    EXPECT_EQ(node.docRow, fresh.docRow);
}

// A start node with a line of children below it, every field of every node set.
GameNode* buildLine(GameTree& tree, int length) {
    GameNode* parent = nullptr;
    for (int i = 1; i <= length; ++i) {
        GameNode* node = tree.allocateNode();
        node->isGame = true;
        node->startFlags = 0x0F;
        node->received = "12/03/1997";
        node->sent = "15/03/1997";
        node->daysTaken = 4;
        node->longMove = " e2-e4";
        node->shortMove = " e4";
        node->comment = std::string(60, 'c'); // too long for the string's own buffer
        node->id = i;
        node->docLevel = 2;
        node->docWeight = 3;
        node->docRow = -1;
        if (parent) {
            GameTree::linkChild(parent, node);
        } else {
            tree.startNode = tree.currentNode = node;
        }
        parent = node;
    }
    return parent;
}

TEST(GameTreeReuse, ReleasedNodesComeBackFresh) {
    GameTree tree;
    buildLine(tree, 50);
    EXPECT_EQ(tree.nodesInUse, 50);
    tree.freeTree();
    EXPECT_EQ(tree.nodesInUse, 0);

    // More nodes than were released: the reused ones and the new ones look alike.
    std::vector<GameNode*> loose;
    for (int i = 0; i < 60; ++i) {
        loose.push_back(tree.allocateNode());
        expectFresh(*loose.back());
    }
    EXPECT_EQ(tree.nodesInUse, 60);
    for (GameNode* node : loose) tree.releaseNode(node);
    EXPECT_EQ(tree.nodesInUse, 0);

    // Released one by one, in the middle of a walk, as a removed variation is.
    GameTree second;
    buildLine(second, 20);
    GameNode* cut = second.startNode->firstChild->firstChild;
    cut->parent->firstChild = nullptr;
    GameTree::walkSubtree(cut, [&](GameNode* node, int) { second.releaseNode(node); });
    EXPECT_EQ(second.nodesInUse, 2);
    EXPECT_EQ(GameTree::subtreeSize(second.startNode), 2);
    for (int i = 0; i < 18; ++i) {
        GameNode* node = second.allocateNode();
        expectFresh(*node);
        GameTree::linkChild(second.startNode, node);
    }
    EXPECT_EQ(second.nodesInUse, 20);
    EXPECT_EQ(GameTree::subtreeSize(second.startNode), 20);
}

// Many games in a row reuse the first game's nodes; each tree built from them is whole.
TEST(GameTreeReuse, SuccessiveGamesBuildWholeTrees) {
    GameTree tree;
    for (int game = 1; game <= 5; ++game) {
        tree.freeTree();
        const int length = 10 * game % 7 + 3;
        buildLine(tree, length);
        EXPECT_EQ(tree.nodesInUse, length);
        EXPECT_EQ(GameTree::subtreeSize(tree.startNode), length);
        EXPECT_EQ(tree.nodeById(length)->parent->id, length - 1);
    }
}

} // namespace
} // namespace zrk
