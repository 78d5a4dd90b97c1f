#pragma once

#include <string>
#include <string_view>

namespace zrk {

// The core keeps its text as Windows-1252 bytes, as the game files store them. These two routines
// are the one place where that text meets Unicode (UTF-8): at the window and clipboard boundary,
// and for outside text such as PGN files that arrives as UTF-8.

// Windows-1252 bytes to UTF-8. The five byte values that Windows-1252 leaves undefined map to the
// C1 control characters of the same value, so no byte is ever lost.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes "?". Bytes that are not
// valid UTF-8 are taken as Windows-1252 already, so text of either encoding comes through.
std::string utf8ToCp1252(std::string_view text);

// True when the text holds a byte above 127 and reads as valid UTF-8 throughout.
bool looksLikeUtf8(std::string_view text);

} // namespace zrk
