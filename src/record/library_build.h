#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/library.h"

namespace zrk {

class Session;

// The default depth limit of a creation: positions after 1 to 24 half-moves are indexed.
constexpr int kDefaultAnalysisDepth = 23;

// What the window hears of a creation while it runs. Each may be left empty.
struct CreationHooks {
    // Between games: lets the window repaint. It must take no user input, since a creation
    // has no Cancel of its own.
    std::function<void()> processEvents;
    // Games done in percent of the games counted.
    std::function<void(int percent)> gauge;
    // A line of the creation report, as it is added.
    std::function<void(const std::string& line)> reported;
};

struct CreationResult {
    // "Excluding " + path for every game left out, with the reason when it is not the game's
    // own exclusion.
    std::vector<std::string> report;
    long long gamesCounted = 0;
    long long gamesRead = 0; // games whose file was read (an update skips unchanged ones)
    // Empty when both library files were written; otherwise the message saying which was not.
    std::string writeError;
};

// Indexes every game file below startDir into the library, depth limit analysisDepth, and
// replaces LibFile1.dat and LibFile2.dat in startDir with the result, both or neither. The games
// are read into a session of the creation's own, so the game on display, its fileName and the
// current directory are left as they are.
CreationResult createLibrary(PositionLibrary& library, const std::string& startDir,
                             int analysisDepth, const CreationHooks& hooks = {});

// The same result as createLibrary, reading only the games that changed or were added since
// the library files were written: the positions of an unchanged game are taken over from
// LibFile2.dat. analysisDepth must be the one the files were created with. Library files that
// cannot be read make it a full creation.
CreationResult updateLibrary(PositionLibrary& library, const std::string& startDir,
                             int analysisDepth, const CreationHooks& hooks = {});

// Calls visit(nodeId, key) for every position the library records for the game in the session:
// from the start node's Game child down to analysisDepth further half-moves, children before
// their parent.
void indexGame(const Session& session, int analysisDepth,
               const std::function<void(std::int32_t nodeId, PositionKey key)>& visit);

struct LoadResult {
    bool loaded = false;
    // The file names (without directory) of the games changed since the creation.
    std::vector<std::string> omitted;
};

// The message of a load that failed.
constexpr const char* kCannotLoadLibrary =
    "Cannot load from the library files - use Library | Create";

// Reads the library files of startDir, leaving out games whose file changed since. A missing or
// damaged file loads nothing: the lists are released and loaded is false.
LoadResult loadLibrary(PositionLibrary& library, const std::string& startDir);

// What a look-up of one key needs of the library files, for a process that makes one look-up:
// only the games with a position of that key, numbered among themselves in the files' order, and
// only their positions of that key. Those games alone are checked against their files' time
// stamps and left out ("!", named in omitted) when changed, as loadLibrary leaves them out.
// lookupHits of that key then gives the hits it gives after loadLibrary, in the same order.
LoadResult loadLibraryForKey(PositionLibrary& library, const std::string& startDir,
                             PositionKey key);

// The same from the two files' bytes, with the time stamp of a game file from stampOf.
using StampOf = std::function<std::optional<std::uint32_t>(const std::string& path)>;
LoadResult loadLibraryFromBytes(PositionLibrary& library, std::string_view file1,
                                std::string_view file2, const StampOf& stampOf);

// The depth dialog's reading of its text box.
struct DepthEntry {
    bool okEnabled = false;
    bool invalid = false;             // "Invalid number" is to be shown
    std::optional<int> analysisDepth; // the new depth limit, set at once
};
DepthEntry depthEntry(const std::string& text);

} // namespace zrk
