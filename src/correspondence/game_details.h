#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "record/game_header.h"
#include "record/session.h"
#include "record/settings.h"

namespace zrk {

// The text fields of the game details, by the names the header's fields have in the program
// and in `zrk check`, with the most characters each may hold.
struct DetailsTextField {
    const char* name;
    size_t limit;
    std::string GameHeader::*field;
};
const std::vector<DetailsTextField>& detailsTextFields();

// The names of the values as `zrk check` prints them: "WhiteWin", "BlackWin", "Draw", "Unknown";
// "White", "Black", "Neither".
const char* resultName(GameResult result);
const char* sideName(SidePlayed side);

// The details as "name: value" lines, the text fields in UTF-8 as stored, in the order
// `zrk check` prints them.
std::vector<std::pair<std::string, std::string>> detailsLines(const GameHeader& header);

// Sets one field of the header by its name, as the Game details dialog would store it: the text
// blanked of control characters and no longer than the field holds; "result" takes a result name,
// "iPlayed" a side name, "excludedFromLibrary" true or false. Returns the reason when the value
// is refused, and then changes nothing.
std::optional<std::string> setDetailsField(GameHeader& header, std::string_view name,
                                           std::string_view value);

// What the Game details dialog shows and edits. An unselected result or side (nothing) leaves
// the header's value as it is at OK.
struct GameDetailsFields {
    std::string tournament;
    std::string white;
    std::string black;
    std::string startDate;
    std::string adjudicationDate;
    std::string myReference;
    std::string comment;
    std::optional<GameResult> result;
    std::optional<SidePlayed> iPlayed;
    bool excludedFromLibrary = true;
    // The tags of the PGN game this one came from that no field above shows, one "name: value"
    // line each, in their order; shown, not edited.
    std::string otherTags;
};

// The Game details dialog's work on the header. Opening offers to swap the players for a return
// game when offerReversal is set; OK stores every field cut to its limit, Cancel stores nothing
// and gives offerReversal back its value from before the opening. The user's own name, filled in
// by "Use My Name", is learned at OK from the name of the side the user says they played.
class GameDetailsEntry {
public:
    GameDetailsEntry(Session& session, bool& offerReversal, const Clock& clock);

    // Fills the fields from the header; asks "Reverse opponents?" when offerReversal is set.
    void open();
    // "Use My Name" for White or Black.
    void useMyName(SidePlayed side);
    // The "PGN" and "ddmmmyy" buttons: today's date into the start date.
    void todayPgn();
    void todayDayMonthYear();
    void ok();
    void cancel();
    // A character key in a field that holds this text and at most limit characters: refused
    // with a beep (false) when the field is full.
    bool roomForKey(std::string_view current, size_t limit);

    GameDetailsFields fields;

private:
    Session& session_;
    bool& offerReversal_;
    const Clock& clock_;
    bool offerBefore_ = false;
};

} // namespace zrk
