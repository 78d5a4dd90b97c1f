/*
 * Steps back through the game by listing the moves from the start to the current node, resetting
 * the position and replaying as much of that list as is wanted. The path has to be built before
 * the reset, since it is read from the current node and the half-move count. Each replayed line is
 * matched against the children of the node reached so far, so the lines must be played in order.
 */
#include "mainwindow/navigation.h"

#include <algorithm>

#include "platform/fatal_error.h"
#include "record/nag_symbols.h"
#include "record/session.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

// plyCount is the count before the move: 0 gives "1. " and White's move, 1 gives three blanks and
// Black's move, 2 gives "2. ".
std::string pathLine(int plyCount, const GameNode& node, const NotationStyle& style) {
    const std::string number = std::to_string(plyCount / 2 + 1);
    if (plyCount % 2 == 0) return number + ". " + displayedMove(node, style);
    // Black's move lines up under White's: the number and ". " are as wide as this.
    return std::string(2 + number.size(), ' ') + displayedMove(node, style);
}

// The move of a path line without its number. Pawn moves and castlings begin with a blank in
// their stored form, which the line keeps right after the number's blank.
std::string movePartOf(const std::string& line) {
    // In "1.  e4" the search stops at "e" and steps back one, giving " e4"; in "1. Nf3" it stays
    // at "N". The step back is always possible, because the search began at a blank.
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) return line;
    size_t start = line.find_first_not_of(' ', blank);
    if (start == std::string::npos) return {};
    const char c = line[start];
    if ((c >= 'a' && c <= 'z') || c == 'O') --start;
    return line.substr(start);
}

} // namespace

PathList buildPathList(const Session& session) {
    PathList path;
    int ply = session.position().plyCount;
    const GameNode* node = session.tree.currentNode;
    // Walking from the current node back to the start, the last Variation move met is the
    // first one of the path. The lines are gathered backwards and turned round at the end.
    int firstVariationFromEnd = -1;
    // The count ends the walk as well as the parent links, so a start with White to move at count
    // 0 adds no line for the start node.
    while (ply > 0 && node) {
        --ply;
        path.lines.push_back(pathLine(ply, *node, session.style()));
        path.annotations.push_back(nagsShown(node->nags));
        // Overwritten at each Variation move, so the one nearest the start remains.
        if (!node->isGame) firstVariationFromEnd = static_cast<int>(path.lines.size()) - 1;
        node = node->parent;
    }
    std::reverse(path.lines.begin(), path.lines.end());
    std::reverse(path.annotations.begin(), path.annotations.end());
    // Converts an index counted from the end: with five lines and a value of 3, the preselected
    // line is 5 - 1 - 3 = 1.
    if (firstVariationFromEnd >= 0)
        path.preselected = static_cast<int>(path.lines.size()) - 1 - firstVariationFromEnd;
    return path;
}

void replayNext(Session& session, const std::vector<std::string>& pathLines) {
    // The half-move count picks the line, so the position itself keeps the place in the path and
    // no separate counter is needed.
    const int ply = session.position().plyCount;
    const std::string text = ply >= 0 && ply < static_cast<int>(pathLines.size())
                                 ? movePartOf(pathLines[static_cast<size_t>(ply)])
                                 : std::string();
    const NotationStyle& style = session.style();
    const std::string pattern = listTextToPattern(text, 0, style);
    const GameNode* first =
        session.tree.currentNode ? session.tree.currentNode->firstChild : nullptr;
    const GameNode* child = first;
    const GameNode* found = nullptr;
    if (first) {
        do {
            const bool match = style.shortAlgebraic ? matchesPattern(pattern, child->longMove)
                                                    : pattern == child->longMove;
            if (match) {
                found = child;
                break;
            }
            child = child->nextSibling;
        } while (child && child != first);
    }
    if (!found) throw FatalError("Lost move : " + text);
    // The mark is rebuilt from the child's own isGame, so a Game move is replayed as one and a
    // Variation as a Variation.
    session.playEntry(std::string{found->isGame ? '*' : '?', ' '} + found->longMove);
}

bool backMoves(Session& session, int n) {
    if (session.tree.currentNode == session.tree.startNode) return false;
    const PathList path = buildPathList(session);
    session.resetPosition();
    // With ten lines and n = 3, moves are replayed until the count is 7. If n exceeds the path
    // length, nothing is replayed and the start position stays.
    while (static_cast<int>(path.lines.size()) - n > session.position().plyCount)
        replayNext(session, path.lines);
    return true;
}

bool backtrackTo(Session& session, int clickedLine) {
    const PathList path = buildPathList(session);
    if (clickedLine < 0 || clickedLine >= static_cast<int>(path.lines.size())) return false;
    session.resetPosition();
    while (session.position().plyCount < clickedLine) replayNext(session, path.lines);
    return true;
}

std::optional<std::string> backToDivergence(Session& session) {
    const GameNode* q = session.tree.currentNode;
    const GameNode* start = session.tree.startNode;
    int count = 0;
    // A node that is its own next sibling is an only child, so the climb goes on until a move with
    // alternatives is found.
    while (q != start && q->nextSibling == q) {
        q = q->parent;
        ++count;
    }
    if (q == start) return std::nullopt;
    std::string preselect = q->longMove;
    // One more than the climb, to take back the branching move too: if the current move's
    // grandparent has siblings, count is 2 and three moves go back.
    backMoves(session, count + 1);
    return preselect;
}

void startOfGame(Session& session) {
    session.resetPosition();
}

std::string moveDetailsCaption(const Session& session) {
    const GameNode* node = session.tree.currentNode;
    if (!node || node == session.tree.startNode) return "Start";
    // Here the count is taken after the move, so odd means White made it, the reverse of pathLine:
    // 1 and 2 both give number 1.
    const int ply = session.position().plyCount;
    return std::string(ply % 2 == 1 ? "White " : "Black ") + std::to_string((ply + 1) / 2) + ": " +
           displayedMove(*node, session.style());
}

} // namespace zrk
