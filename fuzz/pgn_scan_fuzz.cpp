// Any bytes as a PGN file: the scan, the text of every game (fetched by number and streamed), the
// search and the import of the first games must cope with whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/pgn_file.h"
#include "platform/quiet_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrk::QuietUi ui;
    const zrk::PgnFile file = zrk::PgnFile::fromText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pgn");
    if (file.rows().empty() || file.gameCount() != static_cast<int>(file.rows().size()) - 1)
        __builtin_trap();
    std::size_t total = 0;
    for (int n = 0; n <= file.gameCount() + 1; ++n) total += file.gameText(n).size();
    if (total > 3 * size + 2) __builtin_trap();
    // Read as a stream, the games are the games fetched by number.
    int streamed = 0;
    file.forEachGame([&](const zrk::ScannedGame& game) {
        ++streamed;
        if (game.text != file.gameText(streamed)) __builtin_trap();
        return true;
    });
    if (streamed != file.gameCount()) __builtin_trap();
    (void)file.caption();
    zrk::searchGameList(ui, file.rows(), "e", 1);
    zrk::Session session(ui);
    for (int n = 1; n <= file.gameCount() && n <= 3; ++n) zrk::importGame(session, file, n, true);
    return 0;
}
