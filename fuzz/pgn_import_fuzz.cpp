// Any bytes as the text of a game: the importer must read every text to its end or to a
// message, and leave a tree whose Game line replays.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/quiet_ui.h"
#include "interchange/pgn_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    // The first byte picks the language of the piece letters.
    if (size > 0) {
        session.style.language = static_cast<zrk::Language>(data[0] % 4);
        ++data;
        --size;
    }
    zrk::ImportOptions options;
    options.showLabel = [](const std::string&) {};
    const zrk::ImportResult result = zrk::importGameText(
        session, std::string_view(reinterpret_cast<const char*>(data), size), options);
    session.playGameLine();
    if (session.position.plyCount != result.movesImported) __builtin_trap();
    return 0;
}
