/*
 * Holds the library's games and positions in memory and finds the games that reached a given
 * position. addFile and addPosition append without touching the index; the next lookupHits has
 * catchUpIndex hash the new positions, then follows older_ from the key's newest position back to
 * its oldest. slots_ and older_ hold indexes into positions_, so its elements may be appended or
 * marked but not moved or removed short of clear. Look-ups are const yet write the mutable index,
 * so simultaneous ones need a lock outside.
 */
#include "record/library.h"

#include <cstdio>

#include "platform/path_text.h"

namespace zrk {

std::string entryText(const std::string& path, GameResult result, SidePlayed iPlayed) {
    // The 3 stands for the blank and the two letters: a path of 120 bytes still fits, one of 121
    // gives the empty text.
    if (path.size() + 3 > kMaxEntryText) return {};
    return path + ' ' + resultLetter(result) + sideLetter(iPlayed);
}

EntryParts splitEntry(const std::string& entry) {
    EntryParts parts;
    const size_t blank = entry.rfind(' ');
    if (blank == std::string::npos) {
        parts.path = entry;
        return parts;
    }
    parts.path = entry.substr(0, blank);
    if (blank + 1 < entry.size()) parts.result = entry[blank + 1];
    if (blank + 2 < entry.size()) parts.played = entry[blank + 2];
    return parts;
}

std::string HitList::buttonCaption() const {
    return std::to_string(rows.size()) + (rows.size() == 1 ? " hit" : " hits");
}

std::string HitList::totalText() const {
    return std::to_string(white) + " White, " + std::to_string(drawn) + " Drawn, " +
           std::to_string(black) + " Black.";
}

void PositionLibrary::clear() {
    // Hits handed out earlier point into games_ and must not be used after this. A shift_ of 64
    // belongs to the empty table; growIndex sets a usable one before slotOf is called.
    ++generation_;
    libraryFiles_.clear();
    games_.clear();
    omittedCount = 0;
    libraryLoaded = false;
    positions_.clear();
    positions_.shrink_to_fit();
    older_.clear();
    older_.shrink_to_fit();
    slots_.clear();
    slots_.shrink_to_fit();
    distinctKeys_ = 0;
    shift_ = 64;
}

void PositionLibrary::reservePositions(size_t count) {
    positions_.reserve(count);
}

size_t PositionLibrary::slotOf(PositionKey key) const {
    // Fibonacci hashing spreads the structured keys of nearby positions over the table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

// The size stays a power of two, so size - 1 masks a slot number; 1024 slots need 10 bits and a
// shift_ of 54. Each occupied slot holds a different key, so moving them needs no key comparison,
// and older_ stays as it is.
void PositionLibrary::growIndex() const {
    const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
    int bits = 0;
    while ((size_t{1} << bits) < size) ++bits;
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(size, kNone);
    shift_ = 64 - bits;
    const size_t mask = size - 1;
    for (std::uint32_t newest : old) {
        if (newest == kNone) continue;
        size_t slot = slotOf(positions_[newest].key);
        while (slots_[slot] != kNone) slot = (slot + 1) & mask;
        slots_[slot] = newest;
    }
}

void PositionLibrary::addPosition(std::int32_t fileNumber, NodeId nodeId, PositionKey key) {
    positions_.push_back({fileNumber, nodeId, key});
}

// The table stays at most seven tenths full, so a probe meets an empty slot and ends: 1024 slots
// serve 716 positions, and 717 double the table.
void PositionLibrary::catchUpIndex() const {
    older_.reserve(positions_.size());
    // Room for every key at once, as though each were new.
    while (positions_.size() * 10 > slots_.size() * 7) growIndex();
    for (size_t index = older_.size(); index < positions_.size(); ++index) {
        if ((distinctKeys_ + 1) * 10 > slots_.size() * 7) growIndex();
        const PositionKey key = positions_[index].key;
        const size_t mask = slots_.size() - 1;
        size_t slot = slotOf(key);
        while (slots_[slot] != kNone && positions_[slots_[slot]].key != key)
            slot = (slot + 1) & mask;
        if (slots_[slot] == kNone) ++distinctKeys_;
        // The key's former newest position goes into older_ before the slot is overwritten: with
        // equal keys at 3 and 8, older_[8] becomes 3 and the slot 8.
        older_.push_back(slots_[slot]);
        slots_[slot] = static_cast<std::uint32_t>(index);
    }
}

void PositionLibrary::addFile(const std::string& entry) {
    libraryFiles_.push_back(entry);
    LibraryGame& game = games_.emplace_back();
    if (entry == "!") {
        game.omitted = true;
        return;
    }
    const EntryParts parts = splitEntry(entry);
    game.path = parts.path;
    game.resultLetter = parts.result;
    switch (parts.result) {
    case 'W':
        game.result = "1-0";
        break;
    case 'D':
        game.result = "\xC2\xBD-\xC2\xBD"; // one half, twice
        break;
    case 'B':
        game.result = "0-1";
        break;
    default:
        break;
    }
    game.sidePlayed = parts.played == 'w' ? "White" : parts.played == 'b' ? "Black" : "";
    game.directory = directoryOf(parts.path);
    game.name = fileNameOf(parts.path);
}

std::string LibraryHit::nodeTextOf(NodeId nodeId) {
    char id[16];
    std::snprintf(id, sizeof id, "%4d", static_cast<int>(nodeId));
    return id;
}

void PositionLibrary::addHit(HitList& hits, const LibraryPosition& position,
                             const std::string& fileName) const {
    if (position.fileNumber < 1 || static_cast<size_t>(position.fileNumber) > games_.size()) return;
    const LibraryGame& game = games_[static_cast<size_t>(position.fileNumber) - 1];
    if (game.omitted || game.path == fileName) return;
    switch (game.resultLetter) {
    case 'W':
        ++hits.white;
        break;
    case 'D':
        ++hits.drawn;
        break;
    case 'B':
        ++hits.black;
        break;
    default:
        break;
    }
    // A game with the letter U gets a row but adds to no count, so the counts may sum to less than
    // the rows.
    hits.rows.push_back({&game, position.nodeId});
}

HitList PositionLibrary::lookupHits(PositionKey key, const std::string& fileName) const {
    HitList hits;
    if (older_.size() < positions_.size()) catchUpIndex();
    if (slots_.empty()) return hits;
    const size_t mask = slots_.size() - 1;
    size_t slot = slotOf(key);
    while (slots_[slot] != kNone && positions_[slots_[slot]].key != key) slot = (slot + 1) & mask;
    // Positions marked -1 stay in the chain, because the links to older ones run through them.
    for (std::uint32_t i = slots_[slot]; i != kNone; i = older_[i])
        if (positions_[i].fileNumber != -1) addHit(hits, positions_[i], fileName);
    return hits;
}

HitList PositionLibrary::lookupHitsByScan(PositionKey key, const std::string& fileName) const {
    HitList hits;
    for (auto it = positions_.rbegin(); it != positions_.rend(); ++it)
        if (it->key == key && it->fileNumber != -1) addHit(hits, *it, fileName);
    return hits;
}

void PositionLibrary::disableGameEntries(const std::string& fileName) {
    // Just the file number changes, not the key, so the index stays valid.
    for (size_t k = 0; k < games_.size(); ++k) {
        if (games_[k].omitted || games_[k].path != fileName) continue;
        const auto number = static_cast<std::int32_t>(k + 1);
        for (LibraryPosition& position : positions_)
            if (position.fileNumber == number) position.fileNumber = -1;
        return;
    }
}

std::string PositionLibrary::summary() const {
    // Items "!" are taken off through omittedCount, which whoever adds them has to raise;
    // positions marked -1 still count.
    return "Library information from " +
           std::to_string(static_cast<long long>(libraryFiles_.size()) - omittedCount) +
           " files, " + std::to_string(positionCount()) + " positions.";
}

} // namespace zrk
