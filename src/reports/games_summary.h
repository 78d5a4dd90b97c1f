#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

class Session;

// The games summary: one TAB-separated line per game file with the header fields the user
// ticks, each folder named on a line of its own before its first game.

inline constexpr int kSummaryFields = 8;
// The captions of the field boxes, in box order: the first line of the summary.
inline constexpr std::array<const char*, kSummaryFields> kSummaryCaptions = {
    "White", "Black", "Event", "Start", "End", "File ref.", "Comment", "Result"};

struct SummaryChoice {
    // The boxes as the dialog first shows them: White, Black, Event, File ref. and Result.
    std::array<bool, kSummaryFields> fields = {true, true, true, false, false, true, false, true};
    bool myGamesOnly = false;
};

// The captions of the ticked boxes joined by TABs.
std::string summaryTitleLine(const SummaryChoice& choice);

// The line of one game: each ticked field of the first seven followed by a TAB, then for a
// ticked Result "1-0  ", "0-1  " or "½-½  ". Nothing when only the user's games are
// wanted and the header marks neither side as the user's.
std::optional<std::string> summaryLine(std::string_view headerLine, const SummaryChoice& choice);

struct GamesSummary {
    std::vector<std::string> lines; // the title line first
    // Set when a game file could not be read: the summary stopped there.
    std::optional<std::string> failedPath;
};

// Walks the game files below the directory. The session's fileName is the walk's starting one
// afterwards, whatever happened; the current directory is never changed.
GamesSummary collectSummary(Session& session, const std::string& directory,
                            const SummaryChoice& choice);

// What the user is told when a game file stops the summary.
std::string summaryReadError(const std::string& path);

} // namespace zrk
