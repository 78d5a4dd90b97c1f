#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace zrk {

// The core keeps its text as UTF-8 in std::string. Limits on text count characters (code
// points), never bytes, and a text is only ever cut between two characters. A byte that is not
// part of a valid UTF-8 sequence counts as one character of its own, so text of any origin is
// measured and cut without being lost.

// isValidUtf8 (cp1252.h): whether the text reads as UTF-8 throughout, plain ASCII included.

// The number of characters in the text.
size_t characterCount(std::string_view text);

// The bytes that the first maximum characters of the text take.
size_t bytesOfCharacters(std::string_view text, size_t maximum);

// The text cut to at most maximum characters.
std::string cutToCharacters(std::string_view text, size_t maximum);

// A character in lower case, for the letters of the Latin, Greek and Cyrillic scripts; any other
// is returned as it is.
char32_t lowerCaseOf(char32_t c);

// The text with every letter in lower case (lowerCaseOf); bytes that are not UTF-8 stay.
std::string lowerCaseText(std::string_view text);

} // namespace zrk
