/*
 * Overwrites control bytes in a copy; the unsigned cast spares UTF-8 bytes above 127.
 */
#include "platform/typed_text.h"

namespace zrk {

std::string blankControlCharacters(std::string_view typed) {
    std::string text(typed);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return text;
}

} // namespace zrk
