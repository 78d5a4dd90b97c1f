#pragma once

#include <ostream>
#include <string>

#include "record/session.h"

namespace zrk::cli {

// Reads a game file into the session as the open command does, so its board stands at the end of
// the Game line. Returns false, with the reader's messages and a line naming the file on err, when
// it cannot be read. The file is never written, not even when it is in the layout without short
// forms, which the program's open command converts and saves at once.
bool loadGameFile(Session& session, const std::string& path, std::ostream& err);

} // namespace zrk::cli
