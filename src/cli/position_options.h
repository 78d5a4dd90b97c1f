#pragma once

#include <optional>
#include <string>

#include "cli/commands.h"
#include "record/session.h"

namespace zrk::cli {

// Takes "--fen FEN" out of the arguments (the FEN may be one argument or its six words) and sets
// the session's start position from it. Returns false, with the message on err, for a bad FEN.
bool applyFenOption(Arguments& args, Session& session, std::ostream& err);

} // namespace zrk::cli
