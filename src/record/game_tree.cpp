#include "record/game_tree.h"

#include <vector>

namespace zrk {

void GameTree::freeTree() {
    // Every node goes, so the order does not matter: each node hands on its children's ring
    // before it is released.
    std::vector<GameNode*> pending;
    if (startNode) pending.push_back(startNode);
    while (!pending.empty()) {
        GameNode* node = pending.back();
        pending.pop_back();
        if (GameNode* first = node->firstChild) {
            GameNode* child = first;
            do {
                pending.push_back(child);
                child = child->nextSibling;
            } while (child && child != first);
        }
        releaseNode(node);
    }
    startNode = nullptr;
    currentNode = nullptr;
}

GameNode* GameTree::allocateNode() {
    auto* node = new GameNode;
    ++nodesInUse;
    return node;
}

void GameTree::releaseNode(GameNode* node) {
    delete node;
    --nodesInUse;
}

void GameTree::linkChild(GameNode* parent, GameNode* node) {
    node->parent = parent;
    if (!parent->firstChild) {
        parent->firstChild = node;
        node->nextSibling = node;
    } else {
        node->nextSibling = parent->firstChild->nextSibling;
        parent->firstChild->nextSibling = node;
    }
}

GameNode* GameTree::gameChild(const GameNode* node) {
    GameNode* first = node ? node->firstChild : nullptr;
    if (!first) return nullptr;
    GameNode* child = first;
    do {
        child = child->nextSibling;
        if (!child) return nullptr;
        if (child->isGame) return child;
    } while (child != first);
    return nullptr;
}

namespace {

// One node of a post-order walk in progress: the node, and the child whose subtree comes next.
struct WalkFrame {
    GameNode* node;
    GameNode* first; // firstChild as it was when the node's children were entered
    GameNode* next;  // next child to visit, or null when all are done
};

// Walks iteratively, so a Game line of tens of thousands of moves needs no deep call stack.
void walk(GameNode* root, const NodeVisitor& visit, int depthLimit) {
    if (!root) return;
    std::vector<WalkFrame> stack;
    auto enter = [&](GameNode* node) {
        const bool descend = static_cast<int>(stack.size()) < depthLimit;
        GameNode* first = descend ? node->firstChild : nullptr;
        stack.push_back({node, first, first});
    };
    enter(root);
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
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

} // namespace

void GameTree::walkSubtree(GameNode* node, const NodeVisitor& visit) {
    walk(node, visit, 1 << 30);
}

void GameTree::walkSubtreeToDepth(GameNode* node, const NodeVisitor& visit, int depthLimit) {
    walk(node, visit, depthLimit);
}

void GameTree::walkParentsFirst(GameNode* node, const std::function<void(GameNode*)>& visit) {
    struct Task {
        GameNode* node;
        bool withSiblings;
    };
    std::vector<Task> tasks;
    if (node) tasks.push_back({node, true});
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        GameNode* n = task.node;
        visit(n);
        // Pushed in reverse, so they run as: Variation children, siblings, Game children.
        if (n->isGame && n->firstChild) tasks.push_back({n->firstChild, true});
        if (task.withSiblings) {
            std::vector<GameNode*> siblings;
            for (GameNode* s = n->nextSibling; s && s != n; s = s->nextSibling) {
                siblings.push_back(s);
                if (siblings.size() > 40000) break; // a ring that never closes
            }
            for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
                tasks.push_back({*it, false});
        }
        if (!n->isGame && n->firstChild) tasks.push_back({n->firstChild, true});
    }
}

GameNode* GameTree::nodeById(NodeId id) const {
    GameNode* found = nullptr;
    walkSubtree(startNode, [&](GameNode* node, int) {
        if (!found && node->id == id) found = node;
    });
    return found;
}

int GameTree::subtreeSize(GameNode* node) {
    int count = 0;
    walkSubtree(node, [&](GameNode*, int) { ++count; });
    return count;
}

} // namespace zrk
