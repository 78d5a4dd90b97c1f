/*
 * Builds the two library files from the game files below a start folder and loads them back into a
 * PositionLibrary. createLibrary and updateLibrary both run a Creation, which walks the game
 * files, appends each accepted game to the library and to two byte buffers in step, and replaces
 * both files at the end. An update first reads the old files and copies the records of games whose
 * stamp is unchanged. loadLibrary takes in the whole library, loadLibraryForKey the records of one
 * key; in both, a game whose stamp differs or is missing becomes "!" and its positions are
 * dropped.
 */
#include "record/library_build.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/file_set.h"
#include "platform/path_text.h"
#include "platform/quiet_ui.h"
#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/library_files.h"
#include "record/session.h"
#include "rules/movegen.h"

namespace zrk {

namespace fs = std::filesystem;

// The walk starts at the Game child of the start node, so neither the start position nor a
// variation to the first move is visited. Depth 0 yields the position after the first move alone;
// depth n yields those after plies 1 to n + 1, variations below the first move included.
void indexGame(const Session& session, int analysisDepth,
               const std::function<void(std::int32_t nodeId, PositionKey key)>& visit) {
    const GameTree& tree = session.tree;
    GameNode* top = tree.startNode ? GameTree::gameChild(tree.startNode) : nullptr;
    if (!top || analysisDepth < 0) return;
    // The walk of walkSubtreeToDepth (children before their parent, the ring from firstChild
    // on), with each node's position made from its parent's by one move instead of a replay of
    // the whole path.
    struct Frame {
        GameNode* node;
        GameNode* first;
        GameNode* next;
        Position position;
    };
    std::vector<Frame> stack;
    stack.reserve(64);
    Position start;
    resetPosition(start, session.startSetup());
    auto enter = [&](GameNode* node, const Position& before) {
        Position after = before;
        makeMove(after, parseMoveEntry("* " + node->longMove, before), node->id);
        // Before the push the stack's size is this node's depth below top: with analysisDepth 1,
        // top enters at 0 and descends, while its children enter at 1 and do not.
        const bool descend = static_cast<int>(stack.size()) < analysisDepth;
        GameNode* first = descend ? node->firstChild : nullptr;
        stack.push_back({node, first, first, after});
    };
    enter(top, start);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next) {
            GameNode* child = frame.next;
            GameNode* successor = child->nextSibling;
            frame.next = (successor == frame.first || !successor) ? nullptr : successor;
            // frame.next has to be advanced before this point: enter pushes onto the stack, which
            // may move the frames and leave the reference dangling. The copy keeps enter's
            // argument outside the vector too.
            const Position before = frame.position;
            enter(child, before);
            continue;
        }
        // Id and key are taken out first, since the pop destroys the frame.
        const NodeId id = frame.node->id;
        const PositionKey key = positionKey(frame.position);
        stack.pop_back();
        visit(id, key);
    }
}

namespace {

// What an update takes over from the library files it replaces: each game's entry and stamp by
// path, and where its positions lie in LibFile2.dat (a creation writes them in one run).
struct PreviousLibrary {
    struct Game {
        std::string text;
        std::uint32_t fileTime = 0;
        std::vector<std::pair<size_t, size_t>> runs; // first record and count
    };
    std::string positions; // the bytes of LibFile2.dat
    size_t positionCount = 0;
    std::vector<Game> games;
    std::unordered_map<std::string, size_t> byPath;

    // False when either file cannot be read or the entries cannot be taken apart; updateLibrary
    // then works as a creation.
    bool read(const std::string& startDir) {
        std::string bytes1;
        if (!readLibraryFile(libraryFilePath(startDir, kLibFile1Name), bytes1) ||
            !readLibraryFile(libraryFilePath(startDir, kLibFile2Name), positions))
            return false;
        const auto entries = readLibFile1(bytes1);
        if (!entries) return false;
        games.reserve(entries->size());
        byPath.reserve(entries->size());
        for (const LibFile1Entry& entry : *entries) {
            // The map holds the index the game is about to get in games; should a path occur
            // twice, the first entry stays.
            byPath.emplace(splitEntry(entry.text).path, games.size());
            games.push_back({entry.text, entry.fileTime, {}});
        }
        const size_t records = positions.size() / kLibFile2Record;
        for (size_t i = 0; i < records; ++i) {
            const std::int32_t number = libFile2Entry(positions, i).fileNumber;
            if (number < 1 || static_cast<size_t>(number) > games.size()) break;
            auto& runs = games[static_cast<size_t>(number) - 1].runs;
            // A record directly behind the last run lengthens it, any other opens a new one.
            // Records 0 to 4 of game 1 and 5 to 8 of game 2 give the runs (0, 5) and (5, 4); a
            // further record of game 1 at 9 gives it a second run (9, 1).
            if (!runs.empty() && runs.back().first + runs.back().second == i)
                ++runs.back().second;
            else
                runs.push_back({i, 1});
            ++positionCount;
        }
        return true;
    }

    // The game as the files hold it, when its file is unchanged since.
    const Game* unchanged(const std::string& path, std::optional<std::uint32_t> stamp) const {
        const auto found = byPath.find(path);
        if (found == byPath.end() || !stamp) return nullptr;
        const Game& game = games[found->second];
        return game.fileTime == *stamp ? &game : nullptr;
    }
};

// Serves a single run: the buffers are not emptied for another, and the result is moved out at the
// end. The library and the hooks are held by reference and must outlive it.
class Creation {
public:
    Creation(PositionLibrary& library, int analysisDepth, const CreationHooks& hooks)
        : library_(library), depth_(analysisDepth), hooks_(hooks), work_(quiet_) {
        work_.setSaveConvertedGames(false);
    }

    CreationResult run(const std::string& startDir, const PreviousLibrary* previous) {
        library_.clear();
        if (previous) {
            // Room for what is taken over and a little more, so neither list grows on the way.
            const size_t expected = previous->positionCount + previous->positionCount / 8 + 1024;
            // For 8000 old positions expected is 8000 + 1000 + 1024 = 10024.
            library_.reservePositions(expected);
            file2_.reserve(expected * kLibFile2Record);
            file1_.reserve((previous->games.size() + 64) * kLibFile1Record);
        }
        // The games are counted first only for a gauge to show.
        if (hooks_.gauge)
            result_.gamesCounted =
                forEachGameFile(startDir, [](const std::string&) { return WalkStep::Continue; });
        long long done = 0;
        forEachGameFile(
            startDir,
            [&](const std::string& path) {
                addGame(path, previous);
                // Excluded games count as well, as they did in the first walk, so the gauge ends
                // at 100 if the folder has not changed between the walks. The third of 8 games
                // shows 300 / 8 = 37.
                ++done;
                if (!hooks_.gauge) result_.gamesCounted = done;
                if (hooks_.gauge && result_.gamesCounted > 0)
                    hooks_.gauge(static_cast<int>(done * 100 / result_.gamesCounted));
                return WalkStep::Continue;
            },
            [&] {
                if (hooks_.processEvents) hooks_.processEvents();
            });
        std::string failedPath;
        // Both files go into one call because the records of the second name games by their place
        // in the first; a new file beside an old one would tie positions to the wrong games. A
        // failure is noted in writeError alone: the library in memory is complete and still counts
        // as loaded.
        if (!replaceFilesTogether({{libraryFilePath(startDir, kLibFile1Name), file1_},
                                   {libraryFilePath(startDir, kLibFile2Name), file2_}},
                                  failedPath))
            result_.writeError = "Cannot write the library file " + failedPath;
        library_.libraryLoaded = true;
        return std::move(result_);
    }

private:
    void report(const std::string& line) {
        result_.report.push_back(line);
        if (hooks_.reported) hooks_.reported(line);
    }

    std::int32_t addEntry(const std::string& text, std::uint32_t stamp) {
        // Buffer and library grow together, so the number returned, 1 for the first game, holds
        // for both. Excluded games must not get here, or they would take up a number.
        appendLibFile1Record(file1_, text, stamp);
        library_.addFile(text);
        return static_cast<std::int32_t>(library_.libraryFiles().size());
    }

    void addPosition(std::int32_t fileNumber, std::int32_t nodeId, PositionKey key) {
        library_.addPosition(fileNumber, nodeId, key);
        appendLibFile2Record(file2_, fileNumber, nodeId, key);
    }

    void addGame(const std::string& path, const PreviousLibrary* previous) {
        // An update takes the stamp first, to pass over an unchanged game unread; a creation
        // has it from the reading.
        std::optional<std::uint32_t> stamp = previous ? stamps_(path) : std::nullopt;
        if (previous) {
            if (const PreviousLibrary::Game* game = previous->unchanged(path, stamp)) {
                // The game file is not opened, so analysisDepth plays no part: the positions stay
                // those of the run that indexed them. The number may change, for instance from 7
                // to 6 when an earlier game is gone.
                const std::int32_t number = addEntry(game->text, game->fileTime);
                for (const auto& [first, count] : game->runs) {
                    // The records as they were, with the game's new number.
                    const size_t at = file2_.size();
                    file2_.append(previous->positions, first * kLibFile2Record,
                                  count * kLibFile2Record);
                    // The first four bytes of a record are the game's number, lowest byte first:
                    // 300 is written as 2C 01 00 00. Node id and key stay as copied.
                    for (size_t i = 0; i < count; ++i) {
                        char* record = file2_.data() + at + i * kLibFile2Record;
                        for (int b = 0; b < 4; ++b)
                            record[b] = static_cast<char>((number >> (8 * b)) & 0xFF);
                        const LibFile2Entry entry = libFile2Entry(previous->positions, first + i);
                        library_.addPosition(number, entry.nodeId, entry.key);
                    }
                }
                return;
            }
        }
        // Games excluded below count too. They get no entry in the files, so the next update finds
        // nothing to take over and reads them again.
        ++result_.gamesRead;
        work_.tree.fileName = path;
        work_.startNewTree(false);
        std::uint32_t readStamp = 0;
        const bool read = stamps_.read(path, bytes_, readStamp);
        // The stamp of the reading replaces the one taken earlier, so the entry carries the stamp
        // that came with the bytes indexed.
        if (read) stamp = readStamp;
        // Only the plies the library indexes are replayed.
        if (!read || !restoreGameFromBytesToPly(work_, bytes_, depth_ + 1)) {
            report("Excluding " + path + " : cannot be read");
            return;
        }
        if (work_.header.excludedFromLibrary) {
            report("Excluding " + path);
            return;
        }
        const std::string text = entryText(path, work_.header.result, work_.header.iPlayed);
        if (text.empty()) {
            report("Excluding " + path + " : path too long");
            return;
        }
        // The stamp is set here, since a failed reading has returned above. The entry comes before
        // the positions because they need its number.
        const std::int32_t number = addEntry(text, *stamp);
        indexGame(work_, depth_,
                  [&](std::int32_t nodeId, PositionKey key) { addPosition(number, nodeId, key); });
    }

    PositionLibrary& library_;
    int depth_;
    const CreationHooks& hooks_;
    // Declared before work_, and work_ before quietWork_, because each is constructed from the one
    // before it.
    QuietUi quiet_;
    Session work_;
    Session::ModeScope quietWork_{work_, {.quiet = true}};
    CreationResult result_;
    std::string file1_, file2_;
    FileStamps stamps_;
    std::string bytes_; // the game file being read
};

} // namespace

CreationResult createLibrary(PositionLibrary& library, const std::string& startDir,
                             int analysisDepth, const CreationHooks& hooks) {
    return Creation(library, analysisDepth, hooks).run(startDir, nullptr);
}

CreationResult updateLibrary(PositionLibrary& library, const std::string& startDir,
                             int analysisDepth, const CreationHooks& hooks) {
    PreviousLibrary previous;
    const bool readable = previous.read(startDir);
    return Creation(library, analysisDepth, hooks).run(startDir, readable ? &previous : nullptr);
}

LoadResult loadLibrary(PositionLibrary& library, const std::string& startDir) {
    std::string bytes1, bytes2;
    if (!readLibraryFile(libraryFilePath(startDir, kLibFile1Name), bytes1) ||
        !readLibraryFile(libraryFilePath(startDir, kLibFile2Name), bytes2)) {
        library.clear();
        return {};
    }
    FileStamps stamps;
    return loadLibraryFromBytes(library, bytes1, bytes2,
                                [&](const std::string& path) { return stamps(path); });
}

LoadResult loadLibraryForKey(PositionLibrary& library, const std::string& startDir,
                             PositionKey key) {
    // Afterwards the library holds just the games with a record of this key, numbered anew from 1,
    // so its counts are not those of the whole library.
    library.clear();
    std::string file1;
    if (!readLibraryFile(libraryFilePath(startDir, kLibFile1Name), file1)) return {};
    const size_t games = file1.size() / kLibFile1Record;
    for (size_t k = 0; k < games; ++k)
        if (static_cast<unsigned char>(file1[k * kLibFile1Record]) > 123) return {};
    // The positions are read in pieces, with nothing kept but the records of the key, as far as
    // a full load reads them.
    std::vector<LibFile2Entry> found;
    std::vector<std::int32_t> number(games + 1, 0); // a game's number in the look-up's list
    // A multiple of the record size, so that the end of a full piece does not cut a record in two.
    constexpr size_t kPiece = 4096 * kLibFile2Record;
    char keyBytes[8]; // the key as a record holds it
    for (int b = 0; b < 8; ++b) keyBytes[b] = static_cast<char>((key >> (8 * b)) & 0xFF);
    if (!readLibraryFileInPieces(
            libraryFilePath(startDir, kLibFile2Name), kPiece, [&](std::string_view piece) {
                const size_t records = piece.size() / kLibFile2Record;
                const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
                for (size_t i = 0; i < records; ++i) {
                    const unsigned char* record = bytes + i * kLibFile2Record;
                    const std::uint32_t fileNumber = record[0] | record[1] << 8 | record[2] << 16 |
                                                     static_cast<std::uint32_t>(record[3]) << 24;
                    // Negative numbers are as large as unsigned ones: past the list as well.
                    if (fileNumber < 1 || fileNumber > games) return false;
                    // The key lies at byte 8 of a record and is compared as bytes, so that just
                    // the matching records are decoded.
                    if (std::memcmp(record + 8, keyBytes, 8) != 0) continue;
                    found.push_back(libFile2Entry(piece, i));
                    // A mark for now; the loop over the games puts the new number in its place. If
                    // games 2 and 5 are marked, they become 1 and 2.
                    number[fileNumber] = 1;
                }
                return true;
            }))
        return {};
    LoadResult result;
    FileStamps stamps;
    for (size_t k = 1; k <= games; ++k) {
        // Unmarked games are passed over before a stamp is asked for, which spares a check for
        // each of them.
        if (!number[k]) continue;
        const auto entry = readLibFile1(
            std::string_view(file1).substr((k - 1) * kLibFile1Record, kLibFile1Record));
        const LibFile1Entry& game = entry->front();
        const std::string path = splitEntry(game.text).path;
        const std::optional<std::uint32_t> stamp = stamps(path);
        if (stamp && *stamp == game.fileTime) {
            library.addFile(game.text);
        } else {
            library.addFile("!");
            result.omitted.push_back(fileNameOf(path));
            ++library.omittedCount;
        }
        number[k] = static_cast<std::int32_t>(library.libraryFiles().size());
    }
    library.reservePositions(found.size());
    // found is in file order, so the positions go in oldest first and a look-up lists its hits in
    // the order a full load gives.
    for (const LibFile2Entry& record : found) {
        const std::int32_t at = number[static_cast<size_t>(record.fileNumber)];
        if (library.libraryFiles()[static_cast<size_t>(at) - 1] != "!")
            library.addPosition(at, record.nodeId, record.key);
    }
    library.libraryLoaded = true;
    result.loaded = true;
    return result;
}

LoadResult loadLibraryFromBytes(PositionLibrary& library, std::string_view file1,
                                std::string_view file2, const StampOf& stampOf) {
    library.clear();
    LoadResult result;
    const auto entries = readLibFile1(file1);
    if (!entries) return result;
    for (const LibFile1Entry& entry : *entries) {
        const std::string path = splitEntry(entry.text).path;
        const std::optional<std::uint32_t> stamp = stampOf(path);
        if (stamp && *stamp == entry.fileTime) {
            library.addFile(entry.text);
        } else {
            // The "!" holds the game's place. Without it, leaving out game 2 would make game 3 the
            // second item, and the records naming 3 would miss it.
            library.addFile("!");
            result.omitted.push_back(fileNameOf(path));
            ++library.omittedCount;
        }
    }
    const size_t records = file2.size() / kLibFile2Record;
    library.reservePositions(records);
    for (size_t i = 0; i < records; ++i) {
        const LibFile2Entry record = libFile2Entry(file2, i);
        // Reading stops at the first record that names no game of the list.
        if (record.fileNumber < 1 ||
            static_cast<size_t>(record.fileNumber) > library.libraryFiles().size())
            break;
        // Records of an omitted game are skipped without ending the loop, since those of later
        // games follow.
        if (library.libraryFiles()[static_cast<size_t>(record.fileNumber) - 1] == "!") continue;
        library.addPosition(record.fileNumber, record.nodeId, record.key);
    }
    library.libraryLoaded = true;
    result.loaded = true;
    return result;
}

DepthEntry depthEntry(const std::string& text) {
    DepthEntry entry;
    if (text.empty()) return entry;
    long n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no plus sign, so one is stepped over here. It skips no blanks either, and
    // stop has to reach the end: "+12" is a number, " 12" and "12a" are not.
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, n);
    const bool number = ec == std::errc() && stop == end && begin != end;
    // The limit is 16-bit: a number past it is no depth either.
    if (number && n <= 32768 && n >= -32767) entry.analysisDepth = static_cast<int>(n - 1);
    // Narrower than the test above: "0" sets analysisDepth to -1 and is invalid all the same. "1"
    // gives depth 0 and "32768" gives 32767, the largest; "32769" is invalid and leaves
    // analysisDepth at its default.
    entry.invalid = !number || n < 1 || n > 32768;
    entry.okEnabled = !entry.invalid;
    return entry;
}

} // namespace zrk
