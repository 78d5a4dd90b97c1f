#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/session.h"
#include "rules/movegen.h"

namespace zrk {

// Genius game files (.gam) name each move not by its squares but by its place, counted from 1,
// among the legal moves of the position before it, sorted by geniusKey. The file holds a
// position block the reader skips, the move count and one byte per move of the Game line:
//
//   0        1 byte   N (written 0); the count and the moves start N bytes later
//   1..5     5 bytes  0
//   6..69    64 bytes the initial position, rank 1 first, files a to h
//   70..71   2 bytes  the move count M, low byte first
//   72..     M bytes  the moves, then one byte the reader never looks at
//
// Only the Game line travels; comments, dates and variations stay behind.

// The reader looks at no more than the first 6000 bytes of a file.
constexpr std::size_t kGeniusReadLimit = 6000;
// The most moves a written file may hold so that all of them are within those 6000 bytes (the
// byte after the last move may lie beyond them: it is never read).
constexpr int kGeniusMaxMoves = static_cast<int>(kGeniusReadLimit) - 72;

// (from * 64 + to) * 8 + promotion code, where a8 is square 0, h8 7, a7 8 and h1 63, and the code
// is 1 queen, 2 rook, 3 bishop, 4 knight, 6 en passant, 0 any other move. The promotion letter is
// the entry's eleventh character; an entry that long without one is an en-passant capture. The
// position gives the rank of a castling. Keys are unique within one position.
std::int32_t geniusKey(std::string_view entry, const Position& position);

// One legal move in the Genius order: its key and its index in the session's LegalMoveList.
struct GeniusMoveRecord {
    std::int32_t key = 0;
    std::int16_t index = 0;
};

// The legal moves of one position in ascending key order, ended by a sentinel (the largest key,
// index -1) that always stays last. Rebuilt for every position; the room is kept between
// positions, so a long game allocates once.
class GeniusMoveList {
public:
    static constexpr std::int32_t kSentinelKey = 2147483647;

    // The number of moves, the sentinel not counted.
    int size() const { return static_cast<int>(records_.size()) - 1; }
    // The record at a place counted from 1 (1 to size()).
    const GeniusMoveRecord& at(int place) const { return records_[static_cast<size_t>(place - 1)]; }
    // The place, counted from 1, of the record with this key; 0 when none has it.
    int placeOf(std::int32_t key) const;

    // Releases the records and builds the sentinel alone.
    void release();
    // Inserts a record before the first whose key is greater or equal.
    void insert(const GeniusMoveRecord& record);

private:
    std::vector<GeniusMoveRecord> records_{{kSentinelKey, -1}};
};

// Rebuilds the session's legal moves (computeLegalMoves) and the list from them. The only place
// where the order of LegalMoveList is replaced by the Genius order.
void sortedLegalMoves(Session& session, GeniusMoveList& list);

// What lasts between the Genius commands of one run: the directory both dialogs open in (the
// start directory at first, then that of the last file read or written) and the sorted list.
struct GeniusFiles {
    std::string directory;
    GeniusMoveList moves;
};

// The messages of the Genius commands.
inline constexpr const char* kGeniusImportError = "Error in import";
inline constexpr const char* kGeniusCreatedGames = "\"Created\" games not implemented (yet)";
inline constexpr const char* kGeniusSaveError = "Genius save error";
inline constexpr const char* kGeniusExportFailed = "Export was unsuccessful";
// A Game line too long for a file the reader can take back whole.
std::string geniusTooManyMovesMessage();

// The directory of a chosen file, where the next Genius dialog opens.
std::string geniusDirectoryOf(const std::string& path);

// Plays the moves of a Genius file's bytes below the current node, each as a new Game move. A
// move byte 0 counts as 1. Returns false at the first move the bytes do not name (a byte past
// the data, a place past the legal moves) or when the count itself is missing; the moves played
// before it stay. Only the first kGeniusReadLimit bytes are looked at.
struct GeniusReadResult {
    bool complete = false;
    int movesPlayed = 0;
};
GeniusReadResult readGeniusMoves(Session& session, std::string_view bytes, GeniusMoveList& list);

// The import into the freshly started game, once a file was chosen: the caption "Genius : " +
// path, the file's directory becomes the Genius directory, the game is modified and read in
// replay mode. Any failure shows "Error in import" and leaves the game unmodified with the moves
// read so far. In every case the board goes to the end of the Game line.
GeniusReadResult importGenius(Session& session, GeniusFiles& genius, const std::string& path);

// Why the current game cannot be written as a Genius file, or nothing: a game from a set-up
// position ("Created" games), or a Game line longer than a file can carry back.
std::optional<std::string> geniusExportRefusal(const GameTree& tree);

// The bytes of the Game line as a Genius file. Orders the variations first (the order stays in
// the tree), replays the Game line in quiet and replay mode and leaves the board at its end.
// A Game move that is not among the legal moves of its position is a broken tree: FatalError
// "Genius save error". The caller has checked geniusExportRefusal.
std::string geniusFileBytes(Session& session, GeniusMoveList& list);

// The export to a chosen file: the refusal's message, or the file's directory becomes the Genius
// directory and the bytes, all worked out first, are written in one piece, so a failure leaves
// no file (or the previous one) behind and shows "Export was unsuccessful". True when written.
bool exportGenius(Session& session, GeniusFiles& genius, const std::string& path);

} // namespace zrk
