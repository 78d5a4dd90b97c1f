// Any bytes as a Genius file: the reader must take or refuse them without crashing, every move it
// plays is a legal Game move, and the game it read, written out and read again, is the same game.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "interchange/genius_file.h"
#include "platform/quiet_ui.h"

namespace {

std::vector<std::string> gameLine(const zrk::Session& session) {
    std::vector<std::string> moves;
    for (const zrk::GameNode* n = zrk::GameTree::gameChild(session.tree.startNode); n;
         n = zrk::GameTree::gameChild(n))
        moves.push_back(n->longMove);
    return moves;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    zrk::GeniusMoveList list;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zrk::GeniusReadResult read = zrk::readGeniusMoves(session, bytes, list);
    const std::vector<std::string> moves = gameLine(session);
    if (static_cast<int>(moves.size()) != read.movesPlayed) std::abort();
    if (zrk::geniusExportRefusal(session.tree)) std::abort(); // no file holds more than it may

    const std::string written = zrk::geniusFileBytes(session, list);
    zrk::Session again(ui);
    if (!zrk::readGeniusMoves(again, written, list).complete) std::abort();
    if (gameLine(again) != moves) std::abort();
    if (zrk::geniusFileBytes(again, list) != written) std::abort();
    return 0;
}
