#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

class Session;
class Ui;

// The text search over game files: files are read as text lines, never built into trees, and a
// file is listed once, for its first matching line. Line 1 (the game details) is always searched
// whole; a node line only in its fields 5 to 8 (Game flag, received, sent, comment) unless the
// moves are wanted as well. Compressed node lines are expanded first.

struct SearchOptions {
    bool matchCase = false;
    bool moves = true;        // search the whole node lines, move texts and ids included
    bool myGamesOnly = false; // skip games whose header marks neither side as the user's
};

// What one file gave.
struct FileSearchResult {
    enum Outcome { Hit, NoHit, NotMine, Unreadable } outcome = NoHit;
    // The first field of the matching line: the node id for a node line, White for line 1.
    std::string firstField;
    // The match was in line 1, the game details, not in a node line.
    bool inDetails = false;
};

// The text as compared: unchanged when matching case, otherwise a to z in capitals (accented
// letters are left as they are).
std::string searchKey(std::string_view text, bool matchCase);

// Searches the bytes of one game file for the key (searchKey of the user's text).
FileSearchResult searchGameText(std::string_view bytes, std::string_view key,
                                const SearchOptions& options);

struct SearchHit {
    std::string directory; // ending in the separator
    std::string name;
    std::string firstField;
    bool inDetails = false; // found in the game details, not in a move's line
};

// "3 hits out of 41 files", "1 hit out of 1 file".
std::string hitCountText(long hits, long files);

// One run of the search, as the search window and the zrk command drive it. Counts are wide
// enough for any collection. A file that cannot be read is reported through the Ui
// (path + " could not be opened") and counts as searched; the search goes on.
class TextSearch {
public:
    explicit TextSearch(Ui& ui) : ui_(ui) {}

    // Searches every game file below the directory, with the session's fileName naming the file
    // being searched; fileName is the walk's starting one afterwards, whatever happened, and the
    // current directory is never changed.
    void searchCollection(Session& session, const std::string& directory, std::string_view text,
                          const SearchOptions& options);
    // Searches the one file.
    void searchFile(const std::string& path, std::string_view text, const SearchOptions& options);

    // Asks a running search to stop after the file in hand (the window's Cancel).
    void requestStop() { stopRequested_ = true; }
    bool stopped() const { return stopRequested_; }

    const std::vector<SearchHit>& hits() const { return hits_; }
    long filesSearched() const { return files_; }
    long unreadableFiles() const { return unreadable_; }
    std::string countText() const { return hitCountText(static_cast<long>(hits_.size()), files_); }

    // Runs after every file, so a window can show the running count.
    std::function<void()> onFileDone;

private:
    void searchOne(const std::string& path, std::string_view key, const SearchOptions& options);
    void reset();

    Ui& ui_;
    std::vector<SearchHit> hits_;
    long files_ = 0;
    long unreadable_ = 0;
    bool stopRequested_ = false;
    std::string buffer_;
};

// The node to go to for a hit: the node id when the hit was in a node line, nothing when it was
// in the details (whatever their first field, White's name, reads) or the line's id is no number.
std::optional<int> hitNodeId(const SearchHit& hit);

} // namespace zrk
