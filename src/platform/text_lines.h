#pragma once

#include <string_view>
#include <vector>

namespace zrk {

// The lines of a text, read whole, as views into it: LF and CR LF both end a line, and a last
// line without its end counts. Every reader of the program's text files splits them so.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace zrk
