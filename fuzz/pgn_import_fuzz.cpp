// Any bytes as the text of a game: the importer must read every text to its end or to a
// message, and leave a tree whose Game line replays, with variations read as comments or as
// Variations, from the normal start or a FEN tag's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/pgn_import.h"
#include "platform/quiet_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    // The first byte picks the language of the piece letters and the options.
    zrk::ImportOptions options;
    if (size > 0) {
        session.style.language = static_cast<zrk::Language>(data[0] % 4);
        options.variations = (data[0] & 4) != 0;
        options.lineComments = (data[0] & 8) != 0;
        if (data[0] & 16) options.showLabel = [](const std::string&) {};
        ++data;
        --size;
    }
    const zrk::ImportResult result = zrk::importGameText(
        session, std::string_view(reinterpret_cast<const char*>(data), size), options);
    session.playGameLine();
    const int firstPly = session.tree.setUpStart && !session.tree.whiteStarts ? 1 : 0;
    if (session.position.plyCount - firstPly != result.movesImported) __builtin_trap();
    return 0;
}
