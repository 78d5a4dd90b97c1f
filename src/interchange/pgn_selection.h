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
// new game from the initial position (importGame): its details come from its tags alone, never
// from the game before it, and its file name is made from its row's details.
ImportResult importListedGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                              Clipboard& clipboard, EmailWindow* email,
                              const ImportOptions& options = {});

} // namespace zrk
