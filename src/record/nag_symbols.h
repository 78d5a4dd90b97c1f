#pragma once

#include <string>
#include <string_view>

#include "record/nag_list.h"

namespace zrk {

// The usual symbol of an annotation code, in UTF-8: "!" for $1, "?" for $2, "±" for $16,
// "∞" for $13, ...; empty for a code that has none, which is then shown as "$" and its number.
// The one table of the symbols: the windows show them as they are, and the text layouts take
// them through nagLayoutText.
std::string_view nagSymbol(int code);

// The text the core's text layouts write for a code: its symbol ("!", "±", "∞") unless it could
// be read as part of a move ("N" for a novelty), else "$" and the number.
std::string nagLayoutText(int code);

// A move's annotations as the non-PGN text layouts write them after the move: a move glyph
// ($1 to $6: "!", "?", "!!", "??", "!?", "?!") that comes first glued to the move, every other
// code after a blank ("e4!", "e4 $14", "e4! ±"). Empty for a move without any.
std::string nagsAfterMove(const NagList& nags);

// A move's annotations as PGN writes them after the move: " $1 $14". Empty for none.
std::string nagNumbers(const NagList& nags);

// A move's annotations as the windows show them after the move, in UTF-8: as nagsAfterMove,
// with every symbol there is ("e4! \u00B1", "e5 \u2213", "Nf3 N"). Empty for none.
std::string nagsShown(const NagList& nags);

// The code whose layout text is exactly this text ("!", "\xB1", "$14"), or 0: the importer reads
// back what the text layouts wrote. The plain forms "+=", "=+", "+/=", "=/+", "+/-" and "-/+" are
// read as the slight and the clear advantages.
int nagCodeOfLayoutText(std::string_view text);

// UTF-8 text with every symbol the code page cannot hold ("\u2213", "\u221E") replaced by its
// "$" and number, so that the importer, which reads Windows-1252, sees the annotation and not
// the "?" the symbol would otherwise become.
std::string numberedNagSymbols(std::string_view text);

// The code of the symbol the text starts with, when it is one the code page cannot hold, with its
// length in bytes; 0 otherwise.
int unicodeOnlyNagAt(std::string_view text, size_t& length);

} // namespace zrk
