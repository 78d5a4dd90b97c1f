/*
 * Converts the Game line to and from a file in which a move is one byte, its place among the
 * sorted legal moves of the position before it. Reading and writing both rebuild the sorted list
 * before a move and then play that move, because a place has meaning only in the position it was
 * counted in. Reading goes from place to legal move through the index kept in the list; writing
 * goes from the move to its key and looks up the place. The caller's GeniusMoveList is the working
 * room both share.
 */
#include "interchange/genius_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "interchange/variation_text.h"
#include "platform/atomic_file.h"
#include "platform/fatal_error.h"
#include "record/game_file.h"
#include "record/game_tree.h"

namespace zrk {

namespace {

// Both offsets are counted from the value of the file's first byte, which the reader adds and the
// writer leaves at 0.
constexpr std::size_t kCountOffset = 70;
constexpr std::size_t kMovesOffset = 72;

// The initial position as Genius writes it, rank 1 first and files a to h within a rank.
constexpr std::array<std::uint8_t, 64> kInitialSquares = {
    0xD8, 0x4C, 0x54, 0x5C, 0xC8, 0x54, 0x4C, 0xD8, // rank 1
    0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, // rank 2
    0,    0,    0,    0,    0,    0,    0,    0,    // ranks 3 to 6
    0,    0,    0,    0,    0,    0,    0,    0,    //
    0,    0,    0,    0,    0,    0,    0,    0,    //
    0,    0,    0,    0,    0,    0,    0,    0,    //
    0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, // rank 7
    0x98, 0x0C, 0x14, 0x1C, 0x88, 0x14, 0x0C, 0x98, // rank 8
};

// Counts from a8 along the ranks down to h1: e2 gives (8 - 2) * 8 + 4 = 52 and e4 gives 36.
int squareNumber(int file, int rank) {
    return (8 - rank) * 8 + (file - 1);
}

// The four promotions of a pawn to one square differ only in this code, which must stay below 8 to
// fit the factor in geniusKey.
int promotionCode(std::string_view entry) {
    if (entry.size() < 11) return 0;
    switch (entry[10]) {
    case 'Q':
        return 1;
    case 'R':
        return 2;
    case 'B':
        return 3;
    case 'N':
        return 4;
    default:
        return 6; // " e.p."
    }
}

int gameLineLength(const GameTree& tree) {
    int length = 0;
    for (const GameNode* node = GameTree::gameChild(tree.startNode); node;
         node = GameTree::gameChild(node))
        ++length;
    return length;
}

// The first kGeniusReadLimit bytes of the file, or nothing when it cannot be opened or read.
std::optional<std::string> readHead(const std::string& path) {
    if (!isReadableKind(path)) return std::nullopt;
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(kGeniusReadLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the limit ends the read with the end and fail flags set, which is
    // normal, so only bad() is tested; gcount() then gives the length to keep.
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

// For example, e2-e4 gives (52 * 64 + 36) * 8 + 0 = 26912, and e7-e8 with a queen gives (12 * 64 +
// 4) * 8 + 1 = 6177.
std::int32_t geniusKey(std::string_view entry, const Position& position) {
    const Move move = parseMoveEntry(entry, position);
    const int from = squareNumber(move.fromFile, move.fromRank);
    const int to = squareNumber(move.toFile, move.toRank);
    return (from * 64 + to) * 8 + promotionCode(entry);
}

int GeniusMoveList::placeOf(std::int32_t key) const {
    // The search stops at size(), so the sentinel is never reported as a move's place.
    for (int place = 1; place <= size(); ++place)
        if (at(place).key == key) return place;
    return 0;
}

void GeniusMoveList::release() {
    records_.clear();
    records_.push_back({kSentinelKey, -1});
}

void GeniusMoveList::insert(const GeniusMoveRecord& record) {
    // The sentinel's key is the largest there is, so the new record always goes before it.
    const auto before =
        std::find_if(records_.begin(), records_.end(),
                     [&](const GeniusMoveRecord& r) { return r.key >= record.key; });
    records_.insert(before, record);
}

void sortedLegalMoves(Session& session, GeniusMoveList& list) {
    list.release();
    session.computeLegalMoves();
    const LegalMoveList& moves = session.ensureLegalMoves();
    // The index remembers where the move stood in the session's own list, which is how
    // readGeniusMoves gets from a sorted place back to the entry to play.
    for (size_t i = 0; i < moves.size(); ++i)
        list.insert({geniusKey(moves[i], session.position()), static_cast<std::int16_t>(i)});
}

std::string geniusTooManyMovesMessage() {
    return "Too many moves for a Genius file: it holds at most " + std::to_string(kGeniusMaxMoves);
}

std::string geniusDirectoryOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

GeniusReadResult readGeniusMoves(Session& session, std::string_view bytes, GeniusMoveList& list) {
    GeniusReadResult result;
    bytes = bytes.substr(0, std::min(bytes.size(), kGeniusReadLimit));
    auto byteAt = [&](size_t offset) { return static_cast<std::uint8_t>(bytes[offset]); };
    if (bytes.empty()) return result;
    const size_t start = byteAt(0);
    if (start + kCountOffset + 1 >= bytes.size()) return result;
    // The shift binds tighter than the or: bytes 0x2C and 0x01 give 44 + 256 = 300.
    const int count = byteAt(start + kCountOffset) | byteAt(start + kCountOffset + 1) << 8;
    for (int i = 0; i < count; ++i) {
        const size_t offset = start + kMovesOffset + static_cast<size_t>(i);
        if (offset >= bytes.size()) return result;
        const int place = std::max<int>(byteAt(offset), 1);
        sortedLegalMoves(session, list);
        // This also ends the reading when the game is already over: with no legal moves size() is
        // 0, while place is at least 1.
        if (place > list.size()) return result;
        const MoveEntry& entry =
            session.ensureLegalMoves()[static_cast<size_t>(list.at(place).index)];
        if (!session.playEntry(entry)) return result;
        ++result.movesPlayed;
    }
    result.complete = true;
    return result;
}

GeniusReadResult importGenius(Session& session, GeniusFiles& genius, const std::string& path) {
    session.setCaption("Genius : " + path);
    genius.directory = geniusDirectoryOf(path);
    session.tree.setUpStart = false;
    session.tree.modified = true;
    Session::ModeScope replay(session, {.replay = true});

    GeniusReadResult result;
    try {
        if (const std::optional<std::string> bytes = readHead(path))
            result = readGeniusMoves(session, *bytes, genius.moves);
    } catch (const FatalError&) {
        // Every move played is one of the legal moves; whatever else goes wrong is the file's.
        result.complete = false;
    }
    // A file that could not be read arrives here too, since result starts out incomplete.
    if (!result.complete) {
        session.ui().message(kGeniusImportError);
        session.tree.modified = false;
    }
    session.playGameLine();
    replay.end();
    return result;
}

std::optional<std::string> geniusExportRefusal(const GameTree& tree) {
    if (tree.setUpStart) return std::string(kGeniusCreatedGames);
    if (gameLineLength(tree) > kGeniusMaxMoves) return geniusTooManyMovesMessage();
    return std::nullopt;
}

std::string geniusFileBytes(Session& session, GeniusMoveList& list) {
    std::string bytes(kMovesOffset, '\0');
    std::copy(kInitialSquares.begin(), kInitialSquares.end(), bytes.begin() + 6);
    // The loop below descends by firstChild alone, so without this step it could enter a variation
    // and miss Game moves.
    orderVariations(session.tree);
    session.resetPosition();
    {
        Session::ModeScope replay(session, {.quiet = true, .replay = true});
        // With the variations ordered, the Game move is the first child wherever there is one.
        for (GameNode* node = session.tree.startNode->firstChild; node; node = node->firstChild) {
            // After the last Game move the descent may go on into a variation's moves, which are
            // not written.
            if (!node->isGame) continue;
            // The two blanks give longMove the layout of a legal move entry, so that promotionCode
            // finds its letter at index 10, which is index 8 of longMove.
            const std::string entry = "  " + node->longMove;
            sortedLegalMoves(session, list);
            // The place must be found before the move is played. In the initial position the a, b,
            // c and d pawns have two moves each ahead of e2-e4, so its byte is 9.
            const int place = list.placeOf(geniusKey(entry, session.position()));
            if (place == 0) throw FatalError(kGeniusSaveError);
            bytes.push_back(static_cast<char>(place));
            session.playOnBoard(parseMoveEntry(entry, session.position()), node->id);
        }
    }
    session.playGameLine();
    const size_t count = bytes.size() - kMovesOffset;
    // A count of 5928, which is 0x1728, is stored as 0x28 and then 0x17.
    bytes[kCountOffset] = static_cast<char>(count & 0xFF);
    bytes[kCountOffset + 1] = static_cast<char>(count >> 8 & 0xFF);
    bytes.push_back('\0'); // the byte after the last move, which no reader looks at
    return bytes;
}

bool exportGenius(Session& session, GeniusFiles& genius, const std::string& path) {
    if (const std::optional<std::string> refusal = geniusExportRefusal(session.tree)) {
        session.ui().message(*refusal);
        return false;
    }
    genius.directory = geniusDirectoryOf(path);
    // A FatalError from here goes on to the caller before the file at path has been touched.
    const std::string bytes = geniusFileBytes(session, genius.moves);
    std::string error;
    if (!writeFileAtomically(path, bytes, error)) {
        session.ui().message(kGeniusExportFailed);
        return false;
    }
    return true;
}

} // namespace zrk
