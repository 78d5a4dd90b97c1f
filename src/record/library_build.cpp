#include "record/library_build.h"

#include <charconv>
#include <filesystem>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/file_set.h"
#include "platform/quiet_ui.h"
#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/library_files.h"
#include "record/session.h"
#include "rules/movegen.h"

namespace zrk {

namespace fs = std::filesystem;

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
            const Position before = frame.position;
            enter(child, before);
            continue;
        }
        const NodeId id = frame.node->id;
        const PositionKey key = positionKey(frame.position);
        stack.pop_back();
        visit(id, key);
    }
}

namespace {

std::string fileNameOf(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What an update takes over from the library files it replaces: each game's entry, stamp and
// positions by path.
struct PreviousLibrary {
    struct Game {
        std::string text;
        std::uint32_t fileTime = 0;
        std::vector<LibFile2Entry> positions;
    };
    std::vector<Game> games;
    std::unordered_map<std::string, size_t> byPath;

    bool read(const std::string& startDir) {
        std::string bytes1, bytes2;
        if (!readWholeFile(libraryFilePath(startDir, kLibFile1Name), bytes1) ||
            !readWholeFile(libraryFilePath(startDir, kLibFile2Name), bytes2))
            return false;
        const auto entries = readLibFile1(bytes1);
        if (!entries) return false;
        for (const LibFile1Entry& entry : *entries) {
            byPath.emplace(splitEntry(entry.text).path, games.size());
            games.push_back({entry.text, entry.fileTime, {}});
        }
        const size_t records = bytes2.size() / kLibFile2Record;
        for (size_t i = 0; i < records; ++i) {
            const LibFile2Entry record = libFile2Entry(bytes2, i);
            if (record.fileNumber < 1 || static_cast<size_t>(record.fileNumber) > games.size())
                break;
            games[static_cast<size_t>(record.fileNumber) - 1].positions.push_back(record);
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

class Creation {
public:
    Creation(PositionLibrary& library, int analysisDepth, const CreationHooks& hooks)
        : library_(library), depth_(analysisDepth), hooks_(hooks), work_(quiet_) {
        work_.saveConvertedGames = false;
        work_.tree.quietMode = true;
    }

    CreationResult run(const std::string& startDir, const PreviousLibrary* previous) {
        library_.clear();
        result_.gamesCounted =
            forEachGameFile(startDir, [](const std::string&) { return WalkStep::Continue; });
        long long done = 0;
        forEachGameFile(
            startDir,
            [&](const std::string& path) {
                addGame(path, previous);
                ++done;
                if (hooks_.gauge && result_.gamesCounted > 0)
                    hooks_.gauge(static_cast<int>(done * 100 / result_.gamesCounted));
                return WalkStep::Continue;
            },
            [&] {
                if (hooks_.processEvents) hooks_.processEvents();
            });
        std::string failedPath;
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
        appendLibFile1Record(file1_, text, stamp);
        library_.libraryFiles.push_back(text);
        return static_cast<std::int32_t>(library_.libraryFiles.size());
    }

    void addPosition(std::int32_t fileNumber, std::int32_t nodeId, PositionKey key) {
        library_.addPosition(fileNumber, nodeId, key);
        appendLibFile2Record(file2_, fileNumber, nodeId, key);
    }

    void addGame(const std::string& path, const PreviousLibrary* previous) {
        const std::optional<std::uint32_t> stamp = fileTimeStamp(path);
        if (previous) {
            if (const PreviousLibrary::Game* game = previous->unchanged(path, stamp)) {
                const std::int32_t number = addEntry(game->text, game->fileTime);
                for (const LibFile2Entry& position : game->positions)
                    addPosition(number, position.nodeId, position.key);
                return;
            }
        }
        ++result_.gamesRead;
        work_.tree.fileName = path;
        work_.startNewTree(false);
        if (!restoreGame(work_, false) || !stamp) {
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
        const std::int32_t number = addEntry(text, *stamp);
        indexGame(work_, depth_, [&](std::int32_t nodeId, PositionKey key) {
            addPosition(number, nodeId, key);
        });
    }

    PositionLibrary& library_;
    int depth_;
    const CreationHooks& hooks_;
    QuietUi quiet_;
    Session work_;
    CreationResult result_;
    std::string file1_, file2_;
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
    library.clear();
    LoadResult result;
    std::string bytes1, bytes2;
    const bool read = readWholeFile(libraryFilePath(startDir, kLibFile1Name), bytes1) &&
                      readWholeFile(libraryFilePath(startDir, kLibFile2Name), bytes2);
    const auto entries = read ? readLibFile1(bytes1) : std::nullopt;
    if (!entries) {
        library.clear();
        return result;
    }
    for (const LibFile1Entry& entry : *entries) {
        const std::string path = splitEntry(entry.text).path;
        const std::optional<std::uint32_t> stamp = fileTimeStamp(path);
        if (stamp && *stamp == entry.fileTime) {
            library.libraryFiles.push_back(entry.text);
        } else {
            library.libraryFiles.push_back("!");
            result.omitted.push_back(fileNameOf(path));
            ++library.omittedCount;
        }
    }
    const size_t records = bytes2.size() / kLibFile2Record;
    library.reservePositions(records);
    for (size_t i = 0; i < records; ++i) {
        const LibFile2Entry record = libFile2Entry(bytes2, i);
        // Reading stops at the first record that names no game of the list.
        if (record.fileNumber < 1 ||
            static_cast<size_t>(record.fileNumber) > library.libraryFiles.size())
            break;
        if (library.libraryFiles[static_cast<size_t>(record.fileNumber) - 1] == "!") continue;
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
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, n);
    const bool number = ec == std::errc() && stop == end && begin != end;
    // The limit is 16-bit: a number past it is no depth either.
    if (number && n <= 32768 && n >= -32767) entry.analysisDepth = static_cast<int>(n - 1);
    entry.invalid = !number || n < 1 || n > 32768;
    entry.okEnabled = !entry.invalid;
    return entry;
}

} // namespace zrk
