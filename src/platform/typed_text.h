#pragma once

#include <string>
#include <string_view>

namespace zrk {

// Text a user typed or pasted, made fit to store: every control character (codes below 32: line
// ends, form feeds, tabs, the field separator 28, NUL) becomes a blank, so no edit can split a
// line of a game or settings file or a field of a game file. Every other character, of any
// script and the hard space included, stays as it is. Every stored field a user edits goes
// through here before it is stored.
std::string blankControlCharacters(std::string_view typed);

} // namespace zrk
