#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/session.h"

namespace zrk {

// The whole tree as standard PGN: the tags of the PGN layout, then the Game line as the main
// line with every Variation in parentheses where it branches off, nested to any depth, each
// move's comment in braces and its correspondence dates as a "[%zrkdates ...]" command at the
// comment's start. The import with variations reads it back into the same tree. Lines are at
// most 79 characters unless one move and its comment are longer.
// What no standard tag holds travels in tags of the program's own, which the import reads and
// other readers pass over: [ZrkReference], [ZrkComment] (the game comment), [ZrkPlayed] ("White",
// "Black" or "Neither"), [ZrkLibrary] ("excluded" or "included"), [ZrkDisplay] (the game file's
// letters of notation language, "I" and board orientation), [ZrkIds] (the node ids in the order
// the moves are written, the start node first, "*" after one that is its parent's first child
// though written after another), and [ZrkTournament], [ZrkWhite], [ZrkBlack], [ZrkStartDate],
// [ZrkAdjudication] for a field the standard tags would not give back as it is. Moves that go
// on past the last Game move are written on the main line after a comment "[%zrkvariation]",
// and are read back as Variation moves.
std::vector<std::string> pgnTreeLines(const Session& session);

// A move as standard PGN writes it: the short form in English letters, without blanks or "e.p.".
std::string pgnMoveNotation(const GameNode& node);

// The letters of [ZrkDisplay], and their reading into the session's notation and orientation.
std::string displayLetters(const Session& session);
void readDisplayLetters(std::string_view letters, Session& session);

} // namespace zrk
