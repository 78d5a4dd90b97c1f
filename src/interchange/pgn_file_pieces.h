#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interchange/pgn_file.h"

namespace zrk {

// The game list of a PGN file scanned in pieces at the same time, a thread a piece: the rows,
// the heading's tag values and the number of games, the same as one scan from the start gives.
// The file is cut only before a whole Event tag line at the start of a line ([Event "..."]),
// and a cut stands only when the scan of the piece before it ends where that line starts a new
// game (PgnGameScanner::eventStartsAGame); then each piece can be scanned on its own and its
// game and line numbers moved on by those before it.
struct PgnPiecesScan {
    std::vector<PgnListRow> rows; // the heading row "#", "Line", "  Details", then the games
    std::string headingDetails;
    int games = 0;
    int pieces = 1; // the pieces the file was cut in: fewer than asked where no cut was found
};

// Nothing when the file cannot be read or a cut does not stand; the caller then scans it whole.
// The file is a regular file of plain bytes (neither compressed nor UTF-16).
std::optional<PgnPiecesScan> scanPgnInPieces(const std::string& path, int pieces);

// How many pieces a file of this size is scanned in on this machine: one (a scan from the
// start) for a file below 64 MB, else one a processor, at most 8, each of at least 32 MB.
int pgnScanPieces(std::uint64_t bytes);

} // namespace zrk
