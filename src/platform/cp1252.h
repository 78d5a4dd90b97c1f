#pragma once

#include <string>
#include <string_view>

namespace zrk {

// The core keeps its text as UTF-8. Windows-1252 is the encoding of the files whose text fits it
// (game files, the settings file, the library files, the signature and shortcut files as they
// were written): these routines convert at those files' boundary.

// Windows-1252 bytes to UTF-8. The five byte values that Windows-1252 leaves undefined map to the
// C1 control characters of the same value, so no byte is ever lost.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes "?". Bytes that are not
// valid UTF-8 are taken as Windows-1252 already, so text of either encoding comes through.
std::string utf8ToCp1252(std::string_view text);

// The Windows-1252 byte of a character, or -1 when the code page has none.
int cp1252ByteOf(char32_t cp);

// Text read from a file that may be either: valid UTF-8 is kept, any other text is taken as
// Windows-1252 and converted. utf8 tells which it was (plain ASCII counts as Windows-1252).
std::string textOfFile(std::string_view bytes, bool& utf8);

// The same, counting the characters that became "?".
std::string utf8ToCp1252(std::string_view text, size_t& replaced);

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool fitsCp1252(std::string_view text);

// Text of either encoding as UTF-8: valid UTF-8 sequences stay, every other byte above 127 is
// taken as Windows-1252.
std::string asUtf8(std::string_view text);

// True when the text reads as UTF-8 throughout (plain ASCII included).
bool isValidUtf8(std::string_view text);

// True when the text holds a byte above 127 and reads as valid UTF-8 throughout.
bool looksLikeUtf8(std::string_view text);

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8
// (an overlong form, a surrogate, a code past U+10FFFF or a cut sequence).
inline size_t decodeUtf8Sequence(std::string_view text, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Appends the UTF-8 bytes of one code point.
inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace zrk
