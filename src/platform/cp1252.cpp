/*
 * Converts text between UTF-8 and Windows-1252 and tells which of the two it is in. The loops that
 * read UTF-8 pass ASCII straight through and give higher bytes to decodeUtf8Sequence, where a
 * length of 0 means no valid sequence starts there. The converting loops then take that one byte
 * as Windows-1252 and go on, while isValidUtf8 stops. One table serves both directions.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace zrk {
namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F a byte equals its code point, so only that range needs the table: 0x80 gives
// U+20AC, 0xE9 stays U+00E9.
char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a code point, or 0 when the code page has none.
char byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // The table is searched in reverse: U+201A sits at index 2 and gives 0x82. An undefined byte
    // such as 0x81 finds its own value, so it survives a round trip.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    return 0;
}

} // namespace

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char byte : text) appendUtf8(out, codePointOf(byte));
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    size_t replaced = 0;
    return utf8ToCp1252(text, replaced);
}

std::string utf8ToCp1252(std::string_view text, size_t& replaced) {
    replaced = 0;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = decodeUtf8Sequence(text, i, cp);
        if (length == 0) {
            out += static_cast<char>(byte); // already a Windows-1252 byte
            ++i;
        } else {
            const char b = byteOf(cp);
            // ASCII, NUL included, was copied above, so 0 here can only mean that the code page
            // has no such character.
            if (b == 0) ++replaced;
            out += b == 0 ? '?' : b;
            i += length;
        }
    }
    return out;
}

int cp1252ByteOf(char32_t cp) {
    const char b = byteOf(cp);
    // byteOf gives 0 for NUL as well as for no match, so cp tells them apart. The unsigned cast
    // keeps 0xFF at 255, distinct from -1.
    return b == 0 && cp != 0 ? -1 : static_cast<unsigned char>(b);
}

std::string textOfFile(std::string_view bytes, bool& utf8) {
    utf8 = looksLikeUtf8(bytes);
    return utf8 ? std::string(bytes) : cp1252ToUtf8(bytes);
}

bool fitsCp1252(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = decodeUtf8Sequence(text, i, cp);
        // An invalid byte counts as fitting, because utf8ToCp1252 copies it unchanged.
        if (length != 0 && byteOf(cp) == 0) return false;
        i += length == 0 ? 1 : length;
    }
    return true;
}

std::string asUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        // ASCII gets its length here, since decodeUtf8Sequence returns 0 for it.
        const size_t length = byte < 0x80 ? 1 : decodeUtf8Sequence(text, i, cp);
        if (length == 0) {
            appendUtf8(out, codePointOf(byte));
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = decodeUtf8Sequence(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

bool looksLikeUtf8(std::string_view text) {
    // The first high byte hands the whole text to isValidUtf8, whose answer is final; pure ASCII
    // and empty text fall through to false.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return isValidUtf8(text);
    return false;
}

} // namespace zrk
