/*
 * Cuts text at each LF into views that are valid only while the caller's text lives; empty text
 * gives no lines.
 */
#include "platform/text_lines.h"

namespace zrk {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // Drops one CR: "a\r\n\nb" gives "a", "" and "b".
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

} // namespace zrk
