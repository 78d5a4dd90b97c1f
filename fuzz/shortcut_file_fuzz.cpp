// Any bytes as ShortCut.TXT or SIG.TXT: reading never fails, every phrase is one clean line of at
// most 255 characters of UTF-8, the list reads back from its own file unchanged, and a search finds
// a phrase of the list.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "correspondence/shortcut_texts.h"
#include "correspondence/signature_file.h"
#include "platform/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zrk::ShortcutList list;
    list.read(bytes);
    for (const std::string& phrase : list.phrases()) {
        if (zrk::characterCount(phrase) > zrk::kMaxTextFileLine || !zrk::isValidUtf8(phrase))
            std::abort();
        for (const char c : phrase)
            if (static_cast<unsigned char>(c) < ' ') std::abort();
    }
    zrk::ShortcutList again;
    again.read(list.fileText());
    if (again.phrases() != list.phrases()) std::abort();
    const int found = list.locate(bytes.substr(0, 16));
    if (found < (list.empty() ? -1 : 0) || found >= static_cast<int>(list.phrases().size()))
        std::abort();
    if (!list.empty() && !list.remove(found)) std::abort();
    for (const std::string& line : zrk::signatureLines(bytes))
        if (zrk::characterCount(line) > zrk::kMaxTextFileLine || !zrk::isValidUtf8(line) ||
            line.find('\0') != std::string::npos)
            std::abort();
    return 0;
}
