#include "record/game_tree.h"

#include <vector>

namespace zrk {

namespace {

// Puts a released node back into the state of a default-constructed one. The texts keep their
// storage, which is what makes reuse worth it. The binding names every field, so a field added to
// GameNode stops the build here until it is reset as well.
void makeFresh(GameNode& node) {
    static const GameNode fresh;
    auto& [parent, firstChild, nextSibling, isGame, startFlags, nags, received, sent, daysTaken,
           longMove, shortMove, comment, id, docLevel, docWeight, docRow] = node;
    parent = fresh.parent;
    firstChild = fresh.firstChild;
    nextSibling = fresh.nextSibling;
    isGame = fresh.isGame;
    startFlags = fresh.startFlags;
    nags.clear();
    received.clear();
    sent.clear();
    daysTaken = fresh.daysTaken;
    longMove.clear();
    shortMove.clear();
    comment.clear();
    id = fresh.id;
    docLevel = fresh.docLevel;
    docWeight = fresh.docWeight;
    docRow = fresh.docRow;
}

} // namespace

GameTree::~GameTree() {
    freeTree();
    while (GameNode* node = freeNodes_) {
        freeNodes_ = node->nextSibling;
        delete node;
    }
}

void GameTree::freeTree() {
    // Every node goes, so the order does not matter: each node hands on its children's ring
    // before it is released.
    pending_.clear();
    if (startNode) pending_.push_back(startNode);
    while (!pending_.empty()) {
        GameNode* node = pending_.back();
        pending_.pop_back();
        if (GameNode* first = node->firstChild) {
            GameNode* child = first;
            do {
                pending_.push_back(child);
                child = child->nextSibling;
            } while (child && child != first);
        }
        releaseNode(node);
    }
    startNode = nullptr;
    currentNode = nullptr;
}

GameNode* GameTree::allocateNode() {
    GameNode* node = freeNodes_;
    if (node) {
        freeNodes_ = node->nextSibling;
        node->nextSibling = nullptr;
    } else {
        node = new GameNode;
    }
    ++nodesInUse;
    return node;
}

void GameTree::releaseNode(GameNode* node) {
    makeFresh(*node);
    node->nextSibling = freeNodes_;
    freeNodes_ = node;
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

void GameTree::walkSubtree(GameNode* node, const NodeVisitor& visit) {
    walkChildrenFirst(node, visit);
}

void GameTree::walkSubtreeToDepth(GameNode* node, const NodeVisitor& visit, int depthLimit) {
    walkChildrenFirst(node, visit, depthLimit);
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
