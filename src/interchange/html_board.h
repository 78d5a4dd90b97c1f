#pragma once

#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/ui.h"
#include "record/session.h"

namespace zrk {

// The game page: one self-contained HTML5 file that shows the details, the moves with their
// comments and Variations, and a board that steps through them. Its style and script are inline
// and it fetches nothing, so it opens from disk, from a mail or from a club's web space alike.
//
// What scripts and tests may rely on: the element with id "board" carries the position shown as
// a full FEN in data-fen and the id of its move in data-node; every move of the text is an element
// with data-node (the move's id, as `zrk fen FILE --node ID` takes it), data-fen (the position
// after it), data-parent (the id of the move before it) and data-next (the move that follows it
// on its line, empty at a line's end). The board's data-start-node and data-end-node name the
// start and the last Game move.
//
// The positions are worked out by replaying the tree on the session's board; the current move is
// the same afterwards.
std::vector<std::string> htmlBoardLines(Session& session);

// The page's title: the game file's name without its folders, or "New game" without one.
std::string htmlBoardTitle(const Session& session);

// Asks for a file name (HTML files) and writes the page there in UTF-8. A file of that name is
// replaced, whole or not at all, only when "… already exists - Replace it?" is answered Yes; what
// is not a regular file is never replaced. False when cancelled or failed ("Failed" is shown).
bool saveHtmlBoardPage(Session& session, FileDialog& fileDialog);

} // namespace zrk
