#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/game_header.h"

namespace zrk {

// How the PGN tags of a game meet the fields of its header. The import reads the fields from the
// tags; the tags themselves are kept with the game (GameHeader::tags), and an edit of a field
// wins over the tag it came from when the tags go out again.

// The tournament the tags give: the values of Event, Site and Round that are not "?", in the
// order they come, each followed by two blanks, cut to the field's length.
std::string composedTournament(const std::vector<PgnTag>& tags);

// What the field of a Date, White, Black or TimeControl tag holds for its value: nothing for
// "?", else the value cut to the field's length.
std::string fieldValueOfTag(std::string_view name, std::string_view value);

// The result a Result tag's value names; Unknown for "*" and anything else.
GameResult resultOfTag(std::string_view value);

// The text with its trailing blanks removed, as the game file keeps its fields.
std::string_view withoutTrailingBlanks(std::string_view text);

// The kept tags with every field that was edited since they were read written back into its tag:
// a changed tournament becomes the Event (Site and Round then "?"), a changed date, player,
// time control or result its own tag. A field that has no tag and holds something gets its tag,
// the roster tags at the front in their order, TimeControl at the end.
std::vector<PgnTag> tagsWithHeader(const GameHeader& header);

// The tags that are not among those the header's fields are read from (Event, Site, Date,
// Round, White, Black, Result, TimeControl) nor the start position's (SetUp, FEN): the ones the
// Game details window lists.
std::vector<PgnTag> otherTags(const std::vector<PgnTag>& tags);

// The Result tag's value of a result: "1-0", "0-1", "1/2-1/2" or "*".
const char* resultTagValue(GameResult result);

} // namespace zrk
