#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/game_header.h"
#include "record/game_tree.h"

namespace zrk {

// A game file may carry lines after its last node line (the start node's line), announced by
// kExtensionLetter among the option letters of line 2. Each begins with one letter and the field
// separator:
//   T FS name FS value   one tag of the PGN game the game came from, in the order they came
//   G FS text            the whole game comment, when it is longer than the header line's field
//   N FS id FS codes     the annotations of one move (node_annotations.h)
// Readers written before these lines pass over both the letter and the lines, so a game without
// the data is written, and read, as it always was. A line of a letter the reader does not know
// is passed over too.
//
// "E" cannot announce them: it is the letter of the English notation, and a reader applies the
// option letters in turn, so an "E" after the language letter would turn a German game English.
constexpr char kExtensionLetter = 'A';

// Whether the game has anything for extension lines.
bool hasExtensionLines(const GameHeader& header, const GameTree& tree);

// Appends the extension lines of the game, each ended with CR LF; their text in Windows-1252 when
// windows1252 is set (the file's text fits it), else in UTF-8 as the core keeps it.
void writeExtensionLines(std::string& out, const GameHeader& header, const GameTree& tree,
                         bool windows1252);

// Reads extension lines into the header and the tree (whose nodes are all read), their text as
// UTF-8 when the file says so (utf8), else as Windows-1252. Lines that are no extension line of a
// known letter are passed over.
void readExtensionLines(const std::vector<std::string_view>& lines, GameHeader& header,
                        GameTree& tree, bool utf8);

} // namespace zrk
