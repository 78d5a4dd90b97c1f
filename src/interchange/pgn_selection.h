#pragma once

#include <string>

#include "interchange/pgn_file.h"
#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "record/game_header.h"
#include "record/session.h"

namespace zrk {

// Game n of the list as the selection window hands it on: its text goes on the clipboard and,
// when an e-mail window is given, into it at its caret, so the user can pass the game on as it
// stood in the file. Returns the text; empty, touching nothing, for a number outside the list.
std::string fetchListedGame(const PgnFile& file, int n, Clipboard& clipboard, EmailWindow* email);

// A click on a game of the list: the game is fetched as above, then read into the session as a
// new game from the initial position whose header starts as startHeader (the window's new-game
// header) and whose file name is made from its details.
ImportResult importListedGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                              const GameHeader& startHeader, Clipboard& clipboard,
                              EmailWindow* email, const ImportOptions& options = {});

} // namespace zrk
