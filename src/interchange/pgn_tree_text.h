#pragma once

#include <string>
#include <vector>

#include "record/session.h"

namespace zrk {

// The whole tree as standard PGN: the tags of the PGN layout, then the Game line as the main
// line with every Variation in parentheses where it branches off, nested to any depth, each
// move's comment in braces and its correspondence dates as a "[%zrkdates ...]" command at the
// comment's start. The import with variations reads it back into the same tree. Lines are at
// most 79 characters unless one move and its comment are longer.
std::vector<std::string> pgnTreeLines(const Session& session);

// A move as standard PGN writes it: the short form in English letters, without blanks or "e.p.".
std::string pgnMoveNotation(const GameNode& node);

} // namespace zrk
