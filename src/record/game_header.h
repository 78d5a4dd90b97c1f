#pragma once

#include <string>
#include <vector>

namespace zrk {

constexpr size_t kMaxPlayerName = 24;
constexpr size_t kMaxTournament = 64;
constexpr size_t kMaxHeaderDate = 15;
constexpr size_t kMaxReference = 64;
// The game comment holds this much; the header line of a game file keeps its first
// kMaxGameCommentField characters for older readers, and an extension line the whole of it.
constexpr size_t kMaxGameComment = 4000;
constexpr size_t kMaxGameCommentField = 255;

enum class GameResult { WhiteWin = 0, BlackWin = 1, Draw = 2, Unknown = 3 };
enum class SidePlayed { White = 0, Black = 1, Neither = 2 };

// The letters the game file's header line and the library's entries write for them: W, B, D or
// U for the result, w, b or - for the side played.
constexpr char resultLetter(GameResult result) {
    switch (result) {
    case GameResult::WhiteWin:
        return 'W';
    case GameResult::BlackWin:
        return 'B';
    case GameResult::Draw:
        return 'D';
    case GameResult::Unknown:
        break;
    }
    return 'U';
}

constexpr char sideLetter(SidePlayed side) {
    switch (side) {
    case SidePlayed::White:
        return 'w';
    case SidePlayed::Black:
        return 'b';
    case SidePlayed::Neither:
        break;
    }
    return '-';
}

// One tag pair of a PGN game, as the text gave it (escapes resolved).
struct PgnTag {
    std::string name;
    std::string value;
    bool operator==(const PgnTag&) const = default;
};

// The details of the one game: players, event, dates, result and the side the user played.
struct GameHeader {
    std::string white;
    std::string black;
    std::string tournament;
    std::string startDate;
    std::string adjudicationDate;
    std::string myReference;
    std::string comment;
    GameResult result = GameResult::Unknown;
    SidePlayed iPlayed = SidePlayed::White;
    bool excludedFromLibrary = true;
    // Every tag of the PGN game this one came from, in the order they came, the tags the
    // fields above were read from included; empty for a game made here or one whose tags the
    // fields give back as they were. An edit of a field wins over the tag it came from
    // (tagsWithHeader).
    std::vector<PgnTag> tags;
};

} // namespace zrk
