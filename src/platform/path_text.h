#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zrk {

// A path taken apart as text: its file name, its directory and its extension. A path stays the
// system's own bytes, so these work on the text and never ask the file system.
//
// Game files name their games with either separator (a file written on Windows keeps its
// backslashes), so '\' separates as '/' does unless a caller asks for '/' alone (a path the
// system gave, where '\' is part of a name).
enum class Separators { SlashOrBackslash, SlashOnly };

// Where the file name starts: just after the last separator, 0 when there is none.
std::size_t fileNameStart(std::string_view path,
                          Separators separators = Separators::SlashOrBackslash);

// The name after the last separator: "games/a.zrk" gives "a.zrk", "a.zrk" itself.
std::string fileNameOf(std::string_view path, Separators separators = Separators::SlashOrBackslash);

// The directory up to and including its last separator: "games/a.zrk" gives "games/", a bare
// name gives "".
std::string directoryOf(std::string_view path,
                        Separators separators = Separators::SlashOrBackslash);

// The extension of the file name, from its last dot, the dot included: "" when the name has none.
std::string extensionOf(std::string_view path);

// The path with the extension of its file name replaced, or added when it has none:
// ("a.zrk", ".bak") gives "a.bak", ("games.d/a", ".bak") gives "games.d/a.bak".
std::string withExtension(std::string_view path, std::string_view extension);

// A name inside a directory, with the separator added only when the directory does not already
// end in one; an empty directory gives the name itself.
std::string joinPath(std::string_view directory, std::string_view name, char separator);

} // namespace zrk
