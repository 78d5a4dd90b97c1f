#pragma once

#include <ostream>
#include <string>

#include "platform/console_ui.h"
#include "record/session.h"

namespace zrk::cli {

// Reads a game file into the session, whose Ui is ui, as the open command does, so its board
// stands at the end of the Game line. Returns false when it cannot be read, with one line on err:
// "zrk: FILE: " and the reader's messages, the last "Cannot restore from this file - absent or
// corrupt?", joined by " - ". The file is never written, not even when it is in the layout
// without short forms, which the program's open command converts and saves at once.
bool loadGameFile(Session& session, ConsoleUi& ui, const std::string& path, std::ostream& err);

// Saves the session's game to path as the Save command does. Returns false when it cannot, with
// one line on err: "zrk: PATH: ", the writer's messages, if any, and "Save was unsuccessful",
// joined by " - ".
bool saveGameFile(Session& session, ConsoleUi& ui, const std::string& path, std::ostream& err);

} // namespace zrk::cli
