#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "record/game_header.h"
#include "record/game_node.h"
#include "record/position_key.h"

namespace zrk {

// An entry text holds at most this many characters: the game's path, a blank, the result
// letter and the letter of the side the user played.
constexpr size_t kMaxEntryText = 123;

// The text of a game's entry: "path Ww". Empty when the path is too long for it.
std::string entryText(const std::string& path, GameResult result, SidePlayed iPlayed);

// An entry text taken apart at its last blank, since paths may hold blanks themselves.
struct EntryParts {
    std::string path;
    char result = 'U';
    char played = '-';
};
EntryParts splitEntry(const std::string& entry);

// One indexed position: the game (1-based into libraryFiles; -1 once that game was saved in
// this run), the node whose position it is, and the position's key.
struct LibraryPosition {
    std::int32_t fileNumber = 0;
    NodeId nodeId = 0;
    PositionKey key = 0;
};

// A game of the library as the Hit List shows it: its entry taken apart once, when the game is
// added, so a look-up copies no text.
struct LibraryGame {
    std::string path;
    std::string directory; // with its final separator
    std::string name;
    std::string result;     // "1-0", "½-½" (U+00BD), "0-1" or empty
    std::string sidePlayed; // "White", "Black" or empty
    char resultLetter = 'U';
    bool omitted = false; // "!": left out at loading
};

// One row of the Hit List: the game and the node id. The game belongs to the library and lives
// until the library is cleared.
struct LibraryHit {
    const LibraryGame* game = nullptr;
    NodeId nodeId = 0;

    const std::string& result() const { return game->result; }
    const std::string& sidePlayed() const { return game->sidePlayed; }
    const std::string& directory() const { return game->directory; }
    const std::string& name() const { return game->name; }
    // The node id right-aligned in four characters.
    std::string nodeText() const { return nodeTextOf(nodeId); }
    static std::string nodeTextOf(NodeId nodeId);
};

// The hits of one position, newest first, with the results counted.
struct HitList {
    std::vector<LibraryHit> rows;
    long white = 0, drawn = 0, black = 0;

    // "1 hit", "3 hits".
    std::string buttonCaption() const;
    // "W White, D Drawn, B Black."
    std::string totalText() const;
};

// The position library in memory: the games by file number and every indexed position. The
// newest position is the front of the list, so the list is kept oldest first in a vector and
// read from its back. A hash index of the keys, chained newest to oldest, answers a look-up with
// the same hits in the same order as a scan of the whole list, without the scan. The index is
// brought up to date by the first look-up after positions were added, so a process that only
// writes or counts the library never builds it.
class PositionLibrary {
public:
    // Item k-1 is the entry text of file number k, or "!" for a game left out at loading.
    const std::vector<std::string>& libraryFiles() const { return libraryFiles_; }
    // Appends an item; its number is the new count.
    void addFile(const std::string& entry);
    long long omittedCount = 0;
    bool libraryLoaded = false;

    // Empties both lists and the counts; libraryLoaded is cleared.
    void clear();
    // Counts the clears: whatever was built from the library's content (the opening tree) is
    // out of date once this has moved on, since every create, update and load starts with one.
    std::uint64_t generation() const { return generation_; }
    // The game of a file number; null for a number the library does not have.
    const LibraryGame* game(std::int32_t fileNumber) const {
        return fileNumber >= 1 && static_cast<size_t>(fileNumber) <= games_.size()
                   ? &games_[static_cast<size_t>(fileNumber) - 1]
                   : nullptr;
    }
    void reservePositions(size_t count);
    // Puts a position in front of the list.
    void addPosition(std::int32_t fileNumber, NodeId nodeId, PositionKey key);

    long long positionCount() const { return static_cast<long long>(positions_.size()); }
    // Oldest first: the front of the list is the last element.
    const std::vector<LibraryPosition>& positions() const { return positions_; }

    // The hits of a position for the game on display, found through the index. A position is
    // a hit when its key is equal, its game was not saved since, and its game's path differs
    // from fileName: the game on display is never its own hit.
    HitList lookupHits(PositionKey key, const std::string& fileName) const;
    // The same found by a scan of the whole list from its front, for comparison.
    HitList lookupHitsByScan(PositionKey key, const std::string& fileName) const;

    // Marks every position of the game whose path is exactly fileName as saved since (-1).
    void disableGameEntries(const std::string& fileName);

    // "Library information from N files, P positions."
    std::string summary() const;

private:
    void addHit(HitList& hits, const LibraryPosition& position, const std::string& fileName) const;

    std::vector<std::string> libraryFiles_;
    std::uint64_t generation_ = 0;
    // The same games taken apart; a deque, so a hit's pointer stays good while games are added.
    std::deque<LibraryGame> games_;
    // Puts the positions added since the last look-up into the index.
    void catchUpIndex() const;
    void growIndex() const;
    size_t slotOf(PositionKey key) const;

    std::vector<LibraryPosition> positions_;
    // The index, of the first older_.size() positions.
    // The next older position with the same key, or kNone.
    mutable std::vector<std::uint32_t> older_;
    // Open addressing: the newest position of a key, or kNone.
    mutable std::vector<std::uint32_t> slots_;
    mutable size_t distinctKeys_ = 0;
    mutable int shift_ = 64;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
};

} // namespace zrk
