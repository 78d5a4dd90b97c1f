#pragma once

#include <ostream>
#include <string>

#include "interchange/pgn_file.h"

namespace zrk::cli {

// The one line that says why a PGN file gave no games; false when there is nothing to say.
bool reportPgnFailure(PgnFile::Failure failure, const std::string& path, std::ostream& err);

// Text of the core (UTF-8) as zrk writes it: UTF-8, or Windows-1252 for --cp1252, where a
// character the code page lacks becomes "?" and standard error says how many did.
std::string outputText(const std::string& text, bool cp1252, std::ostream& err);

} // namespace zrk::cli
