// The dictionary of a compressed file and one node line: twelve dictionary lines, then the line to
// expand. An expansion that succeeds holds no code characters any more.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/line_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zrk::CompressionDictionary dictionary;
    for (auto& row : dictionary.rows) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return 0;
        if (auto entries = zrk::readDictionaryLine(text.substr(0, end))) row = std::move(*entries);
        text.remove_prefix(end + 1);
    }
    const auto expanded = zrk::expandLine(text, dictionary);
    if (!expanded) return 0;
    for (char c : *expanded)
        if (c >= zrk::CompressionDictionary::kFirstCode &&
            c < zrk::CompressionDictionary::kFirstCode + zrk::CompressionDictionary::kRows)
            std::abort();
    return 0;
}
