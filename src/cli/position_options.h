#pragma once

#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "record/session.h"

namespace zrk::cli {

// Declares --fen FEN on the parser, the FEN in text.
CLI::Option* addFenOption(CLI::App& app, std::string& text);

// Sets the session's start position from the FEN text. Returns false, with the message on err,
// for a bad FEN.
bool applyFen(const std::string& text, Session& session, std::ostream& err);

// Declares --node ID on the parser, the id in text; nodeIdOf gives the id when it was given.
CLI::Option* addNodeOption(CLI::App& app, std::string& text);
std::optional<NodeId> nodeIdOf(const CLI::Option& option, const std::string& text);

} // namespace zrk::cli
