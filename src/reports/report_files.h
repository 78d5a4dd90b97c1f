#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrk {

// Small readers shared by the collection reports, which look at game files as text and never
// build their trees.

// The whole file, or nothing when it cannot be opened or read. The buffer is reused by callers
// that read thousands of files in a row.
bool readGameFileBytes(const std::string& path, std::string& bytes);

// The first line of a file (the header line of a game file) without its line end, read in full
// however long it is, its text in UTF-8 (line 2 tells the game file's encoding); nothing when the
// file cannot be opened or read.
std::optional<std::string> readFirstLine(const std::string& path);

} // namespace zrk
