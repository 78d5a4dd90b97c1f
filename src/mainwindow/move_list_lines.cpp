/*
 * Turns the session's legal moves into the sorted, translated lines of the list box, and turns a
 * chosen line back into its legal-move entry. Both directions rely on the same layout, a mark, a
 * blank and then the move, so a change to the line format has to be made in both. The tree's child
 * nodes supply the annotations and the check on the Game continuation.
 */
#include "mainwindow/move_list_lines.h"

#include <algorithm>

#include "platform/fatal_error.h"
#include "record/game_tree.h"
#include "record/nag_symbols.h"
#include "record/session.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

// The mark and the blank take the first two places, so index 9 is the eighth character of the move
// itself. The length test comes first and keeps that index inside the text.
bool isPromotion(std::string_view entry) {
    return entry.size() > 10 && entry[9] == '=';
}

// The child of the current node that a marked entry names, or null.
const GameNode* childWithEntry(const Session& session, std::string_view entry) {
    // Siblings are linked in a ring, so the walk ends on coming back to the first child. The mark
    // and blank are cut from the entry because longMove holds neither.
    const GameNode* first =
        session.tree.currentNode ? session.tree.currentNode->firstChild : nullptr;
    if (!first || entry.size() < 2) return nullptr;
    const GameNode* child = first;
    do {
        if (child->longMove == entry.substr(2)) return child;
        child = child->nextSibling;
    } while (child && child != first);
    return nullptr;
}

} // namespace

std::string moveListLine(std::string_view entry, std::string_view shortLine,
                         const NotationStyle& style, bool win95Ordering) {
    // An empty entry still gets a mark and a blank, so callers may take substr(2) of any line made
    // here.
    char mark = entry.empty() ? kHardSpace : entry[0];
    if (win95Ordering && mark == kHardSpace) mark = '_';
    const std::string_view source = style.shortAlgebraic ? shortLine : entry;
    const std::string_view move = source.size() > 2 ? source.substr(2) : std::string_view();
    return std::string{mark, ' '} + translateMove(move, style.language);
}

MoveListView moveListView(const Session& session, const MoveListOptions& options,
                          std::string_view preselectMove) {
    MoveListView view;
    const ShortMoveList& shortMoves = session.ensureShortMoves(); // both, when they wait
    const LegalMoveList& entries = session.ensureLegalMoves();
    // Each line with the annotations of its move, sorted by the line.
    std::vector<std::pair<std::string, std::string>> shown;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        const bool isNew = !entry.empty() && (entry[0] == kHardSpace || entry[0] == '_');
        // A new promotion is kept even when only existing moves are wanted.
        if (options.existingMovesOnly && isNew && !isPromotion(entry)) continue;
        // The two lists run in parallel by index; where the short one ends early, the long entry
        // stands in.
        const std::string shortLine = i < shortMoves.size() ? shortMoves[i] : entry;
        const GameNode* child = isNew ? nullptr : childWithEntry(session, entry);
        shown.emplace_back(moveListLine(entry, shortLine, session.style(), options.win95Ordering),
                           child ? nagsShown(child->nags) : std::string());
    }
    // std::string compares its characters as unsigned bytes, which gives the order of the marks.
    std::sort(shown.begin(), shown.end());
    for (auto& [line, annotations] : shown) {
        view.lines.push_back(std::move(line));
        view.annotations.push_back(std::move(annotations));
    }

    std::string preselected;
    if (!preselectMove.empty())
        preselected = displayForm(preselectMove, true, session.style(), entries);

    if (session.shortListBuilt() && session.tree.currentNode) {
        if (const GameNode* game = GameTree::gameChild(session.tree.currentNode)) {
            view.showNextGame = true;
            // Sorting should have put the Game move on top; a different move there shows that the
            // marks came out in another order.
            if (!options.win95Ordering && !view.lines.empty() &&
                view.lines.front().substr(2) != displayedMove(*game, session.style()))
                view.switchToWin95 = true;
        }
    }
    // The comparison leaves out the mark, so the move is found whether it is new or already in the
    // tree. There is no break, so the last of several equal lines would be selected.
    if (!preselected.empty())
        for (size_t i = 0; i < view.lines.size(); ++i)
            if (view.lines[i].substr(2) == preselected) view.selected = static_cast<int>(i);
    return view;
}

std::string entryForListLine(const Session& session, std::string_view line) {
    std::string text(line);
    // Undoes the replacement made in moveListLine. In long notation the whole entry is compared,
    // mark included, so a "_" left here would not match a hard space.
    if (!text.empty() && text[0] == '_') text[0] = kHardSpace;
    const std::string pattern = listTextToPattern(text, 2, session.style());
    for (const std::string& entry : session.ensureLegalMoves()) {
        const bool match =
            session.style().shortAlgebraic ? matchesPattern(pattern, entry) : pattern == entry;
        if (match) return entry;
    }
    throw FatalError("PlaySelected " + pattern);
}

} // namespace zrk
