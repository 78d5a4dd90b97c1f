// Any bytes as the text of a game: the importer must read every text to its end or to a
// message, and leave a tree whose Game line replays, with variations read as comments or as
// Variations, from the normal start or a FEN tag's. With the progress label shown the text is
// read a character at a time, without it comments are taken in runs: both ways must give the
// same tree, header and messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "interchange/pgn_import.h"
#include "platform/quiet_ui.h"

namespace {

// The tree, parents first, and the header fields the import fills, as one text.
std::string treeText(zrk::Session& session) {
    std::string text;
    zrk::GameTree::walkParentsFirst(session.tree.startNode, [&](zrk::GameNode* node) {
        text += std::to_string(node->id) + (node->isGame ? "*" : "?") + node->longMove + "|" +
                node->shortMove + "|" + node->comment + "\n";
    });
    const zrk::GameHeader& h = session.header;
    text += h.white + "|" + h.black + "|" + h.tournament + "|" + h.startDate + "|" + h.comment +
            "|" + std::to_string(static_cast<int>(h.result));
    return text;
}

struct Imported {
    zrk::ImportResult result;
    std::string tree;
};

Imported importOnce(std::string_view text, zrk::Language language, zrk::ImportOptions options,
                    bool withLabel) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    session.setLanguage(language);
    if (withLabel) options.showLabel = [](const std::string&) {};
    Imported imported{zrk::importGameText(session, text, options), {}};
    imported.tree = treeText(session);
    session.playGameLine();
    const int firstPly = session.tree.setUpStart && !session.tree.whiteStarts ? 1 : 0;
    if (session.position().plyCount - firstPly != imported.result.movesImported) __builtin_trap();
    return imported;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the language of the piece letters and the options.
    zrk::Language language = zrk::Language::English;
    zrk::ImportOptions options;
    if (size > 0) {
        language = static_cast<zrk::Language>(data[0] % 4);
        options.variations = (data[0] & 4) != 0;
        options.lineComments = (data[0] & 8) != 0;
        ++data;
        --size;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Imported quick = importOnce(text, language, options, false);
    const Imported labelled = importOnce(text, language, options, true);
    if (quick.tree != labelled.tree || quick.result.messages != labelled.result.messages)
        __builtin_trap();
    return 0;
}
