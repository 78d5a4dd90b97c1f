#include "platform/unicode_text.h"

#include "platform/cp1252.h"

namespace zrk {

namespace {

// The length of the character at text[i]: its UTF-8 sequence, or 1 for a byte outside one.
size_t characterLength(std::string_view text, size_t i) {
    if (static_cast<unsigned char>(text[i]) < 0x80) return 1;
    char32_t cp = 0;
    const size_t length = decodeUtf8Sequence(text, i, cp);
    return length == 0 ? 1 : length;
}

} // namespace

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += characterLength(text, i)) ++count;
    return count;
}

size_t bytesOfCharacters(std::string_view text, size_t maximum) {
    // Most texts are shorter in bytes than their limit: nothing to count.
    if (text.size() <= maximum) return text.size();
    size_t i = 0;
    for (size_t count = 0; i < text.size() && count < maximum; ++count)
        i += characterLength(text, i);
    return i;
}

std::string cutToCharacters(std::string_view text, size_t maximum) {
    return std::string(text.substr(0, bytesOfCharacters(text, maximum)));
}

char32_t lowerCaseOf(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Latin-1: the capitals 192..222 but the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 32;
    // Latin Extended-A: capital and small letter side by side, the capital first, except for
    // the stretch from U+0139 to U+0148 and from U+0179 to U+017E, where the capital is odd.
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    // Greek capitals (no capital stands at U+03A2).
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    // Cyrillic.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x460 && c <= 0x4FF && (c < 0x482 || c > 0x489)) {
        if (c == 0x4C0) return 0x4CF;
        if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
        return c | 1;
    }
    return c;
}

std::string lowerCaseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = decodeUtf8Sequence(text, i, cp);
        if (length == 0) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        appendUtf8(out, lowerCaseOf(cp));
        i += length;
    }
    return out;
}

} // namespace zrk
