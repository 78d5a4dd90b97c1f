#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/game_extensions.h"
#include "record/game_node.h"
#include "record/line_expansion.h"

namespace zrk {

// The annotations of the moves ($1 to $255) are kept in the game file after the node lines, in
// extension lines, so that a game without any is written exactly as before and older readers,
// which read as many node lines as line 2 counts, pass over them. Line 2 then carries the letter
// kExtensionLetter (game_extensions.h). Each extension line starts with its letter and the field
// separator; an annotation line is
//     N FS id FS codes
// with the node's id as its node line writes it and the codes in decimal, separated by blanks,
// in their order ("N\x1C" "12" "\x1C" "1 14"). Lines of other letters are not read here.

constexpr char kNagLineLetter = 'N';

// Whether a line 2 announces extension lines.
bool announcesExtensionLines(std::string_view line2);

// Whether any of the nodes has annotations, that is whether the file needs extension lines.
bool anyNodeAnnotated(const std::vector<GameNode*>& nodes);

// Appends one annotation line, ended by CR LF, for each node that has annotations, in the order
// given (the order of the node lines).
void appendNagLines(std::string& text, const std::vector<GameNode*>& nodes);

// Reads the annotation lines among the extension lines, lines[first] on, into the nodes that
// nodeById finds. False for an annotation line that is damaged (a missing field, a code that is
// not a number from 1 to 255) or names an id no node has; lines of other letters pass. The lines
// of a compressed file are expanded with its dictionary first: the compression leaves them
// plain, but a compression that knew no extension lines took them for node lines.
bool readNagLines(const std::vector<std::string_view>& lines, size_t first,
                  const std::function<GameNode*(long id)>& nodeById,
                  const CompressionDictionary* dictionary = nullptr);

} // namespace zrk
