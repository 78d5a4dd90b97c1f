#include "record/merge.h"

#include <cstring>
#include <vector>

#include "platform/path_text.h"
#include "record/game_file.h"

namespace zrk {

namespace {

// The child of parent with this long text, searched from the first child; null when none.
GameNode* childWithMove(const GameNode* parent, const std::string& longMove) {
    GameNode* first = parent->firstChild;
    if (!first) return nullptr;
    GameNode* child = first;
    do {
        if (child->longMove == longMove) return child;
        child = child->nextSibling;
    } while (child && child != first);
    return nullptr;
}

// Takes x out of its parent's ring. The parent's first child becomes the node before x, so the
// next child taken from this ring is the one that was last.
void unlinkFromRing(GameNode* x) {
    GameNode* parent = x->parent;
    if (x->nextSibling == x) {
        parent->firstChild = nullptr;
    } else {
        GameNode* before = x->nextSibling;
        while (before->nextSibling != x) before = before->nextSibling;
        before->nextSibling = x->nextSibling;
        parent->firstChild = before;
    }
    x->nextSibling = nullptr;
}

// The other game's comment on a move both games hold joins this game's, after "; ", unless it is
// there already. False when the two do not fit in one comment; this game's stays as it was.
bool takeComment(GameNode& into, const std::string& comment) {
    if (comment.empty() || into.comment.find(comment) != std::string::npos) return true;
    if (into.comment.empty()) {
        into.comment = comment;
        return true;
    }
    if (into.comment.size() + 2 + comment.size() > kMaxCommentText) return false;
    into.comment += "; " + comment;
    return true;
}

// New ids for a subtree moved into a, each node after all nodes below it.
int renumber(GameTree& a, GameNode* root) {
    int count = 0;
    GameTree::walkChildrenFirst(root, [&](GameNode* node, int) {
        node->id = ++a.lastId;
        ++count;
    });
    return count;
}

// A move both games have keeps this game's annotations and gains those only the other has.
void addMissingNags(GameNode& mine, const GameNode& other) {
    for (std::uint8_t code : other.nags) mine.nags.add(code);
}

} // namespace

int mergedNodeCount(const GameTree& a, const GameTree& b) {
    struct Pair {
        const GameNode* pa;
        const GameNode* pb;
    };
    int count = 0;
    std::vector<Pair> pending;
    if (a.startNode && b.startNode) pending.push_back({a.startNode, b.startNode});
    while (!pending.empty()) {
        const Pair pair = pending.back();
        pending.pop_back();
        const GameNode* first = pair.pb->firstChild;
        if (!first) continue;
        const GameNode* child = first;
        do {
            if (const GameNode* match = childWithMove(pair.pa, child->longMove))
                pending.push_back({match, child});
            else
                count += GameTree::subtreeSize(const_cast<GameNode*>(child));
            child = child->nextSibling;
        } while (child && child != first);
    }
    return count;
}

int mergeTrees(GameTree& a, GameTree& b, int* commentsNotTaken) {
    GameNode* const b0 = b.startNode;
    if (!a.startNode || !b0) return 0;
    int notTaken = 0;
    // A move both games share keeps this game's comment and annotations and gains the
    // other's where they are missing.
    const auto shared = [&](GameNode* pa, const GameNode* pb) {
        if (!takeComment(*pa, pb->comment)) ++notTaken;
        addMissingNags(*pa, *pb);
    };
    shared(a.startNode, b0);
    GameTree::walkSubtree(b0, [](GameNode* node, int) { node->isGame = false; });
    b0->isGame = true;

    // The descent from the roots, kept as a stack: each level pairs a node of a with the node of
    // b that has the same path. A level whose b node has no child left is pruned.
    struct Level {
        GameNode* pa;
        GameNode* pb;
    };
    addMissingNags(*a.startNode, *b0);
    std::vector<Level> levels{{a.startNode, b0}};
    int added = 0;
    while (!levels.empty()) {
        const Level level = levels.back();
        GameNode* b1 = level.pb->firstChild;
        if (!b1) {
            levels.pop_back();
            if (level.pb != b0) {
                unlinkFromRing(level.pb);
                b.releaseNode(level.pb);
            }
            continue;
        }
        if (!level.pa->firstChild) {
            // Everything below this b node is new: its whole ring moves.
            level.pa->firstChild = b1;
            GameNode* child = b1;
            do {
                child->parent = level.pa;
                const int moved = renumber(a, child);
                added += moved;
                a.nodesInUse += moved;
                b.nodesInUse -= moved;
                child = child->nextSibling;
            } while (child != b1);
            level.pb->firstChild = nullptr;
            continue;
        }
        if (GameNode* match = childWithMove(level.pa, b1->longMove)) {
            shared(match, b1);
            levels.push_back({match, b1});
            continue;
        }
        unlinkFromRing(b1);
        const int moved = renumber(a, b1);
        added += moved;
        a.nodesInUse += moved;
        b.nodesInUse -= moved;
        GameTree::linkChild(level.pa, b1);
    }
    if (commentsNotTaken) *commentsNotTaken = notTaken;
    return added;
}

bool sameStartPosition(const GameTree& a, const GameTree& b) {
    if (a.setUpStart != b.setUpStart) return false;
    const std::uint8_t flagsA = a.startNode ? a.startNode->startFlags : 0;
    const std::uint8_t flagsB = b.startNode ? b.startNode->startFlags : 0;
    if (!a.setUpStart) return true;
    return a.startBoard == b.startBoard && a.whiteStarts == b.whiteStarts && flagsA == flagsB &&
           a.startEnPassantFile == b.startEnPassantFile;
}

std::string mergedFileName(const std::string& path) {
    return directoryOf(path) + "Merged.zrk";
}

MergeOutcome mergeGameFile(Session& session, const std::string& path, bool interactive) {
    MergeOutcome outcome;
    // The other file is read as a game of its own, so a failure leaves this one untouched.
    Session other(session.ui());
    other.setSaveConvertedGames(false);
    other.setStyle(session.style());
    other.tree.fileName = path;
    if (!restoreGame(other, interactive)) return outcome;

    GameTree& tree = session.tree;
    if (!sameStartPosition(tree, other.tree)) {
        outcome.message = "Cannot merge: " + path + " starts from another position";
        return outcome;
    }
    if (tree.lastId + mergedNodeCount(tree, other.tree) > kMaxNodeId) {
        outcome.message = moveLimitMessage();
        return outcome;
    }

    const std::string into = tree.fileName.empty() ? std::string("?") : tree.fileName;
    outcome.message = path + " has been merged into " + into + " to give \"Merged\"";
    // The game details stay this game's; the display options come with the file, as when it is
    // opened.
    session.setOrientation(other.orientation());
    session.setLanguage(other.style().language);
    session.setInternational(other.style().international);

    outcome.added = mergeTrees(tree, other.tree, &outcome.commentsNotTaken);
    if (const int n = outcome.commentsNotTaken; n > 0)
        outcome.message += " (" + std::to_string(n) + " comment" + (n == 1 ? "" : "s") +
                           " of it not taken: no room)";
    outcome.merged = true;
    tree.modified = true;
    tree.fileName = mergedFileName(path);
    refreshCaption(session);
    session.playGameLine();
    return outcome;
}

} // namespace zrk
