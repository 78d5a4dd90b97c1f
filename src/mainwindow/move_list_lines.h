#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/movegen.h"
#include "rules/notation.h"

namespace zrk {

class Session;

// The settings that change how the legal-move list is shown.
struct MoveListOptions {
    // New moves carry the mark "_" in place of the hard space (code 160).
    bool win95Ordering = false;
    // Only moves the tree already holds are listed, and promotions.
    bool existingMovesOnly = false;
};

// The legal-move list as the list box shows it. Lines are sorted by their bytes, so the Game
// continuation ("*", 42) comes first, then the Variations ("?", 63), then the new moves ("_", 95,
// or the hard space, 160).
struct MoveListView {
    std::vector<std::string> lines;
    // For each line, the annotations of a move the tree holds as the list shows them after the
    // move (UTF-8: "!", " \u00B1"); empty for most. They are no part of the line itself, which
    // names the move.
    std::vector<std::string> annotations;
    int selected = -1;         // the line of the preselected move, or -1
    bool showNextGame = false; // the current node has a Game child
    // The first line is not the Game continuation although there is one: the platform sorted the
    // hard space first, and the list switches to the "_" mark from the next refill on.
    bool switchToWin95 = false;
};

// One list line: the mark, a blank and the move, short or long, in the language of the style.
std::string moveListLine(std::string_view entry, std::string_view shortLine,
                         const NotationStyle& style, bool win95Ordering);

// The lines for the session's two move lists. preselectMove, when not empty, is the long text of
// the move to select (after going back).
MoveListView moveListView(const Session& session, const MoveListOptions& options,
                          std::string_view preselectMove);

// The LegalMoveList entry that a list line shows. A line that names no entry is an internal
// error: FatalError "PlaySelected " and the lookup text.
std::string entryForListLine(const Session& session, std::string_view line);

} // namespace zrk
