#pragma once

#include <ostream>
#include <string>

#include "interchange/pgn_file.h"

namespace zrk::cli {

// The one line that says why a PGN file gave no games; false when there is nothing to say.
bool reportPgnFailure(PgnFile::Failure failure, const std::string& path, std::ostream& err);

// Text of the core (Windows-1252) as zrk writes it: UTF-8, or the bytes themselves for --cp1252.
std::string outputText(const std::string& text, bool cp1252);

} // namespace zrk::cli
